#include "web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <utility>
#include <variant>

#include "app/Script.h"
#include "platform/PrefsFile.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

namespace web {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 6;

/// The one command of a script line, or its error.
std::variant<app::Command, std::string> parseLine(const std::string& line) {
    auto parsed = app::Script::parse(line);
    if (const auto* error = std::get_if<app::ScriptError>(&parsed)) return error->reason;
    const auto& commands = std::get<app::Script>(parsed).commands();
    if (commands.size() != 1) return std::string("one target, please");
    return commands.front();
}

/// The stage's size in CSS pixels, as the window's size (at least 16 a side).
std::pair<int, int> stageSize() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#stage", &cssW, &cssH);
    return {std::max(16, static_cast<int>(cssW)), std::max(16, static_cast<int>(cssH))};
}

}  // namespace

WebHost::WebHost(const app::Options& options)
    : session_(options, app::Script{}, std::cout), inspector_(session_.world()) {
    auto& log = session_.world().log();
    // What the store said while it opened, then each warning as it happens: one console line each,
    // as the desktop prints them on stderr.
    for (const auto& line : log.lines()) std::cerr << line << '\n';
    log.addSink(engine::Log::Level::Warning,
                [](engine::Log::Level, const std::string& line) { std::cerr << line << '\n'; });
    session_.world().system().setUrlOpener([](const std::string&) {
        // Nothing leaves the page: the address is in the log and nothing is opened.
    });
    // A main file that was missing or did not verify was read from its backup: it is written again
    // now (the first value set to itself writes them all), not at the next change. saved_ starts
    // empty, so the first frame hands the page a store that holds anything.
    auto& prefs = session_.world().prefs();
    if (options.prefs && !prefs.values().empty() &&
        engine::PrefsFile(*options.prefs).readMain().status != engine::PrefsReading::Status::Loaded) {
        const auto [key, value] = *prefs.values().begin();
        prefs.setInt(key, value);
    }
}

WebHost::~WebHost() {
    session_.world().audio().setBackend(nullptr);
    audio_.reset();
    renderer_.reset();
    fonts_.reset();
    if (assets_) assets_->unloadPages();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool WebHost::start(const std::string& assetFolder, std::string& error) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a touch is one press, not a touch and a click
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL: ") + SDL_GetError();
        return false;
    }
    const auto [w, h] = stageSize();
    window_ = SDL_CreateWindow("saladbar", 0, 0, w, h, SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    if (!sdlRenderer_) {
        error = std::string("cannot draw on the page: ") + SDL_GetError();
        return false;
    }
    // The pages load as the frames first draw from them.
    assets_ = desktop::AssetPack::open(assetFolder, error);
    if (!assets_) return false;
    auto& world = session_.world();
    const auto log = [&world](const std::string& line) { world.log().write(line); };
    fonts_ = desktop::FontSet::fromFiles(assets_->fonts(), log);
    renderer_ = std::make_unique<desktop::Renderer>(sdlRenderer_, *assets_, *fonts_, log);
    audio_ = std::make_unique<desktop::SdlAudio>(*assets_, log);
    world.audio().setBackend(audio_.get());
    last_ = emscripten_get_now() / 1000.0;
    owed_ = kStep;  // the first frame steps and draws at once
    return true;
}

void WebHost::frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed_.handle(e, window_, outputSize());
    const double now = emscripten_get_now() / 1000.0;
    const double elapsed = now - last_;
    last_ = now;
    if (hidden_ || leaving_) {
        owed_ = 0.0;
        return;
    }
    fitToPage();
    auto& world = session_.world();
    owed_ = std::min(owed_ + elapsed, kStep * kMaxStepsPerFrame);
    const engine::Vec2 screen = outputSize();
    world.system().setScreenSize(screen);
    while (owed_ >= kStep && !world.system().quitRequested()) {
        owed_ -= kStep;
        feed_.take(world);
        world.step(static_cast<float>(kStep));
        ++frames_;
    }
    renderer_->draw(world, screen);
    SDL_RenderPresent(sdlRenderer_);
    saveIfChanged();
    if (world.system().quitRequested()) {
        // The exit prompt's yes: the page goes back to where the player came from.
        leaving_ = true;
        EM_ASM(saladbarPage.leave(););
    }
}

void WebHost::fitToPage() {
    const auto [w, h] = stageSize();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (w != ww || h != wh) SDL_SetWindowSize(window_, w, h);
}

engine::Vec2 WebHost::outputSize() const {
    int pw = 1, ph = 1;
    SDL_GetRendererOutputSize(sdlRenderer_, &pw, &ph);
    return {static_cast<float>(pw), static_cast<float>(ph)};
}

void WebHost::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (audio_) audio_->setPaused(hidden);
    owed_ = 0.0;
    last_ = emscripten_get_now() / 1000.0;
}

void WebHost::stay() {
    auto& world = session_.world();
    world.system().cancelQuit();
    world.loadSceneNow(game::firstScene());
    leaving_ = false;
    owed_ = 0.0;
    last_ = emscripten_get_now() / 1000.0;
}

void WebHost::setOnline(bool online) {
    session_.world().system().setInternetReachable(online);
}

void WebHost::saveIfChanged() {
    const auto& values = session_.world().prefs().values();
    if (values == saved_) return;
    saved_ = values;
    EM_ASM(saladbarPage.save(););
}

std::string WebHost::read(const std::string& target) {
    const auto command = parseLine("mark " + target);
    if (const auto* error = std::get_if<std::string>(&command)) return "error: " + *error;
    const auto& mark = std::get<app::cmd::Mark>(std::get<app::Command>(command).action);
    const app::Reading reading = inspector_.read(mark.target);
    return reading.str();
}

std::string WebHost::locate(const std::string& name) {
    const auto command = parseLine("tap " + name);
    if (std::holds_alternative<std::string>(command)) return "null";
    const auto& tap = std::get<app::cmd::Tap>(std::get<app::Command>(command).action);
    const auto* path = std::get_if<app::ObjectPath>(&tap.spot);
    const engine::Object* object = path ? inspector_.find(*path) : nullptr;
    if (!object) return "null";
    auto& world = session_.world();
    const engine::Vec2 centre = app::Inspector::centre(*object);
    const engine::Vec2 pixel = world.worldToScreen({centre.x, centre.y, 0.0f});
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Vec2 out = outputSize();
    std::ostringstream text;
    text << "[" << pixel.x * static_cast<float>(ww) / out.x << ", " << pixel.y * static_cast<float>(wh) / out.y
         << "]";
    return text.str();
}

}  // namespace web
