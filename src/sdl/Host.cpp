/*
 * Runs one world on one SDL renderer: the constructor builds the fonts, then the renderer that
 * borrows them, then the sound if asked. Each frame() call turns elapsed clock time into fixed
 * steps, feeds one waiting pointer command before each, then draws and presents once. Unspent time
 * stays in owed_ between calls and is cleared when the pause state changes.
 */
#include "sdl/Host.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/World.h"
#include "sdl/AssetPack.h"
#include "sdl/FontSet.h"
#include "sdl/Renderer.h"
#include "sdl/SdlAudio.h"

namespace sdl {

namespace {

bool presentationWaits(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    // A failed query counts as not waiting, which leaves the pacing to the loop.
    if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
    const bool software = (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::strcmp(info.name, "software") == 0;
    return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && !software;
}

double performanceSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

}  // namespace

Host::Host(engine::World& world, SDL_Renderer* renderer, AssetPack& assets, Sound sound, LogFn log, Clock clock)
    : world_(world),
      sdlRenderer_(renderer),
      assets_(assets),
      presentWaits_(presentationWaits(renderer)),
      clock_(clock ? std::move(clock) : Clock(performanceSeconds)) {
    fonts_ = FontSet::fromFiles(assets.fonts(), log);
    renderer_ = std::make_unique<Renderer>(renderer, assets, *fonts_, [this](const std::string& fault) {
        // The first fault is kept until takePageFault() empties the string.
        if (pageFault_.empty()) pageFault_ = fault;
    });
    if (sound == Sound::On) {
        audio_ = std::make_unique<SdlAudio>(assets, log);
        world.audio().setBackend(audio_.get());
    }
}

Host::~Host() {
    // The world outlives this object, so it must drop its backend pointer before the audio is
    // destroyed.
    if (audio_) world_.audio().setBackend(nullptr);
    audio_.reset();
    renderer_.reset();
    fonts_.reset();
    assets_.unloadPages();
}

int Host::frame(const StepFn& onStep) {
    const double now = clock_();
    if (!clockStarted_) {
        // The first frame steps and draws at once.
        clockStarted_ = true;
        last_ = now;
        owed_ = kStep;
    }
    const double elapsed = now - last_;
    // Moved on even while paused, so a later frame does not count that time as elapsed.
    last_ = now;
    if (paused_) return 0;
    // With 0.04 s owed, two steps run and about 0.007 s waits for the next frame; anything above
    // 0.1 s is dropped.
    owed_ = std::min(owed_ + elapsed, kStep * kMaxStepsPerFrame);
    const engine::Vec2 screen = outputSize();
    world_.system().setScreenSize(screen);
    int steps = 0;
    while (owed_ >= kStep && !world_.system().quitRequested()) {
        owed_ -= kStep;
        const auto command = feed_.take(world_);
        if (onStep) onStep(command);
        world_.step(static_cast<float>(kStep));
        ++steps;
    }
    drawAt(screen);
    return steps;
}

void Host::draw() { drawAt(outputSize()); }

void Host::drawAt(engine::Vec2 screen) {
    renderer_->draw(world_, screen);
    SDL_RenderPresent(sdlRenderer_);
}

void Host::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (audio_) audio_->setPaused(paused);
    // A phone app in the background stands still and does not catch up.
    owed_ = 0.0;
    last_ = clock_();
}

engine::Vec2 Host::outputSize() const {
    int w = 1, h = 1;
    SDL_GetRendererOutputSize(sdlRenderer_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

}  // namespace sdl
