// All state of the program, in one process-wide record. Fields are grouped by who owns them:
// the process shell, the options, gameplay, the menus and the resources made at start-up.
#pragma once
#include <cstdint>

#include "platform/win32.h"
#include "render/d3d_engine.h"

enum : int32_t { ClassicVuvo = 0, FreeVuvo = 2, TimedVuvo = 3, ShipVuvo = 4, PuzzleVuvo = 5 };

struct ScoreState {
    int32_t score;
    int32_t shownScore;
    int8_t modeCounter;
    int32_t nextBonusScore;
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
    int32_t hoverCell[3] = {-1, -1, -1};

    // --- high scores and the online upload (data\Scores\*.VXS, score service) ---
    ScoreTable scoreTable = {};     // the one table in memory, last loaded by a menu
    char scoreInitials[4] = {};     // typed initials, "_" as cursor while fewer than 3
    int8_t scoreInitialsLength = 0; // 0..3
    char userName[21] = {};         // online user name, letters and digits, up to 20
    int8_t userNameLength = 0;      // 0..20
    uint8_t uploadStatus = 0;       // 0 none yet, else the first byte of the service's reply

    // --- menus ---
    uint8_t menuScreen = 0;

    // --- resources made at start-up ---
    FontRecord smallFont;
    FontRecord largeFont;
};

extern GameState game;
