// Drawing the cube: each gem at its (sliding) place, lit when selected or hovered, picked on the
// way.
#include "game/board_draw.h"

#include "audio/sound_requests.h"
#include "game/board.h"
#include "state/game_state.h"
#include "game/picking.h"
#include "particles/particles.h"
#include "platform/clock.h"

#include <cmath>

D3DXVECTOR3 CellWorldPosition(int x, int y, int z) {
    return D3DXVECTOR3{2.375f - 1.1875f * x, 2.375f - 1.1875f * y, 2.375f - 1.1875f * z};
}

// Selected gems and the one under the mouse glow at this strength; every gem is slightly
// see-through.
static const float selectedGlow = 0.8f;

// The gem the keys have lit pulses once a second, so it is never mistaken for a selection: on
// its own between 0.2 and 0.5, below the selection's glow and never dark; within the selection
// between 0.45 and 1, dipping under and rising over its group's glow.
float KeyLitGlow(bool selected, uint32_t now) {
    const float wave = 0.5f - 0.5f * std::cos((float)(now % 1000) * (6.2831853f / 1000.0f));
    return selected ? 0.45f + 0.55f * wave : 0.2f + 0.3f * wave;
}

static void SetGemHighlight(MeshRecord* mesh, float glow) {
    if (!mesh->materials || mesh->g_dwNumMaterials == 0) return;
    D3DMATERIAL9& m = mesh->materials[0];
    m.Emissive.r = m.Emissive.g = m.Emissive.b = glow;
    m.Ambient.a = 1.0f;
    m.Diffuse.a = 0.9f;
}

// Where the gem shown in a cell is drawn this frame: it slides from its source cell, one world
// unit per cell of difference.
static D3DXVECTOR3 GemPosition(int x, int y, int z) {
    D3DXVECTOR3 p = CellWorldPosition(x, y, z);
    const CellCoord& src = game.play.cellSource[CellIndex(x, y, z)];
    float slide = game.play.collapseSlide;
    return D3DXVECTOR3{p.x - (src.x - x) * slide, p.y - (src.y - y) * slide,
                       p.z - (src.z - z) * slide};
}

// The gem's centre as the keyboard pointer aims at it: turned with the cube and pushed away.
static void RecordGemCentre(int cell, const MeshRecord& mesh) {
    D3DXMATRIX world = MeshBoardMatrix(mesh, game.play.boardMatrix, game.play.zoom);
    const D3DXVECTOR3 origin = {0, 0, 0};
    D3DXVec3TransformCoord(&game.keys.gemCentre[cell], &origin, &world);
    game.keys.gemDrawn[cell] = 1;
}

int PickCellUnderCursor() {
    float bestDistance = 5000.0f;
    int best = -1;
    for (int z = 0; z < BoardSize; ++z)
        for (int y = 0; y < BoardSize; ++y)
            for (int x = 0; x < BoardSize; ++x) {
                MeshRecord* mesh = GemMesh(game.play.cellColour[CellIndex(x, y, z)]);
                if (!mesh) continue;
                MeshRecord placed = *mesh;
                placed.position = GemPosition(x, y, z);
                PickHit pick = PickMesh(placed, game.play.boardMatrix, game.play.zoom);
                if (pick.hit && pick.distance < bestDistance) {
                    bestDistance = pick.distance;
                    best = CellIndex(x, y, z);
                }
            }
    return best;
}

void DrawBoard() {
    D3DEngine* engine = game.process.engine;
    float bestDistance = 5000.0f;
    int32_t candidate[3] = {-1, -1, -1};
    for (uint8_t& drawn : game.keys.gemDrawn)
        drawn = 0;
    for (int z = 0; z < BoardSize; ++z) {
        for (int y = 0; y < BoardSize; ++y) {
            for (int x = 0; x < BoardSize; ++x) {
                int cell = CellIndex(x, y, z);
                D3DXVECTOR3 p = CellWorldPosition(x, y, z);
                if (game.play.cellDestroyed[cell] >= 1 && game.play.cellDestroyed[cell] <= 4) {
                    SparkBurst(p.x, p.y, p.z,
                               DebrisOf((GemColour)(game.play.cellDestroyed[cell] - 1)));
                    PlaySound(GemShatterSound, EffectTag, 0, 0, 0, 0);
                    game.play.cellDestroyed[cell] = 0;
                }
                MeshRecord* mesh = GemMesh(game.play.cellColour[cell]);
                if (!mesh) continue;

                mesh->position = GemPosition(x, y, z);
                RecordGemCentre(cell, *mesh);

                PickHit pick = PickMesh(*mesh, game.play.boardMatrix, game.play.zoom);
                if (pick.hit && pick.distance < bestDistance) {
                    bestDistance = pick.distance;
                    candidate[0] = x, candidate[1] = y, candidate[2] = z;
                }

                bool hovered = game.input.hoverCell[0] == x && game.input.hoverCell[1] == y &&
                               game.input.hoverCell[2] == z;
                bool selected = game.play.cellSelected[cell] != 0;
                bool keyLit = game.keys.active && game.keys.litCell == cell;
                float glow = keyLit                ? KeyLitGlow(selected, timeGetTime())
                             : hovered || selected ? selectedGlow
                                                   : 0.0f;
                SetGemHighlight(mesh, glow);
                engine->DrawMeshInBoard(*mesh, &game.play.boardMatrix, game.play.zoom);
            }
        }
    }
    for (int i = 0; i < 3; ++i)
        game.input.hoverCell[i] = candidate[i];
}
