// The store as the program meets it: paths that are no plain file, links, names planted beside it, a
// folder it may not write, and two games on one store killed at random moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/PrefsFormat.h"

// Runs the real binary as a child process on stores laid out in a temporary folder, and judges it
// from outside by exit code, stderr and the files it leaves. start() spawns the child and finish()
// reaps it; play() joins the two for one scripted run. The first test walks a table whose rows
// prepare a store, run the same script and check what became of it. The second starts two games on
// one store, kills both and parses what is left on disk.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using engine::PrefsReading;
using engine::PrefValues;

/// The program started with `args`, through `runner` (another program that starts it) if any; what it
/// prints goes to `out` and `err`.
pid_t start(const std::vector<std::string>& args, const fs::path& out, const fs::path& err,
            const std::vector<std::string>& runner = {}) {
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // Both files are opened in the child before the program runs. O_TRUNC matters because play()
    // uses the same names for each row: without it, old text could remain behind a shorter
    // message.
    posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    // With a runner, its words come first and the binary becomes one of its arguments, so argv[0]
    // is the program to spawn either way. The pointers borrow from the callers' strings, which
    // outlive the spawn.
    for (const std::string& word : runner) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(const_cast<char*>(SALADBAR_BINARY));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    // posix_spawn() searches no PATH, so argv[0] has to be a path. Callers must test for -1 before
    // they go on: kill() and waitpid() take -1 as many processes, not as none.
    if (::posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&files);
    return pid;
}

/// The exit code, or none when the program was still running after `limit` (it is killed then).
std::optional<int> finish(pid_t pid, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    int status = 0;
    // With WNOHANG, waitpid() returns 0 as long as the child runs.
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        // After the SIGKILL a blocking waitpid() reaps the child, so no zombie stays and nothing
        // writes to its files once the caller reads them.
        if (std::chrono::steady_clock::now() > until) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return std::nullopt;
        }
        std::this_thread::sleep_for(2ms);
    }
    // A child ended by a signal has no exit code. It gives -1, outside the 0 to 255 of a real one,
    // so a crash matches no row and still differs from a hang.
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::optional(-1);
}

class StoreProgram : public TempFolderTest {
protected:
    struct Ended {
        std::optional<int> code;  ///< none: it hung
        std::string err;
    };
    /// Plays `script` with the store at `store`; a run longer than a few seconds counts as hung.
    Ended play(const fs::path& store, const std::string& script,
               const std::vector<std::string>& runner = {}) const {
        const fs::path file = dir_ / "run.play";
        writeBytes(file, script);
        const pid_t pid = start({"--headless", "--prefs", store.string(), "--script", file.string()},
                                dir_ / "run.out", dir_ / "run.err", runner);
        // A failed spawn gives no code, just like a hang, so it stops at the same assertion in the
        // caller.
        if (pid < 0) return {};
        const auto code = finish(pid, 5000ms);
        // Read only after finish() has reaped the child, when its messages are complete.
        return {code, readBytes(dir_ / "run.err")};
    }
};

// lstat() looks at the name itself and follows no link, which lets the rows tell a surviving link
// from a plain file put in its place. A missing path gives false.
bool isKind(const fs::path& path, mode_t kind) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

/// What `file` holds of the rows' keys, "old" and "x" (the game stores keys of its own beside them).
PrefValues storedIn(const fs::path& file) {
    PrefValues found;
    for (const auto& [key, value] : engine::prefs_format::parse(readBytes(file)).values)
        if (key == "old" || key == "x") found.emplace(key, value);
    return found;
}

constexpr const char* kSetpriv = "/usr/bin/setpriv";

TEST_F(StoreProgram, OnlyAPlainFileOrNoneIsAStore) {
    // A valid store in the program's own encoding. Rows where nothing may be saved compare the
    // whole text with it; rows that save go through storedIn(), because the game adds keys of its
    // own.
    const std::string kept = engine::prefs_format::encode({{"old", 1}});
    struct Case {
        const char* name;
        // Puts what the row needs in the folder and returns the store path, or why it cannot here.
        std::function<std::string(const fs::path& dir, fs::path& store)> make;
        // 2 when the path is refused. The rows that cannot save still expect 0, since the game
        // plays on without its store.
        int code;
        const char* says;  ///< in the one line on stderr; empty: nothing is printed there
        std::function<void(const fs::path& dir)> check;
        bool modeBits = false;  ///< the row is about permissions, which root passes
    };
    const Case cases[] = {
        {"character device",
         [](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             // Making a device node takes privileges an ordinary user lacks; the error text then
             // skips the row instead of failing it.
             return ::mknod(store.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0
                        ? std::string()
                        : "mknod: " + std::string(std::strerror(errno));
         },
         2, "a character device",
         [](const fs::path& dir) { EXPECT_TRUE(isKind(dir / "prefs.txt", S_IFCHR)); }},
        {"FIFO",
         [](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             // Opening a FIFO for reading normally blocks until a writer comes, so a game that
             // opened it without looking would run into the time limit in play().
             return ::mkfifo(store.c_str(), 0644) == 0 ? std::string() : "mkfifo failed";
         },
         2, "a FIFO", [](const fs::path& dir) { EXPECT_TRUE(isKind(dir / "prefs.txt", S_IFIFO)); }},
        {"socket",
         [](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strncpy(address.sun_path, store.c_str(), sizeof address.sun_path - 1);
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             // bind() creates the name in the file system and closing the descriptor does not
             // remove it, so the socket is still there for the game to meet.
             const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(fd);
             return bound ? std::string() : "cannot bind a socket there";
         },
         2, "a socket", [](const fs::path& dir) { EXPECT_TRUE(isKind(dir / "prefs.txt", S_IFSOCK)); }},
        {"folder",
         [](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             // The check wants this folder still empty: the refusal must come before anything is
             // written inside it.
             fs::create_directory(store);
             return std::string();
         },
         2, "a folder", [](const fs::path& dir) { EXPECT_TRUE(fs::is_empty(dir / "prefs.txt")); }},
        {"link to a store",
         [&kept](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             fs::create_directory(dir / "real");
             writeBytes(dir / "real" / "prefs.txt", kept);
             // A relative target is resolved from the folder holding the link, so this one leads
             // to real/prefs.txt beside it.
             fs::create_symlink("real/prefs.txt", store);
             return std::string();
         },
         0, "",
         [](const fs::path& dir) {
             // A save that renamed a new file over the link would turn it into a plain file. The
             // link has to survive, with the data and the backup beside the real store and no
             // backup beside the link.
             EXPECT_TRUE(isKind(dir / "prefs.txt", S_IFLNK));
             EXPECT_EQ(storedIn(dir / "real" / "prefs.txt"), (PrefValues{{"old", 1}, {"x", 1}}));
             EXPECT_TRUE(fs::exists(dir / "real" / "prefs.txt.bak"));
             EXPECT_FALSE(fs::exists(dir / "prefs.txt.bak"));
         }},
        {"link to a file not made yet",
         [](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             // Neither the file nor its folder exists yet, so the game has to create "elsewhere"
             // as well.
             fs::create_symlink(dir / "elsewhere" / "prefs.txt", store);
             return std::string();
         },
         0, "",
         [](const fs::path& dir) {
             EXPECT_TRUE(isKind(dir / "prefs.txt", S_IFLNK));
             EXPECT_EQ(storedIn(dir / "elsewhere" / "prefs.txt"), (PrefValues{{"x", 1}}));
         }},
        {"links planted at the temporary, backup and lock names",
         [&kept](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             writeBytes(store, kept);
             writeBytes(dir / "victim", "precious\n");
             // A write through any of these links would change "victim". The X's are literal, the
             // name a temporary file pattern has before it is filled in. The lock name has the
             // next row to itself, because there the save is expected to fail.
             for (const char* name : {"prefs.txt.tmp", "prefs.txt.tmp-XXXXXX", "prefs.txt.bak"})
                 fs::create_symlink(dir / "victim", dir / name);
             return std::string();
         },
         0, "",
         [](const fs::path& dir) {
             EXPECT_EQ(readBytes(dir / "victim"), "precious\n");
             EXPECT_EQ(storedIn(dir / "prefs.txt"), (PrefValues{{"old", 1}, {"x", 1}}));
         }},
        {"lock name planted as a link",
         [&kept](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             writeBytes(store, kept);
             writeBytes(dir / "victim", "precious\n");
             fs::create_symlink(dir / "victim", dir / "prefs.txt.lock");
             return std::string();
         },
         0, "cannot save",
         [&kept](const fs::path& dir) {
             EXPECT_EQ(readBytes(dir / "victim"), "precious\n");
             // Byte for byte the old store: without the lock not even x may be saved.
             EXPECT_EQ(readBytes(dir / "prefs.txt"), kept);
         }},
        {"damaged store with a good backup",
         [&kept](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             writeBytes(store, "garbage\n");
             writeBytes(dir / "prefs.txt.bak", kept);
             return std::string();
         },
         0, "using the backup",
         [](const fs::path& dir) {
             // Only the backup held "old", so finding it here with x shows that the backup was
             // read and then saved as the main store.
             EXPECT_EQ(storedIn(dir / "prefs.txt"), (PrefValues{{"old", 1}, {"x", 1}}));
         }},
        {"store under a plain file",
         [](const fs::path& dir, fs::path& store) {
             // Nothing can be created below a plain file, whoever asks. That holds for root too,
             // so this row needs no modeBits.
             writeBytes(dir / "blocker", "not a folder\n");
             store = dir / "blocker" / "prefs.txt";
             return std::string();
         },
         0, "cannot save",
         [](const fs::path& dir) { EXPECT_EQ(readBytes(dir / "blocker"), "not a folder\n"); }},
        {"read-only folder",
         [&kept](const fs::path& dir, fs::path& store) {
             fs::create_directory(dir / "locked");
             store = dir / "locked" / "prefs.txt";
             writeBytes(store, kept);
             // Set last, since the store has to be written first. Without the write bit no name
             // can be created or renamed in the folder.
             fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
             return std::string();
         },
         0, "cannot save",
         [&kept](const fs::path& dir) { EXPECT_EQ(readBytes(dir / "locked" / "prefs.txt"), kept); }, true},
        {"unreadable store",
         [&kept](const fs::path& dir, fs::path& store) {
             store = dir / "prefs.txt";
             writeBytes(store, kept);
             fs::permissions(store, fs::perms::none);
             return std::string();
         },
         0, "cannot be read",
         [&kept](const fs::path& dir) {
             // The test may itself run as an ordinary user and needs the read bit back to compare
             // the contents.
             fs::permissions(dir / "prefs.txt", fs::perms::owner_read);
             EXPECT_EQ(readBytes(dir / "prefs.txt"), kept);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row's name doubles as its folder, so names must differ and hold no slash.
        const fs::path dir = dir_ / c.name;
        fs::create_directory(dir);
        // Root reads and writes through any mode bits: as root, these rows run the game as nobody.
        std::vector<std::string> runner;
        if (c.modeBits && ::geteuid() == 0) {
            if (!fs::exists(kSetpriv)) {
                std::cout << "[ SKIPPED  ] row '" << c.name << "': running as root without " << kSetpriv
                          << '\n';
                continue;
            }
            runner = {kSetpriv, "--reuid=65534", "--regid=65534", "--clear-groups"};
            // mkdtemp() opens the folder to its owner alone. The other user has to pass through it
            // to reach the script and the row, and needs to write in the row's folder, so that a
            // refusal comes from the modes make() sets. The output files need nothing more: they
            // are opened before setpriv changes the user.
            fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
            fs::permissions(dir, fs::perms::all);
        }
        fs::path store;
        if (const std::string skip = c.make(dir, store); !skip.empty()) {
            std::cout << "[ SKIPPED  ] row '" << c.name << "': " << skip << '\n';
            continue;
        }
        const Ended ended = play(store, "pref x 1\nframes 1\n", runner);
        // Must come before the dereference below. It ends the whole test, so later rows do not run
        // after a hang.
        ASSERT_TRUE(ended.code) << "hung";
        EXPECT_EQ(*ended.code, c.code) << ended.err;
        if (*c.says) {
            // A refused path is one line; a store that plays on may add where a damaged file went.
            if (c.code == 2) {
                // The first newline must also be the last character: in "no\n" it is at 2 and the
                // size is 3. Empty output passes here, as both sides wrap to npos, and is caught
                // by the next check.
                EXPECT_EQ(ended.err.find('\n'), ended.err.size() - 1) << ended.err;
            }
            // Only the first line is searched; without a newline, substr() takes the whole text.
            EXPECT_NE(ended.err.substr(0, ended.err.find('\n')).find(c.says), std::string::npos) << ended.err;
        } else {
            EXPECT_EQ(ended.err, "");
        }
        c.check(dir);
    }
}

// The first game writes n = 1, 2, ... while the second, started once the first holds the store, tries
// to write its own key. The second is killed at a random moment, then the first one.
TEST_F(StoreProgram, TwoGamesOnOneStoreKilledAtRandomMomentsLoseNothing) {
    constexpr int kWrites = 600;  // about a second of saving
    std::string first, second;
    for (int n = 1; n <= kWrites; ++n) {
        first += "pref n " + std::to_string(n) + "\nframes 1\n";
        // The second game's values of n run from 1001 to 1600, above anything the first one
        // writes, so a single one that reached the store would fail the range check below.
        // "intruder" is written by the second game alone.
        second +=
            "pref intruder " + std::to_string(n) + "\npref n " + std::to_string(1000 + n) + "\nframes 1\n";
    }
    first += "wait 600\n";
    second += "wait 600\n";
    writeBytes(dir_ / "first.play", first);
    writeBytes(dir_ / "second.play", second);

    int refused = 0;  // rounds where the second game lived long enough to find the store taken
    std::mt19937 random(20261225);
    // The second game takes a fifth of a second to reach its store; the first one is still saving.
    std::uniform_int_distribution<int> pause(100, 400);
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path here = dir_ / ("round" + std::to_string(round));
        fs::create_directory(here);
        const fs::path store = here / "prefs.txt";
        const auto args = [&](const char* script) {
            return std::vector<std::string>{"--headless", "--prefs", store.string(), "--script",
                                            (dir_ / script).string()};
        };
        const pid_t a = start(args("first.play"), here / "a.out", here / "a.err");
        ASSERT_GT(a, 0);
        const auto until = std::chrono::steady_clock::now() + 10s;
        // The second game may start only once the store exists; otherwise it could take the store
        // first and the roles would be swapped.
        while (!fs::exists(store) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(fs::exists(store));
        const pid_t b = start(args("second.play"), here / "b.out", here / "b.err");
        ASSERT_GT(b, 0);
        // SIGKILL cannot be caught, so neither game gets to tidy up. The first one outlives the
        // second by another 100 to 400 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        ::kill(b, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause(random)));
        ::kill(a, SIGKILL);
        // Both must be reaped before the files are read, or a save could still be under way.
        finish(b, 5000ms);
        finish(a, 5000ms);

        const std::string said = readBytes(here / "b.err");
        // Silence is accepted, as the second game may die before it reaches the store. Anything it
        // does say must be the single line of refusal.
        if (!said.empty()) {
            EXPECT_NE(said.find("another game is using"), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
            ++refused;
        }

        const PrefsReading main = engine::prefs_format::parse(readBytes(store));
        // Stops here if the store does not parse, as its values would then prove nothing.
        ASSERT_EQ(main.status, PrefsReading::Status::Loaded) << main.problem;
        EXPECT_FALSE(main.values.contains("intruder"));
        ASSERT_TRUE(main.values.contains("n"));
        const int n = main.values.at("n");
        EXPECT_TRUE(n >= 1 && n <= kWrites) << n;
        // A missing backup is accepted, but one that exists must be whole and free of the second
        // game's key.
        if (fs::exists(here / "prefs.txt.bak")) {
            const PrefsReading backup = engine::prefs_format::parse(readBytes(here / "prefs.txt.bak"));
            EXPECT_EQ(backup.status, PrefsReading::Status::Loaded) << backup.problem;
            EXPECT_FALSE(backup.values.contains("intruder"));
        }
    }
    // If the second game seldom got as far as the store, the missing "intruder" would show little;
    // 20 of the 30 rounds must have met the refusal.
    EXPECT_GE(refused, 20);
}

}  // namespace
