/*
 * Turns the command line into an Options value, or into an exit code once something has been
 * printed. The validators refuse a malformed value while CLI11 parses, so the code after the parse
 * can read the same texts again without a new error path. The local flags are then folded into one
 * runtime, and a table of rules refuses options that do not go with it. That order matters,
 * because the rules compare against the runtime already chosen.
 */
#include "app/Options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <tuple>

#include "driver/Reading.h"
#include "rules/LevelTable.h"
#include "scenes/GameSetup.h"

namespace app {

namespace {

constexpr int kUsageError = 2;
// A frame shorter than a millisecond only burns time; one longer than a quarter second is no game.
constexpr double kShortestFrame = 0.001;
constexpr double kLongestFrame = 0.25;
// Past these a run never ends: a day of game time, and a bot slower than any child.
constexpr double kLongestPlay = 24 * 60 * 60;
constexpr double kSlowestBot = 10;

using Outcome = engine::AdsSdk::Outcome;
// Read in both directions: the parser looks up a word by its key, and outcomeName searches for the
// value. The keys are also the set of words that --ads accepts.
const std::map<std::string, Outcome> kOutcomes{
    {"succeed", Outcome::Succeed}, {"fail", Outcome::Fail}, {"never", Outcome::Never}};

CLI::Validator wholeNumber() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            // Unsigned, so from_chars does not take a minus sign: "-1" is refused here instead of
            // wrapping round to a huge seed.
            std::uint64_t value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // Both tests are needed. For "12x" the conversion succeeds but stops at the x; for a
            // number too big for 64 bits every digit is consumed but the error is set. An empty
            // text fails as well. In CLI11 an empty result means the value is accepted.
            if (error == std::errc{} && end == text.data() + text.size()) return {};
            return "'" + text + "' is not a whole number 0 or more";
        },
        "");
}

/// A time above 0 and at most `most`, in `unit` ("seconds", "minutes").
CLI::Validator positive(double most, const char* unit = "seconds") {
    return CLI::Validator(
        [most, unit](std::string& text) -> std::string {
            // The lower bound is excluded and the upper one included: with `most` at 10, a value
            // of 10 passes, while 0 and 10.1 do not. Stated as what to accept, so a NaN fails the
            // comparisons and is refused.
            if (const auto n = driver::parseNumber(text); n && *n > 0 && *n <= most) return {};
            return "'" + text + "' is not a number of " + unit + " above 0, at most " +
                   driver::Reading::number(most).display();
        },
        "");
}

/// A time from `lo` to `hi` seconds.
CLI::Validator seconds(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            // Both ends belong to the range: with 0.001 to 0.25, a value of 0.25 passes and 0.3
            // does not.
            if (const auto n = driver::parseNumber(text); n && *n >= lo && *n <= hi) return {};
            return "'" + text + "' is not a number of seconds from " + driver::Reading::number(lo).display() +
                   " to " + driver::Reading::number(hi).display();
        },
        "");
}

/// A whole number from `lo` to `hi`, which `what` names in the error ("a level").
CLI::Validator wholeBetween(int lo, int hi, std::string what) {
    return CLI::Validator(
        [lo, hi, what](std::string& text) -> std::string {
            int value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            // A negative number parses here and is turned away by the range, so unreadable text
            // and a number out of range get the same message, which gives both limits.
            if (error == std::errc{} && end == text.data() + text.size() && value >= lo && value <= hi)
                return {};
            return "'" + text + "' is not " + what + " (" + std::to_string(lo) + " to " + std::to_string(hi) +
                   ")";
        },
        "");
}

/// "A-B" or "WxH": two whole numbers joined by one of `joins`, with nothing before, between or after.
std::optional<std::pair<int, int>> numberPair(std::string_view text, std::string_view joins) {
    int a = 0, b = 0;
    const char* end = text.data() + text.size();
    const auto first = std::from_chars(text.data(), end, a);
    // The end must be tested before the character is read: for "12" the first number uses up the
    // whole text and first.ptr is one past its last character.
    if (first.ec != std::errc{} || first.ptr == end || joins.find(*first.ptr) == std::string_view::npos)
        return std::nullopt;
    // A minus sign counts as part of a number: "3--5" joined by "-" gives 3 and -5. The pair is
    // therefore only well formed, and each caller has to check the range itself.
    const auto second = std::from_chars(first.ptr + 1, end, b);
    if (second.ec != std::errc{} || second.ptr != end) return std::nullopt;
    return std::pair{a, b};
}

std::optional<std::pair<int, int>> levelRange(std::string_view text) {
    const auto range = numberPair(text, "-");
    // Both ends must have a row in the level table and stand in order. Equal ends pass as a range
    // of one level, while "5-3" gives nothing.
    if (!range || !LevelTable::row(range->first) || !LevelTable::row(range->second) ||
        range->first > range->second)
        return std::nullopt;
    return range;
}

std::optional<std::pair<int, int>> windowSize(std::string_view text) {
    const auto size = numberPair(text, "xX");
    // The limits apply to each side alone: 16 and 8192 pass, and "1280x8" is refused for its
    // height.
    const auto fits = [](int side) { return side >= 16 && side <= 8192; };
    if (!size || !fits(size->first) || !fits(size->second)) return std::nullopt;
    return size;
}

/// Text that `read` makes sense of; anything else is "'TEXT' is not `what`".
CLI::Validator readBy(std::optional<std::pair<int, int>> (*read)(std::string_view), std::string what) {
    return CLI::Validator(
        [read, what](std::string& text) -> std::string {
            // The reader runs here only to test the text, and its result is dropped; parseOptions
            // calls the same function again for the value. Sharing one reader keeps the check and
            // the conversion from disagreeing.
            return read(text) ? "" : "'" + text + "' is not " + what;
        },
        "");
}

}  // namespace

engine::AdsSdk::Outcome Options::adsOutcome() const {
    // An explicit --ads answer holds in every runtime; only the default below depends on which one
    // was chosen.
    if (ads) return *ads;
    // There is no advert network behind the stand-in: a player in front of a window or a page never
    // sees a make-believe advert unless asked for one.
    return runtime == Runtime::Window ? Outcome::Fail : Outcome::Never;
}

const char* outcomeName(engine::AdsSdk::Outcome outcome) {
    // The loop must bind by reference: the returned pointer belongs to the map's own key, which
    // lives as long as the program, whereas a copied pair would leave it dangling.
    for (const auto& [name, value] : kOutcomes)
        if (value == outcome) return name.c_str();
    return "never";
}

std::variant<Options, int> parseOptions(int argc, const char* const* argv, std::ostream& out,
                                        std::ostream& err) {
    // Bound by reference to the parser, like the flags and strings below. They hold their defaults
    // until app.parse fills them in, so nothing before that call may rely on them.
    Options options;
    CLI::App app{"saladbar: a restaurant game for children.", "saladbar"};
    app.set_version_flag("--version", std::string("saladbar ") + SALADBAR_VERSION);

    bool headless = false;
    app.add_flag("--headless", headless,
                 "Run without a window, frame by frame, as fast as the machine allows");
    // The parser only makes sure that the file exists; whether it can be read and parsed is found
    // out later, in Session::readScript. The empty description keeps the check's own wording out
    // of the help text.
    app.add_option("--script", options.script, "Play script to run")
        ->type_name("FILE")
        ->check(CLI::Validator(CLI::ExistingFile).description(""));
    app.add_option("--seed", options.seed, "Seed of every random draw (default 1)")
        ->type_name("N")
        ->check(wholeNumber());
    app.add_option("--prefs", options.prefs, "Preference store file (default: an empty store in memory)")
        ->type_name("FILE");
    app.add_option("--level", options.level, "Start level N as if it were chosen in the level selection")
        ->type_name("N")
        ->check(wholeBetween(1, LevelTable::levelCount, "a level"));
    // Scenes are numbered from 0, so the highest one allowed is the count minus one.
    app.add_option("--scene", options.scene,
                   "Open scene K first (after --level's choice, instead of its scene)")
        ->type_name("K")
        ->check(wholeBetween(0, game::sceneCount() - 1, "a scene"));
    app.add_flag("--offline", options.offline, "The internet is not reachable");
    // at() throws for a word that is not in the map. CLI11 runs the membership check before this
    // callback, so an unknown word ends as an ordinary parse error.
    app.add_option_function<std::string>(
           "--ads", [&options](const std::string& answer) { options.ads = kOutcomes.at(answer); },
           "How adverts answer: succeed, fail or never (default: fail in a window, never without one)")
        ->type_name("ANSWER")
        ->check(CLI::IsMember(kOutcomes));
    app.add_option("--dt", options.dt, "Seconds a headless frame lasts, 0.001 to 0.25 (default 1/60)")
        ->type_name("S")
        ->check(seconds(kShortestFrame, kLongestFrame));
    bool bot = false, monkey = false;
    auto* botFlag = app.add_flag("--bot", bot, "Headless: a bot plays the first scene through the pointer");
    // The exclusion makes the parser refuse --bot together with --monkey, so after the parse at
    // most one of the two flags is true.
    app.add_flag("--monkey", monkey,
                 "Headless: random taps, drags and back keys, checking the game after every frame")
        ->excludes(botFlag);
    auto* pace = app.add_option("--pace", options.pace, "Bot: game seconds between two actions (default 0.6)")
                     ->type_name("S")
                     ->check(positive(kSlowestBot));
    auto* reaction = app.add_option("--reaction", options.reaction,
                                    "Bot: game seconds to notice something new (default 0.4)")
                         ->type_name("S")
                         ->check(positive(kSlowestBot));
    std::string levels;
    auto* levelsOption =
        app.add_option("--levels", levels, "Bot: play levels A to B, each --runs times, and print a table")
            ->type_name("A-B")
            ->check(readBy(levelRange, "a range of levels like 1-20"));
    auto* runs = app.add_option("--runs", options.runs, "Bot: runs a level with --levels (default 1)")
                     ->type_name("N")
                     ->check(CLI::Range(1, 1000).description(""));
    // The longest play is kept in seconds, so the limit here is 86400 / 60 = 1440 minutes.
    auto* minutes = app.add_option("--minutes", options.minutes, "Monkey: game minutes to play (default 10)")
                        ->type_name("M")
                        ->check(positive(kLongestPlay / 60, "minutes"));
    app.add_flag("--dump", options.dump, "Print every object's state as JSON lines at the end");
    auto* fullscreen =
        app.add_flag("--fullscreen", options.fullscreen, "Open the window full screen (F11 toggles)");
    auto* record = app.add_option("--record", options.record,
                                  "Write the session's taps, drags and keys as a play script")
                       ->type_name("FILE");
    auto* shot = app.add_option("--screenshot", options.screenshot,
                                "Play the scene without a window and write a PNG of what a player sees")
                     ->type_name("FILE.png");
    // The parser itself refuses --at without --screenshot, which is why it has no row in the rules
    // further down.
    app.add_option("--at", options.at,
                   "Game seconds to play before the screenshot (default: the script's end)")
        ->type_name("SECONDS")
        ->check(positive(kLongestPlay))
        ->needs(shot);
    std::string size;
    auto* sizeOption = app.add_option("--size", size, "Window or screenshot size (default 1280x720)")
                           ->type_name("WxH")
                           ->check(readBy(windowSize, "a size like 1280x720"));

    // The order of the handlers matters: CLI11 derives its help and version signals from
    // ParseError, so with the general handler first, --help would be printed as an error and end
    // with code 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return 0;
    } catch (const CLI::CallForVersion& version) {
        out << version.what() << '\n';
        return 0;
    } catch (const CLI::ParseError& error) {
        std::string message = error.what();
        // A CLI11 message may span several lines; joining them keeps the promise of a one-line
        // error.
        std::replace(message.begin(), message.end(), '\n', ' ');
        err << "saladbar: " << message << '\n';
        return kUsageError;
    }
    if (headless && options.screenshot) {
        err << "saladbar: --headless and --screenshot are two runtimes; choose one\n";
        return kUsageError;
    }
    if ((bot || monkey) && options.screenshot) {
        err << "saladbar: --bot and --monkey run headless, not with --screenshot\n";
        return kUsageError;
    }
    // Later lines override earlier ones: --headless with --bot ends as Bot, which runs headless
    // anyway. The mixes with --screenshot were refused above, so that runtime is not overwritten
    // here.
    if (headless) options.runtime = Options::Runtime::Headless;
    if (options.screenshot) options.runtime = Options::Runtime::Screenshot;
    if (bot) options.runtime = Options::Runtime::Bot;
    if (monkey) options.runtime = Options::Runtime::Monkey;

    // An option the chosen runtime never reads is a mistake to say, not to ignore.
    const bool window = options.runtime == Options::Runtime::Window;
    // Each row names an option, whether this run may use it and the words for the error. An option
    // without a row passes whatever the runtime, so a new one that belongs to certain runtimes
    // needs a row.
    const struct {
        const CLI::Option* option;
        bool allowed;
        const char* where;
    } rules[] = {
        {record, window, "only in the window"},
        {fullscreen, window, "only in the window"},
        {sizeOption, window || options.screenshot, "only in the window or with --screenshot"},
        {pace, bot, "only with --bot"},
        {reaction, bot, "only with --bot"},
        {levelsOption, bot, "only with --bot"},
        {runs, bot, "only with --bot"},
        {minutes, monkey, "only with --monkey"},
    };
    for (const auto& rule : rules) {
        // count() tells how often the option was given, not whether its value changed: --pace 0.6
        // without --bot is refused although 0.6 is the default.
        if (rule.option->count() > 0 && !rule.allowed) {
            err << "saladbar: " << rule.option->get_name() << " works " << rule.where << '\n';
            return kUsageError;
        }
    }
    // Without --levels the text is empty, which reads as no range, so the field stays unset.
    options.levels = levelRange(levels);
    // Without --size the defaults of 1280 and 720 stay. The first number is the width: "800x600"
    // gives width 800 and height 600.
    if (const auto wh = windowSize(size)) std::tie(options.width, options.height) = *wh;
    return options;
}

}  // namespace app
