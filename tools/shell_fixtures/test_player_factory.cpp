/*
 * Lets tests run the shell on product constants of their own: the base factory hands player
 * creation to OpenProductInterface, and the counting factory adds real mixers on top, keeping a
 * tally.
 */
#include "test_player_factory.h"

#include <utility>

#include "interface.h"
#include "mixer/mixer_controller_kx.h"
#include "show_fixture.h"

namespace vesk::shell_test {

TestPlayerFactory::TestPlayerFactory(ProductConstants constants)
    : PlayerFactory(std::move(constants))
{
}

std::unique_ptr<Interface> TestPlayerFactory::CreatePlayerInterface(const QString& showFolder,
                                                                    std::shared_ptr<PlayerOscCallback> osc)
{
    // The show folder comes from the caller, the settings folder from GetPlayerFolder().
    return OpenProductInterface(showFolder.toStdString(), GetPlayerFolder().toStdString(), std::move(osc));
}

namespace {

// Fields not set here keep the defaults of ProductConstants.
ProductConstants ProductWithMixer(bool oscEnable)
{
    ProductConstants product;
    product.displayName = QStringLiteral("Quenta");
    product.folderName = QStringLiteral("quenta");
    product.productType = 2;
    product.showMixer = true;
    product.oscEnable = oscEnable;
    return product;
}

} // namespace

// A free function prepares the constants because the base needs them before this object's own
// members exist.
MixerCountingFactory::MixerCountingFactory(bool oscEnable)
    : TestPlayerFactory(ProductWithMixer(oscEnable))
{
}

MixerCountingFactory::MixerCountingFactory(ProductConstants constants)
    : TestPlayerFactory(std::move(constants))
{
}

std::unique_ptr<qt::MixerController>
MixerCountingFactory::CreateMixerController(QObject* mixerPanel, QQmlEngine* engine,
                                            std::shared_ptr<Interface> player,
                                            std::shared_ptr<AppSettings> settings)
{
    // Counted before the mixer is built, so a constructor that throws still adds one. Nothing here
    // resets the count.
    ++made;
    return std::make_unique<qt::MixerControllerKX>(mixerPanel, engine, std::move(player),
                                                   std::move(settings));
}

} // namespace vesk::shell_test
