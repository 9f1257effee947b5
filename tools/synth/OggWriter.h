// Encodes a finished sound as Ogg Vorbis with libvorbisenc (VBR, quality about 0.4) and writes
// it through a temporary file, so a half-written sound never looks finished.
#pragma once
#include <string>

#include "tools/synth/Dsp.h"

namespace synth {

// A mono sound has only `left`; a stereo one has both channels of equal length.
struct Sound {
    Buf left, right;
    int Channels() const { return right.empty() ? 1 : 2; }
    double Seconds() const { return double(left.size()) / kRate; }
};

// False with *error filled when encoding or writing fails.
bool WriteOgg(const std::string& path, const Sound& sound, float quality, std::string* error);

}  // namespace synth
