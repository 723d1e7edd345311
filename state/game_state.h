// All state of the program, in one process-wide record, split by lifetime: what the process
// owns, the options as loaded, what each game resets, input, the menus, and what start-up loads
// and shutdown releases. Rules live with their subsystems; this file only holds the fields.
// Depends on render/ for the drawable records and the engine.
#pragma once
#include <cstdint>

#include "d3dutil/d3dx_math.h"
#include "platform/win32.h"
#include "render/d3d_engine.h"
#include "render/drawable_records.h"
#include "render/triangle_record.h"
#include "rules/daily.h"
#include "state/game_types.h"
#include "state/key_pointer.h"
#include "state/particle_pool.h"
#include "state/world_record.h"

class Sound;

// The process: made by start-up, kept until the loop ends.
struct ProcessState {
    HINSTANCE hInstance = nullptr;           // the instance WinMain was given
    char className[100] = {};                // window class name, from string resource 109
    HWND hWnd = nullptr;                     // the game window
    D3DEngine* engine = nullptr;             // device and frame rate; null before start-up
    Sound* sound = nullptr;                  // the sound system; null before start-up and after
    Camera camera = {{0, 0, -5}, {0, 0, 0}}; // fixed eye and target of every frame
};

// The options file's values as loaded (demo_data\Options.dat); the options screen edits them.
struct OptionsState {
    int32_t screenWidth = 800;    // the window's outer width
    int32_t screenHeight = 600;   // the window's outer height
    int32_t particleLevel = 2000; // capacity of the particle pool
    uint8_t optionFlag = 1;       // stored and written back, nothing else
    uint8_t renderBackground = 1; // draw the world behind the menus and the cube
};

// The player's own choices kept in their settings file (demo_data\Settings.txt), and the short
// note that confirms a change of sound.
struct SettingsState {
    uint8_t soundOn = 1;      // 0: every sound is silent
    uint8_t fullScreen = 0;   // 1: the picture fills the screen
    uint8_t noticeShown = 0;  // 1 while the "Sound off"/"Sound on" note is due
    uint32_t noticeUntil = 0; // clock time that note leaves the screen
};

// One game: what StartGame sets up and the rules change while it runs.
struct PlayState {
    GameType gameType = ClassicVuvo;            // the running (or last) game type
    ScoreState scoreState = StartingScoreState; // score, shown score, mode counter, bonus mark
    float collapseSlide = 0;                    // 1 right after a collapse, falls to 0
    D3DXMATRIX boardMatrix = IdentityMatrix();  // the cube's orientation
    float zoom = 0;                             // how far the cube is pushed away along +z
    GemColour puzzleColour = GemBlue;           // the colour the Puzzle Vuvo goal names
    PowerUp powerUp = NoPowerUp;                // Zozo Zara: the armed power-up
    int8_t powerUpShots = 0;                    // Zozo Zara: shots of the armed power-up left
    uint32_t nextShipSpawn = 0;                 // Zozo Zara: clock time of the next drifting gem
    int32_t shipTopScore = 0;                   // Zozo Zara: best score of this game so far
    uint32_t timedDeadline = 0;                 // Timed Vuvo: the clock runs out here
    GameOutcome outcome = OutcomeNone;          // how the game was decided, shown for a while
    uint32_t outcomeShownUntil = 0;             // clock time the outcome leaves the screen
    uint32_t pausedAt = 0;                      // clock time the pause screen opened
    uint8_t clockPaused = 0;                    // 1 while the pause screen holds the clock
    GemColour cellColour[CellCount] = {};       // the gem in each cell, GemEmpty for none
    uint8_t cellSelected[CellCount] = {};       // 1 for the cells of the current selection
    uint8_t cellDestroyed[CellCount] = {};      // colour + 1 of a gem whose burst is still to play
    CellCoord cellSource[CellCount] = {};       // where the gem shown here came from last collapse
};

// The mouse and keyboard as the window procedure and the frames see them.
struct InputState {
    int32_t hoverCell[3] = {-1, -1, -1}; // gem under the cursor in the last game frame
    float rotationPerPixel = 0.01f;      // radians of turn per pixel of right-drag
    uint8_t dragging = 0;                // right button held, mouse captured
    POINT lastCursor = {0, 0};           // screen coordinates at the previous idle turn
    uint8_t shiftDown = 0;               // a Shift key is held
};

// The menus: the screen shown, its hover, its text fields and what it shows.
struct MenuState {
    MenuScreen menuScreen = Title;  // the screen shown, None while a game runs
    uint8_t hoverButton = 255;      // button under the cursor in the last menu frame, 255 none
    ScoreTable scoreTable = {};     // the one table in memory, last loaded by a menu
    char scoreInitials[4] = {};     // typed initials, "_" as cursor while fewer than 3
    int8_t scoreInitialsLength = 0; // 0..3
    char userName[21] = {};         // online user name, letters and digits, up to 20
    int8_t userNameLength = 0;      // 0..20
    uint8_t uploadStatus = 0;       // 0 none yet, else the first byte of the service's reply
    uint8_t uploadPending = 0;      // 1 while a sent score waits for the service's answer
    D3DCOLOR screenTextColour = 0xFFFFFFFF; // this frame's colour of the screen texts
};

// What start-up loads and shutdown releases.
struct MediaState {
    FontRecord smallFont;                                // 15 px bold: captions, frame rate
    FontRecord largeFont;                                // 20 px bold: headings, HUD
    MeshRecord blueMesh, redMesh, yellowMesh, greenMesh; // the gems, by colour 0..3
    QuadRecord buttonQuad, buttonLitQuad, gemIconQuad;   // front-end pictures
    QuadRecord hudBarQuad, hudMarkerQuad;                // the pieces of the heads-up display
    TriangleRecord buttonHitTriangleA = {};              // a button's rectangle as two
    TriangleRecord buttonHitTriangleB = {};              // triangles, for the hit test
};

// The daily game: the day its board was dealt for, the cell clicked to destroy each group in
// the order of play, and the player's best of that day as kept on disk.
struct DailyState {
    Day day = {1970, 1, 1};
    CellCoord moves[MaxDailyMoves] = {};
    int32_t moveCount = 0;
    int32_t best = -1; // -1: none kept for the day
};

struct GameState {
    ProcessState process;   // window, engine, camera
    OptionsState options;   // as loaded from the options file
    SettingsState settings; // sound and full screen, from their own file
    PlayState play;         // the running game
    InputState input;       // cursor, drag, hover
    MenuState menu;         // screen, hover button, text fields, upload status, shown table
    MediaState media;       // fonts, meshes, quads
    DailyState daily;       // the daily game's day, moves and best of the day

    // The particle pool and its meshes: built at start-up, rebuilt when the options are saved.
    ParticlePool particles;
    // The keyboard and gamepad pointer and what the last frame offered it to aim at.
    KeyPointerState keys;

    // The background world: objects with their fog, the scene's fog range and map id.
    World world;
};

extern GameState game;

// The loaded mesh of a gem colour, shared by the board and the drifting gems; null for none.
MeshRecord* GemMesh(GemColour colour);

// The engine's frame rate as everything that moves uses it: 0 (or no engine) counts as 1.
inline int32_t MotionFramesPerSecond() {
    return SafeFramesPerSecond(game.process.engine ? game.process.engine->framesPerSecond : 0);
}
