// Loading clips from real files: WAV sample formats, OGG Vorbis made with libvorbisenc, the
// cache, and broken files, which must give one log line naming the file and no clip. Decoding
// when first played or by the decode worker, and long clips streamed, all rendered on the real
// loopback device and compared with the whole decode.
#include <gtest/gtest.h>
#include <unistd.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include "runtime/audio/AudioEngine.h"
#include "runtime/audio/Voice.h"
#include "runtime/audio/WavWriter.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Log.h"
#include "tests/runtime/TestScripts.h"

namespace fs = std::filesystem;

namespace {

// Builds WAV and Ogg Vorbis files in memory, writes them under a temporary asset root and loads
// them through the audio engine, then checks samples, lengths, log lines and rendered sound. The
// fixture gives its tests a fresh folder and a loopback session, which the tests step forward with
// Advance. Comparisons of sound go through RenderedCapture, which restarts the engine with a
// capture file and returns that file's bytes. The engine and the asset roots are shared by the
// whole process, so each test has to leave them reset for the next.
void Put(std::vector<uint8_t>& b, uint32_t v, int bytes) {
    // Lowest byte first, as RIFF stores its numbers: 44100 is 0xAC44, so with four bytes it is
    // appended as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
// Takes exactly four characters and no terminator, so a shorter tag needs padding, as the space in
// "fmt " shows.
void Tag(std::vector<uint8_t>& b, const char* t) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(t[i]));
}

// A WAV file by hand, so formats the game's writer never makes can be tested too.
std::vector<uint8_t> MakeWav(int format, int channels, int rate, int bits,
                             const std::vector<uint8_t>& data, bool withList = false) {
    std::vector<uint8_t> b;
    Tag(b, "RIFF");
    // Holds the place of the RIFF size, which is known only once all chunks are appended.
    Put(b, 0, 4);
    Tag(b, "WAVE");
    if (withList) {  // an unrelated chunk before fmt, with odd size and pad byte
        Tag(b, "LIST");
        // The size leaves out the pad byte. A reader that moves on by 3 instead of 4 lands on the
        // zero byte and misses the fmt tag after it.
        Put(b, 3, 4);
        for (uint8_t c : {'a', 'b', 'c', '\0'}) b.push_back(c);
    }
    Tag(b, "fmt ");
    Put(b, 16, 4);
    Put(b, uint32_t(format), 2);
    Put(b, uint32_t(channels), 2);
    Put(b, uint32_t(rate), 4);
    // Bytes per second, then bytes per frame: 16-bit stereo at 44100 gives 176400 and 4.
    Put(b, uint32_t(rate * channels * bits / 8), 4);
    Put(b, uint32_t(channels * bits / 8), 2);
    Put(b, uint32_t(bits), 2);
    Tag(b, "data");
    Put(b, uint32_t(data.size()), 4);
    for (uint8_t c : data) b.push_back(c);
    // The RIFF size leaves out its own tag and size field, hence the 8. Two 16-bit mono samples
    // without the LIST chunk make 12 + 24 + 8 + 4 = 48 bytes, so 40 is stored.
    const uint32_t riff = uint32_t(b.size() - 8);
    std::memcpy(b.data() + 4, &riff, 4);
    return b;
}

// Mono or stereo OGG Vorbis of a sine, through libvorbisenc as the sound tool makes them; with
// `hz` a different tone, rising a little so that no two stretches of the clip sound alike.
std::vector<uint8_t> MakeOgg(int channels, int rate, double seconds, double hz = 0) {
    // The encoder state is built in layers, each on the one before: info, then the analysis state,
    // then the block. They are cleared in the opposite order at the end.
    vorbis_info vi;
    vorbis_info_init(&vi);
    EXPECT_EQ(vorbis_encode_init_vbr(&vi, channels, rate, 0.4f), 0);
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The serial number ties pages to one logical stream; with a single stream in the file its
    // value is free.
    ogg_stream_init(&os, 7);
    std::vector<uint8_t> out;
    // The page only points into memory that libogg owns, so header and body are copied before the
    // next libogg call can reuse it.
    auto emit = [&](const ogg_page& og) {
        out.insert(out.end(), og.header, og.header + og.header_len);
        out.insert(out.end(), og.body, og.body + og.body_len);
    };
    ogg_packet h, hc, hcode;
    // Vorbis wants its three header packets first and in this order: identification, comment,
    // setup.
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    // Flushing, rather than waiting for full pages, ends the header pages here, so that audio
    // starts on a page of its own as the format demands.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) emit(og);
    const int frames = int(std::lround(seconds * rate));
    // The encoder's buffer is planar, one row of floats per channel, and takes the whole clip at
    // once.
    float** buf = vorbis_analysis_buffer(&vd, frames);
    // The plain tone is the same in all channels. The rising one has the phase (hz + 40t) * t, so
    // its pitch climbs by 80 Hz a second: from 220 Hz to 780 Hz over 7 s. Adding c shifts each
    // channel by a radian, so swapped channels would show.
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            buf[c][i] =
                hz == 0 ? 0.5f * float(std::sin(2 * std::numbers::pi * 330.0 * i / rate))
                        : 0.4f * float(std::sin(
                                     2 * std::numbers::pi * (hz + 40.0 * i / rate) * i / rate + c));
    vorbis_analysis_wrote(&vd, frames);
    // Zero samples mark the end of input. Without this the encoder keeps waiting for more and the
    // last packet is not flagged as the end of the stream.
    vorbis_analysis_wrote(&vd, 0);
    ogg_packet op;
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
        // No packet is asked for here, because the bitrate manager takes the block and hands out
        // the packets in the loop below.
        vorbis_analysis(&vb, nullptr);
        vorbis_bitrate_addblock(&vb);
        while (vorbis_bitrate_flushpacket(&vd, &op)) {
            ogg_stream_packetin(&os, &op);
            while (ogg_stream_pageout(&os, &og)) emit(og);
        }
    }
    while (ogg_stream_flush(&os, &og)) emit(og);
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return out;
}

class AudioClipTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = tst::TestFolder("nursery_clip_");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        rt::Assets::SetRoots({dir_});  // clips are read through the asset reader
        ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
    }
    void TearDown() override {
        rt::AudioEngine::Get().Shutdown();
        rt::Assets::SetRoots({});
        fs::remove_all(dir_);
    }
    // Writes an asset of the temp root; its asset name
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        return name;
    }
    fs::path dir_;
};

TEST_F(AudioClipTest, WavSampleFormatsDecodeTo16Bit) {
    struct Case {
        const char* name;
        int format, channels, rate, bits;
        std::vector<uint8_t> data;
        std::vector<int16_t> expected;
    };
    // Float samples scale by 32767 and round: 0.5 gives 16383.5, which becomes 16384, and -1 gives
    // -32767, not -32768.
    float half = 0.5f, minus = -1.0f;
    std::vector<uint8_t> floats(8);
    std::memcpy(floats.data(), &half, 4);
    std::memcpy(floats.data() + 4, &minus, 4);
    // 8-bit samples are unsigned around 0x80, so 0xC0 is 64 * 256 = 16384 and 0x00 is -32768.
    // 24-bit samples keep their upper two bytes: 0x400000 becomes 0x4000, and 0xFFFFFF stays -1,
    // where a division by 256 would give 0.
    const Case cases[] = {
        {"pcm8", 1, 1, 22050, 8, {0x80, 0xC0, 0x00}, {0, 16384, -32768}},
        {"pcm16stereo",
         1,
         2,
         44100,
         16,
         {0x01, 0x00, 0xFF, 0xFF, 0x00, 0x80, 0xFF, 0x7F},
         {1, -1, -32768, 32767}},
        {"pcm24", 1, 1, 48000, 24, {0x00, 0x00, 0x40, 0xFF, 0xFF, 0xFF}, {16384, -1}},
        {"float32", 3, 1, 32000, 32, floats, {16384, -32767}},
    };
    for (const Case& c : cases) {
        const auto path = Write(std::string(c.name) + ".wav",
                                MakeWav(c.format, c.channels, c.rate, c.bits, c.data, true));
        std::string error;
        auto clip = rt::AudioClip::Decode(path, &error);
        ASSERT_NE(clip, nullptr) << c.name << ": " << error;
        EXPECT_EQ(clip->Channels(), c.channels) << c.name;
        EXPECT_EQ(clip->SampleRate(), c.rate) << c.name;
        EXPECT_EQ(clip->Samples(), c.expected) << c.name;
        // Length counts frames, not samples: the four stereo samples are two frames, so 2 / 44100
        // s.
        EXPECT_DOUBLE_EQ(clip->Length(), double(c.expected.size() / c.channels) / c.rate);
    }
}

TEST_F(AudioClipTest, OggVorbisDecodesAndPlaysForItsLength) {
    for (int channels : {1, 2}) {
        const auto path =
            Write("tone" + std::to_string(channels) + ".ogg", MakeOgg(channels, 44100, 0.4));
        auto clip = rt::AudioEngine::Get().LoadClip(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->Name(), path);
        EXPECT_EQ(clip->Channels(), channels);
        EXPECT_EQ(clip->SampleRate(), 44100);
        EXPECT_NEAR(clip->Length(), 0.4, 0.001);
        rt::Voice v;
        v.SetClip(clip);
        v.Play();
        // The clip lasts 0.4 s, so it must still sound at 0.39 s and be over at 0.41 s.
        rt::AudioEngine::Get().Advance(0.39);
        EXPECT_TRUE(v.IsPlaying());
        EXPECT_GT(rt::AudioEngine::Get().LastMixLevel().rms, 0.1f);
        rt::AudioEngine::Get().Advance(0.02);
        EXPECT_FALSE(v.IsPlaying());
    }
}

TEST_F(AudioClipTest, ClipsAreCachedByPathForTheSession) {
    const auto path = Write("a.wav", MakeWav(1, 1, 44100, 16, {1, 0, 2, 0}));
    auto& engine = rt::AudioEngine::Get();
    // The comparison below is of pointers: the second load must return the very same clip object.
    auto first = engine.LoadClip(path);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine.LoadClip(path), first);
    // A new session reads the file again.
    std::weak_ptr<rt::AudioClip> old = first;
    // The test's own reference has to go first, or the clip would outlive the Shutdown and the
    // weak pointer could not expire.
    first.reset();
    engine.Shutdown();
    EXPECT_TRUE(old.expired());
    ASSERT_TRUE(engine.Init(rt::AudioMode::Loopback));
    // Same name but three samples instead of two, so a count of 3 proves that the file was read
    // again.
    Write("a.wav", MakeWav(1, 1, 44100, 16, {1, 0, 2, 0, 3, 0}));
    ASSERT_NE(engine.LoadClip(path), nullptr);
    EXPECT_EQ(engine.LoadClip(path)->Frames(), 3u);
}

TEST_F(AudioClipTest, BrokenFilesGiveOneLogLineAndNoClip) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> ogg = MakeOgg(1, 44100, 0.2);
    // The first Ogg page is 28 bytes of header and the 30-byte identification packet, 58 in all,
    // so this cut ends two bytes into the second page.
    std::vector<uint8_t> cutOgg(ogg.begin(), ogg.begin() + 60);
    std::vector<uint8_t> badOgg = ogg;
    // The page header in bytes 0 to 27 stays whole, so the file is still recognised as Ogg and
    // fails on its damaged packets. XOR with a nonzero value changes each byte it touches.
    for (size_t i = 30; i < 200 && i < badOgg.size(); ++i) badOgg[i] ^= 0x5A;
    std::vector<uint8_t> noData = MakeWav(1, 1, 44100, 16, {});
    // With no samples, the data chunk is just its tag and size, the last 8 bytes of the file. This
    // leaves a file without the chunk, while silence.wav below keeps the chunk but leaves it
    // empty.
    noData.erase(noData.end() - 8, noData.end());  // drop the data chunk header
    const Case cases[] = {
        {"empty.wav", {}, "empty file"},
        {"text.ogg", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "neither"},
        {"five.wav", MakeWav(1, 5, 44100, 16, std::vector<uint8_t>(20)), "5 channels"},
        {"alaw.wav", MakeWav(6, 1, 8000, 8, {1, 2, 3}), "unsupported sample format"},
        {"rate.wav", MakeWav(1, 1, 0, 16, {1, 2}), "sample rate"},
        {"nodata.wav", noData, "no data chunk"},
        {"silence.wav", MakeWav(1, 1, 44100, 16, {}), "no samples"},
        {"cut.ogg", cutOgg, "Ogg"},
        {"scrambled.ogg", badOgg, "Ogg"},
    };
    auto& engine = rt::AudioEngine::Get();
    for (const Case& c : cases) {
        const auto path = Write(c.name, c.bytes);
        // A fresh capture for each case, so the single line expected below covers both loads: the
        // second must fail quietly.
        rt::LogCapture cap;
        EXPECT_EQ(engine.LoadClip(path), nullptr) << c.name;
        EXPECT_EQ(engine.LoadClip(path), nullptr) << c.name;  // not logged again
        ASSERT_EQ(cap.lines.size(), 1u) << c.name;
        EXPECT_TRUE(cap.Contains(path)) << c.name;
        EXPECT_TRUE(cap.Contains(c.reason)) << c.name << ": " << cap.lines[0];
    }
    rt::LogCapture cap;
    const std::string missing = "missing.ogg";
    EXPECT_EQ(engine.LoadClip(missing), nullptr);
    EXPECT_EQ(cap.Count(missing), 1);
    EXPECT_TRUE(cap.Contains("no such sound"));
    // the path guard holds for sounds too: nothing outside the root is opened
    const std::vector<uint8_t> wav = MakeWav(1, 1, 44100, 16, {1, 0});
    // The file really exists, so a null clip below comes from the path guard and not from a
    // missing file.
    std::ofstream(dir_.parent_path() / "outside.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    EXPECT_EQ(engine.LoadClip("../outside.wav"), nullptr);
    EXPECT_EQ(engine.LoadClip((dir_.parent_path() / "outside.wav").string()), nullptr);
    // This lies beside the fixture's folder, where TearDown does not reach.
    fs::remove(dir_.parent_path() / "outside.wav");
}

// Renders `seconds` of game frames on a fresh loopback session that captures to `wav`, after
// `play` has started its voices; the capture's bytes.
std::string RenderedCapture(const fs::path& wav, double seconds,
                            const std::function<void()>& play) {
    // Leaves the engine shut down, so a caller that needs it afterwards has to call Init again.
    // Clips and voices belong in `play`, which runs once the new session is up.
    auto& engine = rt::AudioEngine::Get();
    engine.Shutdown();
    // The capture name is set while the engine is stopped, so that the session started next
    // records from its first frame.
    engine.SetCaptureFile(wav.string());
    EXPECT_TRUE(engine.Init(rt::AudioMode::Loopback));
    play();
    float loudest = 0;
    // Rounding in the running sum may add a frame, but it does so equally for equal lengths, so
    // captures stay comparable.
    for (double t = 0; t < seconds; t += 1.0 / 60) {
        engine.Advance(1.0 / 60);
        loudest = std::max(loudest, engine.LastMixLevel().peak);
    }
    // Two silent captures would compare equal and prove nothing, so some sound is demanded here.
    EXPECT_GT(loudest, 0.1f) << "nothing was heard";
    // Shutdown ends the capture before the file is read, and the cleared name keeps the next
    // session from recording over it.
    engine.Shutdown();
    engine.SetCaptureFile("");
    std::ifstream in(wav, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AudioClipTest, OpeningReadsHeadersOnlyAndTheFirstPlayDecodesOnTheSpot) {
    // The WAV is a constant level: each pair of 0x40 bytes is the sample 0x4040, about half of
    // full scale, and 8820 bytes make 4410 frames, or 0.2 s.
    const std::string names[] = {
        Write("tone.ogg", MakeOgg(1, 44100, 0.4)),
        Write("tone.wav", MakeWav(1, 1, 22050, 16, std::vector<uint8_t>(8820, 0x40)))};
    auto& engine = rt::AudioEngine::Get();
    for (const std::string& name : names) {
        // The counter runs on through the session, so it is compared with its value before this
        // load and not with zero.
        const uint64_t decodedBefore = engine.DecodeStats().clipsDecoded;
        auto clip = engine.LoadClip(name);
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_FALSE(clip->Decoded()) << name;
        EXPECT_FALSE(clip->Streamed()) << name;
        EXPECT_EQ(engine.DecodeStats().clipsDecoded, decodedBefore) << name;
        // the length the headers give is the length the decode gives
        auto whole = rt::AudioClip::Decode(name, nullptr);
        ASSERT_NE(whole, nullptr) << name;
        EXPECT_EQ(clip->Frames(), whole->Samples().size() / size_t(whole->Channels())) << name;
        EXPECT_EQ(clip->Channels(), whole->Channels()) << name;
        EXPECT_EQ(clip->SampleRate(), whole->SampleRate()) << name;
        rt::Voice v;
        v.SetClip(clip);
        EXPECT_FALSE(clip->Decoded()) << name << ": a clip set on a voice is not decoded yet";
        // No worker was started in this test, so Play itself must have decoded the clip by the
        // time it returns.
        v.Play();
        EXPECT_TRUE(clip->Decoded()) << name;
        EXPECT_EQ(clip->Samples(), whole->Samples()) << name;
        // One frame is 735 samples at 44100, over five cycles of the 330 Hz tone, enough to reach
        // its peak.
        engine.Advance(1.0 / 60);
        EXPECT_GT(engine.LastMixLevel().peak, 0.1f) << name << ": heard from its first frame";
    }
}

TEST_F(AudioClipTest, DecodeWorkerAndMainThreadGiveTheSameSoundOnTheSameSample) {
    std::vector<std::string> names;
    // Sixteen clips, alternately mono and stereo, with tones from 300 to 900 Hz, so that a
    // mixed-up clip would change the capture.
    for (int i = 0; i < 16; ++i)
        names.push_back(
            Write("fx" + std::to_string(i) + ".ogg", MakeOgg(1 + i % 2, 44100, 0.6, 300 + 40 * i)));
    std::vector<std::shared_ptr<rt::AudioClip>> clips;
    std::vector<std::unique_ptr<rt::Voice>> voices;
    // the first, the one the worker takes first, and the last, which it gets to last; a delayed
    // start of another on top
    auto play = [&](bool decodeFirst, bool worker) {
        // RenderedCapture has just emptied the engine's cache. With these references gone too, the
        // names load as new clips that are not decoded yet.
        clips.clear();
        voices.clear();
        for (const std::string& n : names) clips.push_back(rt::AudioEngine::Get().LoadClip(n));
        // Samples() decodes a clip that is not decoded yet; it is called here for that effect
        // alone.
        if (decodeFirst)
            for (auto& c : clips) c->Samples();
        // Started after the clips are loaded and before the voices play, so the worker and the
        // main thread may want the same clip at once.
        if (worker) rt::AudioEngine::Get().StartDecodeWorker();
        for (size_t i : {size_t(0), names.size() - 1, size_t(7)}) {
            voices.push_back(std::make_unique<rt::Voice>());
            voices.back()->SetClip(clips[i]);
            if (i == 7)
                voices.back()->PlayDelayed(0.25);
            else
                voices.back()->Play();
        }
    };
    // The three captures differ only in who decodes and when. This one, with all clips ready
    // before the first Play, is the reference.
    const std::string decodedFirst =
        RenderedCapture(dir_ / "a.wav", 1.0, [&] { play(true, false); });
    const std::string onTheSpot = RenderedCapture(dir_ / "b.wav", 1.0, [&] { play(false, false); });
    // The wait for the worker, at most 400 * 5 ms = 2 s, does not shift the sound, because the
    // loopback session moves on by Advance and not by the clock.
    const std::string withWorker = RenderedCapture(dir_ / "c.wav", 1.0, [&] {
        play(false, true);
        const auto before = rt::AudioEngine::Get().DecodeStats();
        // the worker decodes the rest by itself
        for (int i = 0; i < 400 && !std::all_of(clips.begin(), clips.end(),
                                                [](auto& c) { return c->Decoded(); });
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (auto& c : clips) EXPECT_TRUE(c->Decoded()) << c->Name();
        EXPECT_GT(rt::AudioEngine::Get().DecodeStats().byWorker, before.byWorker);
    });
    // One second of 16-bit stereo is 44100 * 4 = 176400 bytes, and the file has a header on top.
    EXPECT_GT(decodedFirst.size(), 44100u * 4);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both captures in full.
    EXPECT_TRUE(decodedFirst == onTheSpot) << "decoding on the spot changed what was heard";
    EXPECT_TRUE(decodedFirst == withWorker) << "the worker changed what was heard";
    clips.clear();
    voices.clear();
    ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
}

// Shutdown stops the worker in the middle of a clip: whatever it had done, the clip decodes
// whole when it is next asked for.
TEST_F(AudioClipTest, AWorkerStoppedInTheMiddleOfAClipLeavesItWhole) {
    // Five seconds of mono is still short enough to be decoded whole; a streamed clip would not
    // serve this test.
    const std::string name = Write("long.ogg", MakeOgg(1, 44100, 5.0, 260));
    auto whole = rt::AudioClip::Decode(name, nullptr);
    ASSERT_NE(whole, nullptr);
    auto& engine = rt::AudioEngine::Get();
    for (int round = 0; round < 5; ++round) {
        auto clip = engine.LoadClip(name);
        ASSERT_NE(clip, nullptr);
        ASSERT_FALSE(clip->Streamed());
        engine.StartDecodeWorker();
        // Waits of 0, 0.5, 1, 1.5 and 2 ms let the stop fall at different points of the decode,
        // from hardly begun onwards.
        std::this_thread::sleep_for(std::chrono::microseconds(500 * round));
        engine.Shutdown();  // the cache goes, this clip stays
        // The engine is down here, so Samples() has to finish the work on this thread; a
        // half-filled buffer left by the worker would differ from the reference.
        EXPECT_EQ(clip->Samples(), whole->Samples()) << "round " << round;
        ASSERT_TRUE(engine.Init(rt::AudioMode::Loopback));
    }
}

TEST_F(AudioClipTest, LongClipsStreamTheWholeDecodeSampleForSampleAndLoopWithoutAGap) {
    const std::string name = Write("music.ogg", MakeOgg(2, 44100, 7.0, 220));
    auto clip = rt::AudioEngine::Get().LoadClip(name);
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->Streamed()) << "7 s of stereo are streamed";
    auto whole = rt::AudioClip::Decode(name, nullptr);
    ASSERT_NE(whole, nullptr);
    const std::vector<int16_t>& all = whole->Samples();
    ASSERT_EQ(all.size(), clip->Frames() * 2);

    // read in odd chunks across two and a half passes: each pass is the whole decode, read
    // here or each next chunk decoded ahead on the stream's thread
    std::vector<int16_t> chunk(3001 * 2);
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded as read");
        rt::ClipStream stream(clip);
        if (ahead) stream.DecodeAhead();
        std::vector<int16_t> heard;
        while (heard.size() < all.size() * 5 / 2) {
            ASSERT_EQ(stream.Read(chunk.data(), 3001, true), 3001u);
            heard.insert(heard.end(), chunk.begin(), chunk.end());
        }
        for (size_t i = 0; i < heard.size(); ++i)
            if (heard[i] != all[i % all.size()]) FAIL() << "sample " << i << " differs";
        // rewound with a chunk decoded ahead: the pass starts again from the first frame
        stream.Rewind();
        ASSERT_EQ(stream.Read(chunk.data(), 3001, true), 3001u);
        EXPECT_TRUE(std::equal(chunk.begin(), chunk.end(), all.begin()));
    }
    rt::ClipStream stream(clip);
    // without a loop the pass ends on the clip's last frame
    stream.Rewind();
    uint64_t frames = 0;
    for (size_t n; (n = stream.Read(chunk.data(), 3001, false)) > 0;) frames += n;
    EXPECT_EQ(frames, clip->Frames());
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_FALSE(clip->Decoded()) << "a stream decodes no whole clip";

    // on the loopback device, at pitch 1 and faster: the stream renders exactly like the whole
    // decode looping from one buffer
    for (float pitch : {1.0f, 1.7f}) {
        auto render = [&](std::shared_ptr<rt::AudioClip> c, const char* file) {
            rt::Voice v;
            return RenderedCapture(dir_ / file, 16.0 / pitch, [&] {
                v.SetClip(c);
                v.SetLoop(true);
                v.SetPitch(pitch);
                v.Play();
            });
        };
        auto inMemory = rt::AudioClip::FromSamples("whole", all, 2, 44100);
        const std::string fromBuffer = render(inMemory, "whole.wav");
        const std::string streamed = render(clip, "streamed.wav");
        EXPECT_GT(fromBuffer.size(), 44100u * 4 * 15 / pitch);
        EXPECT_TRUE(fromBuffer == streamed) << "pitch " << pitch;
    }
    ASSERT_TRUE(rt::AudioEngine::Get().Init(rt::AudioMode::Loopback));
}

TEST_F(AudioClipTest, StreamedClipPlaysForItsLengthStopsAndRestarts) {
    auto clip = rt::AudioEngine::Get().LoadClip(Write("long.ogg", MakeOgg(2, 44100, 6.5, 200)));
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->Streamed());
    auto& engine = rt::AudioEngine::Get();
    rt::Voice v;
    v.SetClip(clip);
    v.Play();
    EXPECT_TRUE(v.IsPlaying()) << "playing before its first buffers are queued";
    for (int i = 0; i < 6 * 60; ++i) engine.Advance(1.0 / 60);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Time(), 6.0, 0.02);
    engine.Advance(0.49);
    EXPECT_TRUE(v.IsPlaying());
    engine.Advance(0.02);
    EXPECT_FALSE(v.IsPlaying()) << "ends with its last frame";
    v.Play();
    engine.Advance(0.5);
    EXPECT_TRUE(v.IsPlaying());
    EXPECT_NEAR(v.Time(), 0.5, 0.02);
    EXPECT_GT(engine.LastMixLevel().rms, 0.1f);
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
    engine.Advance(rt::MixBus::kLoopStopFade);  // a stream fades out like a loop
    engine.Advance(0.1);
    EXPECT_EQ(engine.LastMixLevel().peak, 0.0f);
}

// An output device mixes on its own thread in real time (OpenAL Soft's null output stands in
// for a sound card): the stream is refilled once a frame, and a stall longer than what is
// queued starves the device for a moment but the clip plays on.
TEST(AudioClipDevice, StreamedClipPlaysOnThroughAStallOnARealTimeDevice) {
    // The last argument 0 keeps a driver that is already set in the environment.
    setenv("ALSOFT_DRIVERS", "null", 0);  // read when this process first uses OpenAL
    const fs::path dir =
        fs::temp_directory_path() / ("nursery_clip_device_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<uint8_t> ogg = MakeOgg(2, 44100, 6.5, 200);
    std::ofstream(dir / "long.ogg", std::ios::binary)
        .write(reinterpret_cast<const char*>(ogg.data()), std::streamsize(ogg.size()));
    rt::Assets::SetRoots({dir});
    auto& engine = rt::AudioEngine::Get();
    engine.Init(rt::AudioMode::Device);
    // Asks which backend is really running, as requesting a device does not mean that one was
    // opened.
    const bool device = engine.Backend() == rt::AudioBackend::Device;
    if (!device) {
        // The skip below returns at once and this test has no fixture, so it cleans up by hand
        // first.
        engine.Shutdown();
        fs::remove_all(dir);
        GTEST_SKIP() << "OpenAL was started before in this process, with outputs not here";
    }
    const std::string name = "long.ogg";
    auto clip = engine.LoadClip(name);
    ASSERT_NE(clip, nullptr);
    rt::Voice v;
    v.SetClip(clip);
    v.Play();
    auto frames = [&](int n) {
        // Advance refills the stream while the sleep lets real time pass for the device; both are
        // needed to imitate a running game.
        for (int i = 0; i < n; ++i) {
            engine.Advance(1.0 / 60);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    frames(30);
    EXPECT_TRUE(v.IsPlaying());
    const double before = v.Time();
    // Thirty frames take at least 0.48 s; the lower bound of 0.3 allows for the device's start and
    // buffering.
    EXPECT_GT(before, 0.3);
    // No Advance runs during this sleep, so nothing refills the queue while the device goes on
    // consuming it.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // a second and a half stuck
    EXPECT_TRUE(v.IsPlaying()) << "a starved stream still plays";
    frames(10);
    EXPECT_TRUE(v.IsPlaying());
    // Ten more frames take at least 0.16 s, so a stream that recovered must have gained more than
    // 0.1 s.
    EXPECT_GT(v.Time(), before + 0.1) << "it goes on after the stall";
    v.Stop();
    EXPECT_FALSE(v.IsPlaying());
    clip.reset();
    engine.Shutdown();
    rt::Assets::SetRoots({});
    fs::remove_all(dir);
}

// Builds clips straight from memory, with no engine or file. No samples, three channels or a rate
// of zero each give null.
TEST(AudioClipMemory, FromSamplesRejectsBadLayouts) {
    EXPECT_EQ(rt::AudioClip::FromSamples("x", {}, 1, 44100), nullptr);
    EXPECT_EQ(rt::AudioClip::FromSamples("x", {1, 2}, 3, 44100), nullptr);
    EXPECT_EQ(rt::AudioClip::FromSamples("x", {1, 2}, 1, 0), nullptr);
    // Three samples in two channels are one whole frame and a left-over sample, so Frames() is 1.
    auto odd = rt::AudioClip::FromSamples("x", {1, 2, 3}, 2, 22050);  // a half frame is dropped
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->Frames(), 1u);
}

}  // namespace
