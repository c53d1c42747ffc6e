// saladbar_bake: draws the game's pictures and renders its sounds into the asset folder the game
// loads at start, and the game's icons into its icons/ folder. Run by the build; everything it
// makes comes from the game's own catalog.
//
//   saladbar_bake FOLDER [DEPFILE]
//
// DEPFILE, when given, lists the files outside the source tree the bake read (the fonts that
// fontconfig chose), so the build bakes again when one of them changes.
#include <fstream>
#include <iostream>
#include <string>

#include "bake/AppIcon.h"
#include "bake/AssetBaker.h"
#include "bake/FontLookup.h"
#include "bake/SceneUse.h"
#include "platform/World.h"
#include "rules/LevelTable.h"
#include "scenes/GameSetup.h"

namespace {

/// A path as make and ninja read it in a dependency file: spaces escaped.
std::string escaped(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#') out += '\\';
        out += c;
    }
    return out;
}

bool writeDepfile(const std::string& depfile, const std::string& target, const sdl::FontFiles& fonts) {
    std::ofstream out(depfile);
    out << escaped(target) << ':';
    for (const std::string* file : {&fonts.emoji, &fonts.bold, &fonts.regular})
        if (!file->empty()) out << " \\\n  " << escaped(*file);
    out << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: saladbar_bake FOLDER [DEPFILE]\n";
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
    engine::World world;
    const auto log = [](const std::string& line) { std::cerr << "saladbar_bake: " << line << '\n'; };
    world.log().addSink(engine::Log::Level::Info, [&](engine::Log::Level, const std::string& line) { log(line); });
    game::prepare(world);
    bake::SceneUses scenes{bake::sceneUses(world, game::sceneCount()), game::firstScene(), {}};
    for (int level = 1; level <= LevelTable::levelCount; ++level)
        scenes.levels.push_back(LevelTable::scene(level, false).value_or(scenes.first));
    const auto fonts = bake::openFonts({}, log);
    std::string error;
    if (!bake::bakeAssets(world.resources(), *fonts, folder, error, scenes) ||
        !bake::bakeAppIcons(*fonts, folder / "icons", error)) {
        std::cerr << "saladbar_bake: " << error << '\n';
        return 1;
    }
    if (argc == 3 && !writeDepfile(argv[2], (folder / "manifest.json").string(), fonts->files())) {
        std::cerr << "saladbar_bake: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
