#pragma once

// The compiled-in constants by which one product of the program differs from its siblings, and
// the two product-specific objects it creates: the player over an open show and the mixer
// controller. Created once at start, owned by the launcher; the values never change after
// construction.

#include <QString>

#include <cstdint>
#include <filesystem>
#include <memory>

class Interface;
class QObject;
class QQmlEngine;

namespace vesk {

class AppSettings;
class PlayerOscCallback;

namespace qt {
class MixerController;
}

struct ProductConstants {
    QString displayName;
    // Names the data and settings folders and the product QML module (folderName + "2_ui").
    QString folderName;
    // 1 the sibling product, 2 this one; sent to the web service.
    int32_t productType = 0;
    int32_t versionMajor = 0;
    int32_t versionMinor = 0;
    int32_t versionPatch = 0;
    QString buildLabel;
    // The long logo of the About window.
    QString logo;
    // Resource path, without extension, of the main window's corner logo.
    QString imageBase;
    // The support page opened from the Help menu; the entry is disabled while it is empty.
    QString supportUrl;

    bool showAlbumArtImage = false;
    bool showAudioManager = false;
    bool showFade = false;
    bool showScore = false;
    bool showMixer = false;
    bool showAudioFadeRegion = true;
    bool oscEnable = true;
    bool showRehearsalNotice = false;
    bool suppressClickToolNotification = false;
};

class PlayerFactory : public ProductConstants {
public:
    // Opens the show folder; whatever the player's construction throws passes to the caller.
    // `osc` is null when OSC is off.
    virtual std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                             std::shared_ptr<PlayerOscCallback> osc) = 0;
    virtual ~PlayerFactory();
    // Null: the product shows no mixer.
    virtual std::unique_ptr<qt::MixerController> CreateMixerController(QObject* mixerPanel,
                                                                       QQmlEngine* engine,
                                                                       std::shared_ptr<Interface> player,
                                                                       std::shared_ptr<AppSettings> settings);

    // The user settings folder (created when missing), as an absolute path.
    QString GetPlayerFolder() const;
    // The data folder, created when missing; throws std::filesystem::filesystem_error when it
    // cannot be.
    std::filesystem::path GetDataFolder() const;
    // "major.minor.patch".
    QString GetVersionString() const;
    QString GetBuildLabel() const;

protected:
    explicit PlayerFactory(ProductConstants constants = {});
};

} // namespace vesk
