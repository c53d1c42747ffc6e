#include "web/WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <utility>
#include <variant>

#include "driver/Script.h"
#include "platform/PrefsFile.h"
#include "platform/World.h"
#include "scenes/GameSetup.h"

namespace web {

namespace {

/// The one command of a script line, or its error.
std::variant<driver::Command, std::string> parseLine(const std::string& line) {
    auto parsed = driver::Script::parse(line);
    if (const auto* error = std::get_if<driver::ScriptError>(&parsed)) return error->reason;
    const auto& commands = std::get<driver::Script>(parsed).commands();
    if (commands.size() != 1) return std::string("one target, please");
    return commands.front();
}

/// The stage's size in CSS pixels, as the window's size (at least 16 a side).
std::pair<int, int> stageSize() {
    // If the query writes nothing, the zeros end up as the 16 by 16 minimum.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#stage", &cssW, &cssH);
    return {std::max(16, static_cast<int>(cssW)), std::max(16, static_cast<int>(cssH))};
}

}  // namespace

WebHost::WebHost(const app::Options& options)
    : session_(options, driver::Script{}, std::cout), inspector_(session_.world()) {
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
    host_.reset();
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
    // The page writes the files of the first scene before the start, the rest as they arrive.
    assets_ = sdl::AssetPack::open(assetFolder, error, sdl::AssetPack::Arrival::Later);
    if (!assets_) return false;
    auto& world = session_.world();
    const auto log = [&world](const std::string& line) { world.log().write(line); };
    host_ = std::make_unique<sdl::Host>(world, sdlRenderer_, *assets_, sdl::Host::Sound::On, log);
    return true;
}

void WebHost::frame() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) host_->feed().handle(e, window_, host_->outputSize());
    if (leaving_) return;
    fitToPage();
    waitForScene();
    frames_ += host_->frame();
    if (const std::string fault = host_->takePageFault(); !fault.empty()) session_.world().log().warn(fault);
    saveIfChanged();
    if (session_.world().system().quitRequested()) {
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

void WebHost::setHidden(bool hidden) {
    hidden_ = hidden;
    if (host_) host_->setPaused(hidden_ || waiting_);
}

void WebHost::assetsArrived() {
    if (std::string error; assets_ && !assets_->arrived(error)) session_.world().log().warn("assets: " + error);
}

void WebHost::waitForScene() {
    const int scene = session_.world().sceneIndex();
    const bool waiting = !assets_->sceneHere(scene);
    if (waiting == waiting_) return;
    waiting_ = waiting;
    host_->setPaused(hidden_ || waiting_);
    // EM_ASM names its arguments $0, $1.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"
    EM_ASM({ saladbarPage.waiting($0, $1); }, waiting_ ? 1 : 0, scene);
#pragma clang diagnostic pop
}

void WebHost::stay() {
    auto& world = session_.world();
    world.system().cancelQuit();
    world.loadSceneNow(game::firstScene());
    leaving_ = false;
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
    const auto& mark = std::get<driver::cmd::Mark>(std::get<driver::Command>(command).action);
    const driver::Reading reading = inspector_.read(mark.target);
    return reading.str();
}

std::string WebHost::locate(const std::string& name) {
    const auto command = parseLine("tap " + name);
    if (std::holds_alternative<std::string>(command)) return "null";
    const auto& tap = std::get<driver::cmd::Tap>(std::get<driver::Command>(command).action);
    const auto* path = std::get_if<driver::ObjectPath>(&tap.spot);
    const engine::Object* object = path && host_ ? inspector_.find(*path) : nullptr;
    if (!object) return "null";
    auto& world = session_.world();
    const engine::Vec2 centre = driver::Inspector::centre(*object);
    const engine::Vec2 pixel = world.worldToScreen({centre.x, centre.y, 0.0f});
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    const engine::Vec2 out = host_->outputSize();
    std::ostringstream text;
    text << "[" << pixel.x * static_cast<float>(ww) / out.x << ", " << pixel.y * static_cast<float>(wh) / out.y
         << "]";
    return text.str();
}

}  // namespace web
