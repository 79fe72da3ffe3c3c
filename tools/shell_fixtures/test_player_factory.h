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

} // namespace vesk::shell_test
