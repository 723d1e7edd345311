// Scoring destructions, the shown score's count-up and the power-up names.
#include "game/score.h"

#include "state/game_state.h"

void ResetScore(GameType type) {
    game.play.scoreState = StartingScoreState;
    if (type == TimedVuvo) game.play.scoreState.modeCounter = 125;
}

void ScoreDestruction(int n) {
    if (n < 1) return;
    ScoreState& s = game.play.scoreState;
    s.score += n * n / 2 + 1;
    // Tested once per destruction: passing two thresholds at once still earns a single turn.
    if (PlaysFreeRules(game.play.gameType) && s.score >= s.nextBonusScore) {
        ++s.modeCounter;
        s.nextBonusScore += 500;
    }
}

void UpdateShownScore() {
    ScoreState& s = game.play.scoreState;
    if (s.shownScore == s.score) return;
    // At least one point a frame plus a hundredth of the gap; a loss shows at once.
    int64_t shown = (int64_t)s.shownScore + 1 + ((int64_t)s.score - s.shownScore - 1) / 100;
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
    return "None";
}
