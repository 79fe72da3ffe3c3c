#pragma once

#include "factory/player_factory.h"

namespace vesk::qt {

// This product: its names, version, logos and switches, and its player over a show folder.
class QuentaPlayerFactory : public PlayerFactory {
public:
    QuentaPlayerFactory();

    // A vesk::Quenta2Interface over the show folder and the settings folder.
    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<PlayerOscCallback> osc) override;

    static ProductConstants Constants();
};

} // namespace vesk::qt
