// What OpenAL Soft and freealut on this system leave to us: the Windows device names the game
// asks for, and the loop flag of a WAV file. Depends on nothing but the C library.
#pragma once

// The name to give alcOpenDevice for the game's device name. "DirectSound3D" names no device
// here: it becomes null, OpenAL's default output (the desktop's PipeWire, PulseAudio or ALSA).
// Any other name is passed through.
const char* OpenAlDeviceName(const char* gameDeviceName);

// True when the WAV file carries sampler loop information (a "smpl" chunk with at least one
// loop). freealut reads such files but always reports them as not looped.
bool WavFileLoops(const char* path);
