/*
 * Loads Ogg Vorbis and WAV sounds as 16-bit PCM for OpenAL. AudioClip::Open reads the headers and
 * keeps the file bytes; the samples are decoded later by whichever thread first moves the atomic
 * state from Pending to Decoding, and are published under the mutex as Ready or Failed. BufferId
 * uploads them on demand, and Forget returns a clip to Pending. Long Ogg clips go through
 * ClipStream instead, which reads chunk by chunk with its own decoder and can prepare the next
 * chunk on a thread while the current one plays.
 */
#include "runtime/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"

// stb_vorbis is compiled here, once for the whole game.
#include "runtime/audio/StbVorbisDecoder.h"

namespace rt {
namespace {

// Builds the little-endian value from single bytes, so it works at unaligned offsets and on either
// host byte order. The caller must have checked that the bytes exist.
uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

uint64_t U64(const uint8_t* p) { return uint64_t(U32(p)) | uint64_t(U32(p + 4)) << 32; }

// What the WAV headers say; the samples are converted later.
struct WavInfo {
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t data = 0;   // offset of the first sample
    size_t count = 0;  // samples (frames times channels)
};

// RIFF/WAVE with integer PCM (8, 16, 24 or 32 bit) or 32-bit float, mono or stereo.
bool ParseWav(const uint8_t* f, size_t size, WavInfo* out, std::string* error) {
    // Walks the chunk list, since fmt and data may stand among other chunks. `out` is written on
    // success alone, and a false return comes with a reason in `error`.
    if (size < 12 || std::memcmp(f, "RIFF", 4) != 0 || std::memcmp(f + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = f + pos;
        const size_t chunkSize = U32(chunk + 4);
        const size_t avail = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below fill the first 16 bytes of the body, so a shorter chunk is
            // refused before they are read.
            if (chunkSize < 16 || chunkSize > avail) {
                *error = "broken fmt chunk";
                return false;
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            // The extensible form holds the real format code 24 bytes into the body, at the start
            // of its sub-format field.
            if (format == 0xFFFE && chunkSize >= 40) format = U16(chunk + 32);  // extensible
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataBytes = std::min(chunkSize, avail);  // tolerate a truncated last chunk
        }
        // Chunks are padded to an even size: a 5-byte body takes 8 + 5 + 1 = 14 bytes.
        pos += 8 + chunkSize + (chunkSize & 1);
    }
    if (format == 0) {
        *error = "no fmt chunk";
        return false;
    }
    if (!data) {
        *error = "no data chunk";
        return false;
    }
    if (channels != 1 && channels != 2) {
        *error = std::to_string(channels) + " channels (only mono or stereo)";
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        *error = "sample rate " + std::to_string(rate) + " out of range";
        return false;
    }
    const bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool flt = format == 3 && bits == 32;
    if (!pcm && !flt) {
        *error = "unsupported sample format " + std::to_string(format) + " with " +
                 std::to_string(bits) + " bits";
        return false;
    }
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    // Integer division drops an incomplete frame: 1003 bytes of 16-bit stereo give 501 samples,
    // then 250 frames, so 500 samples.
    out->count = dataBytes / bytesPerSample / channels * channels;
    if (out->count == 0) {
        *error = "no samples";
        return false;
    }
    out->format = format;
    out->channels = channels;
    out->bits = bits;
    out->rate = rate;
    out->data = static_cast<size_t>(data - f);
    return true;
}

// `out` needs room for count samples and `data` must hold as many of the given width; the count
// from ParseWav and the resize in DecodeNow provide both.
void ConvertWav(const uint8_t* data, size_t count, int format, int bits, int16_t* out) {
    const size_t bytesPerSample = static_cast<size_t>(bits / 8);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        int16_t s = 0;
        if (format == 3) {
            float v;
            // The sample may lie at an unaligned address, so it is copied rather than read through
            // a float pointer.
            std::memcpy(&v, p, 4);
            // NaN and infinity become silence, and values beyond full scale are clipped so that
            // they fit the 16-bit cast.
            v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            s = static_cast<int16_t>(std::lrint(v * 32767.0f));
        } else if (bits == 8) {
            // 8-bit WAV is unsigned with 128 as silence: 0 becomes -32768 and 255 becomes 32512.
            s = static_cast<int16_t>((int(p[0]) - 128) << 8);
        } else if (bits == 16) {
            s = static_cast<int16_t>(U16(p));
        } else {  // 24 or 32 bit: keep the top 16 bits
            // The high bytes come last, at offset 1 for 24 bit and 2 for 32 bit.
            s = static_cast<int16_t>(U16(p + bytesPerSample - 2));
        }
        out[i] = s;
    }
}

// The size of the Ogg page at pos, 0 when there is none or it runs past the end.
size_t OggPage(const uint8_t* f, size_t size, size_t pos) {
    // A page is a 27-byte header ending in a segment count, then one length byte per segment, then
    // the body. Two segments of 255 and 10 bytes make 27 + 2 + 265 = 294. Each part is checked
    // against the file size before it is read.
    if (pos + 27 > size || std::memcmp(f + pos, "OggS", 4) != 0 || f[pos + 4] != 0) return 0;
    const size_t segments = f[pos + 26];
    if (pos + 27 + segments > size) return 0;
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += f[pos + 27 + i];
    const size_t page = 27 + segments + body;
    return pos + page <= size ? page : 0;
}

struct OggInfo {
    int channels = 0, rate = 0;
    uint64_t frames = 0;
};

// Channels and rate from the identification header, the length from the granule position of
// the last whole page: what the decoder will give, read without setting it up.
bool ParseOgg(const uint8_t* f, size_t size, OggInfo* out, std::string* error) {
    const size_t first = OggPage(f, size, 0);
    if (first == 0) {
        // a well-formed page header whose page runs past the end of the file
        const bool cut = size > 4 && f[4] == 0;
        *error = cut ? "Ogg Vorbis file ends too early" : "broken Ogg Vorbis stream";
        return false;
    }
    const uint8_t* id = f + 27 + f[26];
    // The identification packet takes 30 bytes: type 1, "vorbis", a version of 0, then channels,
    // rate and more. The first page must hold it whole before its fields are used.
    if (first < size_t(27 + f[26] + 30) || id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0 ||
        U32(id + 7) != 0) {
        *error = "broken Ogg Vorbis stream (no identification header)";
        return false;
    }
    out->channels = id[11];
    out->rate = static_cast<int>(U32(id + 12));
    if (out->channels != 1 && out->channels != 2) {
        *error = std::to_string(out->channels) + " channels (only mono or stereo)";
        return false;
    }
    if (out->rate < 1000 || out->rate > 384000) {
        *error = "broken Ogg Vorbis stream (sample rate " + std::to_string(out->rate) + ")";
        return false;
    }
    // the last whole page of this stream with a position (a page longer than 64 KiB is no page)
    const uint32_t serial = U32(f + 14);
    // The largest possible page is 27 + 255 + 255 * 255 = 65307 bytes, which bounds the backward
    // search in a long file. Stopping at `first` keeps the header page out of it.
    const size_t lowest = std::max(first, size > 65307 + 27 ? size - 65307 - 27 : 0);
    for (size_t pos = size - 27; pos >= lowest && pos + 27 <= size; --pos) {
        // The one-byte test rejects most positions cheaply. The serial number rules out pages of
        // another stream, and a position of all ones means that no packet ends on that page.
        if (f[pos] == 'O' && OggPage(f, size, pos) != 0 && U32(f + pos + 14) == serial &&
            U64(f + pos + 6) != ~uint64_t(0)) {
            out->frames = U64(f + pos + 6);
            break;
        }
        if (pos == 0) break;
    }
    if (out->frames == 0) {
        *error = "Ogg Vorbis file ends too early (no sound after its headers)";
        return false;
    }
    // The frame count sizes the sample array in DecodeNow, so an absurd length has to stop here: a
    // 10,000-byte file may claim 20 million frames at most.
    if (out->frames > uint64_t(size) * 2000) {  // far beyond what Vorbis packs into this size
        *error = "broken Ogg Vorbis stream (length " + std::to_string(out->frames) + " frames)";
        return false;
    }
    return true;
}

const char* VorbisError(int code) {
    switch (code) {
        case VORBIS_missing_capture_pattern:
            return "not an Ogg stream, or cut short";
        case VORBIS_invalid_first_page:
        case VORBIS_invalid_setup:
        case VORBIS_invalid_stream:
            return "broken Ogg Vorbis stream";
        case VORBIS_unexpected_eof:
            return "Ogg Vorbis file ends too early";
        case VORBIS_outofmem:
            return "out of memory";
        default:
            return "cannot decode Ogg Vorbis";
    }
}

// PCM of this length and layout is streamed rather than decoded whole: the music and the
// records, tens of MB together, against well under 1 MB for the longest effect.
constexpr uint64_t kStreamedBytes = 1 << 20;

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Open(const std::string& path, std::string* error) {
    std::string dummy;
    // Lets the code below write a reason without testing for null.
    if (!error) error = &dummy;
    std::unique_ptr<AssetBytes> bytes = Assets::Map(path);
    if (!bytes) {
        *error = "no such sound in the assets";
        return nullptr;
    }
    const uint8_t* f = bytes->Data();
    const size_t size = bytes->Size();
    if (size < 4) {
        *error = size == 0 ? "empty file" : "file too short";
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip;
    if (std::memcmp(f, "OggS", 4) == 0) {
        OggInfo info;
        if (!ParseOgg(f, size, &info, error)) return nullptr;
        clip.reset(new AudioClip(path, info.channels, info.rate, info.frames));
        clip->ogg_ = true;
        // At two bytes per sample, 44.1 kHz stereo passes the limit after 262,144 frames, about
        // 5.9 seconds. The WAV branch makes no such choice.
        clip->streamed_ = info.frames * uint64_t(info.channels) * 2 > kStreamedBytes;
    } else if (std::memcmp(f, "RIFF", 4) == 0) {
        WavInfo info;
        if (!ParseWav(f, size, &info, error)) return nullptr;
        clip.reset(new AudioClip(path, info.channels, static_cast<int>(info.rate),
                                 info.count / size_t(info.channels)));
        // An offset rather than a pointer, because Forget maps the file anew.
        clip->wavData_ = info.data;
        clip->wavFormat_ = info.format;
        clip->wavBits_ = info.bits;
    } else {
        *error = "neither Ogg Vorbis nor WAV";
        return nullptr;
    }
    bytes->Rest();  // only the headers were read; the pages come back when decoded
    clip->bytes_ = std::move(bytes);
    return clip;
}

// Opens and decodes on the calling thread, so damage behind the headers is reported here and not
// at the first use of the samples.
std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    std::shared_ptr<AudioClip> clip = Open(path, error);
    if (!clip) return nullptr;
    clip->DecodeIfPending();
    if (clip->state_.load() != State::Ready) {
        *error = clip->error_;
        return nullptr;
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || interleaved.empty()) return nullptr;
    // Cuts a trailing partial frame: 5 stereo samples become 4.
    interleaved.resize(interleaved.size() / channels * channels);
    const uint64_t frames = interleaved.size() / size_t(channels);
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name), channels, sampleRate, frames));
    clip->samples_ = std::move(interleaved);
    clip->state_ = State::Ready;
    return clip;
}

AudioClip::AudioClip(std::string name, int channels, int sampleRate, uint64_t frames)
    : name_(std::move(name)), channels_(channels), sampleRate_(sampleRate), frames_(frames) {
    // The engine is handed a plain pointer, so the destructor has to unregister it.
    AudioEngine::Get().RegisterClip(this);
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
    AudioEngine::Get().UnregisterClip(this);
}

double AudioClip::Length() const { return static_cast<double>(frames_) / sampleRate_; }

// The exchange lets one thread through; others find Decoding, Ready or Failed and get false. A
// cancelled decode returns false as well, so false does not say whether samples exist.
bool AudioClip::DecodeIfPending(const std::atomic<bool>* cancel) {
    State expected = State::Pending;
    if (!state_.compare_exchange_strong(expected, State::Decoding)) return false;
    return DecodeNow(cancel);
}

// Runs with the state at Decoding, which keeps other decoders out, so the slow work needs no lock
// and mutex_ is taken just to publish the outcome.
bool AudioClip::DecodeNow(const std::atomic<bool>* cancel) {
    std::vector<int16_t> pcm;
    std::string error;
    const size_t count = static_cast<size_t>(frames_) * size_t(channels_);
    if (ogg_) {
        int err = 0;
        stb_vorbis* v =
            stb_vorbis_open_memory(bytes_->Data(), static_cast<int>(bytes_->Size()), &err, nullptr);
        if (!v) {
            error = VorbisError(err);
        } else {
            // The resize fills with zeros, which is what makes the missing tail of a short stream
            // silent.
            pcm.resize(count);
            size_t done = 0;
            // 4096 frames per call limits how long a cancel has to wait.
            const size_t chunk = 4096 * size_t(channels_);
            while (done < count) {
                if (cancel && cancel->load()) {
                    stb_vorbis_close(v);
                    std::lock_guard<std::mutex> lock(mutex_);
                    state_ = State::Pending;  // nobody waits: the canceller is the main thread
                    return false;
                }
                const int n = stb_vorbis_get_samples_short_interleaved(
                    v, channels_, pcm.data() + done,
                    static_cast<int>(std::min(chunk, count - done)));
                if (n <= 0) break;
                // The decoder returns frames, while done and count are in samples, hence the
                // factor.
                done += size_t(n) * size_t(channels_);
            }
            stb_vorbis_close(v);
            if (done == 0) error = "no samples decoded from the Ogg Vorbis stream";
            // a stream cut short ends in silence: the clip keeps the length its headers give
        }
    } else {
        pcm.resize(count);
        ConvertWav(bytes_->Data() + wavData_, count, wavFormat_, wavBits_, pcm.data());
    }
    {
        // The state changes under the mutex, so a waiter in Samples cannot test it, miss the
        // notify and then sleep on.
        std::lock_guard<std::mutex> lock(mutex_);
        if (error.empty()) {
            samples_ = std::move(pcm);
        } else {
            error_ = error;
        }
        if (!streamed_) bytes_.reset();  // a streamed clip goes on reading its file
        state_ = error.empty() ? State::Ready : State::Failed;
    }
    decoded_.notify_all();
    AudioEngine::Get().CountDecode();
    return true;
}

// Decodes here if no thread has started, otherwise waits for the one that did. A failed clip gives
// an empty vector. The returned reference sees its samples vanish when Forget runs.
const std::vector<int16_t>& AudioClip::Samples() {
    if (!DecodeIfPending()) {
        std::unique_lock<std::mutex> lock(mutex_);
        decoded_.wait(lock, [this] {
            const State s = state_.load();
            return s == State::Ready || s == State::Failed;
        });
    }
    if (state_.load() == State::Failed && !errorLogged_) {
        errorLogged_ = true;
        Log("audio: cannot decode clip '" + name_ + "': " + error_);
    }
    return samples_;
}

// Frees the samples of a clip that can be decoded again from its file. Clips made by FromSamples
// have no file to go back to, and streamed ones go on using theirs, so both are refused.
bool AudioClip::Forget() {
    const bool fromFile = ogg_ || wavFormat_ != 0;
    if (streamed_ || !fromFile || state_.load() != State::Ready) return false;
    std::unique_ptr<AssetBytes> bytes = Assets::Map(name_);
    // Mapped before anything is given up, so a failure here leaves the clip as it was.
    if (!bytes) return false;
    AudioEngine& engine = AudioEngine::Get();
    if (buffer_ != 0 && engine.HasContext() && bufferSession_ == engine.Session()) {
        // Clears an older error, so the check after the delete sees just its own.
        alGetError();
        ALuint id = buffer_;
        alDeleteBuffers(1, &id);
        if (alGetError() != AL_NO_ERROR) return false;  // still on a source: it stays
    }
    buffer_ = 0;
    bytes->Rest();
    std::lock_guard<std::mutex> lock(mutex_);
    bytes_ = std::move(bytes);
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<int16_t>().swap(samples_);
    state_ = State::Pending;
    return true;
}

// Returns the OpenAL buffer, made on first use, or 0 when there is no context, the clip is
// streamed, it has no samples or OpenAL reports an error. It can block while the clip is decoded.
unsigned AudioClip::BufferId() {
    AudioEngine& engine = AudioEngine::Get();
    if (!engine.HasContext() || streamed_) return 0;
    // A buffer name counts only in the session that made it. One from an earlier session is
    // dropped without a delete, since that number may now belong to a different buffer.
    if (buffer_ != 0 && bufferSession_ == engine.Session()) return buffer_;
    buffer_ = 0;
    const std::vector<int16_t>& pcm = Samples();
    if (pcm.empty()) return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    // OpenAL copies the samples, so the buffer does not depend on samples_ afterwards.
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), sampleRate_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffer_ = id;
    bufferSession_ = engine.Session();
    return buffer_;
}

void AudioClip::ReleaseBuffer() {
    AudioEngine& engine = AudioEngine::Get();
    if (buffer_ != 0 && engine.HasContext() && bufferSession_ == engine.Session()) {
        ALuint id = buffer_;
        alDeleteBuffers(1, &id);
    }
    buffer_ = 0;
}

// ---- ClipStream --------------------------------------------------------------------------------

ClipStream::ClipStream(std::shared_ptr<AudioClip> clip) : clip_(std::move(clip)) {}

ClipStream::~ClipStream() {
    // The thread uses vorbis_, so it must have ended before the decoder is closed below.
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();  // within the chunk it is on
    }
    if (vorbis_) stb_vorbis_close(static_cast<stb_vorbis*>(vorbis_));
}

// Serves the requests of Read: wanted_ asks for a chunk, busy_ covers its decoding and ready_ says
// that next_ holds it.
void ClipStream::AheadLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || wanted_; });
        if (stop_) return;
        wanted_ = false;
        // Set under the same lock that clears wanted_, so a waiter cannot find both false while a
        // chunk is still due.
        busy_ = true;
        const size_t frames = wantFrames_;
        const bool loop = wantLoop_;
        next_.resize(frames * size_t(clip_->Channels()));
        // Decoding runs unlocked; busy_ keeps the other methods off the decoder, pos_ and next_
        // meanwhile.
        lock.unlock();
        const size_t got = ReadNow(next_.data(), frames, loop);
        lock.lock();
        gotFrames_ = got;
        busy_ = false;
        ready_ = true;
        changed_.notify_all();
    }
}

bool ClipStream::OpenDecoder() {
    if (vorbis_) return true;
    // After one failed open the file is not tried again for each chunk, and ReadNow fills in
    // silence.
    if (broken_ || !clip_->bytes_) return false;
    int err = 0;
    vorbis_ = stb_vorbis_open_memory(clip_->bytes_->Data(), static_cast<int>(clip_->bytes_->Size()),
                                     &err, nullptr);
    if (!vorbis_) {
        broken_ = true;
        LogOnce("audio: cannot decode clip '" + clip_->Name() + "': " + VorbisError(err));
        return false;
    }
    AudioEngine::Get().CountStream();
    return true;
}

void ClipStream::Rewind() {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for a chunk being decoded, but not for one merely asked for, which clearing wanted_
    // cancels. Either would hold sound from the old position.
    changed_.wait(lock, [this] { return !busy_; });
    wanted_ = ready_ = false;
    RewindNow();
}

// The caller must have the decoder to itself: Rewind waits for that, and ReadNow already does.
void ClipStream::RewindNow() {
    pos_ = 0;
    if (vorbis_) stb_vorbis_seek_start(static_cast<stb_vorbis*>(vorbis_));
}

bool ClipStream::AtEnd() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The thread moves pos_, so a chunk wanted or under way has to finish before the position is
    // read.
    changed_.wait(lock, [this] { return !busy_ && !wanted_; });
    return pos_ >= clip_->Frames();
}

size_t ClipStream::Read(int16_t* out, size_t frames, bool loop) {
    size_t got = 0;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !busy_ && !wanted_; });
        if (ready_ && wantFrames_ == frames) {
            ready_ = false;
            got = gotFrames_;
            std::copy(next_.begin(), next_.begin() + ptrdiff_t(got * size_t(clip_->Channels())),
                      out);
        } else {
            ready_ = false;
            // No chunk is wanted or under way at this point, so the decoder can be used without
            // the lock.
            lock.unlock();
            got = ReadNow(out, frames, loop);
        }
    }
    // A short read means the end was reached without looping, so nothing is left to prepare.
    if (ahead_ && got == frames) {  // the stream goes on: its next chunk while this one plays
        {
            std::lock_guard<std::mutex> lock(mutex_);
            wanted_ = true;
            wantFrames_ = frames;
            wantLoop_ = loop;
        }
        // Started after the request was stored, so a new thread finds wanted_ set at its first
        // check.
        if (!thread_.joinable()) thread_ = std::thread([this] { AheadLoop(); });
        changed_.notify_all();
    }
    return got;
}

// Fills `out` across the loop point: at frame 900 of 1000, a request for 256 frames reads 100,
// rewinds and reads 156. Without loop it returns 100.
size_t ClipStream::ReadNow(int16_t* out, size_t frames, bool loop) {
    const int channels = clip_->Channels();
    const uint64_t length = clip_->Frames();
    size_t done = 0;
    while (done < frames) {
        if (pos_ >= length) {
            if (!loop) break;
            RewindNow();
        }
        const size_t want = static_cast<size_t>(std::min<uint64_t>(frames - done, length - pos_));
        int16_t* to = out + done * size_t(channels);
        size_t got = 0;
        // stb_vorbis takes the room in samples, hence the factor, but returns frames.
        if (OpenDecoder())
            got = size_t(stb_vorbis_get_samples_short_interleaved(
                static_cast<stb_vorbis*>(vorbis_), channels, to,
                static_cast<int>(want) * channels));
        if (got == 0) {
            // past what the file holds (cut short) or broken: silence up to the clip's length,
            // as the whole decode has
            std::fill(to, to + want * size_t(channels), int16_t(0));
            got = want;
        }
        // The silence above makes got at least 1 here, so the loop advances even when the decoder
        // gives nothing.
        done += got;
        pos_ += got;
    }
    return done;
}

}  // namespace rt
