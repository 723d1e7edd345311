// Game controllers on SDL's game-controller layer, turned into key messages with the
// VK_GAMEPAD_* codes of win_types.h. Only the window and its message queue use this.
#pragma once
#include "platform/win_types.h"

union SDL_Event;

typedef void (*GamepadKeySink)(UINT message, WPARAM key);

// Starts SDL's game-controller support; controllers already plugged in announce themselves as
// added devices. False when the subsystem cannot start (the game goes on without gamepads).
bool StartGamepads();
// Handles a controller event (added, removed, button, axis); false for any other event.
bool TranslateGamepadEvent(const SDL_Event& e, GamepadKeySink sink);
// Repeats held d-pad and left-stick directions; called whenever the queue is polled.
void RepeatGamepadKeys(GamepadKeySink sink);
// Lets go of everything held (the window lost the focus): key-ups for what was down.
void ReleaseGamepadKeys(GamepadKeySink sink);
// Open controllers, for tests.
int OpenGamepadCount();
