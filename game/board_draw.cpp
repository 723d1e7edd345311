// Drawing the cube: each gem at its (sliding) place, lit when selected or hovered, picked on the
// way.
#include "game/board_draw.h"

#include "audio/sound_requests.h"
#include "game/board.h"
#include "state/game_state.h"
#include "game/picking.h"
#include "particles/particles.h"

MeshRecord* GemMesh(uint8_t colour) {
    switch (colour) {
    case GemBlue: return &game.media.blueMesh;
    case GemRed: return &game.media.redMesh;
    case GemYellow: return &game.media.yellowMesh;
    case GemGreen: return &game.media.greenMesh;
    default: return nullptr;
    }
}

D3DXVECTOR3 CellWorldPosition(int x, int y, int z) {
    return D3DXVECTOR3{2.375f - 1.1875f * x, 2.375f - 1.1875f * y, 2.375f - 1.1875f * z};
}

// Selected gems and the one under the cursor glow; every gem is slightly see-through.
static void SetGemHighlight(MeshRecord* mesh, bool lit) {
    if (!mesh->materials || mesh->g_dwNumMaterials == 0) return;
    D3DMATERIAL9& m = mesh->materials[0];
    float e = lit ? 0.8f : 0.0f;
    m.Emissive.r = m.Emissive.g = m.Emissive.b = e;
    m.Ambient.a = 1.0f;
    m.Diffuse.a = 0.9f;
}

void DrawBoard() {
    D3DEngine* engine = game.process.engine;
    float bestDistance = 5000.0f;
    int32_t candidate[3] = {-1, -1, -1};
    for (int z = 0; z < BoardSize; ++z) {
        for (int y = 0; y < BoardSize; ++y) {
            for (int x = 0; x < BoardSize; ++x) {
                int cell = CellIndex(x, y, z);
                D3DXVECTOR3 p = CellWorldPosition(x, y, z);
                if (game.play.cellDestroyed[cell] >= 1 && game.play.cellDestroyed[cell] <= 4) {
                    SparkBurst(p.x, p.y, p.z, (uint8_t)(game.play.cellDestroyed[cell] - 1));
                    PlaySound(GemShatterSound, 1, 0, 0, 0, 0);
                    game.play.cellDestroyed[cell] = 0;
                }
                MeshRecord* mesh = GemMesh(game.play.cellColour[cell]);
                if (!mesh) continue;

                // The gem slides from its source cell: one world unit per cell of difference.
                const CellCoord& src = game.play.cellSource[cell];
                float slide = game.play.collapseSlide;
                mesh->position = D3DXVECTOR3{p.x - (src.x - x) * slide, p.y - (src.y - y) * slide,
                                             p.z - (src.z - z) * slide};

                PickHit pick = PickMesh(*mesh, game.play.boardMatrix, game.play.zoom);
                if (pick.hit && pick.distance < bestDistance) {
                    bestDistance = pick.distance;
                    candidate[0] = x, candidate[1] = y, candidate[2] = z;
                }

                bool hovered = game.input.hoverCell[0] == x && game.input.hoverCell[1] == y &&
                               game.input.hoverCell[2] == z;
                SetGemHighlight(mesh, hovered || game.play.cellSelected[cell]);
                engine->DrawMeshInBoard(*mesh, &game.play.boardMatrix, game.play.zoom);
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        game.input.hoverCell[i] = candidate[i];
}
