// The play-script reader: what a well-formed script means, and the line and reason a malformed
// one is refused with. Also how readings compare, since scripts stand or fall on it.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "driver/Reading.h"
#include "driver/Script.h"

namespace {

using driver::CompareOp;
using driver::Reading;
using driver::Script;
using driver::ScriptError;

// Parses text that a test takes to be well formed. A refusal is recorded with ADD_FAILURE, since
// gtest's fatal ASSERT macros need a function returning void, and an empty Script is handed back
// so the test goes on. A caller that indexes commands() must therefore check their number first,
// as only() and the ASSERT_EQ calls on the size do.
Script parsed(const std::string& text) {
    auto result = Script::parse(text);
    if (const auto* error = std::get_if<ScriptError>(&result)) ADD_FAILURE() << error->message();
    // The move is why the result is not const: std::get on an rvalue variant gives up its Script
    // without a copy.
    return std::holds_alternative<Script>(result) ? std::get<Script>(std::move(result)) : Script{};
}

/// The one command of a one-line script (a copy: the script is usually a temporary).
template <class T>
T only(const Script& script) {
    // A wrong count does not end the function: with two commands this check fails, yet the first
    // is still returned if it is a T.
    EXPECT_EQ(script.commands().size(), 1u);
    // The empty test has to come first, because commands()[0] is out of range on an empty script,
    // which is what parsed() returns after a refusal. The fallback T{} means that a command type
    // used here must be default constructible.
    if (script.commands().empty() || !std::holds_alternative<T>(script.commands()[0].action)) {
        ADD_FAILURE() << "not the command expected";
        return T{};
    }
    // Returned by value on purpose: in only<T>(parsed(...)) the script dies at the end of the full
    // expression, so a reference into it would dangle.
    return std::get<T>(script.commands()[0].action);
}

// One refused script. The reason is matched as a substring, so the wording round it may change
// freely, but the fragment must stay specific enough to tell one refusal from another.
struct Malformed {
    const char* text;
    int line;
    const char* reason;  ///< a part of the reason that says what is wrong
};

TEST(ScriptTest, MalformedLinesAreRefusedWithTheirLineAndReason) {
    const Malformed cases[] = {
        {"jump 3", 1, "unknown command 'jump'"},
        {"# fine\n\n  wait", 3, "wait needs a number of seconds"},
        {"wait soon", 1, "'soon'"},
        {"wait -1", 1, "back in time"},
        {"wait nan", 1, "'nan'"},
        {"frames 2.5", 1, "whole number"},
        {"frames -3", 1, "whole number"},
        {"tap", 1, "tap needs NAME or X Y"},
        {"tap 1 2 3", 1, "tap needs NAME or X Y"},
        {"tap 1 up", 1, "Y must be a number"},
        {"tap Btn.x", 1, "cannot hold a dot"},
        {"tap A//B", 1, "empty name"},
        {"tap #2/B", 1, "must start with a name"},
        {"tap A/#x", 1, "child index must be a whole number"},
        {"tap A/#-1", 1, "child index must be a whole number"},
        {"tap \"Main Camera", 1, "not closed"},
        {"tap \"A\"B", 1, "after a quoted name"},
        {"tap A\"B\"", 1, "stray quote"},
        {"press", 1, "press needs NAME or X Y"},
        {"move 1", 1, "move needs X Y"},
        {"release now", 1, "unexpected 'now' after release"},
        {"drag Coin 1", 1, "drag needs X Y"},
        {"drag Coin 1 2 -0.5", 1, "negative"},
        {"key escape", 1, "unknown key 'escape'"},
        {"key", 1, "key needs"},
        {"pref level", 1, "pref needs KEY VALUE"},
        {"pref level 1.5", 1, "whole number"},
        {"pref level 99999999999", 1, "whole number"},
        {"expect", 1, "expect needs a TARGET"},
        {"expect Score.text", 1, "expect needs TARGET OP VALUE"},
        {"expect Score.text ==", 1, "expect needs TARGET OP VALUE"},
        {"expect Score.text = 3", 1, "unknown operator '='"},
        {"expect Score.colour == 3", 1, "unknown property 'colour'"},
        {"expect Score == 3", 1, "unknown target 'Score'"},
        {"expect field Coins == 3", 1, "field needs Class.Field"},
        {"expect field .Coins == 3", 1, "field needs Class.Field"},
        {"expect count colour red == 3", 1, "count needs tag, name or sprite"},
        {"expect count tag == 3", 1, "count tag needs what to count"},
        {"expect log == 3", 1, "log needs the TEXT to count"},
        {"expect pref == 3", 1, "pref needs a KEY"},
        {"expect scene == 3 4", 1, "unexpected '4'"},
        {"expect Score.text == marked", 1, "needs an earlier 'mark Score.text'"},
        {"mark Score.x\nexpect Score.y == marked+1", 2, "needs an earlier 'mark Score.y'"},
        {"mark Score.x\nexpect Score.x == markedly", 2, "marked, marked+N or marked-N"},
        {"mark Score.x\nexpect Score.x == marked+one", 2, "the N of marked+N"},
        {"expect Score.text == a\"b\"", 1, "stray quote"},
        {"expect Score.text == a\"b", 1, "not closed"},
        {"mark", 1, "mark needs a TARGET"},
        {"dump A B", 1, "unexpected 'B' after dump"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = Script::parse(c.text);
        // Fatal, because std::get on the next line would throw if the script had parsed. It ends
        // the whole test at that row, while the EXPECT checks below let the later rows run.
        ASSERT_TRUE(std::holds_alternative<ScriptError>(result));
        const ScriptError& error = std::get<ScriptError>(result);
        EXPECT_EQ(error.line, c.line);
        EXPECT_NE(error.reason.find(c.reason), std::string::npos) << error.reason;
        EXPECT_EQ(error.message(), "line " + std::to_string(c.line) + ": " + error.reason);
    }
}

TEST(ScriptTest, CommentsAndBlankLinesAreSkippedButCounted) {
    // Line by line: a comment, a blank, an indented comment, the wait on 4, a lone tab on 5 and
    // the frames on 6. Two lines end in \r\n, so the carriage return must be dropped as blank
    // space and not read as part of "0.5".
    const Script script = parsed("# args: --level 3\n\n   # indented comment\r\nwait 0.5\r\n\t\nframes 3\n");
    ASSERT_EQ(script.commands().size(), 2u);
    EXPECT_EQ(script.commands()[0].line, 4);
    EXPECT_DOUBLE_EQ(std::get<driver::cmd::Wait>(script.commands()[0].action).seconds, 0.5);
    EXPECT_EQ(script.commands()[1].line, 6);
    EXPECT_EQ(std::get<driver::cmd::Frames>(script.commands()[1].action).count, 3);
}

TEST(ScriptTest, PathsTakeNamesQuotedNamesAndChildIndices) {
    // Outside quotes "#3" is a child index and not a name, so this path goes from a named object
    // to a child of it by number, then to a child of that one.
    const auto tap = only<driver::cmd::Tap>(parsed("tap CustomersCount1/#3/#1"));
    const auto& path = std::get<driver::ObjectPath>(tap.spot);
    ASSERT_EQ(path.steps.size(), 3u);
    EXPECT_EQ(path.steps[0].name, "CustomersCount1");
    EXPECT_EQ(path.steps[1].index, 3);
    EXPECT_EQ(path.steps[2].index, 1);

    // Inside quotes a name may hold blanks, dots, slashes and "#", and "\" escapes a quote.
    const auto expect =
        only<driver::cmd::Expect>(parsed(R"(expect "Main Camera"/"Btn \"Go\" 1.0"/"#2"/x.y  ==  "Ready, set")"));
    // The property is what follows the last dot outside quotes: "x.y" gives a step named x and the
    // property Y, while the dot in "1.0" stays in its name. The doubled blanks round the operator
    // do not matter.
    EXPECT_EQ(expect.target.kind, driver::Target::Kind::Property);
    EXPECT_EQ(expect.target.prop, driver::Prop::Y);
    const auto& steps = expect.target.object.steps;
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[0].name, "Main Camera");
    EXPECT_EQ(steps[1].name, "Btn \"Go\" 1.0");
    EXPECT_EQ(steps[2].name, "#2");
    // An index of -1 marks a step found by name. The quotes make "#2" such a step, where a bare #2
    // would be a child index.
    EXPECT_EQ(steps[2].index, -1);
    EXPECT_EQ(steps[3].name, "x");
    EXPECT_EQ(expect.value.literal.str(), "Ready, set");
    // The target reads back the way a script would write it, so a mark and an expect of it match.
    EXPECT_EQ(expect.target.text(), R"("Main Camera"/"Btn \"Go\" 1.0"/"#2"/x.y)");
}

// What a recording or a failure message writes must read back as the same bytes, whatever a name or
// a key holds.
TEST(ScriptTest, AwkwardNamesAndKeysReadBackAsWritten) {
    using Kind = driver::Target::Kind;
    // Each word tries something the grammar gives a meaning to: quotes, backslashes, line ends,
    // blanks, "#", dots, slashes, or text that already looks like an escape. The four characters
    // \x41 must come back as those four and not as "A", so the writer has to escape the backslash.
    // An empty name is accepted in quotes, though "A//B" is refused. The last word passes its
    // length, 3 + 1 + 4 = 8, because a plain literal would end at the NUL.
    const std::string awkward[] = {
        "plain",
        "a\"b",
        "\r",
        "\n",
        "line\nbreak",
        "tab\there",
        "back\\slash",
        "ends with \\",
        "\\",
        "\"",
        "\\x41",
        "\\\"",
        "",
        " lead",
        "trail ",
        "#3",
        "dot.name",
        "slash/name",
        "\x7f\x01\x1b",
        "ünïcødé 🥗",
        "\"quoted\"",
        "# not a comment",
        "marked",
        "x\\x0g",
        std::string("nul\0byte", 8),
    };
    for (const std::string& word : awkward) {
        SCOPED_TRACE(driver::scriptWord(word));
        // The store as a recording starts with it.
        EXPECT_EQ(only<driver::cmd::SetPref>(parsed("pref " + driver::scriptWord(word) + " 7")).key, word);

        // The word comes first with a plain step after it, so a slash or quote that leaked out of
        // the word would change the number of steps or spoil the second name.
        const driver::ObjectPath path{{driver::PathStep{word}, driver::PathStep{"child"}}};
        const auto dump = only<driver::cmd::Dump>(parsed("dump " + path.text()));
        // The object is optional, since "dump" alone is a valid command, so it must be checked
        // before it is read.
        ASSERT_TRUE(dump.object);
        ASSERT_EQ(dump.object->steps.size(), 2u);
        EXPECT_EQ(dump.object->steps[0].name, word);
        EXPECT_EQ(dump.object->steps[0].index, -1);
        EXPECT_EQ(dump.object->steps[1].name, "child");

        // Here the text ends in ".x", so a word such as "dot.name" must not have its own dot taken
        // for the start of the property.
        const driver::Target property{Kind::Property, path, driver::Prop::X, ""};
        const auto read = only<driver::cmd::Expect>(parsed("expect " + property.text() + " == 1")).target;
        ASSERT_EQ(read.object.steps.size(), 2u);
        EXPECT_EQ(read.object.steps[0].name, word);
        EXPECT_EQ(read.prop, driver::Prop::X);

        // These kinds keep their word in the key and leave the object path empty. Scene is left
        // out because it has no key, and Field because its key must have the form Class.Field,
        // which most of these words lack.
        for (const Kind kind : {Kind::Pref, Kind::CountTag, Kind::CountName, Kind::CountSprite, Kind::Log}) {
            const driver::Target target{kind, {}, driver::Prop::Exists, word};
            const auto expect = only<driver::cmd::Expect>(parsed("expect " + target.text() + " == 1"));
            EXPECT_EQ(expect.target.kind, kind);
            EXPECT_EQ(expect.target.key, word);
            // Writing what was read gives the same text again, so the written form is stable over
            // repeated round trips.
            EXPECT_EQ(expect.target.text(), target.text());
        }
    }
    // Control bytes are written as \xHH, so a recording holds only visible text.
    EXPECT_EQ(driver::scriptWord("\r"), R"("\x0D")");
    // A quote is escaped with a backslash and not as hex, so it stays readable in a recording.
    EXPECT_EQ(driver::scriptWord("a\"b"), R"("a\"b")");
    // What read before reads the same: a backslash before anything but a quote, a backslash or two hex
    // digits after an x stands for the character after it.
    EXPECT_EQ(only<driver::cmd::SetPref>(parsed(R"(pref "a\qb\x4\xg1" 1)")).key, "aqbx4xg1");
    EXPECT_EQ(only<driver::cmd::SetPref>(parsed(R"(pref "\x41\x0a\\" 1)")).key, "A\n\\");
}

TEST(ScriptTest, PointerCommandsTakeANameOrAWorldPoint) {
    const auto atPoint = only<driver::cmd::Press>(parsed("press -1.5 +2"));
    // The inner parentheses are needed: without them the comma between the braces would split the
    // macro's arguments.
    EXPECT_EQ(std::get<engine::Vec2>(atPoint.spot), (engine::Vec2{-1.5f, 2.0f}));
    // A lone number is a name: objects are called "1" to "20" in the level selection.
    const auto named = only<driver::cmd::Tap>(parsed("tap 12"));
    EXPECT_EQ(std::get<driver::ObjectPath>(named.spot).steps[0].name, "12");

    const auto drag = only<driver::cmd::Drag>(parsed("drag Coin 3 -2"));
    EXPECT_EQ(drag.to, (engine::Vec2{3, -2}));
    // With no third number a drag lasts 0.3 seconds. Scripts that leave it out depend on this
    // default for their timing.
    EXPECT_DOUBLE_EQ(drag.seconds, 0.3);
    EXPECT_DOUBLE_EQ(only<driver::cmd::Drag>(parsed("drag Coin 3 -2 1.25")).seconds, 1.25);
}

TEST(ScriptTest, EveryKindOfTargetReadsWithItsKey) {
    struct Case {
        const char* line;
        driver::Target::Kind kind;
        const char* key;
        const char* text;
    };
    using Kind = driver::Target::Kind;
    // The text column is the normal form, which may differ from the line read. Quotes appear where
    // a key holds a blank, and "Coin(Clone)" goes without them, but a log key is quoted even when
    // it is a single plain word: log vibrate reads back as log "vibrate".
    const Case cases[] = {
        {"expect field GameManager.addcount == 1", Kind::Field, "GameManager.addcount",
         "field GameManager.addcount"},
        {"expect pref level == absent", Kind::Pref, "level", "pref level"},
        {"expect pref \"best level\" == 2", Kind::Pref, "best level", "pref \"best level\""},
        {"expect scene == 2", Kind::Scene, "", "scene"},
        {"expect count tag Customer >= 1", Kind::CountTag, "Customer", "count tag Customer"},
        {"expect count name Coin(Clone) == 0", Kind::CountName, "Coin(Clone)", "count name Coin(Clone)"},
        {"expect count sprite \"GamePlay/Salad Dishes/3\" == 1", Kind::CountSprite, "GamePlay/Salad Dishes/3",
         "count sprite \"GamePlay/Salad Dishes/3\""},
        {"expect log \"sound: Coin\" > 0", Kind::Log, "sound: Coin", "log \"sound: Coin\""},
        {"expect log vibrate == 1", Kind::Log, "vibrate", "log \"vibrate\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto expect = only<driver::cmd::Expect>(parsed(c.line));
        EXPECT_EQ(expect.target.kind, c.kind);
        EXPECT_EQ(expect.target.key, c.key);
        EXPECT_EQ(expect.target.text(), c.text);
    }
}

TEST(ScriptTest, ValuesAreNumbersBooleansWordsStringsOrMarks) {
    // The mark must stay on the first line, since the two checks against "marked" are refused
    // unless Coin.x was marked earlier.
    const Script script = parsed(
        "mark Coin.x\n"
        "expect Coin.x ~= -0.25\n"
        "expect Coin.active == true\n"
        "expect Coin.tag == Untagged\n"
        "expect Coin.text == \"12\"\n"
        "expect Coin.x >= marked\n"
        "expect Coin.x == marked-1.5\n");
    ASSERT_EQ(script.commands().size(), 7u);
    // The argument is the command's index, so value(1) is the first expect. Index 0 is the mark,
    // for which std::get would throw.
    const auto value = [&](int i) { return std::get<driver::cmd::Expect>(script.commands()[i].action).value; };
    EXPECT_EQ(std::get<driver::cmd::Expect>(script.commands()[1].action).op, CompareOp::Near);
    EXPECT_EQ(value(1).literal.kind(), Reading::Kind::Number);
    EXPECT_EQ(value(1).literal.str(), "-0.25");
    EXPECT_EQ(value(2).literal.kind(), Reading::Kind::Bool);
    EXPECT_EQ(value(3).literal.kind(), Reading::Kind::Text);
    // The quotes decide the kind: "12" in quotes is text even though it looks like a number,
    // whereas a bare -0.25 is a number.
    EXPECT_EQ(value(4).literal.kind(), Reading::Kind::Text);
    EXPECT_TRUE(value(5).marked);
    EXPECT_EQ(value(5).offset, 0.0);
    EXPECT_TRUE(value(6).marked);
    // The sign is part of the offset: marked-1.5 is stored as -1.5, not as 1.5 with a separate
    // operator.
    EXPECT_EQ(value(6).offset, -1.5);
}

TEST(ScriptTest, OnlyPointerKeyAndWaitingCommandsAdvanceTime) {
    // The order matters to the loop below: the four commands that take no time come first, at
    // indices 0 to 3, and the eight that do follow. A command added to the first group moves that
    // boundary. "wait 0" counts as advancing, so the kind of command decides and not the length of
    // the wait.
    const Script script = parsed(
        "pref a 1\nexpect scene == 1\nmark scene\ndump\n"
        "wait 0\nframes 1\ntap A\npress 0 0\nmove 1 1\nrelease\ndrag A 1 1\nkey back\n");
    ASSERT_EQ(script.commands().size(), 12u);
    for (std::size_t i = 0; i < script.commands().size(); ++i)
        EXPECT_EQ(script.commands()[i].advancesTime(), i >= 4)
            << "command on line " << script.commands()[i].line;
}

TEST(ScriptTest, ReadingsCompareAsNumbersWhenBothSidesAreNumbers) {
    struct Case {
        Reading actual;
        CompareOp op;
        Reading expected;
        bool holds;
    };
    // The sum 0.1f + 0.2f widened to a double is about 0.300000012, so it equals 0.3 only by way
    // of its printed form. The Near rows fix the tolerance: a gap of 0.01 holds and one of 0.011
    // does not. In doubles 0.79 - 0.78 comes out a hair above 0.01, so the comparison needs a
    // little slack at that edge. A boolean is not a number either: true does not equal 1.
    const Case cases[] = {
        // A game float is compared as it prints: 0.78f equals the script's 0.78.
        {Reading::real(0.78f), CompareOp::Equal, Reading::number(0.78), true},
        {Reading::real(0.1f + 0.2f), CompareOp::Equal, Reading::number(0.3), true},
        {Reading::real(0.785f), CompareOp::Near, Reading::number(0.78), true},
        {Reading::real(0.79f), CompareOp::Near, Reading::number(0.78), true},
        {Reading::real(0.791f), CompareOp::Near, Reading::number(0.78), false},
        {Reading::integer(3), CompareOp::Less, Reading::number(3.5), true},
        {Reading::integer(3), CompareOp::GreaterEqual, Reading::number(3), true},
        {Reading::integer(3), CompareOp::NotEqual, Reading::number(3), false},
        // A label showing a number compares as a number.
        {Reading::text("12"), CompareOp::Greater, Reading::number(9), true},
        {Reading::text("012"), CompareOp::Equal, Reading::number(12), true},
        // Anything else compares as text, where only == and != can hold.
        {Reading::text("Untagged"), CompareOp::Equal, Reading::text("Untagged"), true},
        {Reading::text("b"), CompareOp::Greater, Reading::text("a"), false},
        {Reading::text("12 coins"), CompareOp::Equal, Reading::number(12), false},
        {Reading::text("absent"), CompareOp::NotEqual, Reading::number(0), true},
        {Reading::boolean(true), CompareOp::Equal, Reading::boolean(true), true},
        {Reading::boolean(false), CompareOp::NotEqual, Reading::boolean(true), true},
        {Reading::boolean(true), CompareOp::Equal, Reading::number(1), false},
        {Reading::boolean(true), CompareOp::Less, Reading::boolean(true), false},
        // What does not resolve fails every check, != included.
        {Reading(), CompareOp::NotEqual, Reading::number(1), false},
        {Reading(), CompareOp::Equal, Reading::text("unresolved"), false},
        {Reading::number(1), CompareOp::Equal, Reading(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.actual.str() + " " + std::string(driver::opText(c.op)) + " " + c.expected.str());
        EXPECT_EQ(driver::compare(c.actual, c.op, c.expected), c.holds);
    }
}

TEST(ScriptTest, ReadingsPrintPlainlyAndQuoteOnlyWhatCouldBeMisread) {
    EXPECT_EQ(Reading::real(0.78f).str(), "0.78");
    EXPECT_EQ(Reading::real(2.0f).str(), "2");
    EXPECT_EQ(Reading::integer(-7).str(), "-7");
    EXPECT_EQ(Reading::text("Btn Play").display(), "\"Btn Play\"");
    EXPECT_EQ(Reading::text("").display(), "\"\"");
    // Quoted so that a label which really says "unresolved" can be told from a reading that found
    // nothing, which prints the bare word. The empty text above is quoted because it would
    // otherwise print as nothing.
    EXPECT_EQ(Reading::text("unresolved").display(), "\"unresolved\"");
    EXPECT_EQ(Reading().display(), "unresolved");
    EXPECT_EQ(Reading::text("Untagged").display(), "Untagged");
}

}  // namespace
