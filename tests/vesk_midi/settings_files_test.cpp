/*
 * Exercises the JSON files that keep the learned MIDI commands and the MIDI time code settings:
 * what is taken from valid, damaged, oversized or missing files, and when a change is written
 * back. Tests put raw content at the fixture's two paths, build an object that loads it in its
 * constructor, then compare getters, folder entries and the lines on standard error. Setters save
 * before they return unless the file was refused on loading, so a restart is imitated by building
 * a second object on the same path.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform_testing/temp_folder.h"
#include "vesk_midi/midi_commands.h"
#include "vesk_midi/midi_message_dispatcher.h"
#include "vesk_midi/midi_time_code_controller.h"

namespace {

using midi_commands::LearnedCommand;
using midi_commands::MidiCommands;

// Replaces what the file held. Binary mode keeps the byte count equal to the text's size, which
// the size limit test needs, and the temporary stream closes at the end of the statement, so a
// reader opened next sees all of it.
void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A missing file and an empty one both give an empty string.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Counts newline characters, so a message without a final newline would not be counted.
size_t LineCount(const std::string& text)
{
    return std::count(text.begin(), text.end(), '\n');
}

// Lists direct entries only, in no defined order, so callers that expect more than one name sort
// them or compare just the number.
std::vector<std::string> FolderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// googletest builds a new fixture for each test, so settings written by one test are not seen by
// the next.
class SettingsFilesTest : public ::testing::Test {
protected:
    // Goes through the real loading path. The map is returned by value and so outlives the
    // temporary MidiCommands it comes from.
    std::map<uint8_t, LearnedCommand> CommandsReadFrom(const std::string& text)
    {
        WriteText(commandsPath_, text);
        return MidiCommands(dispatcher_, commandsPath_).GetLearnedCommands();
    }

    // Has to stay ahead of the two paths, which are computed from it during member initialization.
    vesk::fixtures::TempFolder folder_;
    const std::string commandsPath_ = folder_ / "midiCommandSettings";
    const std::string timeCodePath_ = folder_ / "midiTimeCodeSettings";
    // As a fixture member it outlives every MidiCommands that a test body builds on it.
    MidiMessageDispatcher dispatcher_;
};

TEST_F(SettingsFilesTest, LearnedCommandsSurviveARestartInTheDocumentedForm)
{
    {
        MidiCommands commands(dispatcher_, commandsPath_);
        // Commands 0 and 8, channels 0 and 15 and the data value 127 sit at the edges of what is
        // accepted; the next test sees 9, 16 and 128 dropped. Command 3 is set and then unset, so
        // it must be absent after rereading.
        commands.SetMidiCommand(0, 0x90, 0, 60);
        commands.SetMidiCommand(8, 0xB0, 15, 127);
        commands.SetMidiCommand(3, 0xC0, 9, 0);
        commands.UnsetMidiCommand(3);
    }
    EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"midiCommandSettings"})
        << "no temporary file left";

    MidiCommands reread(dispatcher_, commandsPath_);
    const std::map<uint8_t, LearnedCommand> expected = {{0, {0x90, 0, 60}}, {8, {0xB0, 15, 127}}};
    EXPECT_EQ(reread.GetLearnedCommands(), expected);

    // Reading handwritten text pins the file format itself, where the round trip above would only
    // show that writer and reader agree. The status bytes are decimal there: 0x90 is 144 and 0xB0
    // is 176.
    EXPECT_EQ(CommandsReadFrom(R"({"commands": {"0": [144, 0, 60], "8": [176, 15, 127]}})"), expected);
}

TEST_F(SettingsFilesTest, DamagedCommandFilesGiveWhatIsValidWithOneLineOnStandardError)
{
    struct Case {
        const char* text;
        std::map<uint8_t, LearnedCommand> learned;
    };
    // The first six texts yield nothing, and even "{}" earns a line, unlike a missing file. In the
    // last one only "0" and "07" survive, the latter as command 7. The others fail for a missing
    // value, a status with channel bits (149 is 0x95), channel 16, data 128, an unaccepted message
    // kind (224 is 0xE0), a wrong type, a key that is not a command number, or a negative status.
    const Case cases[] = {
        {"", {}},
        {"{\"commands\": {\"0\": [144, 0, 6", {}},
        {"\x89PNG", {}},
        {"[[144, 0, 60]]", {}},
        {"{\"commands\": 5}", {}},
        {"{}", {}},
        {R"({"commands": {"0": [144, 0, 60], "1": [144, 0], "2": [149, 0, 60], "3": [144, 16, 60],
              "4": [144, 0, 128], "5": [224, 0, 60], "6": "144,0,60", "9": [144, 0, 60], "x": [144, 0, 60],
              "07": [144, 0, 61], "-1": [144, 0, 60], "8": [-144, 0, 60]}})",
         {{0, {0x90, 0, 60}}, {7, {0x90, 0, 61}}}},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(CommandsReadFrom(c.text), c.learned) << c.text;
        // One line per file, not per fault: the last text has ten bad entries and still gives a
        // single line.
        EXPECT_EQ(LineCount(testing::internal::GetCapturedStderr()), 1u) << c.text;
    }
}

// A file beyond the limit is refused before it is read, with one line, and stays as it was.
TEST_F(SettingsFilesTest, FilesLargerThanOneMegabyteAreRefusedUnreadAndKept)
{
    constexpr std::size_t kLimit = 1 << 20;
    // Valid settings, padded with blanks to the size.
    const auto padded = [](const std::string& json, std::size_t size) {
        // Takes off the closing brace, adds blanks and puts the brace back, which gives (n - 1) +
        // (size - n) + 1 = size bytes. The JSON must not be longer than size, or the unsigned
        // subtraction wraps.
        return json.substr(0, json.size() - 1) + std::string(size - json.size(), ' ') + "}";
    };
    struct Case {
        std::size_t size;
        bool read;
    };
    // The limit is inclusive: 1048576 bytes are read, one more is refused.
    for (const Case c : {Case{kLimit, true}, Case{kLimit + 1, false}}) {
        SCOPED_TRACE(c.size);
        const std::string commands = padded(R"({"commands": {"0": [144, 0, 60]}})", c.size);
        const std::string timeCode = padded(R"({"active": true, "frame_rate": 3, "port": 2})", c.size);
        WriteText(commandsPath_, commands);
        WriteText(timeCodePath_, timeCode);
        testing::internal::CaptureStderr();
        // Both objects load inside the same capture, so a refused size gives two lines, one per
        // file.
        const bool learned = !MidiCommands(dispatcher_, commandsPath_).GetLearnedCommands().empty();
        const bool active = MidiTimeCodeController(timeCodePath_).GetIsActive();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(learned, c.read);
        EXPECT_EQ(active, c.read);
        if (c.read) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_EQ(LineCount(said), 2u) << said;
            EXPECT_NE(said.find(commandsPath_ + ": its 1048577 bytes are more than the 1048576 allowed"),
                      std::string::npos)
                << said;
        }
        // Loading alone must not rewrite a file, whether it was read or refused.
        EXPECT_EQ(ReadText(commandsPath_), commands);
        EXPECT_EQ(ReadText(timeCodePath_), timeCode);
    }
}

// What is at a settings path: its kind and, for a file, its bytes.
std::string PathState(const std::string& path)
{
    // The type is looked up before any read, because opening a pipe with no writer would block.
    // symlink_status does not follow links, so a link left at the path would show as "other" and
    // not as its target.
    switch (std::filesystem::symlink_status(path).type()) {
    case std::filesystem::file_type::regular:
        return "file " + ReadText(path);
    case std::filesystem::file_type::fifo:
        return "pipe";
    case std::filesystem::file_type::directory:
        return "folder";
    default:
        return "other";
    }
}

// A file that cannot be used as a whole is left as it is while changes go on in memory; one that is
// read in part is saved over on the first change.
TEST_F(SettingsFilesTest, RefusedFilesStayAsTheyAreWhateverChanges)
{
    // Same padding as in the test above, fixed at one byte over the limit.
    const auto oversized = [](const std::string& json) {
        return json.substr(0, json.size() - 1) + std::string((1 << 20) + 1 - json.size(), ' ') + "}";
    };
    struct Case {
        const char* name;
        // Receives a free path and valid JSON for it, and leaves something there in the state the
        // case is about. A failed ASSERT inside leaves only this function, not the test.
        std::function<void(const std::string& path, const std::string& json)> spoil;
        const char* said; // in the one line each file gives, after its path
        // True if the path must be unchanged after the session, false if the first change must
        // have saved over it.
        bool kept;
    };
    const Case cases[] = {
        {"over the limit",
         [&](const std::string& path, const std::string& json) { WriteText(path, oversized(json)); },
         ": its 1048577 bytes are more than the 1048576 allowed", true},
        {"a named pipe",
         [](const std::string& path, const std::string&) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
         ": not a regular file", true},
        {"a folder",
         [](const std::string& path, const std::string&) { std::filesystem::create_directory(path); },
         ": not a regular file", true},
        {"not JSON",
         [](const std::string& path, const std::string& json) { WriteText(path, json.substr(0, 9)); },
         ": not JSON (", true},
        {"not a JSON object",
         [](const std::string& path, const std::string& json) { WriteText(path, "[" + json + "]"); },
         ": not a JSON object", true},
        {"read in part",
         [](const std::string& path, const std::string&) {
             // One text serves both readers: the first meets an invalid command, the second an
             // "active" that is not a boolean.
             WriteText(path, R"({"commands": {"0": [1, 2, 3]}, "active": 3})");
         },
         " ignored in part: ", false},
    };
    // Ends with the newline, so the check below ties it to the end of the line.
    const std::string notSaved = "; the defaults are used, and this session's changes are not saved\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears whatever the previous case left, be it a file, pipe or folder; mkfifo, for one,
        // fails on a path that exists. On the first pass there is nothing to remove, which is no
        // error.
        std::filesystem::remove_all(commandsPath_);
        std::filesystem::remove_all(timeCodePath_);
        c.spoil(commandsPath_, R"({"commands": {"0": [144, 0, 60], "8": [176, 15, 64]}})");
        c.spoil(timeCodePath_, R"({"active": true, "frame_rate": 3, "port": 2})");
        const std::string commandsBefore = PathState(commandsPath_);
        const std::string timeCodeBefore = PathState(timeCodePath_);

        // The capture covers the changes as well as the loading, so the two lines expected below
        // also show that later changes add no further message.
        testing::internal::CaptureStderr();
        {
            MidiCommands commands(dispatcher_, commandsPath_);
            MidiTimeCodeController timeCode(timeCodePath_);
            commands.SetMidiCommand(1, 0x90, 1, 61);
            commands.SetMidiCommand(2, 0x90, 1, 62);
            commands.UnsetMidiCommand(2);
            // Learning that is started and cancelled is one more way to trigger a save, and must
            // leave no entry behind.
            commands.LearnMidiCommandNoAssign(3);
            commands.CancelLearning(3);
            timeCode.ActivateMidiTimeCode();
            // Rate 24 and port 5 differ from the file's values and from the defaults (25 and 0),
            // so the getters can only return them if these calls took effect in memory.
            timeCode.SetFrameRate(FR_24);
            timeCode.SetOutputPortIndex(5);
            // Commands 0 and 8 from a refused file must not show up here, not even where its JSON
            // was complete, as in the oversized case.
            EXPECT_EQ(commands.GetLearnedCommands(), (std::map<uint8_t, LearnedCommand>{{1, {0x90, 1, 61}}}));
            EXPECT_TRUE(timeCode.GetIsActive());
            EXPECT_EQ(timeCode.GetFrameRate(), FR_24);
            EXPECT_EQ(timeCode.GetOutputPortIndex(), 5u);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(LineCount(said), 2u) << said;
        for (const std::string& path : {commandsPath_, timeCodePath_}) {
            const std::size_t at = said.find("MIDI settings " + path + c.said);
            ASSERT_NE(at, std::string::npos) << said;
            // Cuts out this file's line up to its newline. A file read in part must not announce
            // that changes are lost, since they are saved.
            EXPECT_EQ(said.substr(at, said.find('\n', at) + 1 - at).ends_with(notSaved), c.kept) << said;
        }
        // Checks both directions: a kept path has the same kind and bytes as before, and a partly
        // read one must really differ.
        EXPECT_EQ(PathState(commandsPath_) == commandsBefore, c.kept);
        EXPECT_EQ(PathState(timeCodePath_) == timeCodeBefore, c.kept);
        // The two entries are the settings paths themselves, whatever kind they are.
        EXPECT_EQ(FolderEntries(folder_.Path()).size(), 2u) << "no temporary file left";
    }
}

// A missing file is the normal first start, so unlike an empty or damaged one it gives no message.
TEST_F(SettingsFilesTest, MissingFilesGiveDefaultsQuietly)
{
    testing::internal::CaptureStderr();
    EXPECT_TRUE(MidiCommands(dispatcher_, commandsPath_).GetLearnedCommands().empty());
    const MidiTimeCodeController timeCode(timeCodePath_);
    EXPECT_FALSE(timeCode.GetIsActive());
    EXPECT_EQ(timeCode.GetFrameRate(), FR_25);
    // Index 0 is also a real port, so only this flag tells "no port chosen" from "port 0".
    EXPECT_FALSE(timeCode.GetHasOutputPortIndex());
    EXPECT_EQ(timeCode.GetOutputPortIndex(), 0u);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(FolderEntries(folder_.Path()).empty()) << "reading writes nothing";
}

TEST_F(SettingsFilesTest, TimeCodeSettingsAreSavedOnEveryChange)
{
    {
        MidiTimeCodeController timeCode(timeCodePath_);
        timeCode.ActivateMidiTimeCode();
        timeCode.SetFrameRate(FR_2997_DROP);
        timeCode.SetOutputPortIndex(3);
        // Shutting down, even twice, and preparing for exit must not store the time code as
        // inactive: the reread below still expects it active.
        timeCode.Shutdown();
        timeCode.Shutdown();
        timeCode.PrepareForExit();
    }
    const MidiTimeCodeController reread(timeCodePath_);
    EXPECT_TRUE(reread.GetIsActive());
    EXPECT_EQ(reread.GetFrameRate(), FR_2997_DROP);
    EXPECT_TRUE(reread.GetHasOutputPortIndex());
    EXPECT_EQ(reread.GetOutputPortIndex(), 3u);

    MidiTimeCodeController timeCode(timeCodePath_);
    timeCode.CancelMidiTimeCode();
    // Read by a second object while the first is still alive, so the save must happen in the call
    // and not in a destructor.
    EXPECT_FALSE(MidiTimeCodeController(timeCodePath_).GetIsActive());
    EXPECT_EQ(FolderEntries(folder_.Path()), std::vector<std::string>{"midiTimeCodeSettings"});
}

// Each value is judged alone, so a bad one takes its default while its neighbours keep what the
// file says.
TEST_F(SettingsFilesTest, DamagedTimeCodeValuesFallBackOneByOne)
{
    struct Case {
        const char* text;
        bool active;
        FrameRate rate;
        std::optional<unsigned> port;
    };
    // In the third row only "active" falls back, to false, while rate 3 (FR_30) and port 1 are
    // kept. Rate 4 is out of range and "30" is a string, so both give FR_25; ports -1 and 1.5 give
    // no port. The last two texts are unusable as a whole and give all defaults.
    const Case cases[] = {
        {R"({"active": true, "frame_rate": 0, "port": 2})", true, FR_24, 2u},
        {R"({"active": false, "frame_rate": 3, "port": null})", false, FR_30, std::nullopt},
        {R"({"active": "yes", "frame_rate": 3, "port": 1})", false, FR_30, 1u},
        {R"({"active": true, "frame_rate": 4, "port": -1})", true, FR_25, std::nullopt},
        {R"({"active": true, "frame_rate": "30", "port": 1.5})", true, FR_25, std::nullopt},
        {"true", false, FR_25, std::nullopt},
        {"{\"active\": tr", false, FR_25, std::nullopt},
    };
    for (const Case& c : cases) {
        WriteText(timeCodePath_, c.text);
        testing::internal::CaptureStderr();
        const MidiTimeCodeController timeCode(timeCodePath_);
        // The messages are dropped because this test is about values, but the capture must end
        // before the next round starts one.
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(timeCode.GetIsActive(), c.active) << c.text;
        EXPECT_EQ(timeCode.GetFrameRate(), c.rate) << c.text;
        EXPECT_EQ(timeCode.GetHasOutputPortIndex(), c.port.has_value()) << c.text;
        EXPECT_EQ(timeCode.GetOutputPortIndex(), c.port.value_or(0)) << c.text;
    }
}

// Settings kept elsewhere and linked into the settings folder stay linked: a change is written to
// the file the link names, which keeps its permissions.
TEST_F(SettingsFilesTest, ALinkedFileIsWrittenThroughAndKeepsItsPermissions)
{
    namespace fs = std::filesystem;
    struct Case {
        std::string path;
        const char* before;
        fs::perms mode;
        std::function<void(const std::string& path)> change;
        // Called with the target and not the link, so it proves the change reached the file
        // outside the settings folder.
        std::function<bool(const std::string& path)> holdsTheChange;
    };
    // The modes 0600 and 0640 differ, so a save that gave every file one fixed mode would fail at
    // least one case. The first case also expects command 8 from the old content next to the new
    // command 0.
    const Case cases[] = {
        {commandsPath_, R"({"commands": {"8": [176, 15, 127]}})",
         fs::perms::owner_read | fs::perms::owner_write,
         [&](const std::string& path) { MidiCommands(dispatcher_, path).SetMidiCommand(0, 0x90, 0, 60); },
         [&](const std::string& path) {
             return MidiCommands(dispatcher_, path).GetLearnedCommands() ==
                    std::map<uint8_t, LearnedCommand>{{0, {0x90, 0, 60}}, {8, {0xB0, 15, 127}}};
         }},
        {timeCodePath_, R"({"active": false, "frame_rate": 1, "port": null})",
         fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read,
         [](const std::string& path) { MidiTimeCodeController(path).SetFrameRate(FR_30); },
         [](const std::string& path) { return MidiTimeCodeController(path).GetFrameRate() == FR_30; }},
    };
    // A second folder makes a temporary file visible wherever the save puts it, beside the link or
    // beside the target.
    const vesk::fixtures::TempFolder elsewhere;
    for (const Case& c : cases) {
        const std::string name = fs::path(c.path).filename().string();
        SCOPED_TRACE(name);
        const std::string target = elsewhere / name;
        WriteText(target, c.before);
        fs::permissions(target, c.mode);
        fs::create_symlink(target, c.path);

        c.change(c.path);

        // A save that renamed a new file onto the settings path would replace the link with a
        // regular file and fail here.
        EXPECT_TRUE(fs::is_symlink(c.path));
        EXPECT_TRUE(c.holdsTheChange(target)) << ReadText(target);
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, c.mode);
    }
    auto sorted = [](std::vector<std::string> names) {
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> names = {"midiCommandSettings", "midiTimeCodeSettings"};
    // Each name occurs in both folders, as the link in one and as its target in the other.
    EXPECT_EQ(sorted(FolderEntries(folder_.Path())), names);
    EXPECT_EQ(sorted(FolderEntries(elsewhere.Path())), names) << "no temporary file left";
}

TEST_F(SettingsFilesTest, FailedSaveIsReportedNotSwallowed)
{
    // The parent folder does not exist. Construction still succeeds, as for any missing file, and
    // the exception comes from the first change that has to be saved.
    const std::string unwritable = folder_ / "missing/midiCommandSettings";
    MidiCommands commands(dispatcher_, unwritable);
    EXPECT_THROW(commands.SetMidiCommand(0, 0x90, 0, 60), std::runtime_error);
    MidiTimeCodeController timeCode(folder_ / "missing/midiTimeCodeSettings");
    EXPECT_THROW(timeCode.SetFrameRate(FR_30), std::runtime_error);
}

} // namespace
