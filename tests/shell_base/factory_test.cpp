/*
 * Checks the product's player factory against a bare factory on the same base class: constants and
 * feature switches, the mixer, the folders and the player. The data folder follows XDG_DATA_HOME,
 * so one test points that variable at an unusable place and puts it back for whatever runs next in
 * the process. The last test builds a small show in a temporary folder, opens it through the
 * factory, then sends an empty folder down the same path and expects an error.
 */
#include "factory/quenta_player_factory.h"

#include "interface.h"
#include "mixer/mixer_controller.h"
#include "mixer/mixer_controller_kx.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <fstream>

namespace {

using vesk::PlayerFactory;
using vesk::ProductConstants;
using vesk::qt::QuentaPlayerFactory;

// Overrides just the player creation and returns null from it, so what the tests read from an
// instance comes from the base class defaults.
class BaseFactory : public PlayerFactory {
public:
    explicit BaseFactory(ProductConstants constants = {})
        : PlayerFactory(std::move(constants))
    {
    }
    std::unique_ptr<Interface> CreatePlayerInterface(const QString&,
                                                     std::shared_ptr<vesk::PlayerOscCallback>) override
    {
        return nullptr;
    }
};

TEST(PlayerFactory, ProductConstantsAndSwitches)
{
    const QuentaPlayerFactory product;
    EXPECT_EQ(product.displayName, "Quenta");
    EXPECT_EQ(product.folderName, "quenta");
    EXPECT_EQ(product.productType, 2);
    EXPECT_EQ(product.GetVersionString(), "2.1.1");
    EXPECT_EQ(product.GetBuildLabel(), "");
    EXPECT_EQ(product.logo, "qrc:/images/kx_app_logo_long.png");
    EXPECT_EQ(product.imageBase, "qrc:/images/quenta");

    const struct {
        const char* name;
        bool product;
        bool base;
    } switches[] = {
        {"showAlbumArtImage", product.showAlbumArtImage, BaseFactory().showAlbumArtImage},
        {"showAudioManager", product.showAudioManager, BaseFactory().showAudioManager},
        {"showFade", product.showFade, BaseFactory().showFade},
        {"showScore", product.showScore, BaseFactory().showScore},
        {"showMixer", product.showMixer, BaseFactory().showMixer},
        {"showAudioFadeRegion", product.showAudioFadeRegion, BaseFactory().showAudioFadeRegion},
        {"oscEnable", product.oscEnable, BaseFactory().oscEnable},
        {"showRehearsalNotice", product.showRehearsalNotice, BaseFactory().showRehearsalNotice},
        {"suppressClickToolNotification", product.suppressClickToolNotification,
         BaseFactory().suppressClickToolNotification},
    };
    // Both lists follow the row order of the table above, so a switch added there needs a value at
    // the same index in each. Index 6, for example, is oscEnable: off for the product, on for the
    // base.
    const bool expectedProduct[] = {true, false, false, true, true, false, false, true, true};
    const bool expectedBase[] = {false, false, false, false, false, true, true, false, false};
    for (std::size_t i = 0; i < std::size(switches); ++i) {
        SCOPED_TRACE(switches[i].name);
        EXPECT_EQ(switches[i].product, expectedProduct[i]);
        EXPECT_EQ(switches[i].base, expectedBase[i]);
    }
}

TEST(PlayerFactory, BaseHasNoVersionAndNoMixer)
{
    BaseFactory base;
    EXPECT_EQ(base.GetVersionString(), "0.0.0");
    EXPECT_EQ(base.CreateMixerController(nullptr, nullptr, nullptr, nullptr), nullptr);
}

TEST(PlayerFactory, TheProductsMixerStaysInertWithoutAProductPlayer)
{
    QuentaPlayerFactory product;
    const auto mixer = product.CreateMixerController(nullptr, nullptr, nullptr, nullptr);
    // The cast yields null both for a null mixer and for one of another type, so this one check
    // covers both.
    EXPECT_NE(dynamic_cast<vesk::qt::MixerControllerKX*>(mixer.get()), nullptr);
}

TEST(PlayerFactory, SettingsAndDataFolderAreOneCreatedFolder)
{
    const QuentaPlayerFactory product;
    const QString settingsFolder = product.GetPlayerFolder();
    EXPECT_TRUE(QDir::isAbsolutePath(settingsFolder));
    EXPECT_FALSE(settingsFolder.contains(".."));
    EXPECT_TRUE(QDir(settingsFolder).exists());
    EXPECT_TRUE(settingsFolder.endsWith("/quenta"));

    const std::filesystem::path dataFolder = product.GetDataFolder();
    EXPECT_TRUE(std::filesystem::is_directory(dataFolder));
    // Compares the folders on disk rather than their text, so two spellings of one folder still
    // count as equal.
    EXPECT_TRUE(std::filesystem::equivalent(dataFolder, settingsFolder.toStdString()));
    // The program's own application folder, which the settings folder is found beside, stays unmade.
    EXPECT_FALSE(QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)).exists());
}

TEST(PlayerFactory, DataFolderThatCannotBeMadeThrows)
{
    vesk::fixtures::TempFolder root;
    const std::string blocker = root / "file";
    // A regular file stands where a parent folder is needed, so creating anything below it fails
    // whatever the user's permissions are. The temporary stream closes at the end of this
    // statement.
    std::ofstream(blocker) << "not a folder";
    const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(blocker));
    EXPECT_THROW(QuentaPlayerFactory().GetDataFolder(), std::filesystem::filesystem_error);
    // Reached even when the expectation above fails, since EXPECT_THROW does not leave the test.
    // Without it, later tests would look for their folders below the blocking file.
    qputenv("XDG_DATA_HOME", dataHome);
}

TEST(PlayerFactory, ProductPlayerOpensTheShowFolderAndPassesItsErrors)
{
    vesk::fixtures::TempFolder show;
    vesk::fixtures::ShowBuilder builder("Customer", "Factory Show");
    builder.AddSong("1", "Overture").Meter(0, 4, 4).Tempo(0, 120).Bars(2);
    builder.WriteTo(show.Path());

    QuentaPlayerFactory product;
    std::unique_ptr<Interface> player =
        product.CreatePlayerInterface(QString::fromStdString(show.Path()), nullptr);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(std::filesystem::path(player->GetShowDirectory()), std::filesystem::path(show.Path()));
    // The player is shut down and destroyed while its show folder still exists; the folder goes
    // when the test ends.
    player->Shutdown();
    player.reset();

    vesk::fixtures::TempFolder empty;
    EXPECT_ANY_THROW(product.CreatePlayerInterface(QString::fromStdString(empty.Path()), nullptr));
}

} // namespace
