#include "sdl/AssetPack.h"

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/PlainFile.h"
#include "sdl/PlainFileRw.h"
#include "sdl/PngFile.h"

namespace sdl {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

/// What a file of each kind starts with (and, for a PNG, ends with), so a file cut short or
/// replaced by something else is caught without decoding it.
enum class Kind { Page, Sound, Font };

/// A file of the folder, open for reading (see engine::openPlainFile: a FIFO, a device or a folder
/// where a file is listed is refused, never waited on).
class FolderFile {
public:
    explicit FolderFile(const fs::path& path) : fd_(engine::openPlainFile(path, problem_)) {
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0) size_ = static_cast<uintmax_t>(st.st_size);
    }
    ~FolderFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderFile(const FolderFile&) = delete;
    FolderFile& operator=(const FolderFile&) = delete;

    /// Why the file cannot be read, or "" when it can.
    const std::string& problem() const { return problem_; }
    uintmax_t size() const { return size_; }

    /// `count` bytes from `offset`, or "" when the file holds fewer.
    std::string read(uintmax_t offset, size_t count) const {
        std::string bytes(count, '\0');
        for (size_t done = 0; done < count;) {
            const ssize_t n =
                ::pread(fd_, bytes.data() + done, count - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return {};
            done += static_cast<size_t>(n);
        }
        return bytes;
    }

    /// The CRC-32 of the whole file (as the bake writes into the manifest for each page and sound),
    /// read a block at a time.
    uint32_t checksum() const {
        uLong crc = crc32(0L, Z_NULL, 0);
        constexpr size_t kBlock = 1 << 16;
        for (uintmax_t at = 0; at < size_; at += kBlock) {
            const std::string block = read(at, static_cast<size_t>(std::min<uintmax_t>(kBlock, size_ - at)));
            crc = crc32(crc, reinterpret_cast<const Bytef*>(block.data()), static_cast<uInt>(block.size()));
        }
        return static_cast<uint32_t>(crc);
    }

private:
    std::string problem_;  ///< before fd_, which is opened into it
    int fd_;
    uintmax_t size_ = 0;
};

uint32_t bigEndian(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

/// Why the file at `path` is not a good file of `kind` as its manifest `entry` describes it, or ""
/// when it is: of the size the entry gives, with the header of its kind and, but for fonts (large,
/// and checked by opening them), the checksum the entry gives. A page must also be `width` x `height`.
std::string fault(const fs::path& path, Kind kind, const json& entry, int width = 0, int height = 0) {
    const FolderFile in(path);
    if (!in.problem().empty()) return in.problem();
    const uintmax_t size = in.size();
    const auto bytes = entry.at("bytes").get<uintmax_t>();
    if (size != bytes) {
        return (size < bytes ? "truncated (" : "damaged (") + std::to_string(size) + " bytes, " +
               std::to_string(bytes) + " expected)";
    }
    if (kind != Kind::Font && in.checksum() != entry.at("crc32").get<uint32_t>())
        return "damaged (its checksum differs from the manifest's)";
    switch (kind) {
        case Kind::Page: {
            static constexpr char kEnd[] = "\0\0\0\0IEND\xAE\x42\x60\x82";
            const std::string head = in.read(0, 24);
            const std::string tail = size >= 12 ? in.read(size - 12, 12) : "";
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
            const std::string head = in.read(0, 35);
            if (head.size() != 35 || head.compare(0, 4, "OggS") != 0 || head.compare(28, 7, "\x01vorbis") != 0)
                return "not an Ogg Vorbis file";
            return {};
        }
        case Kind::Font: {
            const std::string head = in.read(0, 4);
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

namespace {

/// A sealed manifest starts with its checksum: this, 8 hex digits, then `",` and the other members.
constexpr std::string_view kSealStart = "{\"crc32\":\"";
constexpr size_t kSealLength = kSealStart.size() + 8 + 2;

uint32_t checksumOf(std::string_view text) {
    const auto* bytes = reinterpret_cast<const Bytef*>(text.data());
    return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), bytes, static_cast<uInt>(text.size())));
}

/// Why the manifest's text does not match the checksum it starts with, or "" when it does.
std::string sealFault(const std::string& text) {
    constexpr const char* kNone = "damaged (it carries no checksum)";
    if (text.size() < kSealLength || text.compare(0, kSealStart.size(), kSealStart) != 0 ||
        text.compare(kSealLength - 2, 2, "\",") != 0)
        return kNone;
    const char* digits = text.data() + kSealStart.size();
    uint32_t carried = 0;
    if (std::from_chars(digits, digits + 8, carried, 16).ptr != digits + 8) return kNone;
    if (checksumOf("{" + text.substr(kSealLength)) != carried)
        return "damaged (its checksum differs from the one it carries)";
    return {};
}

}  // namespace

std::string AssetPack::sealManifest(const std::string& text) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", static_cast<unsigned>(checksumOf(text)));
    return std::string(kSealStart) + digits + "\"," + text.substr(1);
}

bool AssetPack::read(const fs::path& folder, std::string& error, Arrival arrival) {
    folder_ = folder;
    const fs::path manifestFile = folder / "manifest.json";
    const auto bad = [&](const fs::path& file, const std::string& why) {
        error = file.string() + ": " + why;
        return false;
    };
    const FolderFile in(manifestFile);
    if (!in.problem().empty()) return bad(manifestFile, in.problem());
    // A file still to come is awaited when the caller allows it; anything else wrong is fatal.
    const auto here = [&](const std::string& file, Kind kind, const json& entry, int width, int height) {
        std::error_code ec;
        if (arrival == Arrival::Later && !fs::exists(file, ec)) return false;
        if (const auto why = fault(file, kind, entry, width, height); !why.empty())
            throw FileFault(file + ": " + why);
        return true;
    };
    try {
        const std::string text = in.read(0, static_cast<size_t>(in.size()));
        if (const auto why = sealFault(text); !why.empty()) return bad(manifestFile, why);
        const json manifest = json::parse(text);
        for (const json& entry : manifest.at("pages")) {
            Page page{fileOf(folder, entry).string(), entry.at("width").get<int>(), entry.at("height").get<int>(),
                      entry.at("bytes").get<uintmax_t>(), entry.at("crc32").get<uint32_t>()};
            if (page.width <= 0 || page.height <= 0) return bad(manifestFile, "a page has no size");
            page.here = here(page.file, Kind::Page, entry, page.width, page.height);
            pages_.push_back(std::move(page));
        }
        for (const auto& [path, entry] : manifest.at("pictures").items()) {
            AtlasEntry e{entry.at("page").get<int>(),
                         {entry.at("x").get<int>(), entry.at("y").get<int>(), entry.at("w").get<int>(),
                          entry.at("h").get<int>()}};
            if (e.page < 0 || e.page >= static_cast<int>(pages_.size()))
                return bad(manifestFile, "the picture \"" + path + "\" lies on a page there is not");
            // Subtracted, not added: every term is at least 0, so nothing overflows.
            const Page& on = pages_[e.page];
            if (e.rect.x < 0 || e.rect.y < 0 || e.rect.w < 0 || e.rect.h < 0 ||
                e.rect.x > on.width - e.rect.w || e.rect.y > on.height - e.rect.h)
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
    // The pages decode side by side, one thread each; only this thread talks to the renderer. The
    // pages of threads that cannot be started decode here.
    std::vector<std::thread> workers;
    workers.reserve(decodes.size());
    size_t started = 0;
    try {
        for (; started < decodes.size(); ++started)
            workers.push_back(startThread_([&decode, &d = decodes[started]] { decode(d); }));
    } catch (const std::system_error&) {
    }
    for (size_t i = started; i < decodes.size(); ++i) decode(decodes[i]);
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
    std::string problem;
    SDL_RWops* in = openPlainFileRw(sound.file, problem);
    Mix_Chunk* chunk = in ? Mix_LoadWAV_RW(in, 1) : nullptr;
    if (!chunk) {
        error = sound.file + ": does not load: " + (in ? Mix_GetError() : problem);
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
