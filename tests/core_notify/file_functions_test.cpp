/*
 * Tests the file helpers: cleaning names, reading and writing whole files, creating folders,
 * logging exceptions and handling temporary files. Each fixture test works in a folder of its own
 * and often counts the entries at the end to show that no temporary file stayed behind. A write
 * goes to a temporary file next to the target, which takes the target's name at Commit. The
 * clean-up tests depend on this, as they must tell a file still held by its writer from a
 * leftover.
 */
#include "vesk_core/file_functions.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "kit/thread_names.h"
#include "vesk_core/temporary_file.h"

namespace {

namespace fs = std::filesystem;
using vesk::core::DataVector;

// The folder name holds the test name and the process id, so tests running at the same time in
// different processes do not share files. SetUp clears the folder first, in case an earlier run
// with the same id left one.
class TempFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::temp_directory_path() /
               (std::string("vesk_files_") + test->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    std::string Path(const std::string& name) const { return (root / name).string(); }

    std::string ReadText(const fs::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }

    // Counts direct entries only, hidden ones included, but not what lies inside subfolders.
    std::size_t EntryCount() const
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(root), fs::directory_iterator()));
    }

    fs::path root;
};

TEST(ForceAllowedTest, MakesOneSafeFileNameComponent)
{
    // Forbidden characters and control characters become underscores one by one, and dots and
    // spaces are trimmed at both ends. "../../etc/passwd" first turns into ".._.._etc_passwd" and
    // then loses its leading dots, while the inner ones stay. UTF-8 text passes unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"Acme Theatre", "Acme Theatre"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"tab\there\nnul", "tab_here_nul"},
        {"../../etc/passwd", "_.._etc_passwd"},
        {"  .hidden. ", "hidden"},
        {"..", "_"},
        {".", "_"},
        {"", "_"},
        {" . ", "_"},
        {"Caf\xc3\xa9 \xe2\x99\xab", "Caf\xc3\xa9 \xe2\x99\xab"},
    };
    for (const auto& [text, expected] : cases) {
        const std::string cleaned = vesk::ForceAllowed(text);
        EXPECT_EQ(cleaned, expected) << "for \"" << text << "\"";
        // Cleaning a cleaned name must change nothing, or a name cleaned twice would lead to
        // another file.
        EXPECT_EQ(vesk::ForceAllowed(cleaned), cleaned) << "not idempotent for \"" << text << "\"";
    }
}

TEST_F(TempFolder, WriteReplacesContentAndReadsBackExactly)
{
    // Holds a zero byte, line ends and 0x1a, which would be at risk if the data were handled as
    // text. The 9 bytes written first are longer, so a write that did not replace the whole file
    // would leave a tail.
    const DataVector bytes{0x00, 0xff, 0x0a, 0x0d, 0x1a, 0x80};
    vesk::WriteBinaryFile(Path("data.bin"), DataVector{1, 2, 3, 4, 5, 6, 7, 8, 9});
    vesk::WriteBinaryFile(Path("data.bin"), bytes);
    vesk::WriteBinaryFile(Path("empty.bin"), {});

    EXPECT_EQ(vesk::ReadBinaryFile(Path("data.bin")), bytes);
    EXPECT_TRUE(vesk::ReadBinaryFile(Path("empty.bin")).empty());
    EXPECT_EQ(EntryCount(), 2u) << "a temporary file was left behind";
}

TEST_F(TempFolder, NamesUpToTheLimitAreWrittenWhateverTheirCharacters)
{
    // The temporary file's name is shortened to fit, never inside a UTF-8 character: the marker and
    // the random part take 22 bytes.
    const std::string twoByte = "\xc3\xa9";
    // A file name may take 255 bytes, which leaves 255 - 22 = 233 for the target's name. A name of
    // 233 is kept whole and one of 234 loses a byte. In the last case the two-byte character
    // covers bytes 233 and 234, so cutting at 233 would split it and only 232 are kept.
    const struct {
        std::string name;
        std::size_t kept; // bytes of the name the temporary file's name keeps
    } cases[] = {
        {std::string(255, 'n'), 233},
        {std::string(233, 'n'), 233},
        {std::string(234, 'n'), 233},
        {std::string(232, 'n') + twoByte + std::string(21, 'n'), 232},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.size());
        const std::string target = Path(c.name);
        {
            // Goes out of scope without a Commit, which removes its file, so the write below
            // starts without it.
            const vesk::TemporaryFile temporary(target);
            const std::string name = fs::path(temporary.Path()).filename().string();
            // rfind from position 0 that returns 0 means that the name starts with this text.
            EXPECT_EQ(name.rfind(c.name.substr(0, c.kept) + ".vesk-tmp-", 0), 0u) << name;
        }
        std::ofstream(target) << "original";
        vesk::WriteBinaryFile(target, DataVector{'n', 'e', 'w'});
        EXPECT_EQ(ReadText(target), "new");
        fs::remove(target);
    }
    EXPECT_EQ(EntryCount(), 0u) << "a temporary file was left behind";
}

TEST_F(TempFolder, FailedWriteGivesItsReasonAndLeavesTheExistingFileWholeAndNoTemporaryFile)
{
    const std::string folderInTheWay = Path("folder");
    fs::create_directories(fs::path(folderInTheWay) / "child");
    std::ofstream(Path("file")) << "original";
    const struct {
        std::string target;
        std::string reason;
    } cases[] = {
        {Path(std::string(256, 'n')), "File name too long"},
        {folderInTheWay, "Is a directory"},
        {Path("missing/file"), "No such file or directory"},
        {Path("file/child"), "Not a directory"},
    };
    for (const auto& c : cases) {
        try {
            vesk::WriteBinaryFile(c.target, DataVector{'x'});
            ADD_FAILURE() << "no error for " << c.target;
        } catch (const std::system_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to write file: " + c.target + ": " + c.reason);
        }
    }

    EXPECT_EQ(ReadText(Path("file")), "original");
    EXPECT_TRUE(fs::is_directory(fs::path(folderInTheWay) / "child"));
    // Just the folder and the file created above.
    EXPECT_EQ(EntryCount(), 2u) << "a temporary file was left behind";
}

TEST_F(TempFolder, OnlyRegularFilesAreReadAndNoneWaitsForAWriter)
{
    // Opening a pipe for reading normally blocks until a writer appears, and there is none here. A
    // reader that did not guard against this would hang the test.
    const std::string pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {Path("missing.bin"), "No such file or directory"},
        {root.string(), "not a regular file"},
        {pipe, "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    for (const auto& c : cases) {
        try {
            vesk::ReadBinaryFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const vesk::FileReadError& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to read file: " + c.path + ": " + c.reason);
            EXPECT_EQ(e.Reason(), c.reason);
        }
        // The same check for readers that open the file themselves.
        try {
            vesk::RequireRegularFile(c.path);
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const vesk::FileReadError& e) {
            EXPECT_EQ(e.Reason(), c.reason);
        }
    }
    std::ofstream(Path("regular")) << "x";
    EXPECT_NO_THROW(vesk::RequireRegularFile(Path("regular")));
}

TEST_F(TempFolder, TextLargerThanTheLimitIsRefusedUnread)
{
    const std::string path = Path("text");
    std::ofstream(path) << "0123456789";
    // The limit is inclusive: 10 bytes pass with a limit of 10 and are refused with 9.
    EXPECT_EQ(vesk::ReadTextFile(path, 10), "0123456789");
    try {
        vesk::ReadTextFile(path, 9);
        ADD_FAILURE() << "a file over the limit was read";
    } catch (const vesk::FileReadError& e) {
        EXPECT_EQ(e.Reason(), "its 10 bytes are more than the 9 allowed");
    }
}

TEST_F(TempFolder, MakeDirectoryIfNeededCreatesParentsAndRefusesAFileInTheWay)
{
    const std::string nested = Path("a/b/c");
    vesk::MakeDirectoryIfNeeded(nested);
    // A folder that already exists is no error, so callers need not check first.
    vesk::MakeDirectoryIfNeeded(nested);
    EXPECT_TRUE(fs::is_directory(nested));

    std::ofstream(Path("file")) << "x";
    EXPECT_THROW(vesk::MakeDirectoryIfNeeded(Path("file")), fs::filesystem_error);
    EXPECT_THROW(vesk::MakeDirectoryIfNeeded(Path("file/sub")), fs::filesystem_error);
}

TEST_F(TempFolder, LastModifiedTimeIsInSecondsSince1970)
{
    const std::string path = Path("dated");
    std::ofstream(path) << "x";
    // Midnight UTC on 1 January 2021, 18628 days of 86400 seconds after the start of 1970. The
    // file clock may count from another epoch, hence the conversion before the time is set.
    const auto newYear2021 = std::chrono::sys_seconds(std::chrono::seconds(1609459200));
    fs::last_write_time(path, std::chrono::file_clock::from_sys(newYear2021));

    EXPECT_EQ(vesk::GetFileLastModifiedTime(path), 1609459200u);
    EXPECT_THROW(vesk::GetFileLastModifiedTime(Path("missing")), std::runtime_error);
}

TEST_F(TempFolder, ExceptionLogLineCarriesTimeFullThreadNameSourceAndText)
{
    const std::string log = Path("vesk.threaderr");
    kit::SetThreadExceptionLogPath(log);
    // The name belongs to the thread that sets it, so a separate thread keeps the test's own
    // thread unnamed. The join ensures that both lines are written before the log is read.
    std::thread([] {
        kit::threadNames.SetNameOfCurrentThread("update_generator");
        vesk::VeskLogException("first\nsecond", "player_core/Sources/gui_update", 638);
        vesk::VeskLogException("Unknown exception.", "player_core/Sources/gui_update", 631);
    }).join();
    kit::SetThreadExceptionLogPath(Path("no/such/folder/log"));
    // Logging must not throw even if its file cannot be opened, since it runs where an exception
    // is already being handled.
    EXPECT_NO_THROW(vesk::VeskLogException("lost", "here", 1));
    // The path stays set beyond this test, so it is reset before TearDown removes the folder it
    // pointed into.
    kit::SetThreadExceptionLogPath("");

    const std::string stamp =
        "[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z \\[update_generator\\] ";
    // The pattern must match the whole text: two lines, one for each entry, with the line break
    // inside "first\nsecond" turned into a space and no trace of "lost".
    EXPECT_THAT(ReadText(log),
                testing::MatchesRegex(stamp + "player_core/Sources/gui_update:638: first second\n" + stamp +
                                      "player_core/Sources/gui_update:631: Unknown exception\\.\n"));
}

} // namespace

namespace {

TEST_F(TempFolder, AFileBeingWrittenIsNoLeftoverWhileItsWriterHoldsIt)
{
    // A leftover is the program's own temporary file that no one holds; the rest stays.
    const std::string stale = "show.logdata.vesk-tmp-Ab3xZ9Ab3xZ9";
    // Near misses of the naming pattern: another marker, 11 characters at the end instead of 12,
    // an underscore among them, and the marker in capitals.
    const std::vector<std::string> kept = {"notes.tmp-abcdef", "notes.vesk-tmp-Ab3xZ9Ab3xZ",
                                           "notes.vesk-tmp-Ab3xZ9Ab3x_9", "notes.VESK-TMP-Ab3xZ9Ab3xZ9"};
    for (const std::string& name : kept)
        std::ofstream(Path(name)) << "kept";
    std::ofstream(Path(stale)) << "{";
    // Holds its file until Commit, so the clean-up below has to pass over it although its name
    // fits the pattern.
    vesk::TemporaryFile held(Path("show-1.1.logdata"));
    const std::string heldName = fs::path(held.Path()).filename().string();
    EXPECT_TRUE(vesk::IsTemporaryFileName(heldName)) << heldName;
    EXPECT_EQ(heldName.rfind("show-1.1.logdata.vesk-tmp-", 0), 0u) << heldName;

    EXPECT_EQ(vesk::RemoveLeftoverTemporaryFiles(root.string()), std::vector<std::string>{stale});
    EXPECT_FALSE(vesk::RemoveIfLeftoverTemporaryFile(held.Path()));
    for (const std::string& name : kept)
        EXPECT_EQ(ReadText(Path(name)), "kept") << name;

    // The file takes the target's name, which leaves the four kept files and this one.
    held.Commit();
    EXPECT_TRUE(fs::is_regular_file(Path("show-1.1.logdata")));
    EXPECT_EQ(EntryCount(), kept.size() + 1);
}

TEST_F(TempFolder, WritesSurviveACleanUpRunningAlongside)
{
    std::atomic<bool> writing{true};
    // Cleans up without pause, so some runs are likely to fall between the creation of a temporary
    // file and its renaming. A clean-up that took a file in use would make that write fail.
    std::thread cleanUp([&] {
        while (writing)
            vesk::RemoveLeftoverTemporaryFiles(root.string());
    });
    for (uint8_t i = 0; i < 200; ++i) {
        // Errors are caught inside the loop so that the flag is still cleared and the thread
        // joined. Destroying a running thread object would end the whole program.
        try {
            vesk::WriteBinaryFile(Path("show.logdata"), DataVector{i});
        } catch (const std::system_error& e) {
            ADD_FAILURE() << e.what();
        }
    }
    writing = false;
    cleanUp.join();
    EXPECT_EQ(vesk::ReadBinaryFile(Path("show.logdata")), DataVector{199});
}

TEST_F(TempFolder, WrittenFileGetsTheUsualPermissionsAndAReplacedOneKeepsItsOwn)
{
    // The umask applies to the whole process, so the old value is put back below. With 022 a new
    // file gets 0666 less the write bits of group and others, which is 0644.
    const mode_t previous = ::umask(022);
    vesk::WriteBinaryFile(Path("show.logdata"), DataVector{'{', '}'});
    vesk::WriteBinaryFile(Path("private"), DataVector{'a'});
    // Narrowed to 0600 between two writes. The second write replaces the file and must carry this
    // mode over instead of using the usual 0644.
    fs::permissions(Path("private"), fs::perms::owner_read | fs::perms::owner_write);
    vesk::WriteBinaryFile(Path("private"), DataVector{'b'});
    ::umask(previous);
    EXPECT_EQ(fs::status(Path("show.logdata")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
    EXPECT_EQ(fs::status(Path("private")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(vesk::ReadBinaryFile(Path("private")), DataVector{'b'});
}

// The owner can write the temporary file whatever the target's mode, and it is never readable by
// more users than the target; the target's mode comes back exactly at Commit. A narrow umask has
// no say over a replaced file's mode.
TEST_F(TempFolder, ATemporaryFileIsOwnerWritableAndNoWiderThanItsTargetAndTakesItsModeAtCommit)
{
    const mode_t previous = ::umask(077);
    // Adding the owner's write bit makes 0440 into 0640 and 0444 into 0644 while the file is open,
    // and 0600 stays as it is. The umask 077 would strip the group and other bits if the mode were
    // merely requested at creation.
    for (const mode_t mode : {0440, 0444, 0600}) {
        SCOPED_TRACE(::testing::Message() << std::oct << mode);
        const std::string target = Path("show.logdata");
        std::ofstream(target) << "old";
        EXPECT_EQ(::chmod(target.c_str(), mode), 0);
        vesk::TemporaryFile temporary(target);
        struct stat open {};
        // Asks through the descriptor, so the mode is that of the temporary file itself, before it
        // takes the target's name.
        EXPECT_EQ(::fstat(temporary.Descriptor(), &open), 0);
        EXPECT_EQ(open.st_mode & 07777, mode | S_IWUSR);
        temporary.Commit();
        struct stat committed {};
        EXPECT_EQ(::stat(target.c_str(), &committed), 0);
        EXPECT_EQ(committed.st_mode & 07777, mode);
    }
    ::umask(previous);
}

} // namespace
