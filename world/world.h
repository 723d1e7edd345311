// The background worlds: the catalogue demo_data\Worlds\Worlds.dat, the keyword-based world files
// it names, and drawing the loaded world object by object, each under its own fog. The world
// lives in the game state (state/world_record.h); the engine loads and draws its meshes.
#pragma once
#include <cstdint>

class D3DEngine;

// Draws a world at random from the catalogue and loads it with LoadWorld. The draw is made
// even when backgrounds are switched off, so the sequence of random numbers does not depend on
// the option.
void ChooseRandomWorld();
// With "Render Background" off: no objects, fog 8 to 28 and the no-world map id, and the file
// is not opened. Otherwise as ForceLoadWorld.
void LoadWorld(const char* fileName);
// Reads a world file and replaces the current world's objects by its own.
void ForceLoadWorld(const char* fileName);

// The object table: count entries (its low 8 bits), all empty; a count of 0 leaves no table.
void AllocateWorldObjects(int32_t count, D3DEngine* engine);
// Loads object n of the table (n compared on its low 8 bits) and clears its fog.
void LoadWorldObject(const char* fileName, const char* texturePath, int32_t n, D3DEngine* engine);
void SetObjectFog(int32_t n, int32_t enabled, float start, float end, uint32_t colour);
void FreeWorldObjects(D3DEngine* engine);

// The colour of texts over the background: black over a drawn world, white over the one whose
// map id says there is no world, and white when nothing is drawn behind them (the screen is
// black then).
uint32_t WorldTextColour(bool worldDrawn, int32_t mapId);

// Draws every object under its own fog, turned and moved as a whole by the given frame. The fog
// states of the last object stay set afterwards.
void DrawWorld(float tx, float ty, float tz, float yaw, float pitch, float roll, D3DEngine* engine);
