// Zozo Zara, the cannon mode: launching the drifting gems and power-ups, firing the cannon and the
// armed power-up, and what a hit, an escaped gem and a wasted ball do. Everything that moves is a
// particle of the pool; the frame hands the hit and expiry rules to the particle update.
#pragma once
#include <cstdint>

// Every idle turn while the mode is the game type: launches the next gem or power-up once its
// time has come. The pace quickens with every 1000 points of the game's top score.
void ShipSpawnTick();

// Left button during a game: one cannon ball towards the cursor, a muzzle flash and a boom.
void FireCannon();
// Right button during a game: one shot of the armed power-up, which is disarmed after its last
// shot. Nothing at all without one.
void FirePowerUp();

// The particle update's rules for entry index. ProjectileHit runs for a shot right after it
// moved; ParticleExpired for a particle whose fade has just ended.
void ProjectileHit(int32_t index);
void ParticleExpired(int32_t index);
