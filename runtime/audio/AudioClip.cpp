#include "runtime/audio/AudioClip.h"

#include <AL/al.h>
#include <SDL_rwops.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/audio/AudioEngine.h"
#include "runtime/core/Assets.h"

// stb_vorbis is compiled here, once for the whole game; other files include it only with
// STB_VORBIS_HEADER_ONLY defined.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wunused-variable"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wtype-limits"
#pragma GCC diagnostic ignored "-Wshadow"
#include "stb_vorbis.h"
#pragma GCC diagnostic pop
#undef L
#undef C
#undef R

namespace rt {
namespace {

uint32_t U32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }

struct Pcm {
    std::vector<int16_t> samples;
    int channels = 0;
    int rate = 0;
};

// RIFF/WAVE with integer PCM (8, 16, 24 or 32 bit) or 32-bit float, mono or stereo.
bool DecodeWav(const std::vector<uint8_t>& f, Pcm* out, std::string* error) {
    if (f.size() < 12 || std::memcmp(f.data(), "RIFF", 4) != 0 ||
        std::memcmp(f.data() + 8, "WAVE", 4) != 0) {
        *error = "not a RIFF/WAVE file";
        return false;
    }
    int format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= f.size()) {
        const uint8_t* chunk = f.data() + pos;
        const size_t size = U32(chunk + 4);
        const size_t avail = f.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) {
                *error = "broken fmt chunk";
                return false;
            }
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            rate = U32(chunk + 12);
            bits = U16(chunk + 22);
            if (format == 0xFFFE && size >= 40) format = U16(chunk + 32);  // extensible: sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataBytes = std::min(size, avail);  // tolerate a truncated last chunk
        }
        pos += 8 + size + (size & 1);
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
    const size_t count = dataBytes / bytesPerSample / channels * channels;
    if (count == 0) {
        *error = "no samples";
        return false;
    }
    out->samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* p = data + i * bytesPerSample;
        int16_t s = 0;
        if (flt) {
            float v;
            std::memcpy(&v, p, 4);
            v = std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
            s = static_cast<int16_t>(std::lrint(v * 32767.0f));
        } else if (bits == 8) {
            s = static_cast<int16_t>((int(p[0]) - 128) << 8);
        } else if (bits == 16) {
            s = static_cast<int16_t>(U16(p));
        } else {  // 24 or 32 bit: keep the top 16 bits
            s = static_cast<int16_t>(U16(p + bytesPerSample - 2));
        }
        out->samples[i] = s;
    }
    out->channels = channels;
    out->rate = static_cast<int>(rate);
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
            return "file ends too early";
        case VORBIS_outofmem:
            return "out of memory";
        default:
            return "cannot decode Ogg Vorbis";
    }
}

bool DecodeOgg(const std::vector<uint8_t>& f, Pcm* out, std::string* error) {
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(f.data(), static_cast<int>(f.size()), &err, nullptr);
    if (!v) {
        *error = VorbisError(err);
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(v);
    if (info.channels != 1 && info.channels != 2) {
        stb_vorbis_close(v);
        *error = std::to_string(info.channels) + " channels (only mono or stereo)";
        return false;
    }
    const unsigned total = stb_vorbis_stream_length_in_samples(v);
    out->samples.reserve(static_cast<size_t>(total) * info.channels);
    std::vector<int16_t> chunk(4096 * info.channels);
    for (;;) {
        const int n = stb_vorbis_get_samples_short_interleaved(v, info.channels, chunk.data(),
                                                               static_cast<int>(chunk.size()));
        if (n <= 0) break;
        out->samples.insert(out->samples.end(), chunk.begin(), chunk.begin() + n * info.channels);
    }
    stb_vorbis_close(v);
    if (out->samples.empty()) {
        *error = "no samples";
        return false;
    }
    out->channels = info.channels;
    out->rate = static_cast<int>(info.sample_rate);
    return true;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Decode(const std::string& path, std::string* error) {
    std::string dummy;
    if (!error) error = &dummy;
    SDL_RWops* rw = Assets::Open(path);
    if (!rw) {
        *error = "no such sound in the assets";
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    for (size_t n; (n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0;)
        bytes.insert(bytes.end(), buf, buf + n);
    SDL_RWclose(rw);
    if (bytes.size() < 4) {
        *error = bytes.empty() ? "empty file" : "file too short";
        return nullptr;
    }
    Pcm pcm;
    bool ok = false;
    if (std::memcmp(bytes.data(), "OggS", 4) == 0) {
        ok = DecodeOgg(bytes, &pcm, error);
    } else if (std::memcmp(bytes.data(), "RIFF", 4) == 0) {
        ok = DecodeWav(bytes, &pcm, error);
    } else {
        *error = "neither Ogg Vorbis nor WAV";
    }
    if (!ok) return nullptr;
    return std::shared_ptr<AudioClip>(
        new AudioClip(path, std::move(pcm.samples), pcm.channels, pcm.rate));
}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name,
                                                  std::vector<int16_t> interleaved, int channels,
                                                  int sampleRate) {
    if ((channels != 1 && channels != 2) || sampleRate <= 0 || interleaved.empty()) return nullptr;
    interleaved.resize(interleaved.size() / channels * channels);
    return std::shared_ptr<AudioClip>(
        new AudioClip(std::move(name), std::move(interleaved), channels, sampleRate));
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int sampleRate)
    : name_(std::move(name)),
      samples_(std::move(samples)),
      channels_(channels),
      sampleRate_(sampleRate) {
    AudioEngine::Get().RegisterClip(this);
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
    AudioEngine::Get().UnregisterClip(this);
}

uint64_t AudioClip::Frames() const { return samples_.size() / static_cast<size_t>(channels_); }

double AudioClip::Length() const { return static_cast<double>(Frames()) / sampleRate_; }

unsigned AudioClip::BufferId() {
    AudioEngine& engine = AudioEngine::Get();
    if (!engine.HasContext()) return 0;
    if (buffer_ != 0 && bufferSession_ == engine.Session()) return buffer_;
    buffer_ = 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(id, channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, samples_.data(),
                 static_cast<ALsizei>(samples_.size() * sizeof(int16_t)), sampleRate_);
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

}  // namespace rt
