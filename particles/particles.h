// The particle system: a fixed pool of short-lived meshes that carries the debris of destroyed
// gems, sparks, and everything that flies in the cannon mode. Depends on the game-state record
// (game.particles, the gem meshes, the board frame), the engine, the clock and the generator.
#pragma once
#include <cstdint>

#include "state/particle_pool.h"

// A rule of the game applied to one pool entry (the cannon mode's hit test and expiry rules). The
// frame hands them in, so the pool never reaches above itself; null means no rule.
typedef void (*ParticleRule)(int32_t index);

enum : int32_t { MaxParticleCapacity = 5000 };

// Builds the pool with capacity entries (≤ 0 gives an empty pool, at most 5000) and loads the
// particle meshes; traces both.
void InitParticleSystem(int32_t capacity);
// Frees the pool and, if one existed, the particle meshes.
void DestroyParticleSystem();
// Frees every entry and forgets the cannon mode's top score.
void ResetAllParticles();
// Moves every live particle's expiry on by ms: after a pause each has the life it had left when
// the pause began. Particles that never fade stay so.
void PostponeParticles(uint32_t ms);

// A new particle in the first free entry, else over the least important live one that is
// strictly less important than it (highest index wins), else dropped. EmitParticle lives 2 s.
void EmitParticle(ParticleKind kind, float x, float y, float z, float a, float b, float c,
                  float speed, uint8_t priority);
void EmitParticleFor(ParticleKind kind, float x, float y, float z, float a, float b, float c,
                     float speed, int32_t lifetimeSeconds, uint8_t priority);

// [0, max) in steps of max / 10000, from the game's one generator.
float RandomUpTo(float max);

// 20 debris (or spark) particles of kind flying apart from (x, y, z).
void SparkBurst(float x, float y, float z, ParticleKind kind);
// Sparks at a cannon's mouth: 100 at the middle cannon (x = 0), 40 at the others.
void MuzzleBurst(float x);
// 50 grape-shot pellets spreading forward from the cannon.
void GrapeShotVolley();
// 50 bomb-shell fragments flying apart from (x, y, z).
void BombShellBurst(float x, float y, float z);
// One drifting gem (colour 0..3) or power-up (colour 5..7) entering from the left or right.
void SpawnShipGem(int32_t fromRight, uint8_t colour);

// Once per game frame, after the board: draws every live particle in the board's frame, then
// moves it. projectileHit runs for a live projectile right after it moved; particleExpired for a
// particle whose fade has just ended (it is already free then).
void UpdateAndDrawParticles(ParticleRule projectileHit, ParticleRule particleExpired);

// True for the three drifting power-ups; false for an index outside the pool.
bool IsPowerUp(int32_t index);
