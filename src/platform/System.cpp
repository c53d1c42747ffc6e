/*
 * Logs each device request; URLs also go to an opener if set, and quitting only raises a flag.
 */
#include "platform/System.h"

#include "platform/Log.h"

namespace engine {

void System::openUrl(const std::string& url) {
    log_.write("open URL " + url);
    if (opener_) opener_(url);
}

void System::quit() {
    if (!quit_) log_.write("quit");
    quit_ = true;
}

void System::vibrate() { log_.write("vibrate"); }

}  // namespace engine
