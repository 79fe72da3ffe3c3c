// The score view over a recording player: the pages the view gets, the page shown for a page
// report and how often it is decoded, the page turns the view asks for and what they make the
// player do, and the view's own buttons, spreads and caption on the real document.

#include <QColor>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickItemGrabResult>
#include <QQuickTextureFactory>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "menu_score_fixture.h"
#include "platform_testing/temp_folder.h"
#include "player_state.h"
#include "recording_player.h"
#include "score/score_archive.h"
#include "score/score_page_provider.h"
#include "score/score_view_controller.h"
#include "score/score_view_names.h"
#include "show_fixture.h"

namespace vesk::shell_test {
namespace ScoreViewNames = vesk::qt::ScoreViewNames;

namespace {

using CallList = std::vector<std::string>;

const QUrl scoreViewUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/ScoreView.qml"));

// The fixture puts ScoreView.qml in a real window, with a recording player behind it and a
// counting page provider in the engine. By the time a test body starts, the controller has been
// told to load the score, and for a scored show the page list has been waited for.
class ScoreViewTest : public ::testing::Test {
protected:
    // The flag picks the show on disk and also whether to wait for pages. Without a score the list
    // stays empty, so waiting for it could only time out.
    explicit ScoreViewTest(bool withScore = true)
        : show_(ScoredShow(withScore))
        , player_(std::make_shared<RecordingInterface>(show_.Path(), settings_.Path()))
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The controller takes the provider the engine has.
        engine_.addImageProvider(qt::ScorePageProvider::providerId,
                                 new qt::ScorePageProvider([this](const QByteArray& png, const QSize& box) {
                                     // Pages may be asked for on the images' loading thread, which
                                     // is why the counter is atomic.
                                     ++decodes_;
                                     return qt::ScorePageProvider::DecodePage(png, box);
                                 }));
        window_.resize(900, 700);
        QQmlComponent component(&engine_, scoreViewUrl);
        view_.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!view_)
            ADD_FAILURE() << component.errorString().toStdString();
        // This sets the visual parent only, so that the window draws the view. The object itself
        // is still owned by view_.
        view_->setParentItem(window_.contentItem());
        view_->setSize(QSizeF(900, 700));
        window_.show();
        controller_ = std::make_unique<qt::ScoreViewController>(view_.get(), player_, &engine_);
        // The call returns before the pages are there, so a test that read the list straight away
        // could find it empty.
        controller_->LoadScore();
        // The archive is read on a thread of its own.
        if (withScore)
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return !View(ScoreViewNames::kImageListModel).toStringList().isEmpty(); }));
        QCoreApplication::processEvents();
    }

    // A name the view doesn't have gives an invalid QVariant, which reads as 0 or an empty string,
    // so a misspelt property can look like an empty one.
    QVariant View(const char* name) const { return view_->property(name); }
    RecordingPlayer& Player() const { return player_->PlayerDouble(); }
    CallList Calls() const { return Player().Record().Calls(); }
    // The search goes through the whole tree under the view by objectName and gives null when
    // nothing matches. Renaming an object in the QML therefore breaks the tests that use it.
    QQuickItem* Child(const char* objectName) const
    {
        return view_->findChild<QQuickItem*>(QString::fromLatin1(objectName));
    }

    // Whether the slot shows the page, loaded.
    bool ShowsPage(const char* slot, const QString& page) const
    {
        // The slot names the image now in front through its frontImage property. Both checks are
        // needed: a matching source says which page was asked for, the status says that its pixels
        // have arrived.
        auto* front = qvariant_cast<QObject*>(Child(slot)->property("frontImage"));
        return front->property("pageSource").toString() == page &&
               front->property("status").toInt() == 1; // Image.Ready
    }

    // Members are destroyed from the bottom up, and that order matters. The controller goes before
    // the view and engine it was given as raw pointers, and the engine, which owns the provider,
    // goes before the counter that the provider's callback increments.
    std::atomic<int> decodes_ = 0;
    ShowFolder show_;
    fixtures::TempFolder settings_;
    std::shared_ptr<RecordingInterface> player_;
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> view_;
    std::unique_ptr<qt::ScoreViewController> controller_;
};

// TEST_F constructs its fixture without arguments, so a show without a score needs a class of its
// own to pass the flag.
class UnscoredViewTest : public ScoreViewTest {
protected:
    UnscoredViewTest()
        : ScoreViewTest(false)
    {
    }
};

TEST_F(ScoreViewTest, ViewGetsThePagesInPageOrderAndShowsTheFirst)
{
    const QStringList pages = View(ScoreViewNames::kImageListModel).toStringList();
    ASSERT_EQ(pages.size(), 3);
    const QString prefix = QStringLiteral("image://scorepage/");
    // The engine hands out the base class of image providers, and requestTexture belongs to the
    // derived one. The engine keeps ownership, so the pointer must not be deleted.
    auto* provider =
        dynamic_cast<QQuickImageProvider*>(engine_.imageProvider(qt::ScorePageProvider::providerId));
    // The provider is asked directly, with the part of the URL after the prefix as the id and no
    // size to fit. Page n has hue 100 * n, so index 2 must give hue 200, and a list in the wrong
    // order shows up as a wrong colour.
    for (int page = 0; page < 3; ++page) {
        ASSERT_TRUE(pages[page].startsWith(prefix));
        QSize size;
        const std::unique_ptr<QQuickTextureFactory> texture(
            provider->requestTexture(pages[page].mid(prefix.size()), &size, QSize()));
        ASSERT_NE(texture, nullptr) << page;
        const QImage image = texture->image();
        EXPECT_EQ(image.pixel(0, 0), QColor::fromHsv(100 * page, 160, 220).rgb()) << page;
    }
    EXPECT_EQ(View("currentImage1").toString(), pages[0]);
    EXPECT_EQ(Child("pageCaption")->property("text").toString(), QStringLiteral("Page 1 of 3"));
    // The image decodes and the page takes its width at the view's height.
    QQuickItem* page = Child("leftPage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->width() > 0; }));
    EXPECT_LT(page->width(), page->height());
    // Grabbing is asynchronous. The shared pointer keeps the result alive, and the spy is
    // connected before any event runs, so the ready signal can't be missed.
    const QSharedPointer<QQuickItemGrabResult> drawn = page->grabToImage();
    ASSERT_TRUE(QSignalSpy(drawn.data(), &QQuickItemGrabResult::ready).wait());
    const QImage image = drawn->image();
    EXPECT_EQ(image.pixel(image.width() / 2, image.height() / 2), QColor::fromHsv(0, 160, 220).rgb());
}

TEST_F(UnscoredViewTest, ShowWithoutScoreShowsNoScore)
{
    EXPECT_TRUE(View(ScoreViewNames::kImageListModel).toStringList().isEmpty());
    EXPECT_EQ(Child("pageCaption")->property("text").toString(), QStringLiteral("No Score"));
}

TEST_F(ScoreViewTest, PageReportTurnsTheViewToThatPage)
{
    // Reports count pages from 1 and the view counts from 0. Page 0 stands for no page and gives
    // index -1. It has to stay the last case, because the check after the loop expects the empty
    // image it leaves behind.
    const std::pair<int, int> cases[] = {{1, 0}, {3, 2}, {0, -1}};
    for (const auto& [page, index] : cases) {
        controller_->SetPage(page);
        EXPECT_EQ(View(ScoreViewNames::kCurrentIndex).toInt(), index) << page;
    }
    EXPECT_EQ(View("currentImage1").toString(), QString());
}

// Pages the player turns to again show without being decoded again.
TEST_F(ScoreViewTest, PageIsDecodedOnceWhileReportsTurnThePages)
{
    const QStringList pages = View(ScoreViewNames::kImageListModel).toStringList();
    // The count is read only after page 1 is ready. Read earlier, it could still be 0.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsPage("leftPage", pages[0]); }));
    const int firstPageDecodes = decodes_;
    // Each page comes up three times here, and page 1 was already showing, so ten showings must
    // cost three decodes. Waiting for each page before the next turn makes sure that none is
    // skipped over while loading.
    for (const int page : {2, 3, 1, 2, 3, 1, 3, 2, 1}) {
        controller_->SetPage(page);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ShowsPage("leftPage", pages[page - 1]); })) << page;
    }
    EXPECT_EQ(firstPageDecodes, 1);
    EXPECT_EQ(decodes_, 3);
}

struct PageTurnCase {
    const char* name;
    PlayerState state;
    int page;
    CallList calls;
    std::string song;
};

// Song 1 holds pages 1 (tick 0) and 2 (bar 3); song 2 holds page 3.
TEST_F(ScoreViewTest, PageTurnMovesThePlayerToThePage)
{
    // Loading a song is not in the recorded calls, so a change of song shows only in the song
    // number. "Seek 0" for page 3 is the start of song 2. In the last case the pause comes before
    // the page is found to be missing, and no "Play" follows it.
    const PageTurnCase cases[] = {
        {"same song seeks", PlayerState::Stopped, 2, {"Seek 3840"}, "1"},
        {"other song loads it at the page", PlayerState::Stopped, 3, {"Seek 0"}, "2"},
        {"playing pauses, seeks, plays on",
         PlayerState::Playing,
         2,
         {"Pause false", "Seek 3840", "Play"},
         "1"},
        {"playing into another song plays on",
         PlayerState::Playing,
         3,
         {"Pause false", "Seek 0", "Play"},
         "2"},
        {"paused stays paused", PlayerState::Paused, 1, {"Seek 0"}, "1"},
        {"a page the show lacks changes nothing", PlayerState::Stopped, 9, {}, "1"},
        {"a page the show lacks leaves it paused", PlayerState::Playing, 9, {"Pause false"}, "1"},
    };
    for (const PageTurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is cleared last, so that putting the player into its starting state doesn't
        // count among the calls of the page turn.
        Player().SetActiveSongNumber("1");
        Player().SetPlayerState(c.state);
        Player().Record().Clear();
        // Invoking the signal emits it as the view would, and the controller's handler has run by
        // the time the call returns.
        QMetaObject::invokeMethod(view_.get(), "pageChanged", Q_ARG(int, c.page));
        EXPECT_EQ(Calls(), c.calls);
        EXPECT_EQ(player_->GetCurrentSongNumber(), c.song);
    }
}

// The index counts from 0, as the view does, and the requested page counts from 1, as the player
// does.
struct ButtonCase {
    bool twoUp;
    int index;
    const char* button;
    int requested;
};

// The buttons only ask; the page stays until the player reports it.
TEST_F(ScoreViewTest, PreviousAndNextAskForThePageAStepAwayWithinTheScore)
{
    // Two-up steps by two: from index 0, next asks for index 2, which is page 3. Requests stay
    // within the three pages, so two-up from index 1 would reach page 4 and asks for 3 instead,
    // and previous from index 0 asks for page 1.
    const ButtonCase cases[] = {
        {false, 0, "previousPageButton", 1}, {false, 0, "nextPageButton", 2},
        {false, 2, "nextPageButton", 3},     {false, 1, "previousPageButton", 1},
        {true, 0, "nextPageButton", 3},      {true, 2, "previousPageButton", 1},
        {true, 1, "nextPageButton", 3},
    };
    QSignalSpy asked(view_.get(), ScoreViewNames::kPageChanged);
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " from " + std::to_string(c.index) + (c.twoUp ? " two-up" : ""));
        view_->setProperty("twoUpMode", c.twoUp);
        view_->setProperty(ScoreViewNames::kCurrentIndex, c.index);
        // Only what the click emits may count, not anything from setting up the mode and index.
        asked.clear();
        QMetaObject::invokeMethod(Child(c.button), "clicked");
        ASSERT_EQ(asked.count(), 1);
        EXPECT_EQ(asked.at(0).at(0).toInt(), c.requested);
        EXPECT_EQ(View(ScoreViewNames::kCurrentIndex).toInt(), c.index);
    }
}

// Left and right are page indexes, with -1 for a slot that must be empty.
struct SpreadCase {
    bool twoUp;
    int index;
    int left;
    int right;
};

TEST_F(ScoreViewTest, TwoPageModeShowsPageOneAloneThenPairs)
{
    const QStringList pages = View(ScoreViewNames::kImageListModel).toStringList();
    const auto image = [&](int index) { return index < 0 ? QString() : pages[index]; };
    // In two-up mode indexes 1 and 2 name the same pair, so either one shows pages 2 and 3. Index
    // 0 puts page 1 alone on the right, and so does -1, where no page is current.
    const SpreadCase cases[] = {
        {true, 0, -1, 0}, {true, 1, 1, 2}, {true, 2, 1, 2}, {false, 2, 2, -1}, {true, -1, -1, 0},
    };
    for (const SpreadCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + (c.twoUp ? " two-up" : " single"));
        view_->setProperty("twoUpMode", c.twoUp);
        view_->setProperty(ScoreViewNames::kCurrentIndex, c.index);
        EXPECT_EQ(View("currentImage1").toString(), image(c.left));
        EXPECT_EQ(View("currentImage2").toString(), image(c.right));
    }
    // The slots show what the view asks for once the images have loaded.
    const auto shownIn = [&](const char* slot) {
        auto* front = qvariant_cast<QObject*>(Child(slot)->property("frontImage"));
        return front->property("pageSource").toString();
    };
    view_->setProperty("twoUpMode", true);
    controller_->SetPage(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownIn("rightPage") == pages[0]; }));
    controller_->SetPage(3);
    // Both slots must have changed for the wait to end. On failure the message tells whether the
    // right slot was still showing page 1.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return shownIn("leftPage") == pages[1] && shownIn("rightPage") == pages[2];
    })) << (shownIn("rightPage") == pages[0]);
    // The button's text names the mode it would switch to, hence "Double Page" once the view is
    // back to single.
    QMetaObject::invokeMethod(Child("pageModeButton"), "clicked");
    EXPECT_FALSE(View("twoUpMode").toBool());
    EXPECT_EQ(Child("pageModeButton")->property("text").toString(), QStringLiteral("Double Page"));
}

// Zooming keeps the point at the middle of the view in the middle; content that fits starts at 0.
TEST_F(ScoreViewTest, ZoomKeepsTheMiddleOfTheViewInTheMiddle)
{
    QQuickItem* area = Child("scorePageArea");
    QQuickItem* page = Child("leftPage");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->width() > 0; }));
    // The middle of the view as a fraction of the content's width, which can be compared across
    // zooms. A view 800 wide at contentX 400 over content 1600 wide gives (400 + 400) / 1600 =
    // 0.5.
    const auto middle = [&] {
        return (area->property("contentX").toDouble() + area->width() / 2) /
               area->property("contentWidth").toDouble();
    };
    QQuickItem* zoom = Child("scoreZoomSlider");
    zoom->setProperty("value", 3.0);
    EXPECT_GT(area->property("contentWidth").toDouble(), area->width());
    EXPECT_NEAR(middle(), 0.5, 0.001);
    // Centred content would pass even if zooming simply centred it again, so the second zoom
    // starts from a scrolled position.
    area->setProperty("contentX", 200.0);
    const double scrolled = middle();
    zoom->setProperty("value", 2.5);
    EXPECT_NEAR(middle(), scrolled, 0.001);
    zoom->setProperty("value", 1.0);
    EXPECT_EQ(area->property("contentX").toDouble(), 0.0);
}

} // namespace
} // namespace vesk::shell_test
