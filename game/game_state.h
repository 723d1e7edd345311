// All state of the program, in one process-wide record. Fields are grouped by who owns them:
// the process shell, the options, gameplay, input, the menus and the resources made at start-up.
#pragma once
#include <cstdint>

#include "d3dutil/d3dx_math.h"
#include "game/triangle_record.h"
#include "platform/win32.h"
#include "render/d3d_engine.h"
#include "render/drawable_records.h"

// The game types as the menus start them; 1 is never used.
enum GameType : int32_t {
    ClassicVuvo = 0, // "Dadover Ovod"
    FreeVuvo = 2,
    TimedVuvo = 3,
    ShipVuvo = 4, // "Zozo Zara": no board
    PuzzleVuvo = 5,
};

// A gem's colour; the same numbers pick the gem meshes and the debris particles.
enum GemColour : uint8_t {
    GemBlue = 0,
    GemRed = 1,
    GemYellow = 2,
    GemGreen = 3,
    GemEmpty = 0xFF,
};

// Every menu screen there is; the numbers in between name nothing.
enum MenuScreen : uint8_t {
    Title = 0,
    TitleMore = 1,
    HighScores = 2,
    EnterInitials = 46,
    Pause = 48,
    HelpAbout = 49,
    IntroClassic = 50,
    IntroFree = 51,
    IntroPuzzle = 52,
    IntroTimed = 53,
    IntroShip = 54,
    UploadScore = 55,
    Options = 56,
    None = 255, // no menu: a game is running
};

// The board is a 5 × 5 × 5 cube; cell (x, y, z) lives at index 25·x + 5·y + z.
enum : int { BoardSize = 5, CellCount = 125, BoardCentre = 2 };

struct CellCoord {
    uint8_t x, y, z;
};

struct ScoreState {
    int32_t score;
    int32_t shownScore;     // counts up towards score on screen
    int8_t modeCounter;     // Free Vuvo: turns left; Timed Vuvo: gems left; Zozo Zara: misses left
    int32_t nextBonusScore; // Free Vuvo: score that earns the next extra turn
};

// The loaded high-score table: ten entries, best first. Its bytes are the file's bytes (see
// persist/score_table.h), so the layout is fixed.
struct ScoreTable {
    char initials[10][4]; // up to 3 characters and a zero
    int32_t scores[10];
};
static_assert(sizeof(ScoreTable) == 80, "a score table is the 80 bytes of its file");

struct GameState {
    // --- process ---
    HINSTANCE hInstance = nullptr;
    char className[100] = {};
    HWND hWnd = nullptr;
    D3DEngine* engine = nullptr;
    Camera camera = {{0, 0, -5}, {0, 0, 0}};

    // --- options (demo_data\Options.dat) ---
    int32_t screenWidth = 800;
    int32_t screenHeight = 600;
    int32_t particleLevel = 2000;
    uint8_t optionFlag = 1; // stored and written back, nothing else
    uint8_t renderBackground = 1;

    // --- gameplay ---
    int32_t gameType = ClassicVuvo;
    ScoreState scoreState = {0, 0, 10, 500};
    float collapseSlide = 0;             // 1 right after a collapse, falls to 0
    int32_t hoverCell[3] = {-1, -1, -1}; // gem under the cursor in the last frame
    D3DXMATRIX boardMatrix = {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    float zoom = 0;                 // how far the cube is pushed away along +z
    float rotationPerPixel = 0.01f; // radians of turn per pixel of right-drag
    uint8_t puzzleColour = GemBlue; // the colour the Puzzle Vuvo goal names
    uint8_t powerUp = 0;            // Zozo Zara: armed power-up kind, 0 none
    int8_t powerUpShots = 0;
    uint32_t nextShipSpawn = 0;
    int32_t shipTopScore = 0;
    uint32_t timedDeadline = 0; // Timed Vuvo: 5 s after the start; nothing reads it yet
    GemColour cellColour[CellCount] = {};
    uint8_t cellSelected[CellCount] = {};
    uint8_t cellDestroyed[CellCount] = {}; // colour + 1 of a gem whose burst is still to play
    CellCoord cellSource[CellCount] = {}; // where the gem shown here came from in the last collapse

    // --- input ---
    uint8_t dragging = 0;      // right button held, mouse captured
    POINT lastCursor = {0, 0}; // screen coordinates at the previous idle turn
    uint8_t shiftDown = 0;

    // --- high scores and the online upload (data\Scores\*.VXS, score service) ---
    ScoreTable scoreTable = {};     // the one table in memory, last loaded by a menu
    char scoreInitials[4] = {};     // typed initials, "_" as cursor while fewer than 3
    int8_t scoreInitialsLength = 0; // 0..3
    char userName[21] = {};         // online user name, letters and digits, up to 20
    int8_t userNameLength = 0;      // 0..20
    uint8_t uploadStatus = 0;       // 0 none yet, else the first byte of the service's reply

    // --- menus ---
    uint8_t menuScreen = Title;
    uint8_t hoverButton = 255; // button under the cursor in the last menu frame, 255 none

    // --- resources made at start-up ---
    FontRecord smallFont;
    FontRecord largeFont;
    MeshRecord blueMesh, redMesh, yellowMesh, greenMesh; // by gem colour 0..3
    // Front-end pictures and the pieces of the heads-up display.
    QuadRecord buttonQuad, buttonLitQuad, gemIconQuad;
    QuadRecord hudBarQuad, hudMarkerQuad;
    // A button's rectangle as two triangles, for the front end's hit test.
    TriangleRecord buttonHitTriangleA = {}, buttonHitTriangleB = {};
};

extern GameState game;

// The engine's frame rate as everything that moves uses it: 0 (or no engine) counts as 1.
inline int32_t MotionFramesPerSecond() {
    return SafeFramesPerSecond(game.engine ? game.engine->framesPerSecond : 0);
}
