// The board in play: picking a full board (125 PickMesh calls, as one frame makes them), and a
// whole board frame against a bare clear-and-swap on the same offscreen context.
// Run from the game directory (build/game) so start-up finds demo_data: ../board_bench
#include <SDL.h>
#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>

#include "bench/bench_timing.h"
#include "game/board.h"
#include "game/board_draw.h"
#include "state/game_state.h"
#include "game/picking.h"
#include "persist/options.h"
#include "platform/resources.h"
#include "platform/sdl_window.h"
#include "shell/app.h"
#include "shell/run_frame.h"

int main() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    SetMessageBoxRecorder(
        [](const MessageBoxRecord& b) { fprintf(stderr, "box: %s\n", b.text.c_str()); });
    LoadString(nullptr, IDC_VEXLO, game.process.className, sizeof game.process.className);
    RegisterWindowClass(nullptr);
    if (!LoadOptions() || !InitGame(nullptr, SW_SHOWDEFAULT)) {
        fprintf(stderr, "board_bench: start-up failed (run it from build/game)\n");
        return 1;
    }
    SDL_GL_SetSwapInterval(0); // measure the game, not the display's refresh
    SetPresentWaitsForDisplay(false);
    StartGame(ClassicVuvo);
    SetTestCursor(true, 400, 290); // over the middle of the cube

    // Picking alone: every gem placed and tested as DrawBoard does it.
    auto pickBoard = [] {
        for (int z = 0; z < BoardSize; ++z)
            for (int y = 0; y < BoardSize; ++y)
                for (int x = 0; x < BoardSize; ++x) {
                    MeshRecord* mesh = GemMesh(game.play.cellColour[CellIndex(x, y, z)]);
                    if (!mesh) continue;
                    mesh->position = CellWorldPosition(x, y, z);
                    PickMesh(*mesh, game.play.boardMatrix, game.play.zoom);
                }
    };
    auto boardFrame = [] {
        RunFrame();
        glFinish();
    };
    SDL_Window* window = SdlWindowOf(game.process.hWnd);
    auto bare = [window] {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        glFinish();
    };

    MicrosPer(boardFrame, 20);
    double pick = MedianMicrosPer(pickBoard, 200);
    double frame = MedianMicrosPer(boardFrame, 60);
    double bareFrame = MedianMicrosPer(bare, 60);
    printf("picking a full board (125 PickMesh): %.1f us per frame (goal <= 200 us)\n", pick);
    printf("board frame: %.1f us, bare clear+swap: %.1f us, ratio %.2f (goal <= 3)\n", frame,
           bareFrame, frame / bareFrame);
    ShutdownGame();
    SDL_Quit();
    return 0;
}
