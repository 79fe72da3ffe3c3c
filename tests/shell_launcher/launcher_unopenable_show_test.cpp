// The launcher over a show folder that cannot open: a show file that cannot be read or a missing
// change log gets a message that names the file and what can be done, closing it ends the program
// with status 1, the error log records the error and the folder stays as it was. Every QML warning
// fails the test.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "launcher_fixture.h"

namespace {

using vesk::fixtures::ShowBuilder;
using vesk::shell_test::ExitStatusAfter;
using vesk::shell_test::LauncherTest;
using vesk::shell_test::ShownDialogs;
namespace fs = std::filesystem;

// Reads in binary so the bytes compare exactly. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Every entry below the folder with its kind and, for a file, its bytes and modification time.
std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    // The map sorts by relative path, so two snapshots compare equal whatever order the directory
    // is read in.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        // Looks at the entry itself without following links, so a link is recorded as "other" and
        // not as its target.
        switch (entry.symlink_status().type()) {
        case fs::file_type::regular:
            // With the modification time included, a file rewritten with the same bytes still
            // counts as changed.
            entries[name] = "file " + std::to_string(entry.last_write_time().time_since_epoch().count()) +
                            " " + ReadAll(entry.path());
            break;
        case fs::file_type::directory:
            entries[name] = "folder";
            break;
        case fs::file_type::fifo:
            // Only the kind is recorded: opening a pipe for reading would block until something
            // opened it for writing.
            entries[name] = "pipe";
            break;
        default:
            entries[name] = "other";
        }
    }
    return entries;
}

// Ways to spoil a file; each replaces whatever is at the path.
struct Spoil {
    const char* name;
    std::function<void(const fs::path&)> apply;
    // What the message gives as the reason, in part.
    const char* reason;
};

void WriteRandomBytes(const fs::path& path)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(34);
    std::string bytes(4096, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

void WriteEmpty(const fs::path& path)
{
    std::ofstream(path, std::ios::trunc);
}

const std::vector<Spoil>& Spoils()
{
    static const std::vector<Spoil> spoils = {
        {"random bytes", WriteRandomBytes, "JSON"},
        {"empty", WriteEmpty, "JSON"},
        {"a folder",
         [](const fs::path& path) {
             // The path has to be free first, since neither a folder nor a pipe can be created
             // over an existing file. Removing a path that does not exist does nothing, so this
             // also works for a log not yet written.
             fs::remove(path);
             fs::create_directory(path);
         },
         "not a regular file"},
        {"a named pipe",
         [](const fs::path& path) {
             fs::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         "not a regular file"},
    };
    return spoils;
}

// The same two-song show with another log version or format. Often only its file name is used, to
// place a damaged log where that version would be.
ShowBuilder ShowAt(uint16_t major, uint16_t minor, int format = 1)
{
    ShowBuilder builder = vesk::shell_test::TwoSongShow();
    builder.LogVersion(major, minor).LogFormat(format);
    return builder;
}

TEST_F(LauncherTest, AShowFileThatCannotBeReadIsToldAndClosingTheMessageEndsWithStatusOne)
{
    struct Case {
        std::string name;
        // Writes the show folder and spoils it.
        std::function<void(const fs::path& folder)> prepare;
        std::string title;
        // Each is in the message.
        std::vector<std::string> said;
    };
    // Version 1.0 is the intact log the cases start from; the names for 1.1 and 1.2 are where
    // newer, unreadable logs go.
    const ShowBuilder show = ShowAt(1, 0);
    const std::string log10 = show.LogDataFileName();
    const std::string log11 = ShowAt(1, 1).LogDataFileName();
    const std::string log12 = ShowAt(1, 2).LogDataFileName();
    std::vector<Case> cases;
    // Each way of spoiling gives two cases, one for the newest log and one for the show data.
    for (const Spoil& spoil : Spoils()) {
        cases.push_back({std::string("the newest change log: ") + spoil.name,
                         [&, spoil](const fs::path& folder) {
                             // The show brings a readable 1.0 and the spoiled file takes the place
                             // of 1.1, so the message can offer 1.0 as the way out.
                             show.WriteTo(folder.string());
                             spoil.apply(folder / log11);
                         },
                         "Change Log Unreadable",
                         {"\"" + log11 + "\", cannot be read: ", spoil.reason,
                          "The newest version that can be read is 1.0 (\"" + log10 +
                              "\"). To open it, move \"" + log11 + "\" out of the show folder "}});
        cases.push_back(
            {std::string("the show data: ") + spoil.name,
             [&, spoil](const fs::path& folder) {
                 show.WriteTo(folder.string());
                 spoil.apply(folder / show.ShowDataFileName());
             },
             "Show Data Unreadable",
             {"The show data \"" + show.ShowDataFileName() + "\" in the show folder ", spoil.reason}});
    }
    cases.push_back(
        {"a newest change log beside a newer format's and a damaged one",
         [&](const fs::path& folder) {
             // Three logs lie side by side: 1.0 is readable, 1.1 has format 3 and 1.2 is cut-off
             // JSON. The message leads with 1.2, adds 1.1 and asks to move both, because moving
             // only 1.2 would leave 1.1 as the newest.
             show.WriteTo(folder.string());
             ShowAt(1, 1, 3).WriteLogData(folder.string());
             std::ofstream(folder / log12) << "{";
         },
         "Change Log Unreadable",
         {"\"" + log12 + "\", cannot be read: ", "Version 1.1 (\"" + log11 + "\") cannot be read either",
          "is 1.0 (\"" + log10 + "\")", "move \"" + log12 + "\" and \"" + log11 + "\" out"}});
    cases.push_back({"the only change log",
                     [&](const fs::path& folder) {
                         // The text is valid JSON but an array. With no older log to fall back on,
                         // the message has no version to offer.
                         show.WriteTo(folder.string());
                         std::ofstream(folder / log10, std::ios::trunc) << "[]";
                     },
                     "Change Log Unreadable",
                     {"\"" + log10 + "\", cannot be read: ", "No other version of the change log"}});
    cases.push_back({"no change log",
                     [&](const fs::path& folder) {
                         show.WriteTo(folder.string());
                         fs::remove(folder / log10);
                     },
                     "No Change Log",
                     {"holds no change log"}});

    // The error log lies beside the show folder, not in it, so writing it does not disturb the
    // snapshot.
    const fs::path errorLog = dataFolder_ / "vesk_ov_error_log.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = dataFolder_ / "Show";
        fs::remove_all(folder);
        // Removed for each case, so the entry found later comes from this launch.
        fs::remove(errorLog);
        c.prepare(folder);
        WriteSettings();
        // Taken after the damage is done; the start and the closing of the message must leave this
        // state untouched.
        const auto before = Snapshot(folder);

        // Launch captures standard error itself, so standard output needs a capture of its own.
        testing::internal::CaptureStdout();
        Launch();
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(launcher_->GetMainWindow(), nullptr);
        const auto shown = ShownDialogs();
        // Stops the test here if there is no message, since the lines below read the first entry.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, c.title);
        const std::string& text = shown[0].second;
        for (const std::string& part : c.said)
            EXPECT_NE(text.find(part), std::string::npos) << "\"" << part << "\" missing from: " << text;
        EXPECT_NE(text.find(folder.string()), std::string::npos) << text;
        // Two full stops in a row would show that a reason was inserted with its own.
        EXPECT_EQ(text.find(".."), std::string::npos) << text;
        EXPECT_NE(output.find("An EXCEPTION"), std::string::npos) << output;
        EXPECT_NE(ReadAll(errorLog).find("An EXCEPTION"), std::string::npos);

        QWindow* message = vesk::shell_test::ShownDialog(c.title);
        EXPECT_EQ(ExitStatusAfter([message] { message->close(); }), 1);
        EXPECT_EQ(Snapshot(folder), before);
        Restart();
        // Restart leaves this application-wide flag alone, so it is set back for the next case.
        QGuiApplication::setQuitOnLastWindowClosed(true);
    }
}

// The message names every damaged version above the newest one that can be read, so moving the
// files it names opens the show at the first try.
TEST_F(LauncherTest, EveryUnreadableNewerVersionIsNamedSoOneMoveOpensTheShow)
{
    const ShowBuilder show = ShowAt(1, 0);
    const std::string log11 = ShowAt(1, 1).LogDataFileName();
    const std::string log12 = ShowAt(1, 2).LogDataFileName();
    const fs::path folder = dataFolder_ / "Show";
    show.WriteTo(folder.string());
    // The two newer logs are damaged in different ways, one empty and one random, and both must be
    // named.
    WriteEmpty(folder / log11);
    WriteRandomBytes(folder / log12);
    WriteSettings();

    testing::internal::CaptureStdout();
    Launch();
    testing::internal::GetCapturedStdout();
    ASSERT_EQ(launcher_->GetMainWindow(), nullptr);
    const auto shown = ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].first, "Change Log Unreadable");
    const std::string& text = shown[0].second;
    EXPECT_NE(text.find("Version 1.1 (\"" + log11 + "\") cannot be read either."), std::string::npos) << text;

    // The files the message says to move, in its words.
    const std::string move = "To open it, move ";
    // The text between these two phrases holds the quoted file names. The search for the second
    // starts at the first, and both are asserted before substr does arithmetic with them.
    const std::size_t from = text.find(move);
    const std::size_t to = text.find(" out of the show folder " + folder.string(), from);
    ASSERT_NE(from, std::string::npos) << text;
    ASSERT_NE(to, std::string::npos) << text;
    const std::string named = text.substr(from + move.size(), to - from - move.size());
    std::vector<std::string> toMove;
    // The group leaves out the quotes, so each match gives a bare file name that can be joined to
    // a folder.
    static const std::regex quoted("\"([^\"]+)\"");
    for (auto match = std::sregex_iterator(named.begin(), named.end(), quoted);
         match != std::sregex_iterator(); ++match)
        toMove.push_back((*match)[1]);
    // The newest version comes first: 1.2, then 1.1.
    EXPECT_EQ(toMove, (std::vector<std::string>{log12, log11})) << named;

    const std::string logged = ReadAll(dataFolder_ / "vesk_ov_error_log.txt");
    // The error log gives each damaged file with its full path, followed by a colon.
    for (const std::string& file : {log12, log11})
        EXPECT_NE(logged.find((folder / file).string() + ": "), std::string::npos) << logged;
    EXPECT_NE(logged.find("the newest version that can be read is 1.0 (" + show.LogDataFileName() + ")"),
              std::string::npos)
        << logged;

    QWindow* message = vesk::shell_test::ShownDialog("Change Log Unreadable");
    EXPECT_EQ(ExitStatusAfter([message] { message->close(); }), 1);
    Restart();
    QGuiApplication::setQuitOnLastWindowClosed(true);

    // A sibling of the show folder, so the moved logs are out of the launcher's sight there.
    const fs::path movedTo = dataFolder_ / "Moved";
    fs::create_directory(movedTo);
    for (const std::string& file : toMove)
        fs::rename(folder / file, movedTo / file);
    // The settings are unchanged and only 1.0 is left, so the show must open without a message.
    Launch();
    EXPECT_NE(launcher_->GetMainWindow(), nullptr);
    EXPECT_TRUE(ShownDialogs().empty());
}

} // namespace
