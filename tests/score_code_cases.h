// Check codes that the game's client and the score service must agree on, worked out by hand
// from the key "kqwmzrtpxv": one table that both sides' tests read.
#pragma once

struct ScoreCodeCase {
    const char* name;
    const char* score; // the score as the game writes it
    const char* code;
};

inline const ScoreCodeCase scoreCodeCases[] = {
    {"A", "0", "4066913975"},      // every digit is (65 - 48 + key) mod 10
    {"Bob7", "250", "3194574489"}, // both texts are read cyclically to fill ten places
    {"z", "-5", "4268933177"},     // a negative score's "-" takes its turn like a digit
};
