// AssetPack: the baked assets of one folder (see AssetBaker): the manifest, checked file by file
// when opened, then the atlas pages as textures of one renderer (each when first drawn from), the
// sounds as mixer chunks and the font files. Every runtime that draws loads its assets through
// here, whatever the host.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

#include "sdl/AtlasEntry.h"
#include "sdl/FontSet.h"

namespace sdl {

class AssetPack {
public:
    /// Opens the folder beside the running program: `assets/` next to it in a build tree,
    /// `../share/saladbar/` from an install prefix, whatever the working directory.
    static std::unique_ptr<AssetPack> openBesideProgram(std::string& error);
    /// Whether every file the manifest lists must be in the folder when it is opened, or some may
    /// arrive later (the web page fetches what the first scene needs first, the rest after).
    enum class Arrival { AllHere, Later };
    /// Reads `folder`/manifest.json, checks it against the checksum it starts with, and checks every
    /// file it lists (a plain file, of the size the manifest gives, with the header of its kind and,
    /// but for fonts, its checksum) before anything is loaded. nullptr, with one line naming the
    /// file and what is wrong with it in `error`, when any is missing, damaged or not a file (a FIFO
    /// or a device there is never waited on); with Arrival::Later a page or sound not there yet is
    /// awaited instead (see arrived()).
    static std::unique_ptr<AssetPack> open(const std::filesystem::path& folder, std::string& error,
                                           Arrival arrival = Arrival::AllHere);
    /// The manifest as the bake writes it: `text` (a JSON object with members) with a first member
    /// "crc32" put in, the CRC-32 of `text` in 8 hex digits, which open() checks.
    static std::string sealManifest(const std::string& text);
    ~AssetPack();
    AssetPack(const AssetPack&) = delete;
    AssetPack& operator=(const AssetPack&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    /// Where the picture at `path` sits, or nullptr for a path the bake did not have.
    const AtlasEntry* find(std::string_view path) const;
    /// Makes the textures of those of `pages` not made yet for `renderer` (alpha-blended, linearly
    /// filtered), decoding them side by side, each once, and keeping no copy of its pixels once the
    /// renderer has them. False, with the first failing file in `error`, when a page does not decode
    /// or the renderer refuses it; that page stays without a texture and is not tried again.
    bool loadPages(SDL_Renderer* renderer, const std::vector<int>& pages, std::string& error);
    /// Makes the textures of every page, as above.
    bool loadPages(SDL_Renderer* renderer, std::string& error);
    /// Starts a thread running a job, or throws std::system_error as std::thread does when it cannot.
    using ThreadStarter = std::function<std::thread(std::function<void()>)>;
    /// How loadPages() starts its decoding threads (std::thread unless a test says otherwise). The
    /// pages of a thread that cannot be started decode on the calling thread.
    void setThreadStarter(ThreadStarter start) { startThread_ = std::move(start); }
    /// Destroys the textures; call before the renderer goes away.
    void unloadPages();
    /// The texture of `page` once loaded, else nullptr.
    SDL_Texture* texture(int page) const;
    /// True once every page has a texture or has failed to load, so no page is left to load.
    bool allPagesTried() const;
    int pageCount() const { return static_cast<int>(pages_.size()); }

    /// Decodes every sound for the open mixer. False, with the file in `error`, when one does not
    /// load (it is left out; the others still load).
    bool loadSounds(std::string& error);
    /// Frees the chunks; call before Mix_CloseAudio.
    void unloadSounds();
    /// The chunk of the sound `name` after loadSounds(), or nullptr.
    Mix_Chunk* sound(std::string_view name) const;
    /// Whether the manifest lists the sound `name`.
    bool hasSound(std::string_view name) const { return sounds_.contains(name); }

    /// The font files, as full paths ("" for a font the bake did not find).
    const FontFiles& fonts() const { return fontFiles_; }

    /// Checks the awaited files that are in the folder now, as open() does, and takes them in (a
    /// sound is loaded at once when the others are). False, with the first damaged file in
    /// `error`, when one is damaged: it stays awaited, so a good copy written later is taken.
    bool arrived(std::string& error);
    /// True when every page and sound that scene `index` uses as it opens is here (true for a
    /// scene the manifest does not list).
    bool sceneHere(int index) const;

private:
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    template <typename T>
    using ByName = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;

    struct Page {
        std::string file;
        int width = 0;
        int height = 0;
        uintmax_t bytes = 0;
        uint32_t crc32 = 0;
        bool here = false;
    };
    struct Sound {
        std::string file;
        uintmax_t bytes = 0;
        uint32_t crc32 = 0;
        bool here = false;
    };
    struct SceneUse {
        std::vector<int> pages;
        std::vector<std::string> sounds;
    };

    AssetPack() = default;
    /// Reads the manifest's entries and checks their files; false with the reason in `error`.
    bool read(const std::filesystem::path& folder, std::string& error, Arrival arrival);
    /// Loads the chunk of one sound that is here; false with the reason in `error`.
    bool loadSound(const std::string& name, const Sound& sound, std::string& error);

    std::filesystem::path folder_;
    std::vector<Page> pages_;
    ByName<AtlasEntry> pictures_;
    ByName<Sound> sounds_;
    std::vector<SceneUse> scenes_;  ///< by scene index
    FontFiles fontFiles_;
    std::vector<SDL_Texture*> textures_;  ///< by page; nullptr until loaded
    std::vector<bool> refused_;           ///< by page: it failed to load, so it is not tried again
    ByName<Mix_Chunk*> chunks_;
    ThreadStarter startThread_ = [](std::function<void()> job) { return std::thread(std::move(job)); };
    bool soundsLoaded_ = false;  ///< loadSounds() ran, so a sound that arrives is loaded at once
};

}  // namespace sdl
