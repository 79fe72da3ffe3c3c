#include "test_player_factory.h"

#include "interface.h"
#include "show_fixture.h"

namespace vesk::shell_test {

TestPlayerFactory::TestPlayerFactory(ProductConstants constants)
    : PlayerFactory(std::move(constants))
{
}

std::unique_ptr<Interface> TestPlayerFactory::CreatePlayerInterface(const QString& showFolder,
                                                                    std::shared_ptr<PlayerOscCallback> osc)
{
    return OpenProductInterface(showFolder.toStdString(), GetPlayerFolder().toStdString(), std::move(osc));
}

} // namespace vesk::shell_test
