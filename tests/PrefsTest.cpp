/*
 * Drives engine::Prefs through real files: one instance writes, a second opened on the same path
 * shows what reached the disk, and a Log shows what the store said about it. PrefsFiles supplies
 * the paths and helpers for this, and PrefsDamage adds a store and backup that differ in one
 * value, so the value read back tells which of the two was used. Hand-made files get their
 * checksum from sealed(), independently of the store's own code. The default location is tested
 * through environment variables that ScopedEnv puts back afterwards.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "EngineTestSupport.h"
#include "TempFolder.h"
#include "platform/Log.h"
#include "platform/Prefs.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::Prefs;
using Values = std::map<std::string, int, std::less<>>;

// Our own CRC-32 (the common zip polynomial), so hand-made files prove the format and not just that the
// store agrees with itself.
std::string sealed(std::string text) {
    // The register starts with all bits set and is inverted at the end, as zip does. The checksum
    // covers every byte of the text passed in, including its last newline.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const unsigned char byte : text) {
        crc ^= byte;
        // One step per bit, lowest first: when the bit shifted out is 1, the reversed polynomial
        // is folded in.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    char line[32];
    // Padding to eight digits matters: a checksum with leading zeros would otherwise give a
    // shorter line.
    std::snprintf(line, sizeof line, "crc32 %08x\n", static_cast<unsigned>(~crc));
    return text + line;
}

// Sets or unsets one environment variable for a scope.
struct ScopedEnv {
    // The old value is copied into a string before set() runs, because setenv may invalidate the
    // pointer getenv returned. Only the pointer to the name is kept, so the name must outlive the
    // scope; the tests pass literals.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name(name) {
        if (const char* old = std::getenv(name)) saved = old;
        set(value);
    }
    // A variable that did not exist before has no saved value, so this unsets it again instead of
    // leaving it behind.
    ~ScopedEnv() { set(saved); }
    void set(const std::optional<std::string>& value) const {
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    const char* name;
    std::optional<std::string> saved;
};

class PrefsFiles : public TempFolderTest {
protected:
    fs::path store() const { return dir_ / "prefs.txt"; }
    fs::path backup() const { return dir_ / "prefs.txt.bak"; }
    // Reads the file afresh, so the result is what was saved and not what some live instance holds
    // in memory. With no log passed, these reads cannot disturb the line counts checked on log_.
    Values reopen() const { return Prefs(store(), nullptr).values(); }
    /// The damaged stores a save kept aside beside the store, in no order.
    std::vector<fs::path> damagedCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.path().filename().string().starts_with("prefs.txt.damaged-")) out.push_back(entry.path());
        return out;
    }

    Log log_;
};

// Writing coins twice must leave one entry with the later value, 150, and both ends of the int
// range must survive the trip through text. deleteAll is checked through a fresh read as well,
// since clearing only the memory would bring the values back at the next start.
TEST_F(PrefsFiles, ValuesSurviveIntoTheNextInstance) {
    {
        Prefs prefs(store(), &log_);
        prefs.setInt("coins", 120);
        prefs.setInt("level", 7);
        prefs.setInt("coins", 150);
        prefs.setInt("lowest", INT_MIN);
        prefs.setInt("highest", INT_MAX);
    }
    Prefs again(store(), &log_);
    EXPECT_EQ(again.values(),
              (Values{{"coins", 150}, {"level", 7}, {"lowest", INT_MIN}, {"highest", INT_MAX}}));
    EXPECT_TRUE(again.hasKey("level"));
    EXPECT_TRUE(log_.lines().empty());

    again.deleteAll();
    EXPECT_FALSE(again.hasKey("coins"));
    EXPECT_TRUE(reopen().empty());
}

// A key holding 0 must stay distinct from an absent key: getInt("zero", 9) gives 0, while an
// absent key gives the fallback passed.
TEST(PrefsMemory, MissingKeysGiveTheFallbackAndAStoredZeroIsKept) {
    Prefs prefs;
    EXPECT_EQ(prefs.getInt("absent"), 0);
    EXPECT_EQ(prefs.getInt("absent", 42), 42);
    EXPECT_FALSE(prefs.hasKey("absent"));

    prefs.setInt("zero", 0);
    EXPECT_TRUE(prefs.hasKey("zero"));
    EXPECT_EQ(prefs.getInt("zero", 9), 0);
}

TEST_F(PrefsFiles, MemoryStoreWritesNothingAnywhere) {
    // The data folder and the working directory both point at the empty test folder, so a store
    // that wrongly used either default place would leave a file there.
    const ScopedEnv data("XDG_DATA_HOME", dir_.string());
    const fs::path oldCwd = fs::current_path();
    fs::current_path(dir_);
    {
        Prefs prefs;
        prefs.setInt("coins", 5);
        prefs.deleteAll();
        prefs.setInt("coins", 6);
    }
    // The working directory belongs to the whole process, so it is put back before the check.
    fs::current_path(oldCwd);
    EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(PrefsFiles, FirstLaunchIsSilentAndTheFirstWriteCreatesTheFolder) {
    const fs::path nested = dir_ / "data" / "saladbar" / "prefs.txt";
    Prefs prefs(nested, &log_);
    EXPECT_TRUE(prefs.values().empty());
    // Opening alone must not create folders; only the write below does, and here it has two
    // missing levels to make.
    EXPECT_FALSE(fs::exists(nested.parent_path()));

    prefs.setInt("coins", 3);
    EXPECT_EQ(Prefs(nested, &log_).getInt("coins"), 3);
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PrefsFiles, KeysOfAnyShapeRoundTripAndTheFileStaysPlainText) {
    // Several keys imitate the format itself: a header line, a checksum line, and "%41", which
    // must not come back as "A". The key with a NUL needs its length of 8, since a plain C string
    // would end after "nul".
    const std::vector<std::string> keys = {
        "with space",
        "line\nbreak",
        "100%",
        "%41",
        "%",
        "",
        "ünïcødé 🥗",
        "tab\tand\r",
        "key 5",
        "crc32 00000000",
        "saladbar-prefs 1",
        std::string("nul\0byte", 8),
        "\x7f\x01",
        std::string(500, 'k'),
    };
    {
        Prefs prefs(store(), nullptr);
        // The values run from -3 upwards, so negative numbers, zero and positive numbers are all
        // covered, and each key has its own value to expose a mix-up.
        for (std::size_t i = 0; i < keys.size(); ++i) prefs.setInt(keys[i], static_cast<int>(i) - 3);
    }
    const Values loaded = reopen();
    // Equal sizes show that no two keys were merged into one by the encoding.
    EXPECT_EQ(loaded.size(), keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        ASSERT_TRUE(loaded.contains(keys[i])) << "key #" << i;
        EXPECT_EQ(loaded.at(keys[i]), static_cast<int>(i) - 3) << "key #" << i;
    }

    const std::string text = readBytes(store());
    int lines = 0;
    // Bytes are read as unsigned so that those above 0x7F compare as large numbers and are caught,
    // whatever the sign of char.
    for (const unsigned char c : text) {
        EXPECT_TRUE(c == '\n' || (c >= ' ' && c < 0x7F)) << "raw byte " << int(c) << " in the file";
        lines += c == '\n';
    }
    // One line per key plus the header and the checksum line. A raw newline from a key would raise
    // the count.
    EXPECT_EQ(lines, static_cast<int>(keys.size()) + 2);
}

TEST_F(PrefsFiles, ReadsAHandWrittenFile) {
    // In keys, %20 stands for a space and %e2%9c%93 for the three UTF-8 bytes of the check mark.
    // Lower-case hex digits must be accepted.
    writeBytes(store(), sealed("saladbar-prefs 1\ncoins 7\nmy%20key -3\nlow%e2%9c%93 0\n"));
    Prefs prefs(store(), &log_);
    EXPECT_EQ(prefs.values(), (Values{{"coins", 7}, {"my key", -3}, {"low✓", 0}}));
    EXPECT_TRUE(log_.lines().empty());
}

struct DamageCase {
    // Also becomes the end of the test's name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    // Turns the good store file into the damaged one.
    std::function<std::string(const std::string&)> damage;
    // Text that the log line must contain, so a case passes only when the damage is recognised for
    // the right cause.
    const char* reason;
};

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // The text to replace must occur: otherwise find gives npos and replace throws
    // std::out_of_range.
    return text.replace(text.find(from), from.size(), to);
}

// Two kinds of damage. Rows that edit the good file leave its old checksum, or none, and test the
// outer checks. Rows built with sealed() have a correct checksum, so only the check of the header
// or entries can reject them: 2147483648, for example, is one above the largest int. A cut inside
// a line is reported as "cut off", while losing whole lines from the end leaves "no checksum
// line".
const DamageCase kDamageCases[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "empty"},
    {"TruncatedMidLine", [](const std::string& good) { return good.substr(0, good.find("coins") + 3); },
     "cut off"},
    {"TruncatedInTheChecksum", [](const std::string& good) { return good.substr(0, good.size() - 4); },
     "cut off"},
    {"LastLinesLost", [](const std::string& good) { return good.substr(0, good.find("gems")); },
     "no checksum line"},
    {"FlippedDigit", [](const std::string& good) { return replaced(good, "coins 20", "coins 29"); },
     "checksum mismatch"},
    {"FlippedBitInKey", [](const std::string& good) { return replaced(good, "gems", "gfms"); },
     "checksum mismatch"},
    {"GarbageBytes", [](const std::string&) { return std::string("\x00\xff\x13garbage\x7f\n", 12); },
     "no header"},
    {"GarbageOverTheMiddle",
     [](const std::string& good) { return replaced(good, "ns 20", "\x01\xfe\x80!?"); }, "checksum mismatch"},
    {"GarbageAppended", [](const std::string& good) { return good + "\x01junk\n"; }, "no checksum line"},
    {"HeaderMissing", [](const std::string& good) { return good.substr(good.find('\n') + 1); }, "no header"},
    {"UnknownVersion", [](const std::string&) { return sealed("saladbar-prefs 2\ncoins 20\n"); }, "version"},
    {"BadChecksumLine", [](const std::string& good) { return good.substr(0, good.rfind(' ')) + " xyz\n"; },
     "checksum line"},
    {"ValueAboveRange", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins 2147483648\n"); },
     "out of range"},
    {"ValueBelowRange", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins -2147483649\n"); },
     "out of range"},
    {"ValueNotANumber", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins 12x\n"); },
     "not a whole number"},
    {"ValueWithPlusSign", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins +12\n"); },
     "not a whole number"},
    {"EntryWithoutValue", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins\n"); }, "no value"},
    {"BadEscapeInKey", [](const std::string&) { return sealed("saladbar-prefs 1\nco%zzins 1\n"); },
     "encoded key"},
    {"EscapeCutShort", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins%4 1\n"); },
     "encoded key"},
    {"RawControlByteInKey", [](const std::string&) { return sealed("saladbar-prefs 1\nco\tins 1\n"); },
     "encoded key"},
    {"RepeatedKey", [](const std::string&) { return sealed("saladbar-prefs 1\ncoins 1\ncoins 2\n"); },
     "repeated key"},
};

using enginetest::PrintTo;

// The backup holds {coins 10, gems 3}; the store file {coins 20, gems 3} is then damaged.
class PrefsDamage : public PrefsFiles, public ::testing::WithParamInterface<DamageCase> {
protected:
    void SetUp() override {
        PrefsFiles::SetUp();
        {
            // Each write turns the previous file into the backup. The last one moves {coins 10,
            // gems 3} there and leaves {coins 20, gems 3} in the store.
            Prefs prefs(store(), nullptr);
            prefs.setInt("gems", 3);
            prefs.setInt("coins", 10);
            prefs.setInt("coins", 20);
        }
        goodStore_ = readBytes(store());
        goodBackup_ = readBytes(backup());
        // Confirms that starting point before the damage is done; the tests tell the two files
        // apart by coins being 10 or 20.
        ASSERT_EQ(Prefs(backup(), nullptr).getInt("coins"), 10);
        writeBytes(store(), GetParam().damage(readBytes(store())));
    }

    std::string goodStore_;
    std::string goodBackup_;
};

TEST_P(PrefsDamage, FallsBackToTheBackupAndSaysWhy) {
    Prefs prefs(store(), &log_);
    EXPECT_EQ(prefs.values(), (Values{{"coins", 10}, {"gems", 3}}));
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.count("damaged"), 1) << log_.lines()[0];
    EXPECT_EQ(log_.count(GetParam().reason), 1) << log_.lines()[0];
    EXPECT_EQ(log_.count("using the backup"), 1) << log_.lines()[0];
    // Loading from the backup must not change it.
    EXPECT_EQ(readBytes(backup()), goodBackup_);
}

// The damaged store must not be rotated into the backup by the next save. The new file is built
// from the recovered values, so coins is 10 and not the lost 20.
TEST_P(PrefsDamage, NextWriteKeepsTheGoodBackup) {
    {
        Prefs prefs(store(), &log_);
        prefs.setInt("stars", 5);
    }
    EXPECT_EQ(readBytes(backup()), goodBackup_);
    Log again;
    Prefs reread(store(), &again);
    EXPECT_EQ(reread.values(), (Values{{"coins", 10}, {"gems", 3}, {"stars", 5}}));
    EXPECT_TRUE(again.lines().empty());

    // The file is ours again, so the write after that backs it up as usual.
    reread.setInt("stars", 6);
    // The backup now holds stars 5, the state before the last write, so normal rotation has
    // resumed.
    EXPECT_EQ(Prefs(backup(), nullptr).getInt("stars"), 5);
}

// Another program, a disk fault or a second game damages the file after this game read it: the save
// must judge the file as it is now, keep it aside for a look, and leave the good backup alone.
TEST_P(PrefsDamage, DamageAfterTheLoadNeverBecomesTheBackup) {
    // Undoes the damage from SetUp, so that the load succeeds and memory holds coins 20.
    writeBytes(store(), goodStore_);
    Prefs prefs(store(), &log_);
    const std::string damagedBytes = GetParam().damage(goodStore_);
    writeBytes(store(), damagedBytes);
    prefs.setInt("stars", 5);

    EXPECT_EQ(readBytes(backup()), goodBackup_);
    const std::vector<fs::path> aside = damagedCopies();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readBytes(aside[0]), damagedBytes);
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.count("does not verify; kept it as"), 1) << log_.lines()[0];
    EXPECT_EQ(log_.count(aside[0].string()), 1) << log_.lines()[0];
    // Coins stays 20 here, unlike in the fallback tests: the values were loaded before the damage,
    // and the save writes them from memory.
    EXPECT_EQ(reopen(), (Values{{"coins", 20}, {"gems", 3}, {"stars", 5}}));
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsDamage, ::testing::ValuesIn(kDamageCases),
                         [](const ::testing::TestParamInfo<DamageCase>& info) { return info.param.name; });

TEST_F(PrefsFiles, NothingReadableStartsEmptyAndCarriesOn) {
    // Also used for the store in the first case, where the backup has a valid checksum but a
    // repeated key. The log must give the backup's reason too, not just the store's.
    const std::string garbage = "\x89PNG\r\n\x1a\n";
    const struct {
        const char* name;
        std::optional<std::string> file;
        std::optional<std::string> backup;
        const char* says;
    } cases[] = {
        {"both damaged", garbage, sealed("saladbar-prefs 1\ncoins 1\ncoins 2\n"), "repeated key"},
        {"damaged, no backup", garbage, std::nullopt, "no backup"},
        {"missing, backup damaged", std::nullopt, "saladbar-prefs 1\ncoins 4\n", "missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous round saved; removing a file that is not there is no error.
        fs::remove(store());
        fs::remove(backup());
        if (c.file) writeBytes(store(), *c.file);
        if (c.backup) writeBytes(backup(), *c.backup);
        Log log;
        Prefs prefs(store(), &log);
        EXPECT_TRUE(prefs.values().empty());
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.count("starting empty"), 1) << log.lines()[0];
        EXPECT_EQ(log.count(c.says), 1) << log.lines()[0];

        // Starting empty must not block saving: the next write produces a file that reads back.
        prefs.setInt("coins", 8);
        EXPECT_EQ(reopen(), (Values{{"coins", 8}}));
    }
}

TEST_F(PrefsFiles, OnlyTheNewestThreeDamagedCopiesAreKept) {
    Prefs prefs(store(), &log_);
    prefs.setInt("coins", 0);
    for (int round = 1; round <= 5; ++round) {
        // The round number in the bytes identifies each copy afterwards. Each save finds a file it
        // did not write, sets it aside and replaces it.
        writeBytes(store(), "damaged #" + std::to_string(round) + "\n");
        prefs.setInt("coins", round);
    }
    std::vector<std::string> kept;
    for (const fs::path& copy : damagedCopies()) kept.push_back(readBytes(copy));
    // Directory order is unspecified, so the contents are sorted before comparing. Rounds 1 and 2
    // must be the ones dropped, though all five were logged.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string>{"damaged #3\n", "damaged #4\n", "damaged #5\n"}));
    EXPECT_EQ(log_.count("does not verify; kept it as"), 5);
    EXPECT_EQ(reopen(), (Values{{"coins", 5}}));
}

TEST_F(PrefsFiles, HalfWrittenTempFileFromACrashIsIgnored) {
    {
        Prefs prefs(store(), nullptr);
        prefs.setInt("coins", 20);
    }
    // The text stops inside the checksum line, like a save that was interrupted. Its coins 99 must
    // neither be loaded nor hinder the next save, which has to get past the leftover file.
    writeBytes(dir_ / "prefs.txt.tmp", "saladbar-prefs 1\ncoins 99\ncr");
    Prefs prefs(store(), &log_);
    EXPECT_EQ(prefs.values(), (Values{{"coins", 20}}));

    prefs.setInt("gems", 4);
    EXPECT_EQ(reopen(), (Values{{"coins", 20}, {"gems", 4}}));
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(PrefsFiles, FileLostBetweenRenamesIsRecoveredFromTheBackup) {
    {
        Prefs prefs(store(), nullptr);
        prefs.setInt("coins", 10);
        prefs.setInt("coins", 20);
    }
    // Leaves the state between the two renames: the old file has become the backup and the new one
    // is not yet in place.
    fs::remove(store());
    Prefs prefs(store(), &log_);
    EXPECT_EQ(prefs.values(), (Values{{"coins", 10}}));
    EXPECT_EQ(log_.count("missing; using the backup"), 1);

    prefs.setInt("gems", 1);
    // With no store file to rotate, the save must leave the backup as it was.
    EXPECT_EQ(Prefs(backup(), nullptr).values(), (Values{{"coins", 10}}));
    EXPECT_EQ(reopen(), (Values{{"coins", 10}, {"gems", 1}}));
}

TEST_F(PrefsFiles, UnwritableFolderKeepsValuesInMemoryAndLogsOnce) {
    // A plain file where the folder should be stops even root from saving.
    const fs::path blocker = dir_ / "blocker";
    writeBytes(blocker, "not a folder");
    const fs::path file = blocker / "prefs.txt";
    Prefs prefs(file, &log_);
    prefs.setInt("coins", 1);
    prefs.setInt("gems", 2);
    EXPECT_EQ(prefs.values(), (Values{{"coins", 1}, {"gems", 2}}));
    // Two saves failed but only one line is logged, so a lasting fault does not flood the log.
    ASSERT_EQ(log_.lines().size(), 1u);
    EXPECT_EQ(log_.count("cannot save"), 1) << log_.lines()[0];

    fs::remove(blocker);
    prefs.setInt("stars", 3);
    // Once the folder can be created, one save writes the whole set, including the two values
    // whose own saves failed.
    EXPECT_EQ(Prefs(file, nullptr).values(), (Values{{"coins", 1}, {"gems", 2}, {"stars", 3}}));
    EXPECT_EQ(log_.lines().size(), 1u);
}

// An absolute XDG_DATA_HOME wins; a relative one is passed over in favour of .local/share under
// HOME. With neither variable set, the file goes in the working directory under a name of its own.
TEST(PrefsDefaultFile, FollowsTheDataFolderRules) {
    const struct {
        std::optional<std::string> data;
        std::optional<std::string> home;
        fs::path expected;
    } cases[] = {
        {"/data/u", "/home/u", "/data/u/saladbar/prefs.txt"},
        {std::nullopt, "/home/u", "/home/u/.local/share/saladbar/prefs.txt"},
        {"", "/home/u", "/home/u/.local/share/saladbar/prefs.txt"},
        {"relative/data", "/home/u", "/home/u/.local/share/saladbar/prefs.txt"},
        {std::nullopt, std::nullopt, "./saladbar-prefs.txt"},
        {std::nullopt, "", "./saladbar-prefs.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both variables are set or unset for every row, so the result does not depend on the
        // machine's environment, and both are restored before the next row.
        const ScopedEnv data("XDG_DATA_HOME", c.data);
        const ScopedEnv home("HOME", c.home);
        EXPECT_EQ(Prefs::defaultFile(), c.expected);
    }
}

}  // namespace
