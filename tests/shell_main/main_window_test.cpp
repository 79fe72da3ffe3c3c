// The main window over a fixture show: what the controller writes into the window at load, the
// edit gate, the user settings, the start-up messages, and the window's own signals as the
// controllers use them. Every QML warning fails the test.

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "main_window/musical_main_names.h"
#include "platform_testing/temp_folder.h"
#include "show/show_manager.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_engine.h"

using vesk::ProductConstants;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;
using vesk::qt::MusicalMainController;
using vesk::qt::QuentaPlayerFactory;
namespace musical_main = vesk::qt::musical_main;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::SmallJpeg;
using vesk::shell_test::TestPlayerFactory;
using vesk::shell_test::TwoSongShow;

namespace {

struct ShownDialog {
    std::string title;
    std::string text;
    bool operator==(const ShownDialog&) const = default;
};

// Lets gtest print a dialog in readable form when a comparison fails.
std::ostream& operator<<(std::ostream& out, const ShownDialog& dialog)
{
    return out << '"' << dialog.title << "\": " << dialog.text;
}

// Message windows on screen, in the order they were made.
std::vector<ShownDialog> ShownDialogs()
{
    std::vector<ShownDialog> shown;
    // The showCheckbox property marks a message window; the main window is also visible and
    // top-level but lacks it.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            shown.push_back({window->property("title").toString().toStdString(),
                             window->property("text").toString().toStdString()});
    return shown;
}

ProductConstants Quiet(ProductConstants constants)
{
    // With the notice on, its dialog would be among the shown ones in tests that expect none.
    constants.showRehearsalNotice = false;
    return constants;
}

// Opens the window on request rather than in the constructor, so that a test can first prepare the
// show, the product constants or the user settings file.
class MainWindowTest : public ::testing::Test {
protected:
    ~MainWindowTest() override
    {
        controller_.reset();
        // Runs the deletions still pending from the window while the engine is alive, so nothing
        // is left over for the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MusicalMainController& Open(const ShowBuilder& builder = TwoSongShow(),
                                ProductConstants constants = Quiet(QuentaPlayerFactory::Constants()))
    {
        show_ = std::make_unique<ShowFolder>(builder);
        // Replaces the factory that an earlier controller still points to, so a test that opens a
        // second time must reset controller_ first.
        factory_ = std::make_unique<TestPlayerFactory>(std::move(constants));
        controller_ = std::make_unique<MusicalMainController>(engine_.Get(), factory_.get(),
                                                              QString::fromStdString(show_->Path()));
        return *controller_;
    }

    QQuickWindow* Window() const { return qobject_cast<QQuickWindow*>(controller_->GetQmlObject()); }

    QObject* Child(const char* objectName) const
    {
        // Null when no object has the name, so a misspelt name crashes a test that uses the result
        // unchecked.
        return Window()->findChild<QObject*>(QString::fromLatin1(objectName));
    }

    // The user settings file, as a test writes it before the window opens.
    QSettings UserSettings()
    {
        // Made only to ask for the settings folder, which lets a test write the file before Open
        // has created factory_.
        TestPlayerFactory factory(QuentaPlayerFactory::Constants());
        // QSettings cannot be copied; it can be returned here because the caller's object is
        // constructed directly. Changed values reach the file at the latest when that object is
        // destroyed.
        return QSettings(QDir(factory.GetPlayerFolder()).filePath("general_settings.vesk"),
                         QSettings::IniFormat);
    }

    // Declared first and so destroyed last, after everything that uses the engine.
    vesk::shell_test::WindowEngine engine_;
    std::unique_ptr<ShowFolder> show_;
    std::unique_ptr<TestPlayerFactory> factory_;
    std::unique_ptr<MusicalMainController> controller_;
};

} // namespace

TEST_F(MainWindowTest, TheWindowOpensOverTheShowWithTheProductsSwitches)
{
    ShowBuilder builder = TwoSongShow();
    builder.AlbumArtwork(SmallJpeg());
    MusicalMainController& controller = Open(builder);

    QQuickWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), "Quenta - Test Show - Lantern Players");
    EXPECT_GE(window->minimumWidth(), 1366);
    EXPECT_EQ(window->property("showMixer").toBool(), true);
    EXPECT_EQ(window->property("showScore").toBool(), true);
    EXPECT_EQ(window->property("showFade").toBool(), false);
    EXPECT_EQ(window->property("oscEnable").toBool(), false);
    EXPECT_EQ(window->property("cornerLogoSource").toUrl(), QUrl("qrc:/images/quenta"));
    EXPECT_EQ(window->property("albumArtImageUrl").toUrl(),
              QUrl::fromLocalFile(QDir(QString::fromStdString(show_->Path())).filePath("AlbumArtwork.jpg")));
    EXPECT_TRUE(window->property("showAlbumArtImage").toBool());
    EXPECT_TRUE(controller.IsEditingAllowed());
    EXPECT_FALSE(controller.NeedsSave());
    ASSERT_NE(controller.GetPlayer(), nullptr);
    // The controller and the show manager must share one player, or edits and playback would act
    // on different objects.
    EXPECT_EQ(controller.GetShowManager()->GetPlayer(), controller.GetPlayer());
    EXPECT_TRUE(ShownDialogs().empty());
}

TEST_F(MainWindowTest, AShowWithoutAlbumArtHidesTheAlbumArt)
{
    Open();
    EXPECT_EQ(Window()->property("albumArtImageUrl").toUrl(), QUrl());
    EXPECT_FALSE(Window()->property("showAlbumArtImage").toBool());
}

TEST_F(MainWindowTest, AReadOnlyChangeLogDisablesEditingAndSaysSoOnce)
{
    ShowBuilder builder = TwoSongShow();
    // A change log of this format can be read but not edited, which is what closes the edit gate
    // in this test and the next.
    builder.LogFormat(2);
    MusicalMainController& controller = Open(builder);

    // The gate has to reach three places: the controller's own answer, the edit bar and the menu.
    EXPECT_FALSE(controller.IsEditingAllowed());
    EXPECT_FALSE(Child("editBar")->property("enabled").toBool());
    EXPECT_FALSE(Child("responsiveMenu")->property("editingAllowed").toBool());
    const std::vector<ShownDialog> shown = ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Upgrade to Edit");
}

TEST_F(MainWindowTest, StartUpMessagesWaitForEachOther)
{
    ShowBuilder builder = TwoSongShow();
    builder.LogFormat(2);
    // The constants are passed unchanged, so the rehearsal notice is due as well as the upgrade
    // message. Only the upgrade message may be on screen at first.
    Open(builder, QuentaPlayerFactory::Constants());

    std::vector<ShownDialog> shown = ShownDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Upgrade to Edit");

    // ShownDialogs gives only texts, so the window itself is looked up again by its title in order
    // to close it.
    QWindow* upgrade = nullptr;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("title").toString() == "Upgrade to Edit")
            upgrade = window;
    ASSERT_NE(upgrade, nullptr);
    QMetaObject::invokeMethod(upgrade, "close");
    // The second message appears from the event loop. Asking for exactly one dialog also proves
    // that the closed one has gone.
    ASSERT_TRUE(QTest::qWaitFor([] {
        const std::vector<ShownDialog> now = ShownDialogs();
        return now.size() == 1 && now[0].title == "Welcome to Quenta";
    }));
}

TEST_F(MainWindowTest, TheRehearsalNoticeFollowsItsShowAgainChoice)
{
    // With nothing stored the notice is shown, just as with "true"; only a stored "false"
    // suppresses it.
    const struct {
        const char* stored;
        bool shown;
    } cases[] = {{nullptr, true}, {"false", false}, {"true", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        {
            // The block ends the settings object before Open, so its changes are in the file when
            // the window reads it.
            QSettings settings = UserSettings();
            settings.remove("Dialogs");
            // The choice is stored as a list holding one string, not as a plain string.
            if (c.stored)
                settings.setValue("Dialogs/ShowRehearsalNotice", QStringList{c.stored});
        }
        Open(TwoSongShow(), QuentaPlayerFactory::Constants());
        const std::vector<ShownDialog> shown = ShownDialogs();
        EXPECT_EQ(shown.size(), c.shown ? 1u : 0u);
        // The count above is only expected, not asserted, so the list may be empty here and must
        // be checked before it is indexed.
        if (c.shown && !shown.empty())
            EXPECT_EQ(shown[0].title, "Welcome to Quenta");
        controller_.reset();
        // Clears this round's windows away, since a dialog left on screen would be counted in the
        // next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(MainWindowTest, SavedAudioSettingsReachThePlayerOnlyFromTheFile)
{
    Open();
    EXPECT_DOUBLE_EQ(controller_->GetPlayer()->GetVolume(), 1.0);
    // The first window is gone before the value is written, so the second Open starts from the
    // file: 1.0 without a stored value, then 0.5.
    controller_.reset();

    UserSettings().setValue("defaultVolume", 0.5);
    Open();
    EXPECT_DOUBLE_EQ(controller_->GetPlayer()->GetVolume(), 0.5);
}

TEST_F(MainWindowTest, ACloseRequestIsPassedOnAndNeverClosesTheWindow)
{
    MusicalMainController& controller = Open();
    QSignalSpy closing(&controller, &MusicalMainController::Closing);
    // The request comes out as one Closing signal and the window stays up; whoever listens to the
    // signal decides what happens next.
    Window()->close();
    EXPECT_EQ(closing.count(), 1);
    EXPECT_TRUE(Window()->isVisible());
}

TEST_F(MainWindowTest, EditButtonsSendThePlayheadOrTheSelectionAsTicks)
{
    Open();
    QObject* timeline = Child("timeline");
    QObject* editPanel = Child("editPanel");
    // At the zoom the window opens with, x = 40 corresponds to tick 1000.
    qobject_cast<QQuickItem*>(Child("playhead"))->setX(40);
    // The signals are declared in QML and have no C++ member to point to, so the spies name them
    // by their text signatures.
    QSignalSpy cut(Window(), SIGNAL(cutButtonPressed(int, int)));
    QSignalSpy marker(Window(), SIGNAL(markerButtonPressed(int)));

    QMetaObject::invokeMethod(editPanel, "cutButtonPressed");
    QMetaObject::invokeMethod(editPanel, "markerButtonPressed");
    ASSERT_EQ(cut.count(), 1);
    // With no selection the playhead serves as both start and end, giving 1000 and 1000. Once 250
    // to 500 is selected, the same button sends those two ticks.
    EXPECT_EQ(cut[0], (QVariantList{1000, 1000}));
    EXPECT_EQ(marker[0], (QVariantList{1000}));

    // The argument is passed as a QVariant to match the type of the QML function's parameter; with
    // a plain int the call would not find the function.
    QMetaObject::invokeMethod(Window(), "setSelectionStart", Q_ARG(QVariant, 250));
    QMetaObject::invokeMethod(Window(), "setSelectionEnd", Q_ARG(QVariant, 500));
    EXPECT_TRUE(timeline->property("selectionActive").toBool());
    QMetaObject::invokeMethod(editPanel, "cutButtonPressed");
    EXPECT_EQ(cut[1], (QVariantList{250, 500}));
}

TEST_F(MainWindowTest, ASelectionMadeInOneSongIsClearedWhenAnotherLoads)
{
    Open();
    QObject* timeline = Child("timeline");
    QMetaObject::invokeMethod(Window(), "setSelectionStart", Q_ARG(QVariant, 250));
    QMetaObject::invokeMethod(Window(), "setSelectionEnd", Q_ARG(QVariant, 500));
    ASSERT_TRUE(timeline->property("selectionActive").toBool());

    const std::string first = controller_->GetPlayer()->GetCurrentSongNumber();
    QMetaObject::invokeMethod(Window(), "nextSong");
    // The song changes through the event loop, so the test waits for another number. The selection
    // may be cleared slightly later and has its own wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller_->GetPlayer()->GetCurrentSongNumber() != first; }));
    EXPECT_TRUE(QTest::qWaitFor([timeline] { return !timeline->property("selectionActive").toBool(); }));
    // Clearing must also reset both ends, not just the active flag, or ticks from the old song
    // would remain.
    EXPECT_EQ(timeline->property("selectionStart").toInt(), 0);
    EXPECT_EQ(timeline->property("selectionEnd").toInt(), 0);
}

// One key press and the zoom it should cause; false in the last member means zooming out.
struct ZoomKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool in;
};

// The plus key appears twice because the keypad sends it with a modifier, and "=" zooms in without
// Shift. The order matters to the text field test, which expects the typed text in this sequence.
const ZoomKey zoomKeys[] = {
    {"+", Qt::Key_Plus, Qt::NoModifier, true},
    {"keypad +", Qt::Key_Plus, Qt::KeypadModifier, true},
    {"=", Qt::Key_Equal, Qt::NoModifier, true},
    {"-", Qt::Key_Minus, Qt::NoModifier, false},
};

// The tab buttons shown under the item, in the order of the items.
void ShownTabs(QQuickItem* item, std::vector<QQuickItem*>& tabs)
{
    for (QQuickItem* child : item->childItems()) {
        // A hidden item is skipped with everything below it, so tabs on pages that are not on
        // screen are left out.
        if (!child->isVisible())
            continue;
        // The tab button's C++ class is private to Qt Quick Controls, so it is recognised by its
        // class name, which also matches QML types based on it.
        if (child->inherits("QQuickTabButton"))
            tabs.push_back(child);
        ShownTabs(child, tabs);
    }
}

// The window's tabs: those of the music-edit page first, then the mode tabs, Score before Music
// Edit, so that each is on screen when its turn comes.
std::vector<QQuickItem*> Tabs(QQuickWindow* window)
{
    std::vector<QQuickItem*> shown;
    ShownTabs(window->contentItem(), shown);
    std::vector<QQuickItem*> tabs;
    for (QQuickItem* tab : shown)
        if (tab->objectName() != "scoreTab" && tab->objectName() != "musicEditTab")
            tabs.push_back(tab);
    // The outer loop runs over the names, so Score comes before Music Edit whatever their order in
    // the window. Clicking Score first would hide the music-edit page, which is why that page's
    // tabs were collected ahead of both.
    for (const char* name : {"scoreTab", "musicEditTab"})
        for (QQuickItem* tab : shown)
            if (tab->objectName() == QLatin1String(name))
                tabs.push_back(tab);
    return tabs;
}

TEST_F(MainWindowTest, ZoomKeysWorkWhereverAClickLeftTheFocus)
{
    Open();
    QSignalSpy zoomIn(Child("responsiveMenu"), SIGNAL(zoomIn()));
    QSignalSpy zoomOut(Child("responsiveMenu"), SIGNAL(zoomOut()));
    Window()->requestActivate();
    // Key presses reach the focused item only in an active window, and activation arrives through
    // the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    const std::vector<QQuickItem*> tabs = Tabs(Window());
    // Music Edit, Score, Playlist, Marker List, Mixer and Event List.
    ASSERT_EQ(tabs.size(), 6u);
    for (QQuickItem* tab : tabs) {
        const std::string tabText = tab->property("text").toString().toStdString();
        SCOPED_TRACE(tabText);
        // The click goes to the middle of the tab, converted from the tab's own coordinates to
        // those of the window.
        QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier,
                          tab->mapToScene(QPointF(tab->width() / 2, tab->height() / 2)).toPoint());
        // Proves that the click landed on the tab; otherwise the key checks would run with the
        // focus somewhere else.
        ASSERT_TRUE(tab->property("checked").toBool());
        for (const ZoomKey& key : zoomKeys) {
            SCOPED_TRACE(key.name);
            // The spies keep counting over all tabs and keys, so each press is judged by the
            // difference: one count rises by exactly 1 and the other stays as it was.
            const qsizetype in = zoomIn.count();
            const qsizetype out = zoomOut.count();
            QTest::keyClick(Window(), key.key, key.modifiers);
            EXPECT_EQ(zoomIn.count(), in + (key.in ? 1 : 0));
            EXPECT_EQ(zoomOut.count(), out + (key.in ? 0 : 1));
        }
    }
}

TEST_F(MainWindowTest, ZoomKeysTypeIntoATextFieldWithTheFocus)
{
    Open();
    QSignalSpy zoomIn(Child("responsiveMenu"), SIGNAL(zoomIn()));
    QSignalSpy zoomOut(Child("responsiveMenu"), SIGNAL(zoomOut()));
    Window()->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
    QMetaObject::invokeMethod(Window(), "startJumpToBar");
    auto* field = qobject_cast<QQuickItem*>(Child("barField"));
    ASSERT_NE(field, nullptr);
    // Keys sent before the field has the focus would zoom instead of being typed.
    ASSERT_TRUE(QTest::qWaitFor([field] { return field->hasActiveFocus(); }));
    for (const ZoomKey& key : zoomKeys)
        QTest::keyClick(Window(), key.key, key.modifiers);
    // All four keys arrive as characters, in table order: plus, keypad plus, equals, minus. None
    // of them may also zoom, so both counts stay 0.
    EXPECT_EQ(field->property("text").toString(), QStringLiteral("++=-"));
    EXPECT_EQ(zoomIn.count(), 0);
    EXPECT_EQ(zoomOut.count(), 0);
}

TEST_F(MainWindowTest, PlayFromTheWindowLightsThePauseButton)
{
    Open();
    QObject* playControl = Window()->findChild<QObject*>("playControl");
    ASSERT_NE(playControl, nullptr);
    EXPECT_FALSE(playControl->property("pauseEnabled").toBool());
    QMetaObject::invokeMethod(Window(), "play");
    EXPECT_TRUE(controller_->GetPlayer()->GetIsPlaying());
    // The player is already playing when the call returns, but the button may follow only through
    // the event loop, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return playControl->property("pauseEnabled").toBool(); }));
}

TEST_F(MainWindowTest, ThePlayerGoesWithTheWindow)
{
    Open();
    // A weak pointer observes the player without keeping it alive. If anything else still held it
    // after the reset, it would not have expired.
    std::weak_ptr<Interface> player = controller_->GetPlayer();
    controller_.reset();
    EXPECT_TRUE(player.expired());
}

TEST_F(MainWindowTest, AFolderWithoutAShowPassesThePlayersErrorOut)
{
    // Open would write a show first, so this test supplies its own factory and an empty folder.
    // The exception leaves the constructor, so controller_ stays null, which the destructor
    // accepts.
    TestPlayerFactory factory(Quiet(QuentaPlayerFactory::Constants()));
    TempFolder empty;
    EXPECT_THROW(MusicalMainController(engine_.Get(), &factory, QString::fromStdString(empty.Path())),
                 NoShowData);
}

TEST_F(MainWindowTest, TheWindowHasEveryNameItsControllersUse)
{
    Open();
    // The controllers find these names as text at run time, so a renamed QML member would still
    // compile. Looking up each one here names the missing member in the failure message.
    const QMetaObject* window = Window()->metaObject();
    for (const char* property : musical_main::properties)
        EXPECT_GE(window->indexOfProperty(property), 0) << property;
    // A signature includes the parameter types, so a changed parameter fails just like a changed
    // name.
    for (const char* signature : musical_main::signalSignatures)
        EXPECT_GE(window->indexOfSignal(signature), 0) << signature;
    for (const char* function : musical_main::functionSignatures)
        EXPECT_GE(window->indexOfMethod(function), 0) << function;
    const QMetaObject* editBar = Child(musical_main::editBarObject)->metaObject();
    EXPECT_NE(editBar->indexOfSignal(musical_main::saveButtonSignal), -1);
    EXPECT_NE(editBar->indexOfSignal(musical_main::shareButtonSignal), -1);
}

TEST_F(MainWindowTest, LoadingTheShowAgainReleasesThePreviousPlayer)
{
    MusicalMainController& controller = Open();
    // Held weakly, so that this test does not itself keep the old player alive across the reload.
    std::weak_ptr<Interface> first = controller.GetPlayer();
    controller.LoadShow();
    EXPECT_TRUE(first.expired());
    ASSERT_NE(controller.GetPlayer(), nullptr);
    EXPECT_EQ(controller.GetShowManager()->GetPlayer(), controller.GetPlayer());
    EXPECT_EQ(Window()->title(), "Quenta - Test Show - Lantern Players");

    // The window is wired once, however often the show is loaded.
    QSignalSpy found(&controller, &MusicalMainController::JumpToBarResult);
    // If the reload connected the window a second time, the one request below would be answered
    // twice and these counts would be 2.
    QSignalSpy shown(Window(), SIGNAL(jumpToBarResult(bool)));
    QMetaObject::invokeMethod(Window(), "jumpToBar", Q_ARG(QString, "2"));
    EXPECT_EQ(found.count(), 1);
    EXPECT_EQ(shown.count(), 1);
    // Bar 2 of the fixture's song begins at tick 1920, which shows that the jump reached the new
    // player.
    EXPECT_EQ(controller.GetPlayer()->GetTickIndex(), 1920u);
}
