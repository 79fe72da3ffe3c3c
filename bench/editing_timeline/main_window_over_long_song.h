#pragma once

#include <QQmlEngine>

#include <cstdint>
#include <memory>

#include "show_fixture.h"
#include "test_player_factory.h"

class QQuickWindow;

namespace vesk::qt {
class EditController;
class MusicalMainController;
class TimelineController;
} // namespace vesk::qt

namespace vesk::bench {

// The program's main window over one long song full of edits (see LongSongShow), on a laptop's
// screen, with the player on a manual clock. Edits go in through the window's edit controller,
// as the edit tools send them.
class MainWindowOverLongSong {
public:
    MainWindowOverLongSong(uint32_t editCount, uint32_t ticksPerEdit, uint32_t bars);
    ~MainWindowOverLongSong();
    MainWindowOverLongSong(const MainWindowOverLongSong&) = delete;
    MainWindowOverLongSong& operator=(const MainWindowOverLongSong&) = delete;

    // The window is exposed and shows the song with most of its edits.
    bool Ready() const;
    size_t PanelEventCount() const;
    QQuickWindow& Window() { return *window_; }
    qt::TimelineController& TimelineView() { return *Timeline(); }
    QObject& TimelineItem();

    // A cut in the free half of an edit's span, under a new id each time.
    void AddCut();
    void Undo();

private:
    qt::EditController* Edits() const;
    qt::TimelineController* Timeline() const;

    const uint32_t editCount_;
    const uint32_t ticksPerEdit_;
    shell_test::ShowFolder show_;
    QQmlEngine engine_;
    shell_test::TestPlayerFactory factory_;
    std::unique_ptr<qt::MusicalMainController> main_;
    QQuickWindow* window_ = nullptr;
    bool exposed_ = false;
    uint32_t next_ = 0;
};

} // namespace vesk::bench
