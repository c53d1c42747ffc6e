// The web page's program: the options come from the page's query string as the command line
// (--level, --scene, --seed, --ads; --prefs when the browser keeps a store; --offline), the game
// then runs on the browser's animation frames. A query value the game would refuse is said in one
// line and left out. The functions below are all the page can call.
#include <emscripten.h>

#include <array>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/Options.h"
#include "web/WebHost.h"

extern "C" void saladbar_page_library();  // brings in the JavaScript SDL needs (page/library.js)

namespace {

std::unique_ptr<web::WebHost> host;
std::string answer;  // the last reading handed to the page, alive until the next call

const char* hand(std::string text) {
    answer = std::move(text);
    return answer.c_str();
}

/// The command line without the query's values that the game would refuse, each said in one line:
/// the game starts as it would without them.
std::vector<std::string> withoutRefusedQuery(int argc, char** argv) {
    std::vector<std::string> kept{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if ((name != "--level" && name != "--scene" && name != "--seed" && name != "--ads") || i + 1 == argc) {
            kept.push_back(name);
            continue;
        }
        const std::string value = argv[++i];
        const std::array<const char*, 3> alone{argv[0], name.c_str(), value.c_str()};
        std::ostringstream quiet, why;
        if (std::holds_alternative<int>(app::parseOptions(3, alone.data(), quiet, why))) {
            const std::string reason = why.str().substr(0, why.str().find('\n'));
            std::cerr << reason << "; the page plays on without ?" << name.substr(2) << '=' << value << '\n';
            continue;
        }
        kept.push_back(name);
        kept.push_back(value);
    }
    return kept;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE double saladbar_frames() {
    return host ? static_cast<double>(host->frames()) : 0.0;
}
EMSCRIPTEN_KEEPALIVE const char* saladbar_read(const char* target) {
    return hand(host ? host->read(target) : "");
}
EMSCRIPTEN_KEEPALIVE const char* saladbar_locate(const char* name) {
    return hand(host ? host->locate(name) : "null");
}
EMSCRIPTEN_KEEPALIVE void saladbar_set_hidden(int hidden) {
    if (host) host->setHidden(hidden != 0);
}
EMSCRIPTEN_KEEPALIVE void saladbar_back() {
    if (host) host->back();
}
EMSCRIPTEN_KEEPALIVE void saladbar_set_online(int online) {
    if (host) host->setOnline(online != 0);
}
EMSCRIPTEN_KEEPALIVE void saladbar_assets_arrived() {
    if (host) host->assetsArrived();
}
EMSCRIPTEN_KEEPALIVE void saladbar_stay() {
    if (host) host->stay();
}

}  // extern "C"

int main(int argc, char** argv) {
    saladbar_page_library();
    const std::vector<std::string> kept = withoutRefusedQuery(argc, argv);
    std::vector<const char*> args;
    for (const auto& arg : kept) args.push_back(arg.c_str());
    auto parsed = app::parseOptions(static_cast<int>(args.size()), args.data(), std::cout, std::cerr);
    std::string error;
    if (std::holds_alternative<app::Options>(parsed)) {
        host = std::make_unique<web::WebHost>(std::get<app::Options>(parsed));
        if (!host->start("/assets", error)) {
            std::cerr << "saladbar: " << error << '\n';
            host.reset();
        }
    }
    if (!host) {
        EM_ASM(saladbarPage.stuck(););  // the try-again picture: a tap loads the page again
        return 1;
    }
    emscripten_set_main_loop([] { host->frame(); }, 0, 0);
    EM_ASM(saladbarPage.running(););
    return 0;
}
