// The show manager over the product's player interface: one player at a time, the editor handed
// out after a pause, and the review notices a change log's corrections open.

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "interface.h"
#include "platform_testing/temp_folder.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "vesk_core/events.h"

using vesk::ShowManager;
using vesk::fixtures::LogEvent;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;
using vesk::shell_test::OpenProductInterface;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TwoSongShow;

namespace {

const std::string tempoScaleWarning = "Song 1 contains an out-of-range tempo edit of 0.25\n"
                                      "This software will play the closest possible value of 50.00%\n\n";
const std::string clickEditLog =
    "The following Click edits were modified or deleted to conform to current requirements:\n"
    "SongNumber: 2:\n"
    "  Click(start=1, end=2, value=0), Reason: Click value 0 is not allowed here.\n\n";

// Counts each top-level QQuickView of the application as a notice, so a test that opens such a
// view for another purpose would miscount. The order is the one topLevelWindows() gives, which the
// tests below compare with the expected order of the notices.
std::vector<QQuickView*> NoticeWindows()
{
    std::vector<QQuickView*> notices;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (auto* view = qobject_cast<QQuickView*>(window))
            notices.push_back(view);
    return notices;
}

// Reads the "text" property of each notice's root object, so a view without a loaded root would
// crash here.
std::vector<std::string> NoticeTexts()
{
    std::vector<std::string> texts;
    for (QQuickView* view : NoticeWindows())
        texts.push_back(view->rootObject()->property("text").toString().toStdString());
    return texts;
}

class ShowManagerTest : public ::testing::Test {
protected:
    // The list of top-level windows belongs to the whole process, so a notice left open would be
    // counted by the next test. Deleting inside the loop is possible because NoticeWindows()
    // returns its own vector of pointers.
    ~ShowManagerTest() override
    {
        for (QQuickView* view : NoticeWindows())
            delete view;
    }

    std::shared_ptr<Interface> Open(const ShowFolder& show)
    {
        return OpenProductInterface(show.Path(), settings_.Path());
    }

    TempFolder settings_;
};

// One correction per song, each of a different kind, so that two notices open and their order can
// be checked. The click runs from tick 480 to 2400 with value 0, and the notice names it as
// start=1, end=2 in song 2.
ShowBuilder ShowWithCorrections()
{
    ShowBuilder builder = TwoSongShow();
    builder.Song("1").Event(CL::TempoScale(480, 960, "t1", 0.25));
    builder.Song("2").Event(CL::Click(480, 2400, "bad", 0));
    return builder;
}

} // namespace

TEST_F(ShowManagerTest, AShowWithoutCorrectionsOpensNoNotice)
{
    ShowFolder show;
    auto manager = std::make_shared<ShowManager>(Open(show));
    EXPECT_TRUE(NoticeWindows().empty());
    EXPECT_NE(manager->GetChangeLogEditor(), nullptr);
}

TEST_F(ShowManagerTest, NoticesOpenInTheirOrderOnLoadAndOnAnotherLog)
{
    ShowBuilder builder = ShowWithCorrections();
    ShowFolder show(builder);
    auto manager = std::make_shared<ShowManager>(Open(show));
    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{tempoScaleWarning, clickEditLog}));
    for (QQuickView* view : NoticeWindows()) {
        EXPECT_TRUE(view->isVisible());
        EXPECT_EQ(view->size(), QSize(500, 500));
        // Clears the notices of the first load, so that the last expectation sees only those the
        // second log opens.
        delete view;
    }

    // The new log must be on disk in the show's folder before the manager is asked for it by name.
    // It holds the same two corrections, but here the click notice comes before the tempo notice,
    // the reverse of the order on load.
    builder.LogVersion(1, 1).WriteLogData(show.Path());
    manager->SetChangelogFilename(builder.LogDataFileName());
    EXPECT_EQ(manager->GetLogVersion(), "1.1");
    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{clickEditLog, tempoScaleWarning}));
}

TEST_F(ShowManagerTest, InvertedLoopEventsAreNamedAfterTheFixedPreamble)
{
    ShowBuilder builder = TwoSongShow();
    // The end, 960, lies before the start, 1440, which makes the loop inverted.
    builder.Song("1").Event(LogEvent{.code = 64, .start = 1440, .end = 960, .id = "v1", .intValue = 2});
    ShowFolder show(builder);
    std::shared_ptr<Interface> player = Open(show);
    // The player has counted the inverted event before a manager exists; the manager only reports
    // it.
    ASSERT_EQ(player->GetInvertedLoopEventCount(), 1u);
    auto manager = std::make_shared<ShowManager>(player);

    const std::vector<std::string> texts = NoticeTexts();
    ASSERT_EQ(texts.size(), 1u);
    // The preamble is pinned word for word, while the rest is taken from the player, so a new
    // wording of the description does not break this test.
    EXPECT_EQ(texts[0], "We have detected and automatically fixed some unusual\n"
                        "change log edits. Please review the following changes to\n"
                        "ensure that they work as you expect.\n\n" +
                            player->GetInvertedLoopEventDescription());
}

TEST_F(ShowManagerTest, ANoticeWindowIsDeletedWhenClosed)
{
    ShowFolder show(ShowWithCorrections());
    auto manager = std::make_shared<ShowManager>(Open(show));
    ASSERT_EQ(NoticeWindows().size(), 2u);
    // QPointer turns null when the window is destroyed, which may happen only once the event loop
    // runs after close(), hence the wait.
    QPointer<QQuickView> first = NoticeWindows().front();
    first->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.isNull(); }));
    EXPECT_EQ(NoticeWindows().size(), 1u);
}

TEST_F(ShowManagerTest, ASecondPlayerIsRefusedAndTheFirstStays)
{
    ShowFolder show;
    std::shared_ptr<Interface> player = Open(show);
    auto manager = std::make_shared<ShowManager>(player);
    try {
        // Even the player already held is refused: what counts is that the manager has one, not
        // which.
        manager->SetPlayer(player);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "You must delete the previous player before instantiating a new one!");
    }
    EXPECT_EQ(manager->GetPlayer(), player);
}

TEST_F(ShowManagerTest, ShutdownReleasesThePlayerAndTheWrappersThenRefuse)
{
    ShowFolder show;
    auto manager = std::make_shared<ShowManager>(Open(show));
    // A weak pointer, because a shared one held by the test would keep the player alive past
    // Shutdown() and expired() would stay false.
    std::weak_ptr<Interface> player = manager->GetPlayer();
    manager->Shutdown();
    EXPECT_TRUE(player.expired());
    EXPECT_EQ(manager->GetPlayer(), nullptr);

    // After Shutdown() GetPlayer() returns null, but these calls need a player and throw
    // std::logic_error instead.
    const std::vector<std::function<void()>> wrappers = {
        [&] { manager->GetEditorForEditing(); },
        [&] { manager->SetChangelogFilename("Test Show-1.0.logdata"); },
        [&] { manager->SelectSongLogForEditing("1"); },
        [&] { manager->GetCurrentSongNumber(); },
        [&] { manager->GetBarString(0); },
        [&] { manager->GetChangeLogPanelEvents(); },
        [&] { manager->GetLogVersion(); },
        [&] { manager->GetMarkersWithBarStrings(); },
        [&] { manager->GetSongLength("1"); },
        [&] { manager->GetSongStartTickIndex("1"); },
    };
    for (const auto& wrapper : wrappers)
        EXPECT_THROW(wrapper(), std::logic_error);
}

TEST_F(ShowManagerTest, TheEditorForEditingIsHandedOutAfterAPause)
{
    ShowFolder show;
    auto manager = std::make_shared<ShowManager>(Open(show));
    std::shared_ptr<Interface> player = manager->GetPlayer();
    player->Play();
    // Without a running player the pause checked below would prove nothing.
    ASSERT_TRUE(player->GetIsPlaying());
    EXPECT_EQ(manager->GetEditorForEditing(), manager->GetChangeLogEditor());
    EXPECT_TRUE(player->GetIsPaused());
}

TEST_F(ShowManagerTest, MarkersComeWithTheirBarTexts)
{
    ShowFolder show;
    auto manager = std::make_shared<ShowManager>(Open(show));
    const auto markers = manager->GetMarkersWithBarStrings();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0].first->value(), "Verse");
    EXPECT_EQ(markers[0].second, "2");

    // The song is changed on the player, not through the manager, and the marker list follows it:
    // "Verse" belongs to the song loaded first.
    manager->GetPlayer()->LoadSong("2");
    EXPECT_TRUE(manager->GetMarkersWithBarStrings().empty());
}
