// WebHost: the game in a browser page. The browser calls frame() once per animation frame; it
// steps the world at 1/60 s from the clock (at most six steps a frame, none while the page is
// hidden and no catching up after), feeds the first finger or the mouse as the pointer through the
// shared PointerFeed and draws with the shared renderer. What the page's script tells it (hidden,
// back, online) and what the page may read (frames, readings, where an object is drawn) come
// through here; the store is saved by the page whenever it changes, and at the first frame when
// the start changed it (a level chosen through the query, a main file repaired from its backup).
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "app/Inspector.h"
#include "app/Options.h"
#include "app/Session.h"
#include "desktop/AssetPack.h"
#include "desktop/FontSet.h"
#include "desktop/PointerFeed.h"
#include "desktop/Renderer.h"
#include "desktop/SdlAudio.h"

namespace web {

class WebHost {
public:
    /// Builds the world; nothing is drawn until start().
    explicit WebHost(const app::Options& options);
    ~WebHost();
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    /// Opens the canvas, the assets in `assetFolder` and the audio. False with one line in `error`.
    bool start(const std::string& assetFolder, std::string& error);
    /// One animation frame: events, the steps the clock owes, the picture.
    void frame();

    void setHidden(bool hidden);
    void back() { feed_.back(); }
    void setOnline(bool online);
    /// The exit prompt's yes found nowhere to go: the game plays on from its first scene.
    void stay();

    long long frames() const { return frames_; }
    /// What a play script's expect reads for TARGET, unquoted; a malformed target reads as its error.
    std::string read(const std::string& target);
    /// "[x, y]": the centre of the named object as drawn, in CSS pixels; "null" when it is not there.
    std::string locate(const std::string& name);

private:
    /// Keeps the canvas the size of the page, in device pixels.
    void fitToPage();
    engine::Vec2 outputSize() const;
    /// Hands the store to the page for saving once a step has changed it.
    void saveIfChanged();

    app::Session session_;
    app::Inspector inspector_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<desktop::AssetPack> assets_;
    std::unique_ptr<desktop::FontSet> fonts_;
    std::unique_ptr<desktop::Renderer> renderer_;
    std::unique_ptr<desktop::SdlAudio> audio_;
    desktop::PointerFeed feed_;
    bool hidden_ = false;
    bool leaving_ = false;
    double last_ = 0.0;
    double owed_ = 0.0;
    long long frames_ = 0;
    std::map<std::string, int, std::less<>> saved_;
};

}  // namespace web
