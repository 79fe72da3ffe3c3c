/*
 * Loads the show into a real main window and passes edits and undos to its edit controller. The
 * constructor shows the window and waits for its exposure, but reports no failure itself: callers
 * check Ready first, since the accessors dereference pointers that may be null until then.
 */
#include "main_window_over_long_song.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>

#include <string>

#include "controller/edit_controller.h"
#include "factory/quenta_player_factory.h"
#include "long_song_show.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "timeline/timeline_controller.h"
#include "vesk_core/events.h"

namespace vesk::bench {

namespace {

ProductConstants Quiet()
{
    ProductConstants constants = qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    return constants;
}

} // namespace

MainWindowOverLongSong::MainWindowOverLongSong(uint32_t editCount, uint32_t ticksPerEdit, uint32_t bars)
    : editCount_(editCount)
    , ticksPerEdit_(ticksPerEdit)
    , show_(LongSongShow(editCount, ticksPerEdit, bars))
    , factory_(Quiet())
{
    engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
    main_ = std::make_unique<qt::MusicalMainController>(&engine_, &factory_,
                                                        QString::fromStdString(show_.Path()));
    window_ = qobject_cast<QQuickWindow*>(main_->GetQmlObject());
    if (window_) {
        window_->resize(1366, 768);
        window_->show();
        exposed_ = QTest::qWaitForWindowExposed(window_);
    }
}

MainWindowOverLongSong::~MainWindowOverLongSong()
{
    // The controller holds pointers to the engine and the factory, so it goes while both still
    // live, and the deletes it deferred run before the engine is destroyed.
    main_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool MainWindowOverLongSong::Ready() const
{
    // The order matters: PanelEventCount dereferences the edit controller, which is checked before
    // it. For 500 edits at least 400 panel events must be there.
    return exposed_ && Edits() && Timeline() && PanelEventCount() >= editCount_ * 4 / 5;
}

size_t MainWindowOverLongSong::PanelEventCount() const
{
    return Edits()->GetEditModel()->GetPanelEvents().size();
}

QObject& MainWindowOverLongSong::TimelineItem()
{
    return *Timeline()->GetQmlObject();
}

void MainWindowOverLongSong::AddCut()
{
    // Starts one tick past the middle of a span: with 1536 ticks an edit the first cut starts at
    // 769. The position wraps before the last span, while next_ keeps rising, so ids do not
    // repeat. Needs at least two edits.
    const uint32_t start = (next_ % (editCount_ - 1)) * ticksPerEdit_ + ticksPerEdit_ / 2 + 1;
    Edits()->onVeskMakeEvent(CL::Cut(start, start + 100, "cut" + std::to_string(next_++), 0));
}

void MainWindowOverLongSong::Undo()
{
    Edits()->UndoRequested();
}

qt::EditController* MainWindowOverLongSong::Edits() const
{
    return main_->GetEditController();
}

qt::TimelineController* MainWindowOverLongSong::Timeline() const
{
    return main_->GetTimelineController();
}

} // namespace vesk::bench
