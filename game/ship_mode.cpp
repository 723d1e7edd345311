// Zozo Zara's rules over the particle pool: the launch timer, the cannon and the three power-ups,
// the hit test of a shot against the drifting gems and power-ups, and the cost of what got away.
// Depends on the particle pool, the sound requests, the clock, the generator and the cursor.
#include "game/ship_mode.h"

#include <cstdint>
#include <limits>

#include "audio/sound_requests.h"
#include "game/mode_end.h"
#include "particles/particles.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "state/game_state.h"

namespace {

// Every shot leaves the cannon at this speed (per 1/60 s along z), lives 5 s and matters as much
// as a drifting gem, so effects never push it out of the pool.
const float kShotSpeed = 0.1f;
const int32_t kShotLifetime = 5;
const uint8_t kShotPriority = 1;
const float kCannonY = -1.35f, kCannonZ = 1.3f;

// The shots a power-up gives when it is armed.
const int8_t kPowerUpShots = 4;

// The mesh a target is tested with: the board's gem meshes for the gems, the power-ups' own.
const MeshRecord& TargetMesh(ParticleKind kind) {
    if (IsDriftingGem(kind)) return *GemMesh(ColourOfDriftingGem(kind));
    switch (kind) {
    case GrapeShotPowerUp: return game.particles.grapeShotMesh;
    case BroadSidePowerUp: return game.particles.broadSideMesh;
    default: return game.particles.bombShellMesh;
    }
}

// A hit adds its points without ever wrapping the score round.
void AddScore(int32_t points) {
    int32_t& score = game.play.scoreState.score;
    score = score > std::numeric_limits<int32_t>::max() - points
                ? std::numeric_limits<int32_t>::max()
                : score + points;
}

// The cursor's offset from the middle of the window as a drift per step: 0.1 at an edge. The
// halves are the options' sizes, on integers. Up on the screen is up in the scene.
void AimAtCursor(float* ax, float* ay) {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(game.process.hWnd, &cursor);
    const int32_t hx = game.options.screenWidth / 2 > 0 ? game.options.screenWidth / 2 : 1;
    const int32_t hy = game.options.screenHeight / 2 > 0 ? game.options.screenHeight / 2 : 1;
    *ax = (float)(cursor.x - hx) * (0.1f / (float)hx);
    *ay = -((float)(cursor.y - hy) * (0.1f / (float)hy));
}

void Boom() {
    PlaySound(CannonSound, EffectTag, 0, 0, 0, 0);
}

} // namespace

void ShipSpawnTick() {
    // Nothing is launched while the pause screen holds the game's clock, nor once the game is
    // decided.
    if (game.play.clockPaused || IsOutcomeDecided()) return;
    const uint32_t now = timeGetTime();
    if (!ClockReached(now, game.play.nextShipSpawn)) return;
    // One launch every 3 s below 1000 points of top score, every 1.5 s below 2000, and so on.
    game.play.nextShipSpawn = now + (uint32_t)(3000 / (game.play.shipTopScore / 1000 + 1));
    // One in twenty is a power-up, the rest gems of any colour.
    uint8_t object;
    if (Random() % 100 > 94)
        object = (uint8_t)(FirstPowerUpObject + Random() % 3);
    else
        object = (uint8_t)(Random() % 4);
    const int32_t side = (int32_t)(Random() % 2);
    SpawnShipGem(side, object);
}

void FireCannon() {
    if (IsOutcomeDecided()) return; // the end is on screen: the cannon is still
    float ax, ay;
    AimAtCursor(&ax, &ay);
    EmitParticleFor(CannonBall, 0, kCannonY, kCannonZ, ax, ay, kCannonY, kShotSpeed, kShotLifetime,
                    kShotPriority);
    MuzzleBurst(0);
    Boom();
}

void FirePowerUp() {
    const PowerUp armed = game.play.powerUp;
    if (armed == NoPowerUp || IsOutcomeDecided()) return;
    // The shot is counted before it is fired, so the fourth shot disarms the power-up.
    game.play.powerUpShots = (int8_t)(game.play.powerUpShots - 1);
    if (game.play.powerUpShots <= 0) game.play.powerUp = NoPowerUp;

    float ax, ay;
    AimAtCursor(&ax, &ay);
    switch (armed) {
    case NoPowerUp: break;
    case GrapeShot:
        GrapeShotVolley(); // spreads forward from the cannon, not aimed
        MuzzleBurst(0);
        Boom();
        break;
    case BroadSide: {
        // Three guns of the broadside fire side by side, all towards the cursor.
        const float guns[3] = {-4.199f, 0.0f, 3.949f};
        for (float x : guns)
            EmitParticleFor(FreeCannonBall, x, kCannonY, kCannonZ, ax, ay, 0, kShotSpeed,
                            kShotLifetime, kShotPriority);
        Boom();
        Boom();
        Boom();
        MuzzleBurst(0);
        MuzzleBurst(5.0f);
        MuzzleBurst(-4.39f);
        break;
    }
    case BombShell:
        EmitParticleFor(BombShellShot, 0, kCannonY, kCannonZ, ax, ay, 0, kShotSpeed, kShotLifetime,
                        kShotPriority);
        Boom();
        MuzzleBurst(0);
        break;
    }
}

void ProjectileHit(int32_t index) {
    ParticlePool& pool = game.particles;
    D3DEngine* engine = game.process.engine;
    if (!engine || !pool.particles || index < 0 || index >= pool.particleCapacity) return;
    // A shot whose fade ended in this very update is gone: it hits nothing any more.
    if (!pool.particles[index].active) return;

    // Whatever the shot, it is tested as a cannon ball where it stands now.
    MeshRecord shot = pool.cannonBallMesh;
    shot.position = pool.particles[index].position;
    ParticleKind shotKind = pool.particles[index].kind;
    // Once a bomb shell has burst its entry is free, and the bursts below may already have
    // reused it; from then on it is only read from these copies.
    bool shotFreed = false;
    // The target meshes by kind, copied once per shot rather than once per target visited.
    MeshRecord placedKinds[BombShellPowerUp - ShipBlue + 1];
    for (int k = ShipBlue; k <= BombShellPowerUp; ++k)
        if (k != Spark) placedKinds[k - ShipBlue] = TargetMesh((ParticleKind)k);

    // Inside the particle update the targets are listed already, in pool order; called on its own
    // the test scans the whole pool. Either way the same entries are visited in the same order.
    const bool listed = pool.targetsListed;
    const int32_t count = listed ? (int32_t)pool.targets.size() : pool.particleCapacity;
    for (int32_t n = 0; n < count; ++n) {
        const int32_t j = listed ? pool.targets[n] : n;
        if (j == index) continue;
        Particle& target = pool.particles[j];
        if (!target.active) continue;
        const ParticleKind kind = target.kind;
        const bool gem = IsDriftingGem(kind), powerUp = IsDriftingPowerUp(kind);
        if (!gem && !powerUp) continue;
        MeshRecord& placed = placedKinds[kind - ShipBlue];
        placed.position = target.position;
        if (!engine->MeshesTouch(shot, placed)) continue;

        const D3DXVECTOR3 at = target.position;
        if (shotKind == BombShellShot && !shotFreed) {
            BombShellBurst(shot.position.x, shot.position.y, shot.position.z);
            pool.particles[index].active = 0;
            shotFreed = true;
            PlaySound(CannonSound, EffectTag, 0, shot.position.x / 10, 0, 0);
        }
        // After its first hit a shot flies on for free: it never costs the wasted-ball penalty.
        shotKind = FreeCannonBall;
        if (!shotFreed) pool.particles[index].kind = FreeCannonBall;

        if (gem) {
            AddScore(5);
            PlaySound(GemShatterSound, EffectTag, 0, at.x / 10, 0, 0);
        }
        target.active = 0;
        if (powerUp) {
            // A new power-up replaces the armed one, whatever shots it had left.
            game.play.powerUp = (PowerUp)kind;
            game.play.powerUpShots = kPowerUpShots;
            SparkBurst(at.x, at.y, at.z, Spark);
            PlaySound(PowerUpSound, EffectTag, 0, at.x / 10, 0, 0);
        } else {
            SparkBurst(at.x, at.y, at.z,
                       DebrisOf(ColourOfDriftingGem(kind))); // shards of its colour
        }
    }
}

void ParticleExpired(int32_t index) {
    const ParticlePool& pool = game.particles;
    if (!pool.particles || index < 0 || index >= pool.particleCapacity) return;
    ScoreState& s = game.play.scoreState;
    const ParticleKind kind = pool.particles[index].kind;
    if (IsDriftingGem(kind)) {
        // One more gem got away. Several can go in one frame, so the count may pass 0; it stops
        // at the bottom of its range rather than wrap round to a count that never ends the game.
        if (s.modeCounter > std::numeric_limits<int8_t>::min()) --s.modeCounter;
    } else if (kind == CannonBall) {
        // A ball that hit nothing costs a twentieth of the score, fraction dropped.
        s.score -= s.score / 20;
    }
}
