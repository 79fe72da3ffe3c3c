#pragma once

#include <memory>

#include "factory/player_factory.h"

namespace vesk::shell_test {

// The product's constants as a test sets them; the player is the product interface on a manual
// clock over the given show folder.
class TestPlayerFactory : public PlayerFactory {
public:
    explicit TestPlayerFactory(ProductConstants constants);
    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<PlayerOscCallback> osc) override;
};

// The product with its own mixer (and OSC when asked); counts the mixers the window makes, one
// each time it takes a song.
class MixerCountingFactory : public TestPlayerFactory {
public:
    explicit MixerCountingFactory(bool oscEnable);
    // The given product, which shows the mixer.
    explicit MixerCountingFactory(ProductConstants constants);
    std::unique_ptr<qt::MixerController>
    CreateMixerController(QObject* mixerPanel, QQmlEngine* engine, std::shared_ptr<Interface> player,
                          std::shared_ptr<AppSettings> settings) override;

    int made = 0;
};

} // namespace vesk::shell_test
