/*
 * Turns a sound's float samples into a complete Ogg Vorbis file. Data passes through three stages:
 * blocks of samples become Vorbis packets, packets gather into Ogg pages, and finished pages go to
 * disk. Headers are sent first, then the audio in chunks, then an empty write that makes the
 * encoder drain. Everything lands in a sibling file that takes the real name only after a
 * successful close.
 */
#include "tools/synth/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <filesystem>

namespace synth {

bool WriteOgg(const std::string& path, const Sound& sound, float quality, std::string* error) {
    const int channels = sound.Channels();
    const std::string tmp = path + ".part";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        *error = "cannot create " + tmp;
        return false;
    }
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, kRate, quality) != 0) {
        vorbis_info_clear(&vi);
        std::fclose(f);
        std::remove(tmp.c_str());
        *error = "vorbis encoder refused the settings";
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "nursery_synth");
    vorbis_dsp_state vd;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block vb;
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x4E757273);  // fixed serial: identical bytes on every build
    bool ok = true;
    auto emit = [&](const ogg_page& og) {
        // One short write marks the whole file as failed, but encoding runs on so that the library
        // state is released in a single place below.
        ok &= std::fwrite(og.header, 1, size_t(og.header_len), f) == size_t(og.header_len);
        ok &= std::fwrite(og.body, 1, size_t(og.body_len), f) == size_t(og.body_len);
    };
    ogg_packet h, hc, hcode;
    vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
    ogg_stream_packetin(&os, &h);
    ogg_stream_packetin(&os, &hc);
    ogg_stream_packetin(&os, &hcode);
    // Flushing pushes the headers out even though their page is not full, because Vorbis audio has
    // to begin on a fresh page.
    ogg_page og;
    while (ogg_stream_flush(&os, &og)) emit(og);

    const size_t frames = sound.left.size();
    constexpr size_t kChunk = 4096;
    ogg_packet op;
    for (size_t done = 0;; done += kChunk) {
        // For 10000 frames n runs 4096, 4096, 1808 and then 0. The test on done also keeps the
        // unsigned subtraction from wrapping.
        const size_t n = done < frames ? std::min(kChunk, frames - done) : 0;
        if (n > 0) {
            float** buf = vorbis_analysis_buffer(&vd, int(n));
            for (size_t i = 0; i < n; ++i) {
                buf[0][i] = sound.left[done + i];
                if (channels == 2) buf[1][i] = sound.right[done + i];
            }
        }
        vorbis_analysis_wrote(&vd, int(n));  // 0 marks the end of the stream
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og)) emit(og);
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&os, &og)) emit(og);
    // Released in reverse order of setup: the block and the encoder state refer to vi, so vi goes
    // last.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing flushes buffered bytes, so a full disk may show up only here.
    ok &= std::fclose(f) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        *error = "cannot write " + tmp;
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        *error = "cannot rename " + tmp + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace synth
