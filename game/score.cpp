// Scoring destructions, the shown score's count-up and the power-up names.
#include "game/score.h"

#include "state/game_state.h"

// Every game starts from StartingScoreState; Timed Vuvo then counts gems left, starting from all
// 125 cells.
void ResetScore(GameType type) {
    game.play.scoreState = StartingScoreState;
    if (type == TimedVuvo) game.play.scoreState.modeCounter = 125;
}

FreeTurns PlayFreeTurns() {
    const ScoreState& s = game.play.scoreState;
    return FreeTurns{s.score, s.modeCounter, s.nextBonusScore};
}

void StorePlayFreeTurns(const FreeTurns& t) {
    ScoreState& s = game.play.scoreState;
    s.score = t.score;
    s.modeCounter = (int8_t)t.turns;
    s.nextBonusScore = t.nextBonusScore;
}

// Points are added before the bonus check, so only free-rules games test the new score for an
// extra turn.
void ScoreDestruction(int n) {
    if (n < 1) return;
    game.play.scoreState.score += DestructionScore(n);
    if (!PlaysFreeRules(game.play.gameType)) return;
    FreeTurns t = PlayFreeTurns();
    EarnBonusTurn(t);
    StorePlayFreeTurns(t);
}

// Outside the free rules a turn is just its points; otherwise the whole turn goes to TakeFreeTurn
// on a copy that is written back.
void ScoreTurn(int n) {
    if (!PlaysFreeRules(game.play.gameType)) {
        ScoreDestruction(n);
        return;
    }
    FreeTurns t = PlayFreeTurns();
    TakeFreeTurn(t, n);
    StorePlayFreeTurns(t);
}

void UpdateShownScore() {
    ScoreState& s = game.play.scoreState;
    if (s.shownScore == s.score) return;
    // At least one point a frame plus a hundredth of the gap; a loss shows at once.
    int64_t shown = (int64_t)s.shownScore + 1 + ((int64_t)s.score - s.shownScore - 1) / 100;
    // Low frame rates take bigger steps. For example, shown 0 and score 1000 at 60 fps gives 1 +
    // 999/100 = 10; at 20 fps, 40/20 adds 2 more.
    shown += 40 / MotionFramesPerSecond();
    if (shown > s.score) shown = s.score;
    s.shownScore = (int32_t)shown;
}

const char* PowerUpName(PowerUp kind) {
    switch (kind) {
    case NoPowerUp: return "None";
    case GrapeShot: return "Grapeshot";
    case BroadSide: return "Broadside";
    case BombShell: return "Bombshell";
    }
    // A value outside the four cases falls out of the switch to here.
    return "None";
}
