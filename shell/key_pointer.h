// Playing without a mouse: the keyboard and gamepads steer the cursor to what the last frame
// drew (menu buttons, gems) and press it as a left click would, so hover, picking and every
// command stay the mouse's own. The window procedure hands keys and mouse use over here; the
// main loop ticks it once per idle turn.
#pragma once
#include "platform/win32.h"

// A key the window procedure has handled as it always does, for the pointer to act on too.
void KeyPointerKeyDown(WPARAM key);
void KeyPointerKeyUp(WPARAM key);
// The key a gamepad button stands for in the ordinary key handling: Start, and B during a game,
// are Escape; any other key stands for itself.
WPARAM KeyOfGamepadButton(WPARAM key);
// The real mouse moved or pressed a button; call before the mouse message is handled.
void KeyPointerMouseUsed();
// The window lost the focus: nothing stays held.
void KeyPointerFocusLost();
// Every idle turn, before the board rotation and the frame: the steady turn of held keys, one
// queued step once a frame has shown the step before, and the pointer following its gem.
void KeyPointerTick();
