#include "sdl/AssetPack.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "sdl/PngFile.h"

namespace sdl {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// What a file of each kind starts with (and, for a PNG, ends with), so a file cut short or
/// replaced by something else is caught without decoding it.
enum class Kind { Page, Sound, Font };

std::string readAt(std::ifstream& in, std::streamoff offset, size_t count) {
    std::string bytes(count, '\0');
    in.seekg(offset);
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return in ? bytes : std::string();
}

/// The CRC-32 of all of `in` (as the bake writes into the manifest for each page and sound), read
/// a block at a time.
uint32_t checksumOf(std::ifstream& in) {
    std::array<char, 1 << 16> block;
    uLong crc = crc32(0L, Z_NULL, 0);
    in.seekg(0);
    while (in.read(block.data(), block.size()) || in.gcount() > 0)
        crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(in.gcount()));
    in.clear();
    return static_cast<uint32_t>(crc);
}

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

/// Why the file at `path` is not a good file of `kind` as its manifest `entry` describes it, or ""
/// when it is: of the size the entry gives, with the header of its kind and, but for fonts (large,
/// and checked by opening them), the checksum the entry gives. A page must also be `width` x `height`.
std::string fault(const fs::path& path, Kind kind, const json& entry, int width = 0, int height = 0) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return "missing";
    const uintmax_t size = fs::file_size(path, ec);
    if (ec) return "unreadable";
    const auto bytes = entry.at("bytes").get<uintmax_t>();
    if (size != bytes) {
        return (size < bytes ? "truncated (" : "damaged (") + std::to_string(size) + " bytes, " +
               std::to_string(bytes) + " expected)";
    }
    std::ifstream in(path, std::ios::binary);
    if (kind != Kind::Font && checksumOf(in) != entry.at("crc32").get<uint32_t>())
        return "damaged (its checksum differs from the manifest's)";
    switch (kind) {
        case Kind::Page: {
            static constexpr char kEnd[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
            const std::string head = readAt(in, 0, 24);
            const std::string tail = size >= 12 ? readAt(in, static_cast<std::streamoff>(size - 12), 12) : "";
            if (head.size() != 24 || head.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 ||
                tail != std::string(kEnd, sizeof kEnd - 1))
                return "not a PNG file";
            if (bigEndian(head, 16) != static_cast<uint32_t>(width) ||
                bigEndian(head, 20) != static_cast<uint32_t>(height))
                return "not the page the manifest describes";
            return {};
        }
        case Kind::Sound: {
            // An Ogg page whose first packet is a Vorbis identification header.
            const std::string head = readAt(in, 0, 35);
            if (head.size() != 35 || head.compare(0, 4, "OggS") != 0 || head.compare(28, 7, "\x01vorbis") != 0)
                return "not an Ogg Vorbis file";
            return {};
        }
        case Kind::Font: {
            const std::string head = readAt(in, 0, 4);
            for (const char* tag : {"\x00\x01\x00\x00", "OTTO", "true", "ttcf"})
                if (head.size() == 4 && std::memcmp(head.data(), tag, 4) == 0) return {};
            return "not a font file";
        }
    }
    return {};
}

/// The file an entry names, inside `folder`; throws (as a damaged manifest) when it points outside.
fs::path fileOf(const fs::path& folder, const json& entry) {
    const fs::path relative = entry.at("file").get<std::string>();
    if (relative.empty() || relative.is_absolute())
        throw std::invalid_argument("a file entry is not a path inside the folder");
    for (const auto& part : relative)
        if (part == "..") throw std::invalid_argument("a file entry is not a path inside the folder");
    return folder / relative;
}

/// A listed file that is there but is not what the manifest says.
struct FileFault : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The folders the program looks in, best first: beside it in a build tree, then under the prefix.
std::array<fs::path, 2> foldersBesideProgram() {
    char* base = SDL_GetBasePath();
    const fs::path dir = base ? fs::path(base) : fs::current_path();
    SDL_free(base);
    return {dir / "assets", (dir / ".." / "share" / "saladbar").lexically_normal()};
}

}  // namespace

std::unique_ptr<AssetPack> AssetPack::openBesideProgram(std::string& error) {
    const auto folders = foldersBesideProgram();
    std::error_code ec;
    for (const auto& folder : folders)
        if (fs::exists(folder / "manifest.json", ec)) return open(folder, error);
    error = "no assets beside the program: neither " + (folders[0] / "manifest.json").string() + " nor " +
            (folders[1] / "manifest.json").string() + " exists";
    return nullptr;
}

std::unique_ptr<AssetPack> AssetPack::open(const fs::path& folder, std::string& error, Arrival arrival) {
    std::unique_ptr<AssetPack> pack(new AssetPack());
    if (!pack->read(folder, error, arrival)) return nullptr;
    return pack;
}

bool AssetPack::read(const fs::path& folder, std::string& error, Arrival arrival) {
    folder_ = folder;
    const fs::path manifestFile = folder / "manifest.json";
    std::ifstream in(manifestFile);
    if (!in) {
        error = manifestFile.string() + ": missing";
        return false;
    }
    const auto bad = [&](const fs::path& file, const std::string& why) {
        error = file.string() + ": " + why;
        return false;
    };
    // A file still to come is awaited when the caller allows it; anything else wrong is fatal.
    const auto here = [&](const std::string& file, Kind kind, const json& entry, int width, int height) {
        std::error_code ec;
        if (arrival == Arrival::Later && !fs::exists(file, ec)) return false;
        if (const auto why = fault(file, kind, entry, width, height); !why.empty())
            throw FileFault(file + ": " + why);
        return true;
    };
    try {
        const json manifest = json::parse(in);
        for (const json& entry : manifest.at("pages")) {
            Page page{fileOf(folder, entry).string(), entry.at("width").get<int>(), entry.at("height").get<int>(),
                      entry.at("bytes").get<uintmax_t>(), entry.at("crc32").get<uint32_t>()};
            page.here = here(page.file, Kind::Page, entry, page.width, page.height);
            pages_.push_back(std::move(page));
        }
        for (const auto& [path, entry] : manifest.at("pictures").items()) {
            AtlasEntry e{entry.at("page").get<int>(),
                         {entry.at("x").get<int>(), entry.at("y").get<int>(), entry.at("w").get<int>(),
                          entry.at("h").get<int>()}};
            if (e.page < 0 || e.page >= static_cast<int>(pages_.size()) || e.rect.x < 0 || e.rect.y < 0 ||
                e.rect.x + e.rect.w > pages_[e.page].width || e.rect.y + e.rect.h > pages_[e.page].height)
                return bad(manifestFile, "the picture \"" + path + "\" lies outside its page");
            pictures_.emplace(path, e);
        }
        for (const auto& [name, entry] : manifest.at("sounds").items()) {
            Sound sound{fileOf(folder, entry).string(), entry.at("bytes").get<uintmax_t>(),
                        entry.at("crc32").get<uint32_t>()};
            sound.here = here(sound.file, Kind::Sound, entry, 0, 0);
            sounds_.emplace(name, std::move(sound));
        }
        for (const json& entry : manifest.value("scenes", json::array())) {
            SceneUse use{entry.at("pages").get<std::vector<int>>(), entry.at("sounds").get<std::vector<std::string>>()};
            for (int page : use.pages)
                if (page < 0 || page >= static_cast<int>(pages_.size()))
                    return bad(manifestFile, "a scene uses the page " + std::to_string(page) + ", which it does not list");
            for (const std::string& name : use.sounds)
                if (!sounds_.contains(name))
                    return bad(manifestFile, "a scene uses the sound \"" + name + "\", which it does not list");
            scenes_.push_back(std::move(use));
        }
        const json& fonts = manifest.at("fonts");
        for (const auto& [role, kept] : {std::pair{"bold", &fontFiles_.bold}, {"regular", &fontFiles_.regular}}) {
            if (!fonts.contains(role)) continue;
            const fs::path file = fileOf(folder, fonts.at(role));
            if (const auto why = fault(file, Kind::Font, fonts.at(role)); !why.empty()) return bad(file, why);
            *kept = file.string();
        }
    } catch (const FileFault& e) {
        error = e.what();
        return false;
    } catch (const std::exception& e) {
        return bad(manifestFile, std::string("damaged manifest (") + e.what() + ")");
    }
    textures_.assign(pages_.size(), nullptr);
    refused_.assign(pages_.size(), false);
    return true;
}

AssetPack::~AssetPack() {
    unloadPages();
    unloadSounds();
}

const AtlasEntry* AssetPack::find(std::string_view path) const {
    auto it = pictures_.find(path);
    return it == pictures_.end() ? nullptr : &it->second;
}

bool AssetPack::loadPages(SDL_Renderer* renderer, std::string& error) {
    std::vector<int> all(pages_.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    return loadPages(renderer, all, error);
}

bool AssetPack::loadPages(SDL_Renderer* renderer, const std::vector<int>& pages, std::string& error) {
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    // A software renderer's streaming texture is its pixels, so a page decodes straight into it.
    // Other renderers keep a copy of a streaming texture for good; their pages decode aside and are
    // handed over.
    const bool direct = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    struct Decode {
        int page = 0;
        std::vector<Uint8> aside;
        void* pixels = nullptr;
        int pitch = 0;
        bool ok = false;
        std::string error;
    };
    std::vector<Decode> decodes;
    bool ok = true;
    const auto refuse = [&](int page, const std::string& why) {
        refused_[page] = true;
        if (ok) error = why;
        ok = false;
    };
    for (int page : pages) {
        if (page < 0 || page >= pageCount() || textures_[page] || refused_[page] || !pages_[page].here) continue;
        const Page& p = pages_[page];
        SDL_Texture* texture = SDL_CreateTexture(
            renderer, SDL_PIXELFORMAT_RGBA32, direct ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
            p.width, p.height);
        Decode d{page};
        if (direct && texture && SDL_LockTexture(texture, nullptr, &d.pixels, &d.pitch) != 0) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
        if (!texture) {
            refuse(page, p.file + ": the renderer refused it: " + SDL_GetError());
            continue;
        }
        textures_[page] = texture;
        if (!direct) {
            d.pitch = p.width * 4;
            d.aside.resize(static_cast<size_t>(d.pitch) * p.height);
            d.pixels = d.aside.data();
        }
        decodes.push_back(std::move(d));
    }
    const auto decode = [this](Decode& d) {
        const Page& p = pages_[d.page];
        d.ok = readPng(p.file, p.width, p.height, d.pixels, d.pitch, d.error);
    };
#ifdef __EMSCRIPTEN__
    // The web page runs on one thread: the pages decode one after another.
    for (Decode& d : decodes) decode(d);
#else
    // The pages decode side by side, one thread each; only this thread talks to the renderer.
    std::vector<std::thread> workers;
    for (Decode& d : decodes) workers.emplace_back([&decode, &d] { decode(d); });
    for (std::thread& worker : workers) worker.join();
#endif
    for (Decode& d : decodes) {
        SDL_Texture*& texture = textures_[d.page];
        if (direct)
            SDL_UnlockTexture(texture);
        else if (d.ok)
            SDL_UpdateTexture(texture, nullptr, d.pixels, d.pitch);
        std::vector<Uint8>().swap(d.aside);
        if (!d.ok) {
            SDL_DestroyTexture(texture);
            texture = nullptr;
            refuse(d.page, d.error);
            continue;
        }
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    }
    return ok;
}

void AssetPack::unloadPages() {
    for (SDL_Texture*& texture : textures_) {
        if (texture) SDL_DestroyTexture(texture);
        texture = nullptr;
    }
    refused_.assign(pages_.size(), false);
}

SDL_Texture* AssetPack::texture(int page) const {
    return page >= 0 && page < pageCount() ? textures_[page] : nullptr;
}

bool AssetPack::allPagesTried() const {
    for (size_t page = 0; page < textures_.size(); ++page)
        if (!textures_[page] && !refused_[page]) return false;
    return true;
}

bool AssetPack::loadSound(const std::string& name, const Sound& sound, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(sound.file.c_str());
    if (!chunk) {
        error = sound.file + ": does not load: " + Mix_GetError();
        return false;
    }
    chunks_.emplace(name, chunk);
    return true;
}

bool AssetPack::loadSounds(std::string& error) {
    unloadSounds();
    soundsLoaded_ = true;
    bool all = true;
    for (const auto& [name, sound] : sounds_)
        if (sound.here && !loadSound(name, sound, error)) all = false;
    return all;
}

bool AssetPack::arrived(std::string& error) {
    bool good = true;
    const auto take = [&](const std::string& file, Kind kind, uintmax_t bytes, uint32_t crc, int w, int h) {
        std::error_code ec;
        if (!fs::exists(file, ec)) return false;
        const auto why = fault(file, kind, json{{"bytes", bytes}, {"crc32", crc}}, w, h);
        if (why.empty()) return true;
        if (good) error = file + ": " + why;
        good = false;
        return false;
    };
    for (Page& p : pages_)
        if (!p.here) p.here = take(p.file, Kind::Page, p.bytes, p.crc32, p.width, p.height);
    for (auto& [name, sound] : sounds_) {
        if (sound.here || !take(sound.file, Kind::Sound, sound.bytes, sound.crc32, 0, 0)) continue;
        sound.here = true;
        if (std::string why; soundsLoaded_ && !loadSound(name, sound, why) && good) {
            error = why;
            good = false;
        }
    }
    return good;
}

bool AssetPack::sceneHere(int index) const {
    if (index < 0 || index >= static_cast<int>(scenes_.size())) return true;
    const SceneUse& use = scenes_[index];
    return std::all_of(use.pages.begin(), use.pages.end(), [this](int page) { return pages_[page].here; }) &&
           std::all_of(use.sounds.begin(), use.sounds.end(),
                       [this](const std::string& name) { return sounds_.find(name)->second.here; });
}

void AssetPack::unloadSounds() {
    for (auto& [name, chunk] : chunks_) Mix_FreeChunk(chunk);
    chunks_.clear();
    soundsLoaded_ = false;
}

Mix_Chunk* AssetPack::sound(std::string_view name) const {
    auto it = chunks_.find(name);
    return it == chunks_.end() ? nullptr : it->second;
}

}  // namespace sdl
