// Writes 16-bit PCM WAV files: streamed (the --audio-out capture of the mix grows while the game
// runs and its header is patched when it closes) or all at once (test clips, debug dumps).
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace rt {

class WavWriter {
  public:
    WavWriter() = default;
    ~WavWriter();  // closes (and so completes) an open file
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates or truncates the file and writes a header for `channels` interleaved channels.
    // False (and *error filled) when the file cannot be created.
    bool Open(const std::string& path, int sampleRate, int channels, std::string* error = nullptr);
    bool IsOpen() const { return file_ != nullptr; }
    // Appends `frames` frames of interleaved samples.
    void Write(const int16_t* interleaved, size_t frames);
    // Appends float samples (full scale ±1), rounded and clamped to 16 bits.
    void WriteFloat(const float* interleaved, size_t frames);
    // Patches the RIFF and data sizes and closes the file; true when everything was written.
    bool Close();
    uint64_t FramesWritten() const { return frames_; }
    const std::string& Path() const { return path_; }

    // Whole file in one go; false when the file cannot be written.
    static bool WriteFile(const std::string& path, const std::vector<int16_t>& interleaved,
                          int sampleRate, int channels);

  private:
    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 0;
    int sampleRate_ = 0;
    uint64_t frames_ = 0;
    bool failed_ = false;
    std::vector<int16_t> scratch_;
};

}  // namespace rt
