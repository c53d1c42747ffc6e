/*
 * Bakes the game's pictures, sounds and fonts into a folder and describes them in a manifest.
 * Pages, sounds and fonts are handled in turn; each step writes its files, adds its section to one
 * shared JSON object and, on failure, ends the bake with a reason in `error`. The scene entries
 * are worked out from the finished picture and sound sections, so they have to come after them.
 * The old manifest is removed at the start and the new one is written last, once the files it
 * names are in place.
 */
#include "bake/AssetBaker.h"

#include <zlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <system_error>

#include "bake/Atlas.h"
#include "bake/SoundBank.h"
#include "sdl/AssetPack.h"
#include "sdl/FontSet.h"
#include "sdl/PngFile.h"

namespace bake {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// A catalog name as a file name: letters, digits, '-' and '_' stay, anything else becomes '_'.
std::string fileStem(const std::string& name) {
    std::string stem = name;
    for (char& c : stem) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_';
        // Works byte by byte, so a letter of two UTF-8 bytes becomes two underscores. Different
        // names can end up with the same stem, which bakeSounds sorts out.
        if (!plain) c = '_';
    }
    return stem.empty() ? "_" : stem;
}

/// A file's entry in the manifest: where it is, relative to the folder, and how big it must be.
json fileEntry(const fs::path& folder, const std::string& relative) {
    // file_size asks the disk and throws when the file is missing, so an entry can only be made
    // after its file has been written.
    return {{"file", relative}, {"bytes", fs::file_size(folder / relative)}};
}

/// The entry of a file the game checks byte for byte at start: with its CRC-32 as well.
json checkedEntry(const fs::path& folder, const std::string& relative) {
    std::ifstream in(folder / relative, std::ios::binary);
    // Read back from the disk rather than taken from memory, so that the checksum covers the file
    // as it was stored.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    json entry = fileEntry(folder, relative);
    entry["crc32"] = crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    return entry;
}

bool writeBytes(const fs::path& file, const std::vector<Uint8>& bytes, std::string& error) {
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // One test after the flush covers everything: a failed open or write leaves the stream in a
    // failed state, and buffered bytes may fail only when they are flushed.
    if (out.flush()) return true;
    error = "cannot write " + file.string();
    return false;
}

bool bakePages(const engine::Resources& resources, sdl::FontSet& fonts, const SceneUses& scenes,
               const fs::path& folder, json& manifest, std::string& error) {
    // The first scene's pictures on pages of their own, then each other scene's in turn.
    std::vector<std::set<std::string>> groups;
    // A first scene outside the list, such as -1, adds no group, and the scenes are taken in their
    // plain order. One inside the list appears twice: here at the front and again in its turn
    // below.
    if (scenes.first >= 0 && scenes.first < static_cast<int>(scenes.scenes.size()))
        groups.push_back(scenes.scenes[scenes.first].pictures);
    for (const SceneUse& use : scenes.scenes) groups.push_back(use.pictures);
    Atlas atlas(fonts);
    atlas.bake(resources, groups);
    json pages = json::array();
    for (int i = 0; i < atlas.pageCount(); ++i) {
        const SDL_Surface* page = atlas.page(i);
        if (!page) {
            error = "cannot make atlas page " + std::to_string(i) + ": out of memory";
            return false;
        }
        const std::string name = "pages/" + std::to_string(i) + ".png";
        if (!sdl::writePng(*page, (folder / name).string(), error)) return false;
        json entry = checkedEntry(folder, name);
        entry["width"] = page->w;
        entry["height"] = page->h;
        pages.push_back(std::move(entry));
    }
    json pictures = json::object();
    for (const auto& path : resources.spritePaths()) {
        const sdl::AtlasEntry* e = atlas.find(path);
        pictures[path] = {
            {"page", e->page}, {"x", e->rect.x}, {"y", e->rect.y}, {"w", e->rect.w}, {"h", e->rect.h}};
    }
    manifest["pages"] = std::move(pages);
    manifest["pictures"] = std::move(pictures);
    return true;
}

bool bakeSounds(const engine::Resources& resources, const fs::path& folder, json& manifest,
                std::string& error) {
    const SoundBank bank;
    json sounds = json::object();
    std::set<std::string> taken;
    for (const auto& name : resources.soundNames()) {
        std::string stem = fileStem(name);
        // insert() reports false for a stem already in use, so clashing names get numbers from 2
        // up: "a b" and then "a.b" become a_b and a_b-2. Numbered stems go into the set too, so a
        // later name cannot take one of them.
        for (int n = 2; !taken.insert(stem).second; ++n) stem = fileStem(name) + "-" + std::to_string(n);
        const std::string file = "sounds/" + stem + ".ogg";
        const std::vector<Uint8> bytes = SoundBank::oggFile(bank.synthesize(resources.sound(name)));
        if (bytes.empty()) {
            error = "cannot encode the sound \"" + name + "\"";
            return false;
        }
        if (!writeBytes(folder / file, bytes, error)) return false;
        // Keyed by the catalog name, not the stem, so a reader finds the sound without knowing how
        // its file was named.
        sounds[name] = checkedEntry(folder, file);
    }
    manifest["sounds"] = std::move(sounds);
    return true;
}

bool copyFonts(const sdl::FontSet& fonts, const fs::path& folder, json& manifest, std::string& error) {
    json entries = json::object();
    const sdl::FontFiles& files = fonts.files();
    for (const auto& [role, source] : {std::pair{"bold", &files.bold}, {"regular", &files.regular}}) {
        // A role with no font file is left out of the manifest and is not an error.
        if (source->empty()) continue;
        const std::string file = "fonts/" + fs::path(*source).filename().string();
        std::error_code ec;
        // Overwriting lets both roles use the same font file: the second copy replaces the first
        // instead of failing, and both entries name it.
        fs::copy_file(*source, folder / file, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + *source + " to " + (folder / file).string() + ": " + ec.message();
            return false;
        }
        // Fonts get only a size here, without the checksum that pages and sounds carry.
        entries[role] = fileEntry(folder, file);
    }
    manifest["fonts"] = std::move(entries);
    return true;
}

/// Each scene's pictures as the pages they lie on, and its sounds, for the manifest.
json sceneEntries(const std::vector<SceneUse>& scenes, const json& pictures, const json& sounds) {
    json entries = json::array();
    for (const SceneUse& use : scenes) {
        // A set lists each page once and in rising order: pictures on pages 2, 0 and 2 give [0,
        // 2]. Pictures and sounds that the manifest does not hold are skipped.
        std::set<int> pages;
        for (const auto& path : use.pictures)
            if (pictures.contains(path)) pages.insert(pictures.at(path).at("page").get<int>());
        json names = json::array();
        for (const auto& name : use.sounds)
            if (sounds.contains(name)) names.push_back(name);
        entries.push_back({{"pages", pages}, {"sounds", std::move(names)}});
    }
    return entries;
}

}  // namespace

bool bakeAssets(const engine::Resources& resources, sdl::FontSet& fonts, const fs::path& folder,
                std::string& error, const SceneUses& scenes) {
    std::error_code ec;
    fs::remove(folder / "manifest.json", ec);
    for (const char* part : {"pages", "sounds", "fonts"}) {
        // Emptied before it is made again, so that files of an earlier bake, such as pages beyond
        // the new count, do not linger beside the new ones.
        fs::remove_all(folder / part, ec);
        fs::create_directories(folder / part, ec);
        if (ec) {
            error = "cannot make " + (folder / part).string() + ": " + ec.message();
            return false;
        }
    }
    json manifest = json::object();
    if (!bakePages(resources, fonts, scenes, folder, manifest, error) ||
        !bakeSounds(resources, folder, manifest, error) || !copyFonts(fonts, folder, manifest, error))
        return false;
    manifest["scenes"] = sceneEntries(scenes.scenes, manifest["pictures"], manifest["sounds"]);
    manifest["firstScene"] = scenes.first;
    manifest["levelScenes"] = scenes.levels;
    std::ofstream out(folder / "manifest.json");
    // The closing newline is added before sealing, so it is part of the text that gets sealed.
    out << sdl::AssetPack::sealManifest(manifest.dump(1) + '\n');
    if (out.flush()) return true;
    error = "cannot write " + (folder / "manifest.json").string();
    return false;
}

}  // namespace bake
