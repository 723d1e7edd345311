// The particle pool: building and releasing it, emission with its replacement rule, the bursts
// and volleys, the drifting cannon-mode objects, and the per-frame draw-then-move pass.
#include "particles/particles.h"

#include <algorithm>
#include <cmath>

#include "platform/asset_manifest.h"
#include "state/game_state.h"
#include "platform/random.h"
#include "platform/clock.h"
#include "platform/debug_log.h"

namespace {

const uint8_t kFreePriority = 10;
const uint32_t kFadeMs = 1000;

Particle FreeEntry() {
    Particle p = {};
    p.priority = kFreePriority;
    return p;
}

// The mesh a kind is drawn with; the drifting gems share the board's gem meshes.
MeshRecord* KindMesh(ParticleKind kind) {
    ParticlePool& pool = game.particles;
    switch (kind) {
    case BlueDebris: return &pool.blueDebrisMesh;
    case RedDebris: return &pool.redDebrisMesh;
    case YellowDebris: return &pool.yellowDebrisMesh;
    case GreenDebris: return &pool.greenDebrisMesh;
    case CannonBall:
    case FreeCannonBall: return &pool.cannonBallMesh;
    case ShipBlue:
    case ShipRed:
    case ShipYellow:
    case ShipGreen: return GemMesh(ColourOfDriftingGem(kind));
    case Spark: return &pool.sparkMesh;
    case GrapeShotPowerUp: return &pool.grapeShotMesh;
    case BroadSidePowerUp: return &pool.broadSideMesh;
    case BombShellPowerUp:
    case BombShellShot: return &pool.bombShellMesh;
    case GrapePellet: return &pool.cannonGrapeMesh;
    default: return nullptr;
    }
}

// Round things (balls, shells, power-ups) are smooth; chips and gems show their facets.
uint32_t KindShadeMode(ParticleKind kind) {
    switch (kind) {
    case CannonBall:
    case GrapeShotPowerUp:
    case BroadSidePowerUp:
    case BombShellPowerUp:
    case GrapePellet:
    case FreeCannonBall:
    case BombShellShot: return D3DSHADE_GOURAUD;
    default: return D3DSHADE_FLAT;
    }
}

// Shots fly in a straight line; everything else follows its three angles.
bool FliesStraight(ParticleKind kind) {
    return kind == CannonBall || kind == FreeCannonBall || kind == BombShellShot;
}

bool IsProjectile(ParticleKind kind) {
    return FliesStraight(kind) || kind == GrapePellet;
}

// The expiry lifetimeMs after now. 0 means "never fades", so a deadline that lands exactly on 0
// when the clock wraps is taken a millisecond later.
uint32_t ExpiryAfter(uint32_t now, uint32_t lifetimeMs) {
    const uint32_t expiry = now + lifetimeMs;
    return expiry == 0 ? 1 : expiry;
}

void EmitWithLifetime(ParticleKind kind, float x, float y, float z, float a, float b, float c,
                      float speed, uint32_t lifetimeMs, uint8_t priority) {
    ParticlePool& pool = game.particles;
    if (pool.particleCapacity <= 0 || !pool.particles) return;
    // No free list: the first free entry wins; failing that, the highest-indexed live entry that
    // matters less than the newcomer gives way. Effects so never crowd out the game's objects.
    int32_t slot = -1, candidate = -1;
    for (int32_t i = 0; i < pool.particleCapacity; ++i) {
        const Particle& p = pool.particles[i];
        if (!p.active) {
            slot = i;
            break;
        }
        if (p.priority > priority) candidate = i;
    }
    if (slot < 0) slot = candidate;
    if (slot < 0) return;

    if (IsDriftingGem(kind) || IsDriftingPowerUp(kind)) pool.targetsListed = false;
    Particle& p = pool.particles[slot];
    p = FreeEntry();
    p.kind = kind;
    p.speed = speed;
    p.position = {x, y, z};
    p.heading[0] = p.orientation[0] = a;
    p.heading[1] = p.orientation[1] = b;
    p.heading[2] = p.orientation[2] = c;
    p.active = 1;
    p.expiry = ExpiryAfter(timeGetTime(), lifetimeMs);
    p.priority = priority;
}

// The fade value of a live particle at now: 1 until its expiry, then down to 0 over a second.
// Compared and subtracted on the wrapping clock, so a particle alive across the wrap neither
// dies at once nor lives for ever.
float FadeAt(const Particle& p, uint32_t now) {
    if (p.expiry == 0 || !ClockReached(now, p.expiry)) return 1.0f;
    const int32_t past = (int32_t)(now - p.expiry);
    return (float)((int32_t)kFadeMs - past) / (float)kFadeMs;
}

void DrawParticle(D3DEngine* engine, const Particle& p, float fade) {
    MeshRecord* mesh = KindMesh(p.kind);
    engine->SetRenderState(D3DRS_SHADEMODE, KindShadeMode(p.kind));
    if (!mesh || !mesh->materials || mesh->g_dwNumMaterials == 0) return;
    // The first material is shared with every other drawer of this mesh (the board's gems too),
    // so every particle sets all the values it relies on.
    D3DMATERIAL9& material = mesh->materials[0];
    if (p.kind != Spark) material.Emissive.r = material.Emissive.g = material.Emissive.b = 0;
    material.Diffuse.a = material.Ambient.a = material.Emissive.a = fade;
    MeshRecord placed = *mesh;
    std::copy(p.orientation, p.orientation + 3, placed.rotation);
    placed.position = p.position;
    engine->DrawMeshInBoard(placed, &game.play.boardMatrix, game.play.zoom);
}

void MoveParticle(Particle& p, float step) {
    if (FliesStraight(p.kind)) {
        p.position.z += step * p.speed;
        p.position.y += step * p.heading[1];
        p.position.x += step * p.heading[0];
    } else {
        p.position.x += step * std::sin(p.heading[0]) * p.speed;
        p.position.y += step * std::cos(p.heading[1]) * p.speed;
        p.position.z += step * std::sin(p.heading[2]) * p.speed;
    }
}

MeshRecord LoadParticleMesh(D3DEngine* engine, const char* fileName) {
    return engine ? engine->LoadXFile(fileName, "") : MeshRecord{};
}

} // namespace

void InitParticleSystem(int32_t capacity) {
    ParticlePool& pool = game.particles;
    DebugLog().Write("<InitParticleSystem>\n");
    capacity = std::clamp<int32_t>(capacity, 0, MaxParticleCapacity);
    pool.particleCapacity = capacity;
    DebugLog().Write("  --> Create ParticleList[%i]\n", capacity);
    delete[] pool.particles;
    // An empty pool is still an allocation, so the pool exists and its meshes are released with
    // it like any other.
    pool.particles = new Particle[capacity];
    std::fill(pool.particles, pool.particles + capacity, FreeEntry());

    D3DEngine* engine = game.process.engine;
    pool.blueDebrisMesh = LoadParticleMesh(engine, assets::BlueShardMeshFile);
    pool.redDebrisMesh = LoadParticleMesh(engine, assets::RedShardMeshFile);
    pool.yellowDebrisMesh = LoadParticleMesh(engine, assets::YellowShardMeshFile);
    pool.greenDebrisMesh = LoadParticleMesh(engine, assets::GreenShardMeshFile);
    pool.grapeShotMesh = LoadParticleMesh(engine, assets::GrapeShotMeshFile);
    pool.bombShellMesh = LoadParticleMesh(engine, assets::BombShellMeshFile);
    pool.broadSideMesh = LoadParticleMesh(engine, assets::BroadSideMeshFile);
    // Sparks are blue shards wearing the star sprite, lit from within so they glow.
    pool.sparkMesh = LoadParticleMesh(engine, assets::BlueShardMeshFile);
    MeshRecord& spark = pool.sparkMesh;
    if (engine && spark.textures && spark.g_dwNumMaterials > 0) {
        if (spark.textures[0]) spark.textures[0]->Release();
        spark.textures[0] = engine->LoadAlphaTexture(assets::SparkPictureFile, 0x00FF00FF);
        spark.materials[0].Emissive.r = spark.materials[0].Emissive.g =
            spark.materials[0].Emissive.b = 0.5f;
    }
    pool.cannonBallMesh = LoadParticleMesh(engine, assets::CannonBallMeshFile);
    pool.cannonGrapeMesh = LoadParticleMesh(engine, assets::CannonGrapeMeshFile);

    game.play.shipTopScore = 0;
    DebugLog().Write("  --> InitParticleSystem() done.\n\n");
}

void DestroyParticleSystem() {
    ParticlePool& pool = game.particles;
    DebugLog().Write("<DestroyParticleSystem>\n");
    if (pool.particles) {
        DebugLog().Write("  --> Delete ParticleList\n");
        delete[] pool.particles;
        pool.particles = nullptr;
        if (D3DEngine* engine = game.process.engine) {
            for (MeshRecord* mesh :
                 {&pool.blueDebrisMesh, &pool.redDebrisMesh, &pool.yellowDebrisMesh,
                  &pool.greenDebrisMesh, &pool.grapeShotMesh, &pool.bombShellMesh,
                  &pool.broadSideMesh, &pool.sparkMesh, &pool.cannonBallMesh,
                  &pool.cannonGrapeMesh}) {
                engine->DeleteXFile(*mesh);
                *mesh = MeshRecord{};
            }
        }
    }
    pool.particleCapacity = 0;
    DebugLog().Write("  --> DestroyParticleSystem() done.\n\n");
}

void ResetAllParticles() {
    ParticlePool& pool = game.particles;
    if (pool.particles)
        std::fill(pool.particles, pool.particles + pool.particleCapacity, FreeEntry());
    pool.targetsListed = false;
    game.play.shipTopScore = 0;
}

void PostponeParticles(uint32_t ms) {
    ParticlePool& pool = game.particles;
    if (!pool.particles) return;
    for (int32_t i = 0; i < pool.particleCapacity; ++i) {
        Particle& p = pool.particles[i];
        if (p.active && p.expiry != 0) p.expiry = ExpiryAfter(p.expiry, ms);
    }
}

void EmitParticle(ParticleKind kind, float x, float y, float z, float a, float b, float c,
                  float speed, uint8_t priority) {
    EmitWithLifetime(kind, x, y, z, a, b, c, speed, 2000, priority);
}

void EmitParticleFor(ParticleKind kind, float x, float y, float z, float a, float b, float c,
                     float speed, int32_t lifetimeSeconds, uint8_t priority) {
    EmitWithLifetime(kind, x, y, z, a, b, c, speed, (uint32_t)lifetimeSeconds * 1000u, priority);
}

float RandomUpTo(float max) {
    return (float)(Random() % 10000) * (max / 10000.0f);
}

// The random parts of one heading are drawn third first: c, then b, then a.
void SparkBurst(float x, float y, float z, ParticleKind kind) {
    for (int i = 0; i < 20; ++i) {
        float c = RandomUpTo(3.14f) - 1.57f;
        float b = RandomUpTo(3.14f);
        float a = RandomUpTo(3.14f) - 1.57f;
        float speed = RandomUpTo(0.04f) + 0.01f;
        EmitParticle(kind, x, y, z, a, b, c, speed, 9);
    }
}

void MuzzleBurst(float x) {
    const int count = x == 0.0f ? 100 : 40;
    for (int i = 0; i < count; ++i) {
        float b = RandomUpTo(3.14f);
        float a = RandomUpTo(6.28f) - 3.14f;
        float speed = RandomUpTo(0.04f);
        EmitParticle(Spark, x, -1.4f, 2.5f, a, b, 1.57f, speed, 10);
    }
}

void GrapeShotVolley() {
    for (int i = 0; i < 50; ++i) {
        float b = RandomUpTo(3.14f);
        float a = RandomUpTo(3.14f) - 1.57f;
        EmitParticleFor(GrapePellet, -0.1f, -1.4f, 2.5f, a, b, 1.57f, 0.1f, 5, 1);
    }
}

void BombShellBurst(float x, float y, float z) {
    for (int i = 0; i < 50; ++i) {
        float c = RandomUpTo(3.14f) - 1.57f;
        float b = RandomUpTo(3.14f);
        float a = RandomUpTo(3.14f) - 1.57f;
        EmitParticleFor(GrapePellet, x, y, z, a, b, c, 0.1f, 5, 1);
    }
}

void SpawnShipGem(int32_t fromRight, uint8_t colour) {
    if (game.play.scoreState.score > game.play.shipTopScore)
        game.play.shipTopScore = game.play.scoreState.score;
    const float halfPi = 1.5707964f;
    // Heading (±π/2, π/2, 0) moves it along x only: towards +x from the left, -x from the right.
    const float a = fromRight ? -halfPi : halfPi;
    const float x = fromRight ? 5.5f : -5.5f;
    const float z = RandomUpTo(2.5f) + 4.0f;
    const float y = RandomUpTo(3.14f) - 1.5f;
    // Faster by 0.01 per 1/60 s for every 2000 points of top score.
    const float speed =
        RandomUpTo(0.005f) + ((float)game.play.shipTopScore / 2000.0f + 1.0f) / 100.0f;
    EmitParticleFor(LaunchedKind(colour), x, y, z, a, halfPi, 0, speed, 20, 1);
}

void UpdateAndDrawParticles(ParticleRule projectileHit, ParticleRule particleExpired) {
    ParticlePool& pool = game.particles;
    if (!pool.particles) return;
    D3DEngine* engine = game.process.engine;
    const float step = 60.0f / (float)MotionFramesPerSecond();
    const uint32_t now = timeGetTime();
    // Nothing this pass does emits a target (bursts are sparks, debris and pellets, and they
    // never displace the targets' priority), so the list stays whole to the end; entries that
    // die or are reused meanwhile are weeded out by the hit test as it visits them.
    pool.targets.clear();
    for (int32_t i = 0; i < pool.particleCapacity; ++i) {
        const Particle& p = pool.particles[i];
        if (p.active && (IsDriftingGem(p.kind) || IsDriftingPowerUp(p.kind)))
            pool.targets.push_back(i);
    }
    pool.targetsListed = true;
    for (int32_t i = 0; i < pool.particleCapacity; ++i) {
        Particle& p = pool.particles[i];
        if (!p.active) continue;
        float fade = FadeAt(p, now);
        if (fade <= 0) {
            fade = 0;
            p.active = 0;
            if (particleExpired) particleExpired(i);
        }
        // Drawn before it moves; an entry freed just now is drawn once more at alpha 0, which the
        // alpha test drops.
        if (engine) DrawParticle(engine, p, fade);
        MoveParticle(p, step);
        // A shot that has just run out hits nothing more: its miss may already have been charged.
        if (p.active && IsProjectile(p.kind) && projectileHit) projectileHit(i);
    }
    pool.targetsListed = false;
}

bool IsPowerUp(int32_t index) {
    const ParticlePool& pool = game.particles;
    if (!pool.particles || index < 0 || index >= pool.particleCapacity) return false;
    return IsDriftingPowerUp(pool.particles[index].kind);
}
