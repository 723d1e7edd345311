// Cell access, dealing a board and starting a game.
#include "game/board.h"

#include <cstring>

#include "game/daily_game.h"
#include "game/mode_end.h"
#include "game/play_board.h"
#include "game/score.h"
#include "audio/sound_requests.h"
#include "particles/particles.h"
#include "platform/asset_manifest.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "world/world.h"

GemColour CellColour(int x, int y, int z) {
    if (!IsOnBoard(x, y, z)) return GemEmpty;
    return game.play.cellColour[CellIndex(x, y, z)];
}

uint8_t IsCellSelected(int x, int y, int z) {
    if (!IsOnBoard(x, y, z)) return 0;
    return game.play.cellSelected[CellIndex(x, y, z)];
}

void SelectCell(int x, int y, int z) {
    if (IsOnBoard(x, y, z)) game.play.cellSelected[CellIndex(x, y, z)] = 1;
}

void ResetSources() {
    ResetCellSources(game.play.cellSource);
}

void DealBoard() {
    RulesBoard b;
    DealCells(b, ProcessRandom());
    StorePlayBoard(b);
    std::memset(game.play.cellDestroyed, 0, sizeof game.play.cellDestroyed);
    ResetSources();
}

void TurnBoardByDrag(float dx, float dy) {
    D3DXMATRIX turn;
    D3DXMatrixRotationY(&turn, -dx * game.input.rotationPerPixel);
    D3DXMatrixMultiply(&game.play.boardMatrix, &game.play.boardMatrix, &turn);
    D3DXMatrixRotationX(&turn, -dy * game.input.rotationPerPixel);
    D3DXMatrixMultiply(&game.play.boardMatrix, &game.play.boardMatrix, &turn);
}

void StartGame(GameType type) {
    game.play.gameType = type;
    if (type == PuzzleVuvo) game.play.puzzleColour = (GemColour)(Random() % 4);
    if (type == ShipVuvo) {
        // The sea under the deck, until the game ends or is left from the pause screen.
        PlaySound(SeaLoopSound, SeaLoopTag, 1, 0, 0, 0);
        game.play.powerUp = NoPowerUp;
        game.play.powerUpShots = 0;
        ForceLoadWorld(assets::ShipWorldFile); // the gun deck, whatever the background option says
        // The next launch is whatever the last game left, at most one 3 s interval ahead; one
        // left further than that is from before a clock wrap (or weeks on the menus): now.
        const uint32_t now = timeGetTime();
        if (!ClockReached(now + 3000, game.play.nextShipSpawn)) game.play.nextShipSpawn = now;
    } else {
        ChooseRandomWorld();
    }

    ResetAllParticles(); // also forgets the ship's top score

    game.play.zoom = type == ShipVuvo ? 0.0f : 5.39f;
    ResetScore(type);
    if (type == TimedVuvo) game.play.timedDeadline = timeGetTime() + timedMoveMs;
    game.play.outcome = OutcomeNone;
    game.play.clockPaused = 0;
    DealBoard();                            // Zozo Zara too, though it never shows the board
    if (type == DailyVuvo) StartDailyRun(); // the day's board instead
    game.menu.menuScreen = None;
    D3DXMatrixIdentity(&game.play.boardMatrix);
}
