// The two switches a player expects of a desktop game: sound off and on (M, a gamepad's Back),
// the window or the full screen (F11, Alt+Return). Each change is remembered in the settings
// file at once; a file that cannot be written costs nothing but the memory of it.
#pragma once

// Reads the settings file and applies it: the sound system's mute and the full screen. Run once
// the window and the sound system exist.
void ApplyPlayerSettings();
// Sound off when it was on and on when it was off, with a short note in the corner.
void ToggleSound();
// Full screen when windowed and back. A display that refuses full screen leaves the window and
// the remembered choice as they were.
void ToggleFullScreen();
