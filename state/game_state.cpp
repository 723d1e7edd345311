// The one game-state record of the process.
#include "state/game_state.h"

// Holds the one process-wide game record, and maps each gem colour to the mesh that record's media
// holds.
GameState game;

MeshRecord* GemMesh(GemColour colour) {
    switch (colour) {
    case GemBlue: return &game.media.blueMesh;
    case GemRed: return &game.media.redMesh;
    case GemYellow: return &game.media.yellowMesh;
    case GemGreen: return &game.media.greenMesh;
    // An empty cell, or any colour not listed, has no mesh and gets null, so callers must check.
    case GemEmpty: break;
    }
    return nullptr;
}
