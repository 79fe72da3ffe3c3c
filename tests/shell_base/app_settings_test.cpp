/*
 * Checks how the application settings are read from and written to an INI file: two volumes, an
 * output device, a MIDI source and one flag per dialog name. A test either writes the file as text
 * and opens settings on it, or changes settings and opens the file again to see what was kept. The
 * four values need an explicit Load and Save, whereas dialog flags are read and stored without
 * either. A missing or unreadable value falls back to its default and does not disturb the others.
 */
#include "settings/app_settings.h"

#include <QDateTime>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using vesk::AppSettings;

class AppSettingsTest : public ::testing::Test {
protected:
    QString Path() const { return folder_.filePath(AppSettings::fileName); }

    // Each call builds a separate object on the same file, which stands for another run of the
    // program.
    std::unique_ptr<AppSettings> Open() const
    {
        return std::make_unique<AppSettings>(std::make_unique<QSettings>(Path(), QSettings::IniFormat));
    }

    // Each write gets a later modification time: Qt's settings re-read a file they have read before
    // only when its size or modification time changed, and two writes of one size can share a
    // millisecond.
    void WriteFile(const std::string& text)
    {
        // The stream is a temporary: it replaces the old contents and is closed at the end of the
        // statement, so the text is on disk before the time is set.
        std::ofstream(Path().toStdString()) << text;
        QFile file(Path());
        // Qt can set a file's time only while the file is open.
        file.open(QIODevice::ReadWrite);
        file.setFileTime(written_.addSecs(++writes_), QFileDevice::FileModificationTime);
    }

    QTemporaryDir folder_;
    // Fixed once for each test; the counter then dates the first write one second later, the
    // second two seconds later, and so on, however quickly they follow each other.
    const QDateTime written_ = QDateTime::currentDateTime();
    int writes_ = 0;
};

TEST_F(AppSettingsTest, MissingKeysLoadTheDefaults)
{
    WriteFile("[General]\ndefaultVolume=0.5\ndefaultOutputDeviceString=hw:1\n");
    auto settings = Open();
    // Missing keys are not a failure: Load still returns true.
    EXPECT_TRUE(settings->Load());
    EXPECT_DOUBLE_EQ(settings->GetDefaultVolume(), 0.5);
    EXPECT_DOUBLE_EQ(settings->GetClickVolumeLinear(), 1.0);
    EXPECT_EQ(settings->GetDefaultOutputDeviceString(), "hw:1");
    EXPECT_EQ(settings->currentMidiSourceName, "");
}

// A stored value that cannot be read gives its default, said once on standard error with the key,
// the value and why; the readable values beside it are kept.
TEST_F(AppSettingsTest, UnreadableStoredValuesGiveTheirDefaultsAndAreSaidOnce)
{
    // An unquoted comma makes Qt read a list, so "0.5, 2" is neither a number nor a text. The byte
    // array has the characters of a text but a different type, and "nan" is refused although it
    // can be parsed as a double.
    const struct {
        const char* line;
        const char* said;
    } cases[] = {
        {"defaultVolume=abc", "\"defaultVolume\" = \"abc\" is not a number; 1 is used instead"},
        {"defaultVolume=nan", "\"defaultVolume\" = \"nan\" is not a number; 1 is used instead"},
        {"clickVolumeLinear=0.5, 2", "\"clickVolumeLinear\" = \"0.5, 2\" is not a number; 1 is used instead"},
        {"defaultOutputDeviceString=hw:1, hw:2",
         "\"defaultOutputDeviceString\" = \"hw:1, hw:2\" is not a text; no text is used instead"},
        {"currentMidiSourceName=@ByteArray(Pedal)",
         "\"currentMidiSourceName\" = \"Pedal\" is not a text; no text is used instead"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The case's line repeats a key that already stands above it, and the later one counts.
        // The readable values differ from the defaults, so a fallback that hit the wrong key would
        // show.
        WriteFile(std::string("[General]\ndefaultVolume=0.5\nclickVolumeLinear=0.25\n"
                              "defaultOutputDeviceString=hw:3\ncurrentMidiSourceName=Pedal\n") +
                  c.line + "\n");
        auto settings = Open();
        // Load runs twice, but the message may appear only once for each settings object.
        // Comparing the whole output also rules out complaints about the other keys.
        testing::internal::CaptureStderr();
        settings->Load();
        settings->Load();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, Path().toStdString() + ": " + c.said + "\n");
        // The key is the text before the equals sign, for example "defaultVolume" from
        // "defaultVolume=abc". It decides which of the four values below must be the default.
        const std::string key = std::string(c.line).substr(0, std::string(c.line).find('='));
        EXPECT_DOUBLE_EQ(settings->GetDefaultVolume(), key == "defaultVolume" ? 1.0 : 0.5);
        EXPECT_DOUBLE_EQ(settings->GetClickVolumeLinear(), key == "clickVolumeLinear" ? 1.0 : 0.25);
        EXPECT_EQ(settings->GetDefaultOutputDeviceString(), key == "defaultOutputDeviceString" ? "" : "hw:3");
        EXPECT_EQ(settings->currentMidiSourceName, key == "currentMidiSourceName" ? "" : "Pedal");
    }
}

TEST_F(AppSettingsTest, SaveWritesAllFourValues)
{
    {
        // The block ends the life of the writing object before the file is read back.
        auto settings = Open();
        settings->SetClickVolumeLinear(0.25);
        settings->currentMidiSourceName = "Pedal";
        EXPECT_TRUE(settings->Save());
    }
    QSettings file(Path(), QSettings::IniFormat);
    // Two of the values were never set, but they are written as well, with their defaults.
    EXPECT_EQ(file.allKeys().size(), 4);
    EXPECT_DOUBLE_EQ(file.value("defaultVolume").toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(file.value("clickVolumeLinear").toDouble(), 0.25);
    EXPECT_EQ(file.value("defaultOutputDeviceString").toString(), "");
    EXPECT_EQ(file.value("currentMidiSourceName").toString(), "Pedal");

    auto reloaded = Open();
    reloaded->Load();
    EXPECT_DOUBLE_EQ(reloaded->GetClickVolumeLinear(), 0.25);
    EXPECT_EQ(reloaded->currentMidiSourceName, "Pedal");
}

TEST_F(AppSettingsTest, StoredDialogFlagDecidesWhetherTheDialogShows)
{
    // Only "false", in either case, and "0" hide a dialog. Any other stored text counts as shown,
    // even "no".
    const struct {
        const char* stored;
        bool shown;
    } cases[] = {
        {"false", false}, {"FALSE", false}, {"0", false}, {"true", true}, {"yes", true}, {"no", true},
    };
    std::string text = "[Dialogs]\n";
    // Each value is stored under a name made from itself, so one file holds all the cases side by
    // side. The name passed to the getter leaves out the "Dialogs" group.
    for (const auto& c : cases)
        text += std::string("Dialog_") + c.stored + "=" + c.stored + "\n";
    WriteFile(text);
    auto settings = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(settings->GetDialogShowAgain(QStringLiteral("Dialog_") + c.stored), c.shown);
    }
    // A name without an entry means that the dialog is shown.
    EXPECT_TRUE(settings->GetDialogShowAgain("NeverStored"));
}

TEST_F(AppSettingsTest, DialogFlagIsKeptPerNameAcrossRuns)
{
    // The temporary object is gone at the end of this statement and Save is never called, so the
    // flag must reach the file through the setter alone.
    Open()->SetDialogShowAgain("ClickToolNotification", false);
    auto settings = Open();
    EXPECT_FALSE(settings->GetDialogShowAgain("ClickToolNotification"));
    EXPECT_TRUE(settings->GetDialogShowAgain("ShowRehearsalNotice"));
    settings->SetDialogShowAgain("ClickToolNotification", true);
    EXPECT_TRUE(settings->GetDialogShowAgain("ClickToolNotification"));
}

} // namespace
