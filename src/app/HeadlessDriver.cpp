/*
 * Plays the script to its end on a session of its own and turns the number of failed checks into
 * the process exit code.
 */
#include "app/HeadlessDriver.h"

#include <ostream>

#include "app/Session.h"
#include "driver/StateDump.h"

namespace app {

int HeadlessDriver::run(const Options& options, std::ostream& out, std::ostream& err) {
    auto script = Session::readScript(options, err);
    if (const int* exitCode = std::get_if<int>(&script)) return *exitCode;
    // The script is moved out of the variant, so nothing may read it from there afterwards.
    Session session(options, std::get<driver::Script>(std::move(script)), out);
    driver::ScriptRunner& runner = session.script();
    runner.run();
    if (options.dump) driver::StateDump::writeWorld(out, session.world());
    out << runner.summary() << std::endl;
    return runner.failed() == 0 ? 0 : 1;
}

}  // namespace app
