// WebHost: the game in a browser page, on the shared front end (sdl::Host). The browser calls
// frame() once per animation frame; the host's clock steps the world (none while the page is
// hidden and no catching up after), the first finger or the mouse is the pointer and the shared
// renderer draws. What the page's script tells it (hidden, back, online) and what the page may
// read (frames, readings, where an object is drawn) come through here; the store is saved by the
// page whenever it changes, and at the first frame when the start changed it (a level chosen
// through the query, a main file repaired from its backup).
#pragma once

#include <SDL.h>

#include <map>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Session.h"
#include "driver/Inspector.h"
#include "sdl/AssetPack.h"
#include "sdl/Host.h"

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
    void back() {
        if (host_) host_->feed().back();
    }
    void setOnline(bool online);
    /// The page wrote more asset files: those whole are taken in.
    void assetsArrived();
    /// The exit prompt's yes found nowhere to go: the game plays on from its first scene.
    void stay();

    long long frames() const { return frames_; }
    /// What a play script's expect reads for TARGET, unquoted; a malformed target reads as its error.
    std::string read(const std::string& target);
    /// "[x, y]": the centre of the named object as drawn, in CSS pixels; "null" when it is not there.
    std::string locate(const std::string& name);

private:
    /// A scene whose pages and sounds are not all here yet waits (no steps, the page's loading
    /// picture) until they are, and the page fetches them first.
    void waitForScene();
    /// Keeps the canvas the size of the page, in device pixels.
    void fitToPage();
    /// Hands the store to the page for saving once a step has changed it.
    void saveIfChanged();

    app::Session session_;
    driver::Inspector inspector_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<sdl::AssetPack> assets_;
    std::unique_ptr<sdl::Host> host_;
    bool leaving_ = false;
    bool hidden_ = false;
    bool waiting_ = false;
    long long frames_ = 0;
    std::map<std::string, int, std::less<>> saved_;
};

}  // namespace web
