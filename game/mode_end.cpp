// The end rules of every game type, the outcome on show, and the clock they run on.
#include "game/mode_end.h"

#include "game/play_board.h"
#include "game/score.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "state/game_state.h"

int CountGems(uint8_t colour) {
    return CountGems(PlayBoard(), (GemColour)colour);
}

void TimedDestruction(int n) {
    if (n < 1) return;
    game.play.scoreState.modeCounter = (int8_t)(game.play.scoreState.modeCounter - n);
    game.play.timedDeadline = timeGetTime() + timedMoveMs;
}

// The game's own time: it stands still while the pause screen is up.
static uint32_t GameNow() {
    return game.play.clockPaused ? game.play.pausedAt : timeGetTime();
}

uint32_t TimedMillisecondsLeft() {
    uint32_t now = GameNow();
    return ClockReached(now, game.play.timedDeadline) ? 0 : game.play.timedDeadline - now;
}

// The outcome the running game's rule gives now, OutcomeNone while it goes on.
static GameOutcome RuleOutcome() {
    // Several gems can get away in one frame, so the count may jump past 0.
    if (game.play.gameType == ShipVuvo)
        return game.play.scoreState.modeCounter <= 0 ? GemsGotAway : OutcomeNone;
    // The last gem gone ends every board game, whatever its own rule would say.
    if (IsBoardCleared(PlayBoard())) return BoardCleared;
    if (PlaysFreeRules(game.play.gameType))
        return IsOutOfTurns(PlayFreeTurns()) ? OutOfTurns : OutcomeNone;
    switch (game.play.gameType) {
    case TimedVuvo: return TimedMillisecondsLeft() == 0 ? TimeUp : OutcomeNone;
    case PuzzleVuvo: {
        int kept = CountGems(game.play.puzzleColour);
        if (kept < puzzleKeep) return PuzzleLost;
        return CountGems(GemEmpty) == kept ? PuzzleSolved : OutcomeNone;
    }
    default: return OutcomeNone; // Dadover Ovod ends only with its board
    }
}

void DecideOutcome() {
    if (game.play.outcome != OutcomeNone) {
        // The line stays while the last points count up, and the full time after that.
        const ScoreState& s = game.play.scoreState;
        if (s.shownScore != s.score) game.play.outcomeShownUntil = GameNow() + outcomeShownMs;
        return;
    }
    GameOutcome outcome = RuleOutcome();
    if (outcome == OutcomeNone) return;
    game.play.outcome = outcome;
    game.play.outcomeShownUntil = timeGetTime() + outcomeShownMs;
    // Nothing can be destroyed any more, so nothing stays selected.
    for (int i = 0; i < CellCount; ++i)
        game.play.cellSelected[i] = 0;
    // Counted up on screen like any other points.
    if (outcome == PuzzleSolved) game.play.scoreState.score += puzzleBonus;
}

bool IsOutcomeDecided() {
    return game.play.outcome != OutcomeNone;
}

bool IsOutcomeShown() {
    return IsOutcomeDecided() && ClockReached(GameNow(), game.play.outcomeShownUntil);
}

const char* OutcomeText(GameOutcome outcome) {
    switch (outcome) {
    case OutOfTurns: return "Out of turns!";
    case TimeUp: return "Time is up!";
    case PuzzleSolved: return "Puzzle solved! +1000";
    case PuzzleLost: return "Puzzle lost!";
    case BoardCleared: return "Board cleared!";
    case GemsGotAway: return "Ten gems got away!";
    default: return "";
    }
}

void PauseGameClock() {
    if (game.play.clockPaused) return;
    game.play.clockPaused = 1;
    game.play.pausedAt = timeGetTime();
}

void ResumeGameClock() {
    if (!game.play.clockPaused) return;
    game.play.clockPaused = 0;
    // Every time the game waits for moves on by the length of the pause: the Timed Vuvo clock,
    // the outcome on show, the next Zozo Zara launch and every particle's life. Nothing that was
    // on screen when the pause began has aged or moved.
    uint32_t paused = timeGetTime() - game.play.pausedAt;
    game.play.timedDeadline += paused;
    game.play.outcomeShownUntil += paused;
    game.play.nextShipSpawn += paused;
    PostponeParticles(paused);
}
