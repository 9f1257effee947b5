/*
 * Streams 16-bit samples to disk behind a 44-byte header that is written twice: with zero sizes on
 * opening, to hold its place, and again on closing, when the frame count is known. Float samples
 * are converted in a scratch buffer and then take the same path as integer ones. A failed write
 * does not stop the stream; it sets a flag that Close reports.
 */
#include "runtime/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace rt {
namespace {
// Lowest byte first, as RIFF needs: 44100 (0xAC44) becomes 44 AC 00 00.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
// The 44-byte canonical header; sizes are filled in when the file is closed.
void MakeHeader(uint8_t* h, int sampleRate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    PutU32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);  // integer PCM
    PutU16(h + 22, static_cast<uint16_t>(channels));
    PutU32(h + 24, static_cast<uint32_t>(sampleRate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400. The next field is the size
    // of one frame, here 4.
    PutU32(h + 28, static_cast<uint32_t>(sampleRate * channels * 2));
    PutU16(h + 32, static_cast<uint16_t>(channels * 2));
    PutU16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    PutU32(h + 40, dataBytes);
}
}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string* error) {
    // Completes a file that is still open before its path and counters are overwritten.
    Close();
    path_ = path;
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        if (error) *error = std::string("cannot create file: ") + std::strerror(errno);
        return false;
    }
    uint8_t header[44];
    MakeHeader(header, sampleRate, channels, 0);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
    scratch_.clear();
    sampleRate_ = sampleRate;
    return true;
}

void WavWriter::Write(const int16_t* interleaved, size_t frames) {
    if (!file_ || frames == 0) return;
    const size_t count = frames * static_cast<size_t>(channels_);
    // WAV data is little endian, as is every machine the game ships on.
    if (std::fwrite(interleaved, sizeof(int16_t), count, file_) != count) failed_ = true;
    frames_ += frames;
}

void WavWriter::WriteFloat(const float* interleaved, size_t frames) {
    if (!file_ || frames == 0) return;
    const size_t count = frames * static_cast<size_t>(channels_);
    scratch_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const float s = std::clamp(interleaved[i], -1.0f, 1.0f);
        // Scaling by 32767 keeps +1 in range; -1 becomes -32767 and 0.5 rounds to 16384.
        scratch_[i] = static_cast<int16_t>(std::lrint(s * 32767.0f));
    }
    Write(scratch_.data(), frames);
}

bool WavWriter::Close() {
    if (!file_) return !failed_;
    const uint64_t bytes = frames_ * static_cast<uint64_t>(channels_) * 2;
    uint8_t header[44];
    // The cap leaves room for the 36 that MakeHeader adds: 0xFFFFFFD0 + 36 is 0xFFFFFFF4, which
    // still fits 32 bits.
    MakeHeader(header, sampleRate_, channels_,
               static_cast<uint32_t>(std::min<uint64_t>(bytes, 0xFFFFFFD0u)));
    if (std::fseek(file_, 0, SEEK_SET) != 0 ||
        std::fwrite(header, 1, sizeof header, file_) != sizeof header)
        failed_ = true;
    // Buffered samples may reach the disk only here, so a full disk can first show up as a failed
    // fclose.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

bool WavWriter::WriteFile(const std::string& path, const std::vector<int16_t>& interleaved,
                          int sampleRate, int channels) {
    WavWriter w;
    if (!w.Open(path, sampleRate, channels)) return false;
    // A trailing partial frame is dropped: 7 stereo samples give 3 frames. channels must not be 0.
    w.Write(interleaved.data(), interleaved.size() / static_cast<size_t>(channels));
    return w.Close();
}

}  // namespace rt
