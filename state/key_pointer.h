// What the keyboard and gamepad pointer works with: the targets the last drawn frame offered
// (the menu screen's button hit areas, the board's gem centres) and the pointer's own state.
// Fields only; the rules live in shell/key_pointer.cpp. Depends on the maths types.
#pragma once
#include <cstdint>

#include "d3dutil/d3dx_math.h"
#include "state/game_types.h"

enum : int { MaxButtonTargets = 16, MaxKeyActions = 8 };

// A button's hit area in the menu plane (z = 0), world units.
struct ButtonTarget {
    uint8_t index;
    float left, bottom, right, top;
};

// One step the pointer takes once a frame has shown the result of the step before.
enum KeyAction : uint8_t {
    KeyMoveLeft,
    KeyMoveRight,
    KeyMoveUp,
    KeyMoveDown,
    KeyTabForward,
    KeyTabBack,
    KeyPress,      // a left click on what the pointer lights
    KeyPressFirst, // on a text-entry screen: the lit button, else the first one
    KeyPressBack,  // Escape or a gamepad's B on a menu: the screen's way back
};

struct KeyPointerState {
    // Written by the frame that draws: a menu screen's buttons or the board's gems.
    uint8_t drawnScreen = Title; // menuScreen the targets belong to (None: board)
    uint8_t buttonCount = 0;     // buttons of that screen, in drawing order
    ButtonTarget buttons[MaxButtonTargets] = {};
    uint8_t gemDrawn[CellCount] = {};      // 1 where a gem was drawn
    D3DXVECTOR3 gemCentre[CellCount] = {}; // its centre in world space (turned, pushed away)
    uint8_t drawnSinceStep = 0;            // a frame was drawn since the last step

    // The pointer itself.
    uint8_t active = 0;          // the keyboard or a gamepad owns the cursor
    MenuScreen litScreen = None; // the screen the lit target belongs to (None: the board)
    uint8_t litButton = 255;     // button index the pointer rests on (menus)
    int16_t litCell = -1;        // cell the pointer rests on (board), -1 none
    float aimX = 0, aimY = 0;    // where the pointer was last put, cursor pixels
    uint8_t actions[MaxKeyActions] = {};
    uint8_t actionCount = 0;
    // Held keys that act every frame: turning the cube (arrows with Shift, the right stick).
    uint8_t shiftHeld = 0;
    uint8_t arrowHeld[4] = {}; // left, right, up, down
    uint8_t turnHeld[4] = {};  // right stick: left, right, up, down
    uint8_t padHeld[4] = {};   // d-pad or left stick: left, right, up, down
    uint8_t controlHeld = 0;   // a Control key is down
    uint8_t returnHeld = 0;    // Return is down: in Zozo Zara it fires once per press
    uint8_t spaceHeld = 0;     // the same for Space
    uint8_t escapeHeld = 0;    // Escape is down: its repeats neither pause nor resume again
    // Zozo Zara: the pointer is the cannon's aim point, moved while directions are held.
    uint8_t aiming = 0;
    float aimHeldSeconds = 0; // how long a direction has been held: the aim speeds up
};
