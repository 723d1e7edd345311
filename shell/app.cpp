// Start-up in its fixed order, the non-blocking main loop, shutdown, and WinMain.
#include "shell/app.h"

#include <cstdio>

#include "audio/sound.h"
#include "frontend/menu.h"
#include "frontend/screen_texts.h"
#include "game/board.h"
#include "state/game_state.h"
#include "platform/random.h"
#include "game/score.h"
#include "game/ship_mode.h"
#include "particles/particles.h"
#include "online/score_upload.h"
#include "persist/options.h"
#include "persist/user_name.h"
#include "platform/clock.h"
#include "platform/resources.h"
#include "platform/debug_log.h"
#include "platform/process_memory.h"
#include "shell/key_pointer.h"
#include "shell/player_settings.h"
#include "shell/run_frame.h"
#include "shell/startup_resources.h"
#include "shell/wnd_proc.h"
#include "world/world.h"

void RegisterWindowClass(HINSTANCE instance) {
    WNDCLASSEX wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hIcon = IDI_VEXLO;
    wc.hIconSm = IDI_VEXLO;
    wc.lpszClassName = game.process.className;
    RegisterClassEx(&wc);
}

int InitGame(HINSTANCE instance, int showCommand) {
    // 1-3: the window, shown and painted.
    game.process.hInstance = instance;
    game.process.hWnd = CreateWindow(game.process.className, "Vexalith", CW_USEDEFAULT, 0,
                                     game.options.screenWidth, game.options.screenHeight, instance);
    if (!game.process.hWnd) return 0;
    ShowWindow(game.process.hWnd, showCommand);
    UpdateWindow(game.process.hWnd);

    // 4-5: the debug log and its banner.
    if (!StartDebugLog()) {
        MessageBox(nullptr, "Unable to start debug log!", "ERROR", MB_OK);
        return 0;
    }
    DebugLog().Write("Vexlo Debug Log\nv.%s\n\n", gameVersion);
    DebugLog().Write("New D3DEngine\n");

    // 6-8: the engine, its device and the white material.
    game.process.engine = new D3DEngine();
    if (!game.process.engine->InitD3D(game.process.hWnd)) {
        game.process.engine->Cleanup();
        delete game.process.engine;
        game.process.engine = nullptr;
        MessageBox(nullptr, "Error 0x01: Unable to init DirectX", "Error", MB_OK);
        PostQuitMessage(0);
        return 0;
    }
    game.process.engine->SetMaterialColour(1, 1, 1, 1);

    // 9-10: the camera and no gem under the cursor.
    game.process.camera = Camera{{0, 0, -5}, {0, 0, 0}};
    game.input.hoverCell[0] = game.input.hoverCell[1] = game.input.hoverCell[2] = -1;

    // 11: the two fonts. "Arial" is drawn with the installed Liberation Sans, which has its
    // metrics.
    game.media.smallFont = game.process.engine->D3D_LoadFont(15, 600, game.options.screenWidth,
                                                             game.options.screenHeight, "Arial");
    game.media.largeFont = game.process.engine->D3D_LoadFont(20, 600, game.options.screenWidth,
                                                             game.options.screenHeight, "Arial");

    // 12: the gem meshes.
    LoadGemMeshes();

    // 13: the random generator, seeded once for the whole run.
    SeedRandom(timeGetTime());

    // 14: the background world, from an empty record.
    FreeWorldObjects(game.process.engine);
    game.world.fogStart = game.world.fogEnd = 0;
    ChooseRandomWorld();
    // 15: the first board.
    DealBoard();
    // 16: the particle system, as large as the particle level option.
    InitParticleSystem(game.options.particleLevel);

    // 17: the five quads and the button's hit triangles.
    CreateQuads();

    // 18: the score state.
    ResetScore(game.play.gameType);
    // 19: the title screen and the upload fields.
    game.menu.menuScreen = Title;
    game.menu.uploadStatus = 0;
    game.menu.uploadPending = 0;
    LoadUserName(); // the name of the last upload, if there was one

    // 20: the fog states.
    game.process.engine->SetRenderState(D3DRS_FOGENABLE, 1);
    game.process.engine->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    game.process.engine->SetRenderState(D3DRS_FOGCOLOR, 0x007FFFFF);

    // 21: the sound system and its catalogue. Every effect is decoded here, so nothing waits
    // on a file during play.
    game.process.sound = new Sound();
    game.process.sound->LoadSoundCatalogue();
    // The player's own sound and full-screen choices, from their settings file.
    ApplyPlayerSettings();
    return 1;
}

// Frames still to draw before the memory freed during start-up is given back.
static int framesBeforeTrim = 3;

bool MainLoopTurn(int* exitCode) {
    MSG msg = {};
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            *exitCode = (int)msg.wParam;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    } else {
        // Idle turn. Zozo Zara launches its next drifting gem first, on menus too.
        if (game.play.gameType == ShipVuvo) ShipSpawnTick();
        CollectScoreUpload();
        KeyPointerTick();
        UpdateBoardRotation();
        RunFrame();
        // The first frames have compiled what the title screen draws with; the memory start-up
        // used and freed on the way goes back to the system.
        if (framesBeforeTrim > 0 && --framesBeforeTrim == 0) ReturnFreedMemory();
    }
    return true;
}

int RunMainLoop() {
    int code = 0;
    while (MainLoopTurn(&code)) {
    }
    return code;
}

void ShutdownGame() {
    // 0: a score still on its way is given up.
    CancelScoreUpload();
    // 1: the sound system.
    if (game.process.sound) {
        delete game.process.sound;
        game.process.sound = nullptr;
    }
    // 2: the fonts.
    game.media.smallFont = D3D_DestroyFont(game.media.smallFont);
    game.media.largeFont = D3D_DestroyFont(game.media.largeFont);
    // 3: the gem meshes.
    if (game.process.engine) DeleteGemMeshes();
    // 4: the world's objects.
    FreeWorldObjects(game.process.engine);
    // 5: the quads.
    if (game.process.engine) DeleteQuads();
    // 6: the particle system.
    DestroyParticleSystem();
    // 7: the engine with its device, last.
    if (game.process.engine) {
        game.process.engine->Cleanup();
        delete game.process.engine;
        game.process.engine = nullptr;
    }
}

int WinMain(HINSTANCE instance, HINSTANCE, const char*, int showCommand) {
    // Without a display the game would run invisibly and forever: refuse before anything else.
    if (!DisplayAvailable()) {
        fprintf(stderr, "Vexalith needs a graphical desktop (no display found)\n");
        return 1;
    }
    LoadString(instance, IDC_VEXLO, game.process.className, sizeof game.process.className);
    RegisterWindowClass(instance);
    if (!LoadOptions()) {
        MessageBox(nullptr, "Error loading options.dat file!", "ERROR", MB_OK);
        return 0;
    }
    if (!InitGame(instance, showCommand)) return 0;
    int code = RunMainLoop();
    ShutdownGame();
    return code;
}
