// What OpenAL Soft and freealut on this system leave to us: the Windows device names the game
// asks for, the loop flag of a WAV file, and our own check of a WAV file before freealut reads
// it. Depends on nothing but the C library.
#pragma once
#include <cstdio>

// The name to give alcOpenDevice for the game's device name. "DirectSound3D" names no device
// here: it becomes null, OpenAL's default output (the desktop's PipeWire, PulseAudio or ALSA).
// Any other name is passed through.
const char* OpenAlDeviceName(const char* gameDeviceName);

// True when the WAV file carries sampler loop information (a "smpl" chunk with at least one
// loop). freealut reads such files but always reports them as not looped.
bool WavFileLoops(const char* path);

// True when the WAV file is one freealut can read into a buffer OpenAL can play: a RIFF WAVE file
// whose chunks up to the samples lie inside the file, with a "fmt " chunk of uncompressed PCM
// (1 or 2 channels of 8 or 16 bits at a rate above zero) before a "data" chunk that fits in
// the file and holds whole sample frames. freealut trusts the sizes in the header and allocates
// what the data chunk claims, so a few bytes of lying header would cost gigabytes.
bool WavFilePlayable(const char* path);
// The same check on an open stream, from its start (it is left at an arbitrary position).
bool WavStreamPlayable(FILE* f);
