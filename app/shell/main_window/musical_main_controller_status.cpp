// The player's status reports: the GUI channel's callback, the hand-over to the GUI thread and
// what each report does to the window and to the other controllers.

#include "main_window/musical_main_controller.h"

#include <QDebug>
#include <QVariant>

#include <chrono>
#include <exception>

#include "controller/edit_controller.h"
#include "factory/player_factory.h"
#include "interface.h"
#include "main_window/musical_main_names.h"
#include "main_window/player_status_code.h"
#include "main_window/status_presenter.h"
#include "mixer/mixer_controller.h"
#include "score/score_view_controller.h"
#include "timeline/timeline_controller.h"

namespace vesk::qt {

namespace {

namespace names = musical_main;

// Functions of the status banner.
const char* const midiLampFunction = "highlightMidiNotice";
const char* const oscLampFunction = "highlightOscNotice";
const char* const oscOutgoingLampFunction = "highlightOscOutgoingNotice";

using PaceClock = WindowUpdatePacer::Clock;

std::chrono::milliseconds Since(PaceClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(PaceClock::now() - start);
}

void WriteProperty(QObject* window, const char* name, const QVariant& value)
{
    if (!window->setProperty(name, value))
        qWarning("The main window has no property %s", name);
}

void WriteProperties(QObject* window, const std::vector<BannerWrite>& writes)
{
    for (const BannerWrite& write : writes)
        WriteProperty(window, write.property, write.value);
}

} // namespace

void MusicalMainController::PlayerStatusCallback(int code, int value, const char* text, void* context)
{
    static_cast<MusicalMainController*>(context)->PostPlayerStatus(code, value, text);
}

void MusicalMainController::PostPlayerStatus(int code, int value, const char* text)
{
    // The caller's text is gone after this call. Pending calls die with this controller, and its
    // destructor waits for a report in flight before it goes on.
    if (!statusInbox_.Put(StatusReport{code, value, QString::fromUtf8(text != nullptr ? text : "")}))
        return;
    // By name, so that Qt makes the queued call itself: a call object made here on the channel's
    // thread would be handed over through Qt's queue, which ThreadSanitizer cannot see.
    QMetaObject::invokeMethod(this, "TakePlayerStatus_", Qt::QueuedConnection);
}

void MusicalMainController::TakePlayerStatus_()
{
    // Counted from the end of the last update, which is drawn before the next reports are taken.
    const std::chrono::milliseconds wait = updatePacer_.WaitAt(PaceClock::now());
    if (wait.count() > 0) {
        statusFrameTimer_.start(wait);
        return;
    }
    const PaceClock::time_point start = PaceClock::now();
    for (const StatusReport& report : statusInbox_.Take()) {
        try {
            HandlePlayerStatus(report.code, report.value, report.text.trimmed());
        } catch (const std::exception& e) {
            onError(e.what(), "Player Status Error");
        }
    }
    updatePacer_.Updated(PaceClock::now(), Since(start));
}

void MusicalMainController::HandlePlayerStatus(int code, int value, const QString& text)
{
    // A report that arrives after the window is gone is dropped.
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    switch (code) {
    case player_status::PlaybackStarted:
        flowStateShown_ = true;
        ShowFlowControl_(reportedFlow_.badge, reportedFlow_.count);
        SetContinueButtonHighlight(reportedFlow_.glow);
        emit PlayStarted();
        break;
    case player_status::PlaybackStopped:
        flowStateShown_ = false;
        ShowFlowControl_(QString(), 0);
        SetContinueButtonHighlight(false);
        emit Stopped();
        break;
    case player_status::PlaybackPaused:
        emit Paused();
        break;
    case player_status::PlaybackFading:
        emit Fading();
        break;
    case player_status::StatusFlowControl:
        reportedFlow_.badge = text;
        reportedFlow_.count = value;
        if (flowStateShown_)
            ShowFlowControl_(text, value);
        break;
    case player_status::PageNum:
        if (scoreView_)
            scoreView_->SetPage(value);
        break;
    case player_status::SongLoaded:
        SongChanged_(text.toStdString());
        break;
    case player_status::Marker:
        if (editController_)
            editController_->UpdatePassedMarker(static_cast<uint32_t>(value));
        break;
    case player_status::Playhead:
        if (timeline_)
            timeline_->SetPlayheadTick(value);
        break;
    case player_status::LearnedMidiCommand: {
        const LearnedMidiCommand learned = LearnedMidiCommandOf(value);
        emit MidiLearned(learned.commandId, learned.status, learned.channel, learned.note);
        break;
    }
    case player_status::MidiCommandCanceled:
        emit MidiUnlearned(value);
        break;
    case player_status::MidiNotification:
        HighlightMidiLamp();
        break;
    case player_status::VampOn:
        reportedFlow_.glow = true;
        if (flowStateShown_)
            SetContinueButtonHighlight(true);
        break;
    case player_status::VampOff:
        reportedFlow_.glow = false;
        SetContinueButtonHighlight(false);
        break;
    default:
        WriteProperties(window, BannerWritesOf(code, value, text));
        break;
    }
}

void MusicalMainController::ShowFlowControl_(const QString& text, int value)
{
    WriteProperties(GetQmlObject(), FlowControlWritesOf(text, value));
}

void MusicalMainController::SongChanged_(const std::string& songNumber)
{
    // The player reports its state only while it plays: a song loaded while stopped shows its
    // title, key and tempo at once.
    if (player_ && !player_->GetIsPlaying())
        player_->UpdateOnce();
    if (timeline_)
        timeline_->SongChanged(songNumber);
    if (editController_)
        editController_->SongChanged(songNumber);
    // The costliest part comes at the next turn of the event loop: the window answers in between.
    if (factory_->showMixer)
        mixerRebuildTimer_.start();
}

void MusicalMainController::RebuildMixer_()
{
    const PaceClock::time_point start = PaceClock::now();
    MakeMixer_();
    updatePacer_.AddToLastUpdate(PaceClock::now(), Since(start));
}

void MusicalMainController::MakeMixer_()
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    auto* mixerItem = qvariant_cast<QObject*>(window->property(names::mixerControl));
    if (mixerItem == nullptr)
        return;
    try {
        mixer_ = factory_->CreateMixerController(mixerItem, GetEngine(), player_, userSettings_);
    } catch (const std::exception& e) {
        mixer_.reset();
        onError(e.what(), "Mixer Error");
        return;
    }
    if (mixer_)
        connect(mixer_.get(), &QmlController::error, this, &MusicalMainController::onError);
}

void MusicalMainController::SetContinueButtonHighlight(bool highlight)
{
    WriteProperty(GetQmlObject(), names::highlightContinueButton, highlight);
}

void MusicalMainController::HighlightMidiLamp()
{
    InvokeBannerFunction_(midiLampFunction);
}

void MusicalMainController::HighlightOscLamp()
{
    InvokeBannerFunction_(oscLampFunction);
}

void MusicalMainController::HighlightOscOutgoingLamp()
{
    InvokeBannerFunction_(oscOutgoingLampFunction);
}

void MusicalMainController::InvokeBannerFunction_(const char* function)
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    auto* banner = qvariant_cast<QObject*>(window->property(names::statusBannerControl));
    if (banner == nullptr || !QMetaObject::invokeMethod(banner, function))
        qWarning("The status banner has no function %s", function);
}

} // namespace vesk::qt
