/*
 * Supplies the constants of one product and creates its player and mixer objects. The constants
 * are handed to the base class once, at construction, and the base derives the folders from them.
 */
#include "factory/quenta_player_factory.h"

#include "mixer/mixer_controller_kx.h"
#include "player_chain/quenta2_interface.h"

namespace vesk::qt {

// Static because its result is the argument for the base class constructor, which runs before this
// object's own part exists.
ProductConstants QuentaPlayerFactory::Constants()
{
    // Switches not assigned below keep the defaults of ProductConstants, so showFade and
    // showAudioManager stay off.
    ProductConstants product;
    product.displayName = QStringLiteral("Quenta");
    product.folderName = QStringLiteral("quenta");
    product.productType = 2;
    product.versionMajor = 2;
    product.versionMinor = 1;
    product.versionPatch = 1;
    product.logo = QStringLiteral("qrc:/images/kx_app_logo_long.png");
    product.imageBase = QStringLiteral("qrc:/images/quenta");
    product.showAlbumArtImage = true;
    product.showScore = true;
    product.showMixer = true;
    // This switch and oscEnable default to true, so turning them off has to be spelled out.
    product.showAudioFadeRegion = false;
    product.oscEnable = false;
    product.showRehearsalNotice = true;
    product.suppressClickToolNotification = true;
    return product;
}

QuentaPlayerFactory::QuentaPlayerFactory()
    : PlayerFactory(Constants())
{
}

std::unique_ptr<Interface> QuentaPlayerFactory::CreatePlayerInterface(const QString& showFolder,
                                                                      std::shared_ptr<PlayerOscCallback> osc)
{
    // Asking for the settings folder creates it when missing, so it is requested before the player
    // is built over it.
    return std::make_unique<Quenta2Interface>(showFolder.toStdString(), GetPlayerFolder().toStdString(),
                                              std::move(osc));
}

std::unique_ptr<MixerController>
QuentaPlayerFactory::CreateMixerController(QObject* mixerPanel, QQmlEngine* engine,
                                           std::shared_ptr<Interface> player,
                                           std::shared_ptr<AppSettings> settings)
{
    return std::make_unique<MixerControllerKX>(mixerPanel, engine, std::move(player), std::move(settings));
}

} // namespace vesk::qt
