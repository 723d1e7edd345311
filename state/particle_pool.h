// The particle pool's part of the game-state record: the pool of live and free entries and the
// meshes the particle kinds are drawn with. Rules live in particles/.
#pragma once
#include <cstdint>
#include <vector>

#include "d3dutil/d3dx_math.h"
#include "render/drawable_records.h"
#include "state/game_types.h"

// What a particle is; selects its mesh, shading and motion. Debris kinds equal the gem colour,
// drifting gems are the gem colour + 5.
enum ParticleKind : uint8_t {
    BlueDebris = 0,
    RedDebris = 1,
    YellowDebris = 2,
    GreenDebris = 3,
    CannonBall = 4, // a fired ball; letting it expire costs score
    ShipBlue = 5,
    ShipRed = 6,
    ShipYellow = 7,
    ShipGreen = 8,
    Spark = 9,
    GrapeShotPowerUp = 10,
    BroadSidePowerUp = 11,
    BombShellPowerUp = 12,
    GrapePellet = 13,    // grape-shot pellet and bomb-shell fragment
    FreeCannonBall = 14, // a ball whose expiry costs nothing
    BombShellShot = 15,
};

// The armed power-up of Zozo Zara: the kind of the drifting power-up that was hit, or none.
enum PowerUp : uint8_t {
    NoPowerUp = 0,
    GrapeShot = GrapeShotPowerUp,
    BroadSide = BroadSidePowerUp,
    BombShell = BombShellPowerUp,
};

// The debris of a gem colour, and the drifting gem of that colour.
inline ParticleKind DebrisOf(GemColour colour) {
    return (ParticleKind)((int)BlueDebris + (int)colour);
}
inline ParticleKind DriftingGemOf(GemColour colour) {
    return (ParticleKind)((int)ShipBlue + (int)colour);
}
inline bool IsDriftingGem(ParticleKind kind) {
    return kind >= ShipBlue && kind <= ShipGreen;
}
inline bool IsDriftingPowerUp(ParticleKind kind) {
    return kind >= GrapeShotPowerUp && kind <= BombShellPowerUp;
}
// The colour of a drifting gem's shards.
inline GemColour ColourOfDriftingGem(ParticleKind kind) {
    return (GemColour)(kind - ShipBlue);
}
// SpawnShipGem's object numbers: 0..3 a gem of that colour, 5..7 a power-up; kind = object + 5.
enum : uint8_t { FirstPowerUpObject = GrapeShotPowerUp - ShipBlue };
inline ParticleKind LaunchedKind(uint8_t object) {
    return (ParticleKind)(object + ShipBlue);
}

// One pool entry. A free (reset) entry is all zero except priority 10.
struct Particle {
    D3DXVECTOR3 position; // in the board's frame
    // Angle-driven kinds: three angles in radians. Straight kinds: x and y velocity, third unused.
    float heading[3];
    float orientation[3]; // yaw, pitch, roll it is drawn with: the heading at emission
    float speed;          // per 1/60 s: along the heading, or along z for straight kinds
    ParticleKind kind;    // what it is
    int32_t active;       // 1 live, 0 free
    uint32_t expiry;      // clock time the fade starts; 0 never fades
    uint8_t priority;     // lower is more important
};

struct ParticlePool {
    Particle* particles = nullptr; // particleCapacity entries; null before the first build
    int32_t particleCapacity = 0;  // the particle level the pool was built with
    // Loaded with the pool, released with it. The drifting gems use the board's gem meshes.
    MeshRecord blueDebrisMesh, redDebrisMesh, yellowDebrisMesh, greenDebrisMesh;
    MeshRecord grapeShotMesh, bombShellMesh, broadSideMesh;
    MeshRecord sparkMesh; // a debris shard wearing the spark sprite
    MeshRecord cannonBallMesh, cannonGrapeMesh;
    // The live drifting gems and power-ups in pool order, listed at the start of each update so
    // that a shot's hit test visits the few targets instead of the whole pool. Only to be used
    // while targetsListed is set: the update clears it when it ends, and so does any emission of
    // a target, which the list would miss.
    std::vector<int32_t> targets;
    bool targetsListed = false;
};
