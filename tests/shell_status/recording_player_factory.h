#pragma once

#include <memory>

#include "factory/player_factory.h"
#include "platform_testing/temp_folder.h"
#include "recording_player.h"

namespace vesk::shell_test {

// The product's switches as a test sets them, a recording player over the show folder, and a
// mixer controller over the window's mixer item at each song change.
class RecordingPlayerFactory : public PlayerFactory {
public:
    explicit RecordingPlayerFactory(ProductConstants constants);

    std::unique_ptr<Interface> CreatePlayerInterface(const QString& showFolder,
                                                     std::shared_ptr<PlayerOscCallback> osc) override;
    std::unique_ptr<qt::MixerController>
    CreateMixerController(QObject* mixerPanel, QQmlEngine* engine, std::shared_ptr<Interface> player,
                          std::shared_ptr<AppSettings> settings) override;

    // The player made last; valid while its holder keeps it.
    RecordingInterface* LastPlayer() const { return lastPlayer_; }
    int MixersCreated() const { return mixersCreated_; }

private:
    fixtures::TempFolder settingsFolder_;
    RecordingInterface* lastPlayer_ = nullptr;
    int mixersCreated_ = 0;
};

} // namespace vesk::shell_test
