#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform_testing/temp_folder.h"
#include "settings/show_settings.h"

namespace {

using vesk::ShowSettings;
using vesk::core::CredentialBytes;

class ShowSettingsTest : public ::testing::Test {
protected:
    void Write(const std::string& text) { std::ofstream(ShowSettings::FilePath(data_.Path())) << text; }
    ShowSettings Load() { return ShowSettings::Load(data_.Path()); }

    vesk::fixtures::TempFolder data_;
};

TEST_F(ShowSettingsTest, ReadsEveryMember)
{
    Write(R"({"showFolder": "Civic-Tides-L1", "credential": "C0FFEE01", "editorCredential": "d17e",
              "webServiceUrl": "http://127.0.0.1:8080", "later": 1})");
    const ShowSettings settings = Load();
    EXPECT_EQ(settings.showFolder, "Civic-Tides-L1");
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
    EXPECT_FALSE(settings.ShowFolderPath(data_.Path()));
}

TEST_F(ShowSettingsTest, AFileWithoutAnObjectIsAnErrorNamingTheFile)
{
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

TEST_F(ShowSettingsTest, SkipsMembersOfTheWrongKindWithoutPrintingThem)
{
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
    for (const Case& c : {Case{"Tides", true}, Case{"shows/Tides", true}, Case{"../Tides", false},
                          Case{"/tmp/Tides", false}, Case{"shows/../../Tides", false}}) {
        ShowSettings settings;
        settings.showFolder = c.name;
        EXPECT_EQ(settings.ShowFolderPath(data_.Path()).has_value(), c.inside) << c.name;
    }
}

} // namespace
