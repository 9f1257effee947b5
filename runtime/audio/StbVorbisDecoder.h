// stb_vorbis, decoder and all, compiled into the one file of a program that includes this (the
// game's AudioClip.cpp; the start-up benchmark's bare twin, a program of its own), its warnings
// quiet and the one-letter macros it leaves behind undone.
#pragma once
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
