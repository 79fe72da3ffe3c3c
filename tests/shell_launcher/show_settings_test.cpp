/*
 * Writes settings texts into a temporary data folder, loads them and checks which of three
 * outcomes follows. Good members are taken over, a missing file or an unusable member leaves its
 * fields empty, and a file that holds no JSON object or is no regular file throws an error naming
 * it. The last test needs no settings file: it sets the show folder directly and checks when that
 * gives a path.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform_testing/temp_folder.h"
#include "settings/show_settings.h"

namespace {

using vesk::ShowSettings;
using vesk::core::CredentialBytes;

class ShowSettingsTest : public ::testing::Test {
protected:
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. A second call replaces the first text.
    void Write(const std::string& text) { std::ofstream(ShowSettings::FilePath(data_.Path())) << text; }
    ShowSettings Load() { return ShowSettings::Load(data_.Path()); }

    vesk::fixtures::TempFolder data_;
};

TEST_F(ShowSettingsTest, ReadsEveryMember)
{
    // The unknown member "later" must not disturb the others.
    Write(R"({"showFolder": "Civic-Tides-L1", "credential": "C0FFEE01", "editorCredential": "d17e",
              "webServiceUrl": "http://127.0.0.1:8080", "later": 1})");
    const ShowSettings settings = Load();
    EXPECT_EQ(settings.showFolder, "Civic-Tides-L1");
    // Hex digits are read without regard to case: "C0FFEE01" in the file equals "c0ffee01" here.
    EXPECT_EQ(settings.credential, CredentialBytes::FromHex("c0ffee01"));
    EXPECT_EQ(settings.editorCredential, CredentialBytes::FromHex("d17e"));
    EXPECT_EQ(settings.webServiceUrl, "http://127.0.0.1:8080");
    EXPECT_EQ(settings.ShowFolderPath(data_.Path()), std::filesystem::path(data_ / "Civic-Tides-L1"));
}

TEST_F(ShowSettingsTest, AMissingFileSetsNothing)
{
    const ShowSettings settings = Load();
    EXPECT_TRUE(settings.showFolder.empty());
    EXPECT_TRUE(settings.credential.empty());
    EXPECT_TRUE(settings.webServiceUrl.empty());
    // No name gives no path, rather than the data folder itself.
    EXPECT_FALSE(settings.ShowFolderPath(data_.Path()));
}

TEST_F(ShowSettingsTest, AFileWithoutAnObjectIsAnErrorNamingTheFile)
{
    // A cut-off object, then an array and a number, which are valid JSON but not objects.
    for (const char* text : {"{ \"showFolder\": ", "[\"show\"]", "42"}) {
        Write(text);
        try {
            Load();
            ADD_FAILURE() << text << ": no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("show_settings.vesk"), std::string::npos) << e.what();
        }
    }
}

// A pipe is never opened, so the start waits for no writer.
TEST_F(ShowSettingsTest, ASettingsFileThatIsNoRegularFileIsAnErrorNamingIt)
{
    const std::filesystem::path path = ShowSettings::FilePath(data_.Path());
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a pipe", [&] { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"a folder", [&] { std::filesystem::create_directory(path); }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        make();
        try {
            Load();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "Unable to read " + path.string() + ": not a regular file");
        }
        // Both cases use the same path, so the pipe has to go before the folder can be made.
        std::filesystem::remove(path);
    }
}

TEST_F(ShowSettingsTest, SkipsMembersOfTheWrongKindWithoutPrintingThem)
{
    // Each member is wrong in its own way: a number, text that is not hex, an odd count of hex
    // digits, and an array.
    Write(R"({"showFolder": 7, "credential": "zz99secret", "editorCredential": "abc",
              "webServiceUrl": ["http://x"]})");
    testing::internal::CaptureStderr();
    const ShowSettings settings = Load();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(settings.showFolder.empty());
    EXPECT_TRUE(settings.credential.empty());
    EXPECT_TRUE(settings.editorCredential.empty());
    EXPECT_TRUE(settings.webServiceUrl.empty());
    for (const char* key : {"\"showFolder\"", "\"credential\"", "\"editorCredential\"", "\"webServiceUrl\""})
        EXPECT_NE(errors.find(key), std::string::npos) << key;
    EXPECT_EQ(errors.find("zz99secret"), std::string::npos) << "a credential's text is a secret";
}

TEST_F(ShowSettingsTest, AShowFolderStaysInsideTheDataFolder)
{
    struct Case {
        std::string name;
        bool inside;
    };
    // "shows/../../Tides" enters one folder and climbs two, so it ends outside. None of these
    // folders is created, so a path is given even for a show folder that does not exist.
    for (const Case& c : {Case{"Tides", true}, Case{"shows/Tides", true}, Case{"../Tides", false},
                          Case{"/tmp/Tides", false}, Case{"shows/../../Tides", false}}) {
        ShowSettings settings;
        settings.showFolder = c.name;
        EXPECT_EQ(settings.ShowFolderPath(data_.Path()).has_value(), c.inside) << c.name;
    }
    // A link the user made to a show on another disk is followed.
    const vesk::fixtures::TempFolder elsewhere;
    std::filesystem::create_directory_symlink(elsewhere.Path(), data_ / "Linked");
    ShowSettings linked;
    linked.showFolder = "Linked";
    // The path returned is that of the link, not of the folder it leads to.
    EXPECT_EQ(linked.ShowFolderPath(data_.Path()), std::filesystem::path(data_ / "Linked"));
}

} // namespace
