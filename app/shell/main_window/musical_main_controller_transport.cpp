// Transport and fades: the window's and the menu's transport requests as calls on the open
// show's player, and the fade completions the player runs on its own thread.

#include "main_window/musical_main_controller.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariant>

#include <exception>

#include "interface.h"
#include "main_window/musical_main_names.h"
#include "main_window/qml_signatures.h"
#include "show/show_manager.h"

namespace vesk::qt {

namespace {

// Bare name, unlike the signatures in musical_main_names.h, because ZoomTimeline_ hands it to
// invokeMethod, which takes the arguments separately.
const char* const zoomInFunction = "zoomin";
const char* const zoomOutFunction = "zoomout";
constexpr double zoomFactor = 0.6;

// The player takes fade times in seconds as a float.
float FadeSeconds(int fadeTimeMs)
{
    // 2500 ms gives 2.5 s. Dividing by 1000.0 keeps the fraction that an integer division would
    // drop.
    return static_cast<float>(static_cast<double>(static_cast<float>(fadeTimeMs)) / 1000.0);
}

} // namespace

void MusicalMainController::Play_()
{
    RunOnPlayer_(player_, [](Interface& player) { player.Play(); });
    // Reached even with no player or after Play threw a std::exception, since RunOnPlayer_ returns
    // normally in both cases.
    FlushOscQueue();
}

void MusicalMainController::Stop_()
{
    RunOnPlayer_(player_, [](Interface& player) { player.Stop(); });
}

// Starts a player that is paused, or that neither plays nor is faded, which covers a stopped one.
// A faded player that is not paused goes to Pause instead. The queue is flushed inside the action,
// so only after Play has returned without throwing.
void MusicalMainController::PauseToggle_(bool fadeCompleted)
{
    RunOnPlayer_(player_, [this, fadeCompleted](Interface& player) {
        if (player.GetIsPaused() || (!player.GetIsPlaying() && !player.GetIsFaded())) {
            player.Play();
            FlushOscQueue();
        } else
            player.Pause(fadeCompleted);
    });
}

void MusicalMainController::PauseToggleSlot_()
{
    PauseToggle_(false);
}

void MusicalMainController::ContinuePlay_()
{
    RunOnPlayer_(player_, [](Interface& player) { player.Continue(); });
    FlushOscQueue();
}

void MusicalMainController::ContinueFlow_()
{
    RunOnPlayer_(player_, [](Interface& player) { player.FlowControlExit(); });
    FlushOscQueue();
}

void MusicalMainController::NextSong_()
{
    // Outside RunOnPlayer_, so the queue is cleared even without a player. It comes before the
    // jump, because clearing afterwards would also discard any cue held during it.
    onClearOscQueue();
    RunOnPlayer_(player_, [](Interface& player) { player.NextSong(); });
}

void MusicalMainController::PrevSong_()
{
    onClearOscQueue();
    RunOnPlayer_(player_, [](Interface& player) { player.PrevSong(); });
}

void MusicalMainController::JumpToBar_(QString bar)
{
    onClearOscQueue();
    // Capturing bar by reference is sound because RunOnPlayer_ runs the action before it returns.
    // Without a player, or when SeekToBar throws, no result is emitted.
    RunOnPlayer_(player_, [this, &bar](Interface& player) {
        emit JumpToBarResult(player.SeekToBar(bar.toStdString()));
    });
}

void MusicalMainController::JumpToBarStartRequested()
{
    // The player itself is not used; going through RunOnPlayer_ keeps the window from being asked
    // while no show is open.
    RunOnPlayer_(player_, [this](Interface&) {
        if (!MethodBySignature(GetQmlObject(), musical_main::startJumpToBarFunction).invoke(GetQmlObject()))
            qWarning("The main window has no function %s", musical_main::startJumpToBarFunction);
    });
}

void MusicalMainController::SeekNextBarRequested_()
{
    // The shared_ptr returned here lives until the whole statement ends, so the player outlasts
    // the seek.
    RunOnPlayer_(ShowManagerPlayer_(), [](Interface& player) { player.SeekToNextMeasure(); });
}

void MusicalMainController::SeekPrevBarRequested_()
{
    RunOnPlayer_(ShowManagerPlayer_(), [](Interface& player) { player.SeekToPreviousMeasure(); });
}

void MusicalMainController::SeekNextMarkerRequested_()
{
    RunOnPlayer_(ShowManagerPlayer_(), [](Interface& player) { player.SeekRight(); });
}

void MusicalMainController::SeekPrevMarkerRequested_()
{
    RunOnPlayer_(ShowManagerPlayer_(), [](Interface& player) { player.SeekLeft(); });
}

void MusicalMainController::ZoomInRequested_()
{
    RunOnPlayer_(player_, [this](Interface&) { ZoomTimeline_(zoomInFunction); });
}

void MusicalMainController::ZoomOutRequested_()
{
    RunOnPlayer_(player_, [this](Interface&) { ZoomTimeline_(zoomOutFunction); });
}

void MusicalMainController::Fade_(int fadeTimeMs)
{
    RunOnPlayer_(player_, [this, fadeTimeMs](Interface& player) {
        // A player that is not playing gets no fade, and so no FadeComplete follows either.
        if (!player.GetIsPlaying())
            return;
        player.Fade(FadeCompletion_([](MusicalMainController& controller, Interface&) {
                        emit controller.FadeComplete(true);
                    }),
                    FadeSeconds(fadeTimeMs));
    });
}

// Unlike Fade_ and FadeToStop_, this does not require a playing player. Its completion emits
// false, so reaching the target volume does not ask for the next song.
void MusicalMainController::FadeTo_(int fadeTimeMs, double targetVolumerPercent)
{
    RunOnPlayer_(player_, [this, fadeTimeMs, targetVolumerPercent](Interface& player) {
        player.FadeTo(FadeCompletion_([](MusicalMainController& controller, Interface&) {
                          emit controller.FadeComplete(false);
                      }),
                      FadeSeconds(fadeTimeMs), static_cast<float>(targetVolumerPercent));
    });
}

void MusicalMainController::FadeToStop_(int fadeTimeMs)
{
    RunOnPlayer_(player_, [this, fadeTimeMs](Interface& player) {
        if (!player.GetIsPlaying())
            return;
        // Stopped first, so the completion's test finds no faded player and stays on this song.
        player.Fade(FadeCompletion_([](MusicalMainController& controller, Interface& faded) {
                        faded.Stop();
                        emit controller.FadeComplete(true);
                    }),
                    FadeSeconds(fadeTimeMs));
    });
}

void MusicalMainController::FadeComplete_(bool gotoNextSong)
{
    // The faded state is tested before CancelFade, which could otherwise clear what the test
    // reads. CancelFade follows whether or not the song changed, but is skipped if NextSong
    // throws.
    RunOnPlayer_(player_, [gotoNextSong](Interface& player) {
        if (player.GetIsFaded() && gotoNextSong)
            player.NextSong();
        player.CancelFade();
    });
}

std::shared_ptr<Interface> MusicalMainController::ShowManagerPlayer_() const
{
    return showManager_ ? showManager_->GetPlayer() : nullptr;
}

// Common path of the transport calls: a null player makes the request a silent no-op, and a
// std::exception ends in onError instead of reaching the event loop. Other exception types pass
// through. The action runs synchronously, which lets callers capture locals by reference.
void MusicalMainController::RunOnPlayer_(const std::shared_ptr<Interface>& player,
                                         const std::function<void(Interface&)>& action)
{
    if (!player)
        return;
    try {
        action(*player);
    } catch (const std::exception& e) {
        onError(e.what(), "Playback Error");
    }
}

void MusicalMainController::ZoomTimeline_(const char* function)
{
    // The cast gives null when the property is missing or holds no QObject; the null test must
    // stay ahead of invokeMethod.
    auto* timeline = qvariant_cast<QObject*>(GetQmlObject()->property(musical_main::timelineControl));
    if (timeline == nullptr ||
        !QMetaObject::invokeMethod(timeline, function, Q_ARG(QVariant, zoomFactor), Q_ARG(QVariant, true)))
        qWarning("The timeline has no function %s", function);
}

// Call this while player_ is the player about to fade, since that is the one it remembers. The
// weak pointer keeps a completion stored in the player from owning that player, and the QPointer
// turns null when the controller is destroyed.
std::function<void()> MusicalMainController::FadeCompletion_(FadeAction action)
{
    // Runs on the player's thread: it only posts. On the GUI thread the action runs while this
    // controller still holds the player that faded; a show torn down in between drops it.
    QPointer<MusicalMainController> controller(this);
    std::weak_ptr<Interface> faded = player_;
    return [controller, faded, action = std::move(action)] {
        // Posted to the application object rather than the controller, which may already be gone
        // when the player's thread gets here. The controller is examined only once the event runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [controller, faded, action] {
                // The lock keeps the player alive until the action returns. If another show was
                // opened meanwhile, the lock may still succeed, but player_ differs and the action
                // is dropped.
                const std::shared_ptr<Interface> player = faded.lock();
                if (!controller || !player || controller->player_ != player)
                    return;
                controller->RunOnPlayer_(player, [&](Interface& held) { action(*controller, held); });
            },
            Qt::QueuedConnection);
    };
}

} // namespace vesk::qt
