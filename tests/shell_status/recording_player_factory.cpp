/*
 * Hands ownership of each player it makes to the caller while keeping a plain pointer to the
 * newest, and counts the mixer controllers so that a test can tell how often one was built.
 */
#include "recording_player_factory.h"

#include "mixer/mixer_controller.h"

namespace vesk::shell_test {

RecordingPlayerFactory::RecordingPlayerFactory(ProductConstants constants)
    : PlayerFactory(std::move(constants))
{
}

std::unique_ptr<Interface> RecordingPlayerFactory::CreatePlayerInterface(const QString& showFolder,
                                                                         std::shared_ptr<PlayerOscCallback>)
{
    auto player = std::make_unique<RecordingInterface>(showFolder.toStdString(), settingsFolder_.Path());
    // Taken before the return moves the player out; this pointer does not keep it alive.
    lastPlayer_ = player.get();
    return player;
}

std::unique_ptr<qt::MixerController>
RecordingPlayerFactory::CreateMixerController(QObject* mixerPanel, QQmlEngine* engine,
                                              std::shared_ptr<Interface>, std::shared_ptr<AppSettings>)
{
    ++mixersCreated_;
    return std::make_unique<qt::MixerController>(mixerPanel, engine);
}

} // namespace vesk::shell_test
