// The OSC hooks of the main window: the OSC receiver over the open show's player, and the cue
// queue between the timeline's outgoing cues and their sender.

#include "main_window/musical_main_controller.h"

#include <QFileInfo>

#include <exception>

#include "factory/player_factory.h"
#include "interface.h"
#include "vesk_osc/OscServer.h"
#include "vesk_osc_player/VeskOscCallbacks.h"
#include "vesk_osc_player/VeskPlayerOscCallback.h"

namespace vesk::qt {

namespace {

const char* const oscServerErrorTitle = "OSC Server Error";
const char* const oscErrorTitle = "OSC Error";

// A cue whose destination cannot be resolved goes to the program's own listening port; a port
// that does not fit 16 bits gives no such fallback.
std::uint16_t FallbackCuePort(std::int32_t listenPort)
{
    return listenPort >= 1 && listenPort <= 65535 ? static_cast<std::uint16_t>(listenPort) : 0;
}

} // namespace

QString MusicalMainController::GetOscSettingsPath() const
{
    return QString::fromStdString(osc::OscSettings::PathIn(settingsFolder_.toStdString()));
}

void MusicalMainController::LoadOscSettings_()
{
    const QString path = GetOscSettingsPath();
    if (QFileInfo::exists(path))
        oscSettings_.Load(path.toStdString());
}

void MusicalMainController::SetUpOsc()
{
    if (!factory_->oscEnable)
        return;
    ReleaseOscServer_();
    try {
        if (!oscSettings_.oscEnabled) {
            if (player_)
                player_->DoOscProcessing(false);
            return;
        }
        auto handlers = std::make_unique<VeskOscCallbacks>(player_, showName_.toStdString());
        // The handlers hold fade times to 0..10 s, so the truncation to whole milliseconds is safe.
        connect(handlers.get(), &VeskOscCallbacks::FadeRequested, this,
                [this](float fadeTimeMs) { Fade_(static_cast<int>(fadeTimeMs)); });
        connect(
            handlers.get(), &VeskOscCallbacks::FadeToRequested, this,
            [this](float fadeTimeMs, float level, bool) { FadeTo_(static_cast<int>(fadeTimeMs), level); });
        connect(handlers.get(), &VeskOscCallbacks::Notification, this,
                &MusicalMainController::HighlightOscLamp);
        connect(handlers.get(), &VeskOscCallbacks::RequestPlayQueudOscEvents, this,
                &MusicalMainController::FlushOscQueue);
        oscServer_ = std::make_unique<osc::OscServer>(oscSettings_.oscListenPort, std::move(handlers));
        if (player_) {
            player_->SetOscControlDefaultPort(static_cast<std::uint16_t>(oscSettings_.oscListenPort));
            player_->DoOscProcessing(true);
        }
    } catch (const std::exception& e) {
        onError(e.what(), oscServerErrorTitle);
    }
}

void MusicalMainController::ReleaseOscServer_()
{
    oscServer_.reset();
}

void MusicalMainController::CreateCueSender_()
{
    if (!factory_->oscEnable)
        return;
    cueSender_ = std::make_shared<VeskPlayerOscCallback>(FallbackCuePort(oscSettings_.oscListenPort));
    ConnectCueSender();
}

void MusicalMainController::ConnectCueSender()
{
    if (!cueSender_)
        return;
    // The sender emits its cues on the GUI thread: taken straight to the handler.
    const auto unique = Qt::UniqueConnection;
    connect(cueSender_.get(), &VeskPlayerOscCallback::enqueueOscCommand, this,
            &MusicalMainController::onEnqueueOscCommand, unique);
    connect(cueSender_.get(), &VeskPlayerOscCallback::OutgoingNotification, this,
            &MusicalMainController::HighlightOscOutgoingLamp, unique);
}

void MusicalMainController::ReleaseCueSender_()
{
    if (!cueSender_)
        return;
    // The player holds the sender too: the sender lets go of the player first.
    cueSender_->ClearInterface();
    cueSender_.reset();
}

void MusicalMainController::onEnqueueOscCommand(CL::Osc osc, std::uint32_t delay)
{
    try {
        if (player_ && player_->GetIsPlaying()) {
            if (cueSender_)
                cueSender_->ExecuteEvent(osc, delay);
            return;
        }
        cueQueue_.Hold(osc, player_ ? player_->GetCurrentSongNumber() : std::string());
    } catch (const std::exception& e) {
        onError(e.what(), oscErrorTitle);
    }
}

void MusicalMainController::FlushOscQueue()
{
    if (!cueSender_ || !player_)
        return;
    try {
        const Interface::SongNames songs = player_->GetSongNamesBySongNumber();
        const std::string firstSong = songs.empty() ? std::string() : songs.begin()->first;
        for (const OscCueQueue::Entry& entry :
             cueQueue_.TakeForSong(player_->GetCurrentSongNumber(), firstSong))
            cueSender_->ExecuteEvent(entry.cue, entry.delay);
    } catch (const std::exception& e) {
        onError(e.what(), oscErrorTitle);
    }
}

void MusicalMainController::onClearOscQueue()
{
    cueQueue_.Clear();
}

} // namespace vesk::qt
