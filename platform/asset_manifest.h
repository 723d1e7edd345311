// Every file the game reads by name, in one place: the meshes, pictures, sounds, worlds and
// settings the asset generator writes into demo_data, the score tables, the trace and the fonts.
// The game, the generator and the tests all take the names from here, so adding an asset is one
// line here, its maker in tools/assetgen and the call that loads it; the start-up trace fixture
// is then rewritten as the README's test section says.
#pragma once
#include <string>

// Paths are written as the game names its files, Windows-style and relative to the game folder
// (platform/paths.h turns them into this system's paths).
namespace assets {

// demo_data\1: the gems of the board, by colour.
inline constexpr const char* BlueGemMeshFile = "demo_data\\1\\Blue2.x";
inline constexpr const char* RedGemMeshFile = "demo_data\\1\\Red2.x";
inline constexpr const char* YellowGemMeshFile = "demo_data\\1\\Yellow2.x";
inline constexpr const char* GreenGemMeshFile = "demo_data\\1\\Green3.x";

// demo_data\2: the particles' meshes and the spark's sprite.
inline constexpr const char* BlueShardMeshFile = "demo_data\\2\\Blue.x";
inline constexpr const char* RedShardMeshFile = "demo_data\\2\\Red.x";
inline constexpr const char* YellowShardMeshFile = "demo_data\\2\\Yellow.x";
inline constexpr const char* GreenShardMeshFile = "demo_data\\2\\Green.x";
inline constexpr const char* GrapeShotMeshFile = "demo_data\\2\\GrapeShot.x";
inline constexpr const char* BombShellMeshFile = "demo_data\\2\\BombShell.x";
inline constexpr const char* BroadSideMeshFile = "demo_data\\2\\BroadSide.x";
inline constexpr const char* CannonBallMeshFile = "demo_data\\2\\Cannon_Ball.x";
inline constexpr const char* CannonGrapeMeshFile = "demo_data\\2\\Cannon_Grape.x";
inline constexpr const char* SparkPictureFile = "demo_data\\2\\Particle1.bmp";

// demo_data\3: the front end's pictures.
inline constexpr const char* ButtonPictureFile = "demo_data\\3\\Button1.bmp";
inline constexpr const char* ButtonLitPictureFile = "demo_data\\3\\Button2.bmp";
inline constexpr const char* GemIconPictureFile = "demo_data\\3\\Gem1.bmp";

// demo_data\4: the sound catalogue and the sounds it lists, in catalogue order.
inline constexpr const char* SoundCatalogueFile = "demo_data\\4\\Sounds.dat";
inline constexpr const char* CannonSoundFile = "demo_data\\4\\Cannon.wav";
inline constexpr const char* ShatterSoundFile = "demo_data\\4\\Shatter.wav";
inline constexpr const char* SeaSoundFile = "demo_data\\4\\Sea.wav";
inline constexpr const char* PowerUpSoundFile = "demo_data\\4\\PowerUp.wav";
inline constexpr const char* ClickSoundFile = "demo_data\\4\\Click.wav";

// demo_data\Worlds: the catalogue of background worlds, each world in a folder of its own named
// like its world file (Worlds\Garden\Garden.VXW); the gun deck is left out of the catalogue.
inline constexpr const char* WorldsFolder = "demo_data\\Worlds";
inline constexpr const char* WorldCatalogueFile = "demo_data\\Worlds\\Worlds.dat";
inline constexpr const char* ShipWorldFile = "demo_data\\Worlds\\Ship\\Ship.VXW";
// The two pictures in every world's folder that its objects' meshes name.
inline constexpr const char* WorldPaletteName = "Palette.bmp";
inline constexpr const char* WorldSkyName = "Sky.bmp";

// The player's settings, shipped with their first values.
inline constexpr const char* OptionsFile = "demo_data\\Options.dat";

// data\Scores: the high-score table of each game type and the remembered online name.
inline constexpr const char* ClassicScoresFile = "data\\Scores\\CG.VXS";
inline constexpr const char* FreeScoresFile = "data\\Scores\\FG.VXS";
inline constexpr const char* TimedScoresFile = "data\\Scores\\TG.VXS";
inline constexpr const char* ShipScoresFile = "data\\Scores\\SG.VXS";
inline constexpr const char* PuzzleScoresFile = "data\\Scores\\PG.VXS";
inline constexpr const char* UserNameFile = "data\\Scores\\User.dat";
// The player's best Daily Vuvo score of the day, kept apart from the high-score tables.
inline constexpr const char* DailyBestFile = "data\\Scores\\Daily.dat";

// The start-up and shutdown trace, written in the working folder.
inline constexpr const char* DebugLogFile = "DebugLog.txt";

// The system's Liberation faces standing in for the Windows core fonts, by file name.
inline constexpr const char* SansFontFile = "LiberationSans-Regular.ttf";
inline constexpr const char* SansBoldFontFile = "LiberationSans-Bold.ttf";
inline constexpr const char* SerifFontFile = "LiberationSerif-Regular.ttf";
inline constexpr const char* SerifBoldFontFile = "LiberationSerif-Bold.ttf";
inline constexpr const char* MonoFontFile = "LiberationMono-Regular.ttf";
inline constexpr const char* MonoBoldFontFile = "LiberationMono-Bold.ttf";

// The meshes, pictures and sounds the asset generator writes into demo_data\1 to 4, for the tests
// that check every one.
inline constexpr const char* MediaFiles[] = {
    BlueGemMeshFile,     RedGemMeshFile,     YellowGemMeshFile,   GreenGemMeshFile,
    BlueShardMeshFile,   RedShardMeshFile,   YellowShardMeshFile, GreenShardMeshFile,
    GrapeShotMeshFile,   BombShellMeshFile,  BroadSideMeshFile,   CannonBallMeshFile,
    CannonGrapeMeshFile, SparkPictureFile,   ButtonPictureFile,   ButtonLitPictureFile,
    GemIconPictureFile,  SoundCatalogueFile, CannonSoundFile,     ShatterSoundFile,
    SeaSoundFile,        PowerUpSoundFile,   ClickSoundFile};

} // namespace assets

// The file's name alone: "Red2.x" of "demo_data\1\Red2.x".
constexpr const char* AssetFileName(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\') name = p + 1;
    return name;
}

// The path inside demo_data with forward slashes, as the generator writes it under a folder of
// its choosing: "1/Red2.x" of "demo_data\1\Red2.x".
inline std::string AssetPathInData(const char* path) {
    std::string s = path;
    const std::string data = "demo_data\\";
    if (s.compare(0, data.size(), data) == 0) s.erase(0, data.size());
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}
