// The baked asset folder: what the bake writes, what the game loads back from it, how a missing or
// damaged file is reported, and the program finding its folder from where it lies.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "bake/AssetBaker.h"
#include "bake/Atlas.h"
#include "bake/FontLookup.h"
#include "bake/SceneUse.h"
#include "bake/SoundBank.h"
#include "platform/Camera.h"
#include "platform/Resources.h"
#include "platform/SpriteRenderer.h"
#include "platform/World.h"
#include "sdl/AssetPack.h"
#include "sdl/FontSet.h"
#include "sdl/Host.h"
#include "sdl/Renderer.h"
#include "sdl/SdlAudio.h"

namespace {

namespace fs = std::filesystem;
using sdl::AssetPack;
using engine::ArtLayer;
using engine::SoundDef;
using engine::SpriteDef;
using nlohmann::json;

// Reads in binary, so the bytes come back as they lie on disk and can go through a checksum. A
// file that cannot be opened gives an empty string and no error; a caller that parses the result
// as JSON then fails there.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the file or empties it before writing. The stream is a temporary that closes at the end
// of this statement, so the bytes are out before the caller measures, reads or opens the file
// again.
void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

/// Rewrites the manifest at `file` through `change`, with the checksum it carries made to fit again.
void editManifest(const fs::path& file, const std::function<void(json&)>& change) {
    json m = json::parse(read(file));
    // The old checksum goes before `change` runs, so neither the callback nor the text given to
    // sealManifest holds a stale one. A callback that must see or alter the checksum itself has to
    // work on the file directly, as editUnsealed does further down.
    m.erase("crc32");
    change(m);
    write(file, AssetPack::sealManifest(m.dump()));
}

/// Garbles the middle of every page while keeping its size, its ends and the manifest's sizes and
/// checksums right: each still passes the checks made when the folder opens, and none decodes.
void garblePages(const fs::path& folder) {
    // The pages are rewritten inside the callback, before editManifest seals the result. That
    // order matters: each page's new checksum has to be in the manifest before the manifest's own
    // checksum is taken over it.
    editManifest(folder / "manifest.json", [&](json& m) {
        for (json& page : m.at("pages")) {
            const fs::path file = folder / page.at("file").get<std::string>();
            std::string bytes = read(file);
            // Inverting a byte always changes it, whatever it held, so the damage cannot come to
            // nothing. In a page of 1000 bytes this touches bytes 500 to 515; a page must have at
            // least 32 bytes for the range to stay inside.
            for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 16; ++i)
                bytes[i] = static_cast<char>(~bytes[i]);
            write(file, bytes);
            // Taken over the garbled bytes, so the entry fits the file as it now is, and the
            // damage shows when the picture is decoded rather than when the folder opens.
            page["crc32"] =
                crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
        }
    });
}

/// Puts a FIFO where `file` was.
void plantFifo(const fs::path& file) {
    // mkfifo refuses a path that exists, so the file has to go first. The assertion leaves this
    // helper alone when it fails; the calling test runs on with the failure recorded.
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
}

/// Pictures for a few pages, a jingle, a loop of music and a spoken word.
engine::Resources smallCatalog() {
    engine::Resources catalog;
    // Red rises by 0.01 a picture, from 0.20 for the first to 0.31 for the last, and the glyph
    // alternates: a tomato for even numbers, a carrot for odd ones. Neighbouring pictures
    // therefore differ in their pixels, and a mix-up of two shows in a comparison.
    for (int i = 0; i < 12; ++i) {
        ArtLayer back;
        back.kind = ArtLayer::Kind::RoundRect;
        back.color = {0.2f + 0.01f * i, 0.5f, 0.3f, 1};
        back.size = {4, 4};
        ArtLayer glyph;
        glyph.kind = ArtLayer::Kind::Emoji;
        glyph.glyph = i % 2 ? "🥕" : "🍅";
        glyph.size = {1, 1};
        catalog.addSprite("Test/Picture " + std::to_string(i), SpriteDef{{4, 4}, {back, glyph}});
    }
    SoundDef coin;
    coin.kind = SoundDef::Kind::Coin;
    coin.pitch = 988;
    coin.duration = 0.3f;
    catalog.addSound("Coin", coin);
    // Copied from the coin, so it keeps the pitch of 988 and changes just the kind and the length.
    // The word below is copied from the coin too, not from the music, and so keeps the coin's 0.3
    // seconds.
    SoundDef theme = coin;
    theme.kind = SoundDef::Kind::Music;
    theme.duration = 2.0f;
    catalog.addSound("Theme/Loop", theme);
    SoundDef word = coin;
    word.kind = SoundDef::Kind::Speech;
    word.text = "B";
    catalog.addSound("Sound_B", word);
    return catalog;
}

/// One bake of the small catalog, shared by the suite; each test works on its own copy.
class BakedAssets : public ::testing::Test {
protected:
    // The bake happens once for the suite. `fonts` is a raw pointer that takes over what openFonts
    // returned, and TearDownTestSuite deletes it; between the two, tests may borrow it but not
    // free it.
    static void SetUpTestSuite() {
        fs::remove_all(root());
        fonts = bake::openFonts({}, [](const std::string&) {}).release();
        std::string error;
        // The last argument hands over what each scene uses, then 1 as the first scene and {1, 0}
        // as the scenes of the levels. The test of files still to come reads the same numbers back
        // from the manifest as "firstScene" and "levelScenes", so the two places change together.
        ASSERT_TRUE(bake::bakeAssets(catalog, *fonts, root() / "baked", error, {scenes, 1, {1, 0}})) << error;
    }
    static void TearDownTestSuite() {
        delete fonts;
        fonts = nullptr;
        fs::remove_all(root());
    }
    // Starts from the untouched bake each time, so damage done by one test does not reach the
    // next. The table of damaged files also calls this between its cases, which is why it clears
    // the old copy itself.
    void SetUp() override {
        fs::remove_all(folder());
        fs::copy(root() / "baked", folder(), fs::copy_options::recursive);
    }

    // The process id keeps test programs that run at the same time out of each other's folders.
    // Within one process the path is the same at each call.
    static fs::path root() {
        return fs::temp_directory_path() / ("saladbar-baked-" + std::to_string(::getpid()));
    }
    static fs::path folder() { return root() / "copy"; }
    // Parsed anew from the copy at each call, so it shows edits made since the last one. Keep the
    // result in a variable when the values from before a change are needed.
    static json manifest() { return json::parse(read(folder() / "manifest.json")); }
    /// The manifest's first entry of `section` (an array or an object), as a file inside the folder.
    static fs::path firstFile(const json& m, const char* section) {
        // Objects of this JSON type are ordered by key, so the first sound is "Coin", ahead of
        // "Sound_B" and "Theme/Loop", and the first font is "bold". The section must have at least
        // one entry.
        const json& entries = m.at(section);
        return folder() /
               (entries.is_array() ? entries.front() : entries.begin().value()).at("file").get<std::string>();
    }

    static inline const engine::Resources catalog = smallCatalog();
    /// Scene 1, the first, draws one picture and plays the music; scene 0 two pictures and a coin.
    static inline const std::vector<bake::SceneUse> scenes{{{"Test/Picture 0", "Test/Picture 1"}, {"Coin"}},
                                                           {{"Test/Picture 11"}, {"Theme/Loop"}}};
    static inline sdl::FontSet* fonts = nullptr;
};

// Checks one bake from three sides: the names in the manifest, the pixels in the page files
// against an atlas baked here in memory, and the picture positions AssetPack reads back against
// that same atlas.
TEST_F(BakedAssets, EveryPictureSoundAndFontIsAFileNamedRelativeToTheFolder) {
    const json m = manifest();
    std::vector<std::string> files;
    for (const json& page : m.at("pages")) files.push_back(page.at("file"));
    for (const auto& [name, sound] : m.at("sounds").items()) files.push_back(sound.at("file"));
    for (const auto& [role, font] : m.at("fonts").items()) files.push_back(font.at("file"));
    EXPECT_EQ(m.at("sounds").size(), catalog.soundNames().size());
    EXPECT_FALSE(m.at("fonts").contains("emoji")) << "every emoji is in the pages";
    EXPECT_TRUE(m.at("fonts").contains("bold"));
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        EXPECT_FALSE(fs::path(file).is_absolute());
        EXPECT_EQ(file.find(".."), std::string::npos);
        EXPECT_EQ(file.find('\\'), std::string::npos);
        EXPECT_TRUE(fs::is_regular_file(folder() / file));
    }

    // The pages are the atlas the game used to bake at start, pixel for pixel.
    bake::Atlas atlas(*fonts);
    // Pages are compared by index below, so this atlas has to receive the pictures in the order
    // that yields the same pages: those of the first scene, then those of scene 0 and scene 1.
    // Another order could move pictures to other pages and fail the test with nothing wrong in the
    // files.
    atlas.bake(catalog, {scenes[1].pictures, scenes[0].pictures, scenes[1].pictures});
    ASSERT_EQ(static_cast<int>(m.at("pages").size()), atlas.pageCount());
    ASSERT_GT(atlas.pageCount(), 2);
    for (int i = 0; i < atlas.pageCount(); ++i) {
        SCOPED_TRACE(i);
        SDL_Surface* loaded = IMG_Load((folder() / m.at("pages")[i].at("file").get<std::string>()).c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // A decoded PNG may come in another pixel layout than the atlas uses. Converting to four
        // bytes a pixel in a fixed order lets the rows be compared as plain bytes.
        SDL_Surface* pixels = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        const SDL_Surface* baked = atlas.page(i);
        // The sizes must agree before the pixels are read: the loop below walks both surfaces with
        // the atlas page's width and height, and would run past the end of a smaller picture.
        ASSERT_EQ(pixels->w, baked->w);
        ASSERT_EQ(pixels->h, baked->h);
        bool same = true;
        // Goes row by row because the two surfaces may have different pitches. Each row compares
        // width times 4 bytes, 256 for a page 64 wide, and leaves out the padding after it. The
        // first differing row ends the loop.
        for (int y = 0; y < baked->h && same; ++y)
            same =
                std::memcmp(static_cast<const Uint8*>(pixels->pixels) + y * pixels->pitch,
                            static_cast<const Uint8*>(baked->pixels) + y * baked->pitch, baked->w * 4u) == 0;
        SDL_FreeSurface(pixels);
        EXPECT_TRUE(same) << "the page file holds other pixels than the atlas";
    }

    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    for (const auto& path : catalog.spritePaths()) {
        SCOPED_TRACE(path);
        const sdl::AtlasEntry* read = pack->find(path);
        const sdl::AtlasEntry* baked = atlas.find(path);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->page, baked->page);
        EXPECT_TRUE(SDL_RectEquals(&read->rect, &baked->rect));
    }
    EXPECT_EQ(pack->find("Test/none"), nullptr);
    // The manifest has no emoji font, as checked above, and the pack reports that as an empty
    // path.
    EXPECT_EQ(pack->fonts().emoji, "");
    for (const std::string* font : {&pack->fonts().bold, &pack->fonts().regular})
        EXPECT_EQ(fs::path(*font).parent_path(), folder() / "fonts") << *font;
}

/// An off-screen canvas with a software renderer, as screenshots use.
struct Canvas {
    // The order of the members matters. The renderer is made from the surface, so the surface
    // comes first; destruction runs the other way round, so the renderer goes while the surface it
    // draws into still exists. The plain pointer is read from `owner` and must stay below it.
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> target{
        SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface};
    std::unique_ptr<SDL_Renderer, void (*)(SDL_Renderer*)> owner{SDL_CreateSoftwareRenderer(target.get()),
                                                                 SDL_DestroyRenderer};
    SDL_Renderer* renderer = owner.get();
};

TEST_F(BakedAssets, PagesBecomeTexturesOfTheRendererAndGoWithIt) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    const Canvas canvas;
    ASSERT_NE(canvas.renderer, nullptr) << SDL_GetError();
    const json pages = manifest().at("pages");
    ASSERT_EQ(pack->pageCount(), static_cast<int>(pages.size()));
    // Asking for a list of pages makes those and leaves the rest; the form without a list, used
    // next, goes on to the pages not yet made. Page 0 has no texture in between, which tells the
    // two forms apart.
    ASSERT_TRUE(pack->loadPages(canvas.renderer, {1}, error)) << error;
    EXPECT_EQ(pack->texture(0), nullptr) << "only the page asked for is made";
    ASSERT_TRUE(pack->loadPages(canvas.renderer, error)) << error;
    for (int i = 0; i < pack->pageCount(); ++i) {
        int w = 0, h = 0;
        ASSERT_NE(pack->texture(i), nullptr);
        SDL_QueryTexture(pack->texture(i), nullptr, nullptr, &w, &h);
        EXPECT_EQ(w, pages[i].at("width").get<int>());
        EXPECT_EQ(h, pages[i].at("height").get<int>());
    }
    // One past the last page: an index out of range is answered with null, the same as a page that
    // is not loaded.
    EXPECT_EQ(pack->texture(pack->pageCount()), nullptr);
    pack->unloadPages();
    EXPECT_EQ(pack->texture(0), nullptr);
}

// The pack is opened while the page is whole, so the checks made at opening have passed by the
// time the bytes are inverted. What is tested is the decoding: page 0 fails with one line that
// names it, and the pages after it still become textures.
TEST_F(BakedAssets, APageDamagedAfterTheCheckIsReportedOnceAndTheOthersStillLoad) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    const fs::path page = firstFile(manifest(), "pages");
    std::string bytes = read(page);
    for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = static_cast<char>(~bytes[i]);
    write(page, bytes);
    const Canvas canvas;
    EXPECT_FALSE(pack->loadPages(canvas.renderer, error));
    EXPECT_NE(error.find(page.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    EXPECT_EQ(pack->texture(0), nullptr);
    for (int i = 1; i < pack->pageCount(); ++i) EXPECT_NE(pack->texture(i), nullptr) << i;
    // The damaged page is still on disk, yet this second call succeeds: a page that failed counts
    // as dealt with. Without that, a frame that draws from it would decode it and report it again
    // each time.
    EXPECT_TRUE(pack->loadPages(canvas.renderer, error)) << "a page that failed is not tried again";
}

TEST_F(BakedAssets, PagesWhoseThreadsCannotStartDecodeOnTheCallingThread) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    ASSERT_GT(pack->pageCount(), 2);
    int started = 0;
    // Stands in for starting a thread. The first two jobs get real threads; the third call throws
    // the error std::thread itself throws when the system has no more to give. At least three
    // pages are needed to reach that call, hence the assertion on the page count.
    pack->setThreadStarter([&started](std::function<void()> job) {
        if (++started > 2)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(job));
    });
    const Canvas canvas;
    ASSERT_TRUE(pack->loadPages(canvas.renderer, error)) << error;
    for (int i = 0; i < pack->pageCount(); ++i) EXPECT_NE(pack->texture(i), nullptr) << i;
    // Two threads and one refusal make three calls. A loader that tried again for a later page
    // would push the count higher, while a page dropped after the refusal would show as a missing
    // texture in the loop above.
    EXPECT_EQ(started, 3) << "no thread is tried after one could not start";
}

TEST_F(BakedAssets, AFrameLoadsThePagesItDrawsFromAndNoOthers) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    const std::string path = catalog.spritePaths().back();
    ASSERT_GT(pack->pageCount(), 1);
    const int page = pack->find(path)->page;
    engine::World world;
    world.create("Main Camera").addComponent<engine::Camera>();
    world.create("Picture").addComponent<engine::SpriteRenderer>(path, 0);
    world.step(1.0f / 60.0f);
    const Canvas canvas;
    {
        // The inner block ends the life of the fonts and the engine-side renderer before the pages
        // are unloaded and before the canvas goes, so what they hold is released while the SDL
        // renderer still exists.
        const auto fonts = sdl::FontSet::fromFiles(pack->fonts(), {});
        sdl::Renderer renderer(canvas.renderer, *pack, *fonts);
        renderer.draw(world, {64, 64});
    }
    // Compares two truths for each page: it has a texture exactly when it is the page the picture
    // lies on. This catches a page missing as well as a page loaded without need.
    for (int i = 0; i < pack->pageCount(); ++i) EXPECT_EQ(pack->texture(i) != nullptr, i == page) << i;
    pack->unloadPages();
}

TEST_F(BakedAssets, TheHostStepsWhatTheClockOwesCappedAndNothingWhilePaused) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    const Canvas canvas;
    engine::World world;
    world.create("Main Camera").addComponent<engine::Camera>();
    double now = 0.0;
    // The host reads its time from `now` through this function, so time moves by what the table
    // adds and not by how fast the machine runs the test.
    sdl::Host host(world, canvas.renderer, *pack, sdl::Host::Sound::Off, {}, [&now] { return now; });
    const double step = sdl::Host::kStep;
    struct Case {
        const char* what;
        double advance;  ///< seconds the clock moves before the frame
        bool paused;
        int steps;
    };
    // The rows are one story and depend on their order. Half a step yields 0 steps and leaves its
    // time owing, so the next half yields 1. After the 5 paused seconds a row with no advance
    // yields 0, which shows the pause left no debt. The added 1e-9 keeps rounding from leaving a
    // sum just short of a whole step.
    const Case cases[] = {
        {"the first frame steps at once", 0.0, false, 1},
        {"a frame's worth of time is one step", step + 1e-9, false, 1},
        {"half a step owes nothing yet", step / 2, false, 0},
        {"the other half pays it", step / 2 + 1e-9, false, 1},
        {"a long stall is capped", 2.0, false, sdl::Host::kMaxStepsPerFrame},
        {"paused, time passes without steps", 5.0, true, 0},
        {"resumed, the time away is not owed", 0.0, false, 0},
        {"and the clock runs on from there", step + 1e-9, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        now += c.advance;
        host.setPaused(c.paused);
        // The number frame() returns is checked against the world's own frame counter, so a host
        // that reports steps it did not run, or runs more than it reports, fails here.
        const std::uint64_t before = world.time().frameCount;
        EXPECT_EQ(host.frame(), c.steps);
        EXPECT_EQ(world.time().frameCount - before, static_cast<std::uint64_t>(c.steps));
    }
}

TEST_F(BakedAssets, TheSoftwareRendererIsNotTrustedToPaceTheWindow) {
    // SDL's software renderer reports vertical sync when asked for it, but its present never waits.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "1");
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    // The canvas is made after the hint is set, because SDL reads that hint when it creates a
    // renderer; one made earlier would not claim vertical sync.
    const Canvas canvas;
    SDL_RendererInfo info{};
    ASSERT_EQ(SDL_GetRendererInfo(canvas.renderer, &info), 0);
    engine::World world;
    const sdl::Host host(world, canvas.renderer, *pack, sdl::Host::Sound::Off, {});
    // This is the condition that makes the test mean something: the renderer must claim to wait.
    // If it did not, the expectation below would hold without the host having looked past the
    // flag.
    ASSERT_NE(info.flags & SDL_RENDERER_PRESENTVSYNC, 0u) << "the software renderer says it waits";
    EXPECT_FALSE(host.presentWaits()) << "but it does not";
    // Hints belong to the whole process, so it is cleared again for the tests that run after this
    // one.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, nullptr);
}

/// The mixer on SDL's dummy driver, open for one test.
struct DummyMixer {
    // The driver has to be named before the audio subsystem starts, since SDL picks it at that
    // moment. A failure of either call leaves `ok` false, and a test must check that before it
    // relies on the mixer.
    DummyMixer() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 &&
             Mix_OpenAudio(bake::SoundBank::kSampleRate, AUDIO_S16SYS, 2, 1024) == 0;
    }
    ~DummyMixer() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    bool ok = false;
};

// Loads once without a mixer, which fails and names the sound, and once with it, which succeeds.
// An early failure therefore does not spoil a sound, unlike a page, which is not tried again.
TEST_F(BakedAssets, SoundsLoadOnceIntoTheMixerInItsOwnFormat) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    EXPECT_FALSE(pack->loadSounds(error)) << "no mixer open yet";
    EXPECT_NE(error.find("Coin.ogg"), std::string::npos) << error;

    const DummyMixer mixer;
    ASSERT_TRUE(mixer.ok) << Mix_GetError();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The lengths below hold for an unchanged rate. At another device rate the chunks would be
    // converted and hold a different number of frames than were synthesized.
    ASSERT_EQ(frequency, bake::SoundBank::kSampleRate) << "the dummy driver takes the rate asked for";
    ASSERT_TRUE(pack->loadSounds(error)) << error;
    EXPECT_EQ(pack->sound("Nothing"), nullptr);
    const bake::SoundBank bank;
    for (const char* name : {"Coin", "Theme/Loop", "Sound_B"}) {
        const Mix_Chunk* chunk = pack->sound(name);
        ASSERT_NE(chunk, nullptr) << name;
        const size_t frames = bank.synthesize(catalog.sound(name)).size();
        // The expected size is frames times bytes a frame: 16 bits make 2 bytes a sample, and 2
        // channels make 4 bytes a frame. One second at 44100 would be 176400 bytes.
        EXPECT_EQ(chunk->alen, frames * (SDL_AUDIO_BITSIZE(format) / 8 * channels)) << name;
    }
    // `mixer` was declared after `pack` and so closes first when the test ends. The chunks are
    // given back here, while the mixer that made them is still open.
    pack->unloadSounds();
    EXPECT_EQ(pack->sound("Coin"), nullptr);
}

/// The lines an SdlAudio of the folder, on SDL's dummy driver, logs while `play` plays through it.
std::vector<std::string> linesOfAudio(const fs::path& folder,
                                      const std::function<void(sdl::SdlAudio&)>& play) {
    std::string error;
    const auto pack = AssetPack::open(folder, error);
    EXPECT_NE(pack, nullptr) << error;
    std::vector<std::string> lines;
    // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
    // above and the early return keeps the null pack from being used.
    if (!pack) return lines;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        // The log callback writes into `lines` by reference, and the block ends the audio object
        // before `lines` is returned. It also closes the mixer before the audio subsystem is shut
        // down.
        sdl::SdlAudio audio(*pack, [&](const std::string& line) { lines.push_back(line); });
        play(audio);
        Mix_HaltChannel(-1);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return lines;
}

TEST_F(BakedAssets, StoppingASourceSparesTheSoundThatTookItsChannelLater) {
    const auto lines = linesOfAudio(folder(), [](sdl::SdlAudio& audio) {
        // The addresses serve as the identities of two sources; the values are not read. They must
        // be two separate variables that live as long as the sounds are played and stopped.
        const int music = 0, voice = 0;
        audio.play("Theme/Loop", 1.0f, true, &music, engine::Bus::Music);
        // Halting through the mixer goes past the audio object, which still has the music noted on
        // that channel. The next sound asks for any free channel and gets the same one, so a stop
        // of the music that trusted the old note would cut the new sound.
        Mix_HaltChannel(-1);  // the music's sound has ended; its channel is free again
        for (const void* next : {static_cast<const void*>(nullptr), static_cast<const void*>(&voice)}) {
            audio.play("Coin", 1.0f, false, next, engine::Bus::Cue);  // a one-shot, then a source, on the freed channel
            ASSERT_EQ(Mix_Playing(-1), 1);
            audio.stop(&music);
            EXPECT_EQ(Mix_Playing(-1), 1) << "the sound on the music's old channel plays on";
            Mix_HaltChannel(-1);
        }
    });
    // `lines.front()` is evaluated when the expectation has failed, and then the list has at least
    // one line.
    EXPECT_TRUE(lines.empty()) << lines.front();
}

TEST_F(BakedAssets, ASoundTheFolderLacksIsToldOfOnceAClip) {
    // "Gong" is asked for three times and gives one line, "Coin" is in the folder and gives none,
    // "Whistle" gives its own. The lines come in the order of the first attempts.
    const auto lines = linesOfAudio(folder(), [](sdl::SdlAudio& audio) {
        for (const char* clip : {"Gong", "Coin", "Gong", "Whistle", "Gong"})
            audio.play(clip, 1.0f, false, nullptr, engine::Bus::Cue);
    });
    EXPECT_EQ(lines, (std::vector<std::string>{"sound: the asset folder has no \"Gong\"",
                                               "sound: the asset folder has no \"Whistle\""}));
}

// The pages load when first drawn, the sounds and fonts when a host starts: a file swapped for a
// FIFO after the folder was checked is told of then, and never waited on.
TEST_F(BakedAssets, AFileSwappedForAFifoAfterTheCheckIsToldOfNotWaitedOn) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    const json m = manifest();
    const fs::path page = firstFile(m, "pages"), sound = firstFile(m, "sounds");
    const fs::path font = folder() / m.at("fonts").at("bold").at("file").get<std::string>();
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and nobody
    // does here. A loader that opened the file without looking at its kind would hang the test
    // rather than fail it.
    for (const fs::path& file : {page, sound, font}) plantFifo(file);

    const Canvas canvas;
    // Asks for page 0 alone because that is the file swapped above; the exact text then covers the
    // path, the reason and the absence of any further line.
    EXPECT_FALSE(pack->loadPages(canvas.renderer, {0}, error));
    EXPECT_EQ(error, page.string() + ": cannot be read (a FIFO, not a file)");
    const DummyMixer mixer;
    ASSERT_TRUE(mixer.ok) << Mix_GetError();
    EXPECT_FALSE(pack->loadSounds(error));
    EXPECT_EQ(error, sound.string() + ": does not load: a FIFO, not a file");
    pack->unloadSounds();
    std::vector<std::string> lines;
    // The font set itself is dropped at once; what counts is what it says while it opens the
    // files. The regular font was left whole, so one line is expected and not two.
    sdl::FontSet::fromFiles(pack->fonts(), [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(lines,
              std::vector<std::string>{"fonts: cannot open " + font.string() + " (a FIFO, not a file)"});
}

TEST_F(BakedAssets, TheMixerLowersTheMusicAsToldAndKnowsHowLongAClipLasts) {
    std::string error;
    const auto pack = AssetPack::open(folder(), error);
    ASSERT_NE(pack, nullptr) << error;
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    {
        sdl::SdlAudio audio(*pack, {});
        const int music = 0, effect = 0;
        audio.play("Theme/Loop", 0.5f, true, &music, engine::Bus::Music);
        // Started second, so it lands on channel 1 after the music on channel 0; the volume lookup
        // below depends on this order. It loops so that it still holds its channel when the later
        // checks run.
        audio.play("Coin", 1.0f, true, &effect, engine::Bus::Cue);
        ASSERT_EQ(Mix_Playing(-1), 2);
        // A volume of -1 asks the mixer for the channel's level without changing it.
        const auto volumeOf = [](engine::Bus bus) { return Mix_Volume(bus == engine::Bus::Music ? 0 : 1, -1); };
        EXPECT_EQ(volumeOf(engine::Bus::Music), MIX_MAX_VOLUME / 2);
        audio.setMusicGain(0.2f);
        // Full volume is 128; the music plays at half of it and is then scaled by 0.2: 128 * 0.5 *
        // 0.2 = 12.8, rounded to 13. The factor 0.2 is 20 * log10(0.2), about -14 dB.
        EXPECT_EQ(volumeOf(engine::Bus::Music), 13) << "a tenth of full, down 14 dB from where it was";
        EXPECT_EQ(volumeOf(engine::Bus::Cue), MIX_MAX_VOLUME) << "only the music goes down";
        // The same source plays again, so its old sound is stopped first and channel 0 is free for
        // the new one. The gain set before has to apply to a sound that did not exist when it was
        // set.
        audio.play("Theme/Loop", 0.5f, true, &music, engine::Bus::Music);
        EXPECT_EQ(volumeOf(engine::Bus::Music), 13) << "music started while lowered starts low";
        audio.setMusicGain(1.0f);
        EXPECT_EQ(volumeOf(engine::Bus::Music), MIX_MAX_VOLUME / 2);
        const bake::SoundBank bank;
        EXPECT_NEAR(audio.length("Coin"), bank.synthesize(catalog.sound("Coin")).size() / 44100.0f, 1e-4f);
        // A negative length marks a clip the pack does not have, which a caller can tell from a
        // very short one.
        EXPECT_LT(audio.length("Nothing"), 0.0f);
        Mix_HaltChannel(-1);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Follows one folder through a partial delivery: the first scene's files are there, the rest is
// moved aside, a damaged file turns up, then the whole ones. A second pack afterwards repeats the
// arrival for a sound while the mixer is running.
TEST_F(BakedAssets, FilesStillToComeAreAwaitedAndTakenWhenTheyArriveWhole) {
    const json m = manifest();
    ASSERT_EQ(m.at("firstScene"), 1);
    EXPECT_EQ(m.at("levelScenes"), json::array({1, 0}));
    const json& first = m.at("scenes")[1];
    ASSERT_EQ(first.at("pages"), json::array({0})) << "the first scene's picture has a page of its own";
    EXPECT_EQ(first.at("sounds"), json::array({"Theme/Loop"}));
    const int coinPage = m.at("pictures").at("Test/Picture 0").at("page");
    EXPECT_EQ(m.at("scenes")[0].at("pages"), json::array({coinPage}));
    // Everything but the first scene's page and sound is still on its way.
    const fs::path aside = root() / "aside";
    fs::remove_all(aside);
    fs::create_directories(aside);
    // Each pair holds a file's place in the folder and the place it is kept meanwhile. The list
    // starts at page 1, since page 0 belongs to the first scene, and leaves out that scene's
    // music. The fonts are not in it and stay where they are.
    std::vector<std::pair<fs::path, fs::path>> coming;
    for (size_t i = 1; i < m.at("pages").size(); ++i) coming.emplace_back(folder() / m.at("pages")[i].at("file"), "");
    for (const auto& [name, sound] : m.at("sounds").items())
        if (name != "Theme/Loop") coming.emplace_back(folder() / sound.at("file"), "");
    for (auto& [file, kept] : coming) {
        kept = aside / file.filename();
        fs::rename(file, kept);
    }
    std::string error;
    EXPECT_EQ(AssetPack::open(folder(), error), nullptr) << "unless asked to, every file must be there";
    const auto pack = AssetPack::open(folder(), error, AssetPack::Arrival::Later);
    ASSERT_NE(pack, nullptr) << error;
    EXPECT_TRUE(pack->sceneHere(1));
    EXPECT_FALSE(pack->sceneHere(0));
    EXPECT_TRUE(pack->sceneHere(5)) << "a scene the manifest does not list waits for nothing";
    const Canvas canvas;
    // Succeeds although pages are absent: a page still to come is no failure here. It is also not
    // counted as tried, so a later call can still make it once it has arrived.
    ASSERT_TRUE(pack->loadPages(canvas.renderer, error)) << error;
    EXPECT_NE(pack->texture(0), nullptr);
    EXPECT_EQ(pack->texture(coinPage), nullptr) << "a page still to come is not made";
    EXPECT_FALSE(pack->allPagesTried());

    // A damaged copy arrives: it is named and not taken; then the whole one is.
    const fs::path& page = coming.front().first;
    // The false copy has the exact size of the real page, so its size does not give it away and
    // its contents have to be looked at.
    write(page, std::string(fs::file_size(coming.front().second), 'x'));
    EXPECT_FALSE(pack->arrived(error));
    EXPECT_NE(error.find(page.string()), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    // Copies rather than moves, because the coin's file is needed from `aside` once more below.
    // Overwriting is required as the damaged page already lies at the first path.
    for (const auto& [file, kept] : coming) fs::copy_file(kept, file, fs::copy_options::overwrite_existing);
    ASSERT_TRUE(pack->arrived(error)) << error;
    EXPECT_TRUE(pack->sceneHere(0));
    ASSERT_TRUE(pack->loadPages(canvas.renderer, error)) << error;
    EXPECT_TRUE(pack->allPagesTried());
    EXPECT_NE(pack->texture(coinPage), nullptr);

    // A sound that arrives once the mixer has the others is loaded at once.
    fs::remove(folder() / m.at("sounds").at("Coin").at("file").get<std::string>());
    const auto later = AssetPack::open(folder(), error, AssetPack::Arrival::Later);
    ASSERT_NE(later, nullptr) << error;
    const DummyMixer mixer;
    ASSERT_TRUE(mixer.ok) << Mix_GetError();
    // The coin's file is gone, yet loading succeeds because this pack was opened to wait for
    // files. The sound stays null until it arrives.
    ASSERT_TRUE(later->loadSounds(error)) << error;
    EXPECT_EQ(later->sound("Coin"), nullptr);
    fs::copy_file(aside / fs::path(m.at("sounds").at("Coin").at("file").get<std::string>()).filename(),
                  folder() / m.at("sounds").at("Coin").at("file").get<std::string>());
    // No second loadSounds follows: once the mixer has the other sounds, taking in the file also
    // puts the sound into the mixer.
    ASSERT_TRUE(later->arrived(error)) << error;
    EXPECT_NE(later->sound("Coin"), nullptr);
    later->unloadSounds();
}

TEST_F(BakedAssets, AMissingOrDamagedFileIsNamedInOneLineAndNothingOpens) {
    struct Case {
        const char* what;
        const char* section;  ///< whose first file is damaged; nullptr for the manifest itself
        std::function<void(const fs::path&)> damage;
        // Searching for an empty string succeeds at position 0, so the cases that leave this out
        // pass that check and are judged by the file name and the single line.
        const char* says = "";  ///< what the line tells of the file, besides its name
    };
    // Fills the file with one character at its old length, so a comparison of sizes finds nothing
    // and the contents must be what betrays it.
    const auto overwrite = [](char fill) {
        return [fill](const fs::path& f) { write(f, std::string(fs::file_size(f), fill)); };
    };
    // Reseals the manifest after the change, so the checksum fits and the case gets as far as the
    // check of the changed entry. With editUnsealed below, the old checksum stays, and the seal
    // itself is what gets refused.
    const auto edit = [](std::function<void(json&)> change) {
        return [change](const fs::path& f) { editManifest(f, change); };
    };
    const auto editUnsealed = [](std::function<void(json&)> change) {
        return [change](const fs::path& f) {
            json m = json::parse(read(f));
            change(m);
            write(f, m.dump());
        };
    };
    const auto remove = [](const fs::path& f) { fs::remove(f); };
    const auto folderInstead = [](const fs::path& f) {
        fs::remove(f);
        fs::create_directory(f);
    };
    const auto deviceInstead = [](const fs::path& f) {
        fs::remove(f);
        // The device behind the link never reaches an end when read, so the kind of file has to be
        // noticed before its bytes are taken in.
        fs::create_symlink("/dev/zero", f);
    };
    const std::vector<Case> cases{
        {"a page is damaged inside, its size and ends whole", "pages",
         [](const fs::path& f) {
             std::string bytes = read(f);
             bytes[bytes.size() / 2] = static_cast<char>(~bytes[bytes.size() / 2]);
             write(f, bytes);
         }},
        {"a page is missing", "pages", remove},
        {"a sound is cut short", "sounds",
         [](const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }},
        {"a page of the right size is not a PNG", "pages", overwrite('x')},
        {"a sound of the right size is not Ogg Vorbis", "sounds", overwrite('\0')},
        {"a font is something else", "fonts", overwrite('y')},
        {"a file grew", "sounds", [](const fs::path& f) { std::ofstream(f, std::ios::app) << "more"; }},
        {"the manifest is missing", nullptr, remove},
        {"the manifest is not JSON", nullptr, [](const fs::path& f) { write(f, "{\"pages\": ["); }},
        {"the manifest lacks its sounds", nullptr, edit([](json& m) { m.erase("sounds"); })},
        {"an entry points outside the folder", nullptr,
         edit([](json& m) { m["sounds"]["Coin"]["file"] = "../../Coin.ogg"; })},
        {"an entry is an absolute path", nullptr,
         edit([](json& m) { m["sounds"]["Coin"]["file"] = "/etc/hostname"; })},
        {"a picture lies outside its page", nullptr,
         edit([](json& m) { m["pictures"]["Test/Picture 3"]["x"] = 5000; })},
        {"a picture names a page there is not", nullptr,
         edit([](json& m) { m["pictures"]["Test/Picture 3"]["page"] = 9; })},
        {"a picture has a negative width", nullptr,
         edit([](json& m) { m["pictures"]["Test/Picture 3"]["w"] = -5; }), "outside its page"},
        {"a picture reaches past the largest number", nullptr,
         edit([](json& m) {
             // Each number fits in a 32-bit int, but their sum, 2147485000, is above the largest
             // one, 2147483647. A bounds check that added them as ints would overflow, so this
             // case guards how the right edge is worked out.
             m["pictures"]["Test/Picture 3"]["x"] = 2147483000;
             m["pictures"]["Test/Picture 3"]["w"] = 2000;
         }),
         "outside its page"},
        {"the manifest was changed after the bake", nullptr,
         editUnsealed([](json& m) { m["pictures"]["Test/Picture 3"]["x"] = 1; }), "checksum"},
        {"the manifest carries no checksum", nullptr, editUnsealed([](json& m) { m.erase("crc32"); }),
         "no checksum"},
        {"the manifest is a FIFO", nullptr, plantFifo, "a FIFO"},
        {"a page is a FIFO", "pages", plantFifo, "a FIFO"},
        {"a sound is a folder", "sounds", folderInstead, "a folder"},
        {"a font is a device", "fonts", deviceInstead, "a character device"},
        {"a scene names a page there is not", nullptr,
         edit([](json& m) { m["scenes"][0]["pages"].push_back(9); }), "does not list"},
        {"a scene names a sound there is not", nullptr,
         edit([](json& m) { m["scenes"][1]["sounds"].push_back("Nothing"); }), "does not list"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Called by hand, as the framework runs it once for the whole test: each case needs a
        // folder without the damage of the one before.
        SetUp();
        // Found before the damage is done, since afterwards the manifest may be gone or no longer
        // parse. Cases that edit an entry have no section, so the line must name the manifest and
        // not the file the entry speaks of.
        const fs::path named = c.section ? firstFile(manifest(), c.section) : folder() / "manifest.json";
        c.damage(named);
        std::string error;
        EXPECT_EQ(AssetPack::open(folder(), error), nullptr);
        EXPECT_NE(error.find(named.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// ---- The program and its folder ----

/// A copy of the built program with its assets, laid out as `cmake --install` lays it out, in the
/// build tree (so the program can be linked there rather than copied).
class InstalledProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path built = SALADBAR_BINARY;
        prefix = built.parent_path() / ("installed-" + std::to_string(::getpid()));
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
        std::error_code ec;
        // Linking fails where the file system does not allow it, and the error code then leads to
        // a copy. A link shares its bytes with the built program, so no test may write to it; the
        // assets are copied because tests damage them.
        fs::create_hard_link(built, prefix / "bin" / "saladbar", ec);
        if (ec) fs::copy_file(built, prefix / "bin" / "saladbar");
        fs::create_directories(prefix / "share");
        fs::copy(built.parent_path() / "assets", prefix / "share" / "saladbar", fs::copy_options::recursive);
    }
    void TearDown() override { fs::remove_all(prefix); }

    /// Runs the installed program from the root folder, with `env` set; its stderr lands in `err`.
    int run(const std::string& args, const std::string& env = "") {
        // Starting from the root folder means that assets cannot be found by a path relative to
        // the build. `env` takes the form NAME=value and applies to this one command. Paths are
        // put in single quotes, so they may hold spaces but no single quote.
        const std::string command = "cd / && SDL_AUDIODRIVER=dummy " + env + " '" +
                                    (prefix / "bin" / "saladbar").string() + "' " + args + " >/dev/null 2>'" +
                                    (prefix / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        err = read(prefix / "err.txt");
        // std::system returns a wait status, not the exit code, so it has to be unpacked. A run
        // that did not end by a normal exit gives -1, which equals neither the 0 nor the 1 the
        // tests expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path prefix;
    std::string err;
};

TEST_F(InstalledProgram, FindsItsAssetsUnderItsPrefixWhateverTheWorkingDirectory) {
    const fs::path png = prefix / "menu.png";
    ASSERT_EQ(run("--screenshot '" + png.string() + "' --at 1"), 0) << err;
    EXPECT_GT(fs::file_size(png), 10000u);
    EXPECT_EQ(err, "");
}

TEST_F(InstalledProgram, AMissingOrDamagedAssetStopsItWithOneLineNamingTheFile) {
    const fs::path share = prefix / "share" / "saladbar";
    const json m = json::parse(read(share / "manifest.json"));
    // These paths are worked out from the first installation and stay right through the loop,
    // because SetUp builds the same tree at the same prefix each time.
    const fs::path lastPage = share / m.at("pages").back().at("file").get<std::string>();
    const fs::path sound = share / m.at("sounds").begin().value().at("file").get<std::string>();
    // Each entry does its damage and returns the path that the program's line must contain. For
    // the garbled pages that is just their folder, so the test accepts whichever page is named.
    const std::vector<std::pair<const char*, std::function<fs::path()>>> cases{
        {"a sound is missing",
         [&] {
             fs::remove(sound);
             return sound;
         }},
        {"a page the first scene does not draw is cut short",
         [&] {
             fs::resize_file(lastPage, fs::file_size(lastPage) - 1);
             return lastPage;
         }},
        {"the pages do not decode, though their sizes and checksums match",
         [&] {
             garblePages(share);
             return share / "pages";
         }},
        {"the manifest is a FIFO",
         [&] {
             plantFifo(share / "manifest.json");
             return share / "manifest.json";
         }},
    };
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        // Takes the damaged installation away and lays out a new one, so each case has a single
        // fault to report.
        TearDown();
        SetUp();
        const fs::path named = damage();
        // The window would open on SDL's dummy video driver, were the assets whole.
        for (const auto& [args, env] : {std::pair{"--screenshot '" + (prefix / "x.png").string() + "'", ""},
                                        {"--size 64x64", "SDL_VIDEODRIVER=dummy"}}) {
            SCOPED_TRACE(args);
            EXPECT_EQ(run(args, env), 1);
            EXPECT_NE(err.find(named.string()), std::string::npos) << err;
            // One newline means one line: a second message, even a helpful one, fails the test.
            // Both ways of starting are held to it, the screenshot and the window.
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        }
    }
    // With the whole asset folder gone, a headless run still has to exit with 0, so nothing on
    // that path may come to depend on the assets.
    fs::remove_all(share);
    EXPECT_EQ(run("--headless --scene 1"), 0) << "a headless run needs no assets: " << err;
}

}  // namespace
