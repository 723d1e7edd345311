// Shared helpers and the parts of the asset generator.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/asset_manifest.h"
#include "tools/assetgen/bmp_writer.h"
#include "tools/assetgen/facet_cutter.h"
#include "tools/assetgen/xfile_writer.h"

bool MakeDirs(const std::string& path);
bool WriteText(const std::string& path, const std::string& text);
// Writes one file of the asset manifest (platform/asset_manifest.h) under root, the demo_data
// folder being made, with the folders on its way.
bool WriteAsset(const std::string& root, const char* gamePath, const std::string& bytes);

// Gem meshes, demo_data/1/. Colour codes as on the board: 0 blue, 1 red, 2 yellow, 3 green.
struct GemMeshFile {
    const char* path; // where the game reads it, from the asset manifest
    const char* meshName;
    const char* materialName;
    FlatMesh mesh;
    XMaterial material;
};
// The facet planes of a colour's cut, upright: table towards -z, girdle in the plane z = 0.
std::vector<FacetPlane> GemFacets(int colour);
GemMeshFile GemMesh(int colour);
bool WriteGemMeshes(const std::string& root);

// Particle meshes and the spark sprite, demo_data/2/. A debris shard is written like a gem: one
// flat-faceted mesh with one material of the gem's colour (0 blue, 1 red, 2 yellow, 3 green).
GemMeshFile ShardMesh(int colour);
// The smooth (Gouraud) meshes by the manifest's path: power-ups, cannon ball and pellet.
std::vector<std::string> SmoothParticleMeshPaths();
std::string SmoothParticleMeshText(const std::string& path); // "" for an unknown path
std::string SparkSpriteBmp();
bool WriteParticleAssets(const std::string& root);

// Front-end bitmaps, demo_data/3/.
bool WriteBitmaps(const std::string& root);
// The game's icon at any size: the blue brilliant on a fully transparent background.
ArgbImage GameIcon(int size);
// The window icon as C source, compiled into the executable (resource 131).
std::string WindowIconSource();
// The desktop's icons: <dir>/<n>x<n>/apps/vexalith.png for the sizes a hicolor theme wants.
extern const int kDesktopIconSizes[4];
bool WriteDesktopIcons(const std::string& dir);

// Sound effects and their catalogue, demo_data/4/: 16-bit mono PCM at 22 050 Hz.
enum { SoundSampleRate = 22050 };
struct SoundFile {
    const char* path; // where the game reads it, from the asset manifest
    int sourceCount;  // as the catalogue lists it
    bool looped;      // written with a sampler loop over the whole sound
    std::vector<int16_t> pcm;
};
// In catalogue order: 0 cannon shot, 1 gem shatter, 2 sea loop, 3 power-up, 4 menu click.
std::vector<SoundFile> SoundEffects();
std::string WavBytes(const std::vector<int16_t>& pcm, bool looped);
std::string SoundCatalogueText(const std::vector<SoundFile>& sounds);
bool WriteSounds(const std::string& root);

// Background worlds, demo_data/Worlds/: the catalogue Worlds.dat, one folder per world with its
// world file, .x objects, palette and sky bitmaps, and the gun deck Ship/Ship.VXW.
struct WorldObjectFile {
    std::string name; // the .x file is name + ".x"
    FlatMesh mesh;
    std::string texture; // in the world's folder, reached through TEXTURE_PATH:
    int fogEnabled;
    double fogStart, fogEnd;
    uint32_t fogColour;
    std::string note; // written above the object's lines
};
struct GeneratedWorld {
    std::string folder, title;
    int32_t mapId;
    double fogStart, fogEnd;
    std::vector<WorldObjectFile> objects; // in drawing order
    ArgbImage palette, sky;
};
std::vector<GeneratedWorld> GeneratedWorlds();
std::string WorldFileText(const GeneratedWorld& world);
bool WriteWorlds(const std::string& root);

// Seed inputs for the fuzzing harnesses: <corpus>/<harness>/seed_*, small examples of every
// format the game reads.
bool WriteFuzzSeeds(const std::string& corpus);
