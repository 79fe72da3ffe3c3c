#pragma once

#include "factory/player_factory.h"

namespace vesk::qt {

// This product: its names, version, logos and switches, its player over a show folder and its
// mixer.
class QuentaPlayerFactory : public PlayerFactory {
public:
    QuentaPlayerFactory();

    // A vesk::Quenta2Interface over the show folder and the settings folder.
    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<PlayerOscCallback> osc) override;
    // A MixerControllerKX over the mixer view.
    std::unique_ptr<MixerController> CreateMixerController(QObject* mixerPanel, QQmlEngine* engine,
                                                           std::shared_ptr<Interface> player,
                                                           std::shared_ptr<AppSettings> settings) override;

    static ProductConstants Constants();
};

} // namespace vesk::qt
