// The web page's program: the options come from the page's query string as the command line
// (--level, --scene, --seed, --ads; --prefs when the browser keeps a store; --offline), the game then
// runs on the browser's animation frames. The functions below are all the page can call.
#include <emscripten.h>

#include <iostream>
#include <memory>
#include <string>
#include <variant>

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

}  // extern "C"

int main(int argc, char** argv) {
    saladbar_page_library();
    auto parsed = app::parseOptions(argc, argv, std::cout, std::cerr);
    if (const int* exitCode = std::get_if<int>(&parsed)) return *exitCode;
    host = std::make_unique<web::WebHost>(std::get<app::Options>(parsed));
    std::string error;
    if (!host->start("/assets", error)) {
        std::cerr << "saladbar: " << error << '\n';
        host.reset();
        return 1;
    }
    emscripten_set_main_loop([] { host->frame(); }, 0, 0);
    EM_ASM(saladbarPage.running(););
    return 0;
}
