// The menu on its real document: the controller's relays of the menu's signals, the enabled states
// the controller and the product set, the shortcuts (Ctrl+S saving only while a save is possible),
// the About entry opening the About window, and the sub-menus made on the first opening with the
// key each entry names.

#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "menu/responsive_menu_controller.h"
#include "menu/responsive_menu_names.h"
#include "menu_score_fixture.h"
#include "message_log.h"

namespace vesk::shell_test {
namespace ResponsiveMenuNames = vesk::qt::ResponsiveMenuNames;

namespace {

using Menu = qt::ResponsiveMenuController;
using MenuSignal = void (Menu::*)();

const QUrl menuUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/ResponsiveMenu.qml"));

// The defaults describe the product that plain MenuTest cases run with: no audio manager, but OSC.
struct ProductSwitches {
    bool showAudioManager = false;
    bool oscEnabled = true;
};

// Loads the menu's QML into a real window and attaches the controller under test to it. Tests
// drive it from either end: by emitting the menu's signals and triggering its entries, or by
// sending keys and clicks to the window. The window stays hidden until ShowWindow is called, which
// the tests using keys or clicks do first.
class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(ProductSwitches product = {})
    {
        // The import path has to be in place before the component is loaded, or the modules it
        // imports would not be found there.
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window_.resize(800, 600);
        QQmlComponent component(&engine_, menuUrl);
        // create() hands over ownership, which menu_ takes. The cast gives null when loading
        // failed or when the root is not a visual item.
        menu_.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!menu_)
            ADD_FAILURE() << component.errorString().toStdString();
        // This puts the menu into the window's scene, where clicks and shortcuts can reach it. A
        // parent item does not own its child, so menu_ still deletes it.
        menu_->setParentItem(window_.contentItem());
        menu_->setProperty("rootWindow", QVariant::fromValue<QObject*>(&window_));
        // The controller comes last because it is given the finished menu item and the engine.
        controller_ = std::make_unique<Menu>(product.showAudioManager, QStringLiteral("Quenta"), menu_.get(),
                                             &engine_, product.oscEnabled);
    }

    // The menu entry of that text.
    QObject* Entry(const QString& text) const
    {
        // Returns the first action whose text matches exactly, dots included. A miss is reported
        // as a test failure as well as by null, so the log names the text that was looked for.
        for (QObject* child : menu_->findChildren<QObject*>())
            if (child->inherits("QQuickAction") && child->property("text").toString() == text)
                return child;
        ADD_FAILURE() << "no entry " << text.toStdString();
        return nullptr;
    }

    bool Enabled(const char* text) const
    {
        return Entry(QString::fromUtf8(text))->property("enabled").toBool();
    }

    void ShowWindow()
    {
        window_.show();
        window_.requestActivate();
        // Shortcuts work in the active window, so keys must wait for this. ASSERT leaves just this
        // helper; the calling test carries on after a failed wait.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
    }

    // Clicks the icon and returns the menu once it is open; null when it does not open.
    QObject* OpenMenu()
    {
        auto* popup = menu_->findChild<QObject*>(QStringLiteral("menuPopup"));
        if (popup == nullptr)
            return nullptr;
        // The click at (10, 10) lands on the icon, since the menu item sits at the window's top
        // left corner.
        QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(10, 10));
        // A popup counts as opened once its opening transition has ended, which is later than its
        // becoming visible.
        return QTest::qWaitFor([popup] { return popup->property("opened").toBool(); }) ? popup : nullptr;
    }

    // Members are destroyed in reverse order: the controller goes before the menu it was given,
    // and the engine goes last, after everything created with it. Keep this order when adding
    // members.
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QQuickItem> menu_;
    std::unique_ptr<Menu> controller_;
};

// GoogleTest creates fixtures without arguments, so a different set of switches needs a class of
// its own.
class RestrictedProductMenuTest : public MenuTest {
protected:
    RestrictedProductMenuTest()
        : MenuTest({.showAudioManager = false, .oscEnabled = false})
    {
    }
};

class FullProductMenuTest : public MenuTest {
protected:
    FullProductMenuTest()
        : MenuTest({.showAudioManager = true, .oscEnabled = true})
    {
    }
};

// The menu's side is named by text because it is declared in QML; the controller's side is a
// member pointer, checked by the compiler.
struct RelayCase {
    const char* menuSignal;
    MenuSignal relayed;
};

TEST_F(MenuTest, MenuSignalsAreRelayedAsTheControllersOwn)
{
    // The names on the two sides often differ, as with getLatestLogClicked, which leaves the
    // controller as getLatestChangelogClicked.
    const RelayCase cases[] = {
        {"midiCommandsClicked", &Menu::midiCommandsClicked},
        {"oscManagerClicked", &Menu::oscManagerClicked},
        {"audioManagerClicked", &Menu::audioManagerClicked},
        {"playPause", &Menu::PlayPauseRequested},
        {"stop", &Menu::StopRequested},
        {"continuePlay", &Menu::ContinuePlayRequested},
        {"nextMarker", &Menu::SeekNextMarkerRequested},
        {"previousMarker", &Menu::SeekPrevMarkerRequested},
        {"nextBar", &Menu::SeekNextBarRequested},
        {"previousBar", &Menu::SeekPrevBarRequested},
        {"zoomIn", &Menu::ZoomInRequested},
        {"zoomOut", &Menu::ZoomOutRequested},
        {"deleteSelected", &Menu::DeleteRequested},
        {"undo", &Menu::UndoRequested},
        {"redo", &Menu::RedoRequested},
        {"getLatestLogClicked", &Menu::getLatestChangelogClicked},
        {"saveClicked", &Menu::saveRequested},
        {"shareClicked", &Menu::shareRequested},
        {"selectAll", &Menu::selectAllRequested},
    };
    for (const RelayCase& c : cases) {
        SCOPED_TRACE(c.menuSignal);
        // A fresh spy for each row starts from zero, so exactly 1 means that the signal was
        // relayed and that it was not connected twice.
        QSignalSpy relayed(controller_.get(), c.relayed);
        ASSERT_TRUE(QMetaObject::invokeMethod(menu_.get(), c.menuSignal));
        EXPECT_EQ(relayed.count(), 1);
    }
}

// This covers the step before the relays: triggering an entry must emit the menu's own signal.
TEST_F(MenuTest, EntriesEmitTheMenuSignals)
{
    // QSignalSpy needs signatures in the form SIGNAL() produces, so the name constants used here
    // must have that form too.
    const std::pair<const char*, const char*> cases[] = {
        {"Download Latest Log", ResponsiveMenuNames::kGetLatestLogClicked},
        {"View Past Logs...", SIGNAL(changelogManagerOpened())},
        {"Jump to Bar...", SIGNAL(jumpToBarStart())},
        {"Output Paths...", SIGNAL(outputPaths())},
        {"MIDI Manager...", ResponsiveMenuNames::kMidiCommandsClicked},
        {"Zoom Out Timeline", ResponsiveMenuNames::kZoomOut},
    };
    for (const auto& [text, signal] : cases) {
        SCOPED_TRACE(text);
        QSignalSpy emitted(menu_.get(), signal);
        QMetaObject::invokeMethod(Entry(QString::fromUtf8(text)), "trigger");
        EXPECT_EQ(emitted.count(), 1);
    }
}

TEST_F(MenuTest, ProductNameAndSupportPageReachTheEntries)
{
    EXPECT_TRUE(Entry(QStringLiteral("Quit Quenta")));
    EXPECT_TRUE(Entry(QStringLiteral("About Quenta...")));
    // The support entry has nowhere to lead until an address is set, so it starts disabled and
    // becomes enabled with SetSupportUrl.
    EXPECT_FALSE(Enabled("VESK Support Center..."));
    controller_->SetSupportUrl(QStringLiteral("https://example.org/support"));
    EXPECT_TRUE(Enabled("VESK Support Center..."));
}

// Undo, redo, save and share start disabled and follow the edit state; without the right to edit
// every editing entry is disabled.
TEST_F(MenuTest, EditingEntriesFollowTheEditStateAndThePermission)
{
    const char* const editing[] = {"Undo", "Redo", "Save Edits", "Share Edits"};
    for (const char* text : editing)
        EXPECT_FALSE(Enabled(text)) << text;
    // Delete is enabled before any edit state has arrived; of the two conditions, it is the
    // permission that turns it off below.
    EXPECT_TRUE(Enabled("Delete"));

    // The flags stand for undo, redo, save and share, in that order. They alternate and are then
    // reversed, so that swapping undo with redo, or save with share, would be noticed.
    controller_->UpdateUndoRedoState(true, false, true, false);
    EXPECT_TRUE(Enabled("Undo"));
    EXPECT_FALSE(Enabled("Redo"));
    EXPECT_TRUE(Enabled("Save Edits"));
    EXPECT_FALSE(Enabled("Share Edits"));
    controller_->UpdateUndoRedoState(false, true, false, true);
    EXPECT_FALSE(Enabled("Undo"));
    EXPECT_TRUE(Enabled("Redo"));
    EXPECT_FALSE(Enabled("Save Edits"));
    EXPECT_TRUE(Enabled("Share Edits"));

    // All four flags are turned on first, so that the missing permission is the one possible
    // reason for the entries being disabled.
    controller_->UpdateUndoRedoState(true, true, true, true);
    // A QML function with untyped parameters takes its arguments as QVariant; a plain bool
    // argument would not match it.
    QMetaObject::invokeMethod(menu_.get(), "setAdminPermission", Q_ARG(QVariant, false));
    for (const char* text : editing)
        EXPECT_FALSE(Enabled(text)) << text;
    EXPECT_FALSE(Enabled("Delete"));
    // Selecting and playing change nothing in the show, so they stay available without the
    // permission.
    EXPECT_TRUE(Enabled("Select All"));
    EXPECT_TRUE(Enabled("Play/Pause"));
}

TEST_F(RestrictedProductMenuTest, AudioAndOscManagersAreOffWhenTheProductLacksThem)
{
    EXPECT_FALSE(Enabled("Audio Manager..."));
    EXPECT_FALSE(Enabled("OSC Manager..."));
    EXPECT_TRUE(Enabled("MIDI Manager..."));
    ShowWindow();
    QSignalSpy audio(controller_.get(), &Menu::audioManagerClicked);
    // The entry being disabled must silence its key too. The same key in the full product's test
    // gives 1, which shows that 0 here is not due to a wrong key.
    QTest::keyClick(&window_, Qt::Key_G, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(audio.count(), 0);
}

TEST_F(FullProductMenuTest, AudioAndOscManagersAreOnWhenTheProductHasThem)
{
    EXPECT_TRUE(Enabled("Audio Manager..."));
    EXPECT_TRUE(Enabled("OSC Manager..."));
    ShowWindow();
    QSignalSpy audio(controller_.get(), &Menu::audioManagerClicked);
    QTest::keyClick(&window_, Qt::Key_G, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(audio.count(), 1);
}

TEST_F(MenuTest, CmdMeansCtrlOffMacOs)
{
    // Just the word Cmd is replaced, in either case of letters. The rest stays as written:
    // "cmd+shift+z" keeps its small "shift", and the space that ends "Shift+ " is kept because it
    // is the key itself.
    const std::pair<const char*, const char*> cases[] = {
        {"Cmd+S", "Ctrl+S"},
        {"cmd+shift+z", "Ctrl+shift+z"},
        {"Shift+Cmd+G", "Shift+Ctrl+G"},
        {"Shift+ ", "Shift+ "},
    };
    for (const auto& [written, meant] : cases) {
        QVariant converted;
        QMetaObject::invokeMethod(menu_.get(), "convertShortCutForPlatform",
                                  Q_RETURN_ARG(QVariant, converted),
                                  Q_ARG(QVariant, QString::fromLatin1(written)));
        EXPECT_EQ(converted.toString(), QString::fromLatin1(meant)) << written;
    }
}

// The name serves the failure trace; the key and modifiers are what is sent.
struct ShortcutCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    MenuSignal relayed;
};

TEST_F(MenuTest, ShortcutsFireTheirEntries)
{
    // Undo, redo, save and share start disabled and would ignore their keys, so all four are made
    // possible first.
    controller_->UpdateUndoRedoState(true, true, true, true);
    ShowWindow();
    // Backspace and Delete both lead to DeleteRequested, so the entry must answer to two keys.
    const ShortcutCase cases[] = {
        {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, &Menu::saveRequested},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, &Menu::UndoRequested},
        {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, &Menu::RedoRequested},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, &Menu::selectAllRequested},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, &Menu::DeleteRequested},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, &Menu::DeleteRequested},
        {"Space", Qt::Key_Space, Qt::NoModifier, &Menu::PlayPauseRequested},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, &Menu::StopRequested},
        {"Right", Qt::Key_Right, Qt::NoModifier, &Menu::ContinuePlayRequested},
        {",", Qt::Key_Comma, Qt::NoModifier, &Menu::SeekPrevMarkerRequested},
        {"Shift+.", Qt::Key_Period, Qt::ShiftModifier, &Menu::SeekNextBarRequested},
        {"=", Qt::Key_Equal, Qt::NoModifier, &Menu::ZoomInRequested},
        {"-", Qt::Key_Minus, Qt::NoModifier, &Menu::ZoomOutRequested},
    };
    for (const ShortcutCase& c : cases) {
        SCOPED_TRACE(c.name);
        QSignalSpy relayed(controller_.get(), c.relayed);
        QTest::keyClick(&window_, c.key, c.modifiers);
        EXPECT_EQ(relayed.count(), 1);
    }
}

// The row stays null when the call fails or when the menu has no item at that index.
QQuickItem* MenuRow(QObject* menu, int index)
{
    QQuickItem* row = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
    return row;
}

// The texts of a menu's entries in order; a separator has none.
QStringList EntryTexts(QObject* menu)
{
    QStringList texts;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        QQuickItem* item = MenuRow(menu, i);
        // A missing row becomes "?", which matches no expected text, so the comparison fails with
        // a readable list. A separator has no text property and gives an empty string.
        texts << (item != nullptr ? item->property("text").toString() : QStringLiteral("?"));
    }
    return texts;
}

// The shortcut text each entry of the sub-menus shows beside its own text.
QHash<QString, QString> ShownShortcuts(QObject* menu)
{
    QHash<QString, QString> shown;
    for (int i = 0; i < menu->property("count").toInt(); ++i) {
        // Each row of the top menu stands for a sub-menu, and the entries with the keys are one
        // level further down.
        auto* subMenu = qvariant_cast<QObject*>(MenuRow(menu, i)->property("subMenu"));
        for (int j = 0; j < subMenu->property("count").toInt(); ++j) {
            QQuickItem* row = MenuRow(subMenu, j);
            auto* content = qvariant_cast<QQuickItem*>(row->property("contentItem"));
            // The row's label, its shortcut text and a closing item; a separator has no label.
            if (content != nullptr && content->childItems().size() == 3)
                shown.insert(row->property("text").toString(),
                             content->childItems()[1]->property("text").toString());
        }
    }
    return shown;
}

// The sub-menus are made when the menu first opens: each shows its entries in order, and the
// shortcuts still fire once the menu has closed again.
TEST_F(MenuTest, OpenedMenuShowsEveryEntryAndLeavesTheShortcutsWorking)
{
    controller_->UpdateUndoRedoState(true, true, true, true);
    ShowWindow();
    QObject* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);

    // An empty string stands for a separator, so the grouping of the entries is checked along with
    // their order.
    const std::pair<QString, QStringList> subMenus[] = {
        {"File",
         {"Download Latest Log", "", "View Past Logs...", "Save Edits", "Share Edits", "", "Quit Quenta"}},
        {"Edit", {"Undo", "Redo", "", "Delete", "Select All"}},
        {"Player",
         {"Play/Pause", "Stop", "Advance", "", "Jump to Bar...", "Previous Marker", "Next Marker",
          "Previous Bar", "Next Bar"}},
        {"View", {"Zoom In Timeline", "Zoom Out Timeline"}},
        {"Tools", {"Audio Manager...", "MIDI Manager...", "OSC Manager...", "Output Paths..."}},
        {"Help", {"About Quenta...", "VESK Support Center..."}},
    };
    // This has to be an ASSERT: the loop below uses the popup's count to index subMenus, and a
    // longer menu would run past its end.
    ASSERT_EQ(popup->property("count").toInt(), static_cast<int>(std::size(subMenus)));
    for (int i = 0; i < popup->property("count").toInt(); ++i) {
        QQuickItem* row = MenuRow(popup, i);
        ASSERT_NE(row, nullptr);
        const auto& [title, entries] = subMenus[i];
        EXPECT_EQ(row->property("text").toString(), title);
        auto* subMenu = qvariant_cast<QObject*>(row->property("subMenu"));
        // A row without a sub-menu ends the test here, before EntryTexts reads from it.
        ASSERT_NE(subMenu, nullptr) << title.toStdString();
        EXPECT_EQ(EntryTexts(subMenu), entries) << title.toStdString();
    }

    QMetaObject::invokeMethod(popup, "close");
    // The keys are sent after the popup has gone, so that the shortcuts are tried with the menu
    // closed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup->property("visible").toBool(); }));
    QSignalSpy undone(controller_.get(), &Menu::UndoRequested);
    QSignalSpy zoomed(controller_.get(), &Menu::ZoomInRequested);
    QTest::keyClick(&window_, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&window_, Qt::Key_Equal);
    EXPECT_EQ(undone.count(), 1);
    EXPECT_EQ(zoomed.count(), 1);

    // Opening again adds nothing.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    // Sub-menus added once more on the second opening would give 12 rows instead of 6.
    EXPECT_EQ(popup->property("count").toInt(), static_cast<int>(std::size(subMenus)));
}

// Each key is named as the Windows notation writes it: in upper case with Ctrl, Shift, Space,
// Backspace and Right Arrow spelt out; the console says that the platform is not one of its own.
TEST_F(MenuTest, OpenedMenuNamesEachEntrysKey)
{
    ShowWindow();
    // The log must exist before the menu is opened, because the message is written while the
    // sub-menus are being made.
    const qml_test::MessageLog console;
    QObject* popup = OpenMenu();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(console.HasLine(QStringLiteral("Unknown Platform for Shortcut Translation Shift+ ")));
    const QHash<QString, QString> shown = ShownShortcuts(popup);
    // An empty key means that the entry shows none. Delete shows Backspace although the Delete key
    // works as well, and the order of modifiers is kept as written, as in Shift+Ctrl+G.
    const std::pair<const char*, const char*> cases[] = {
        {"Download Latest Log", ""},  {"Save Edits", "Ctrl+S"},
        {"Quit Quenta", "Ctrl+Q"},    {"Undo", "Ctrl+Z"},
        {"Redo", "Ctrl+Shift+Z"},     {"Delete", "Backspace"},
        {"Select All", "Ctrl+A"},     {"Play/Pause", "Space"},
        {"Stop", "Shift+Space"},      {"Advance", "Right Arrow"},
        {"Jump to Bar...", "Ctrl+B"}, {"Previous Marker", ","},
        {"Next Bar", "Shift+."},      {"Zoom In Timeline", "="},
        {"Zoom Out Timeline", "-"},   {"Audio Manager...", "Shift+Ctrl+G"},
        {"Output Paths...", ""},
    };
    for (const auto& [entry, key] : cases) {
        const QString text = QString::fromUtf8(entry);
        // value() returns an empty string for an absent entry, which would pass as "no key" for
        // Download Latest Log, so the entry's presence is checked first.
        ASSERT_TRUE(shown.contains(text)) << entry;
        EXPECT_EQ(shown.value(text), QString::fromUtf8(key)) << entry;
    }
}

// One spy counts through all three key presses, so the expected totals are 0, 1 and 1: no save at
// the start, one while the third flag is set, and no further one after it is cleared.
TEST_F(MenuTest, CtrlSSavesOnlyWhileASaveIsPossible)
{
    ShowWindow();
    QSignalSpy saved(controller_.get(), &Menu::saveRequested);
    QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 0);
    controller_->UpdateUndoRedoState(false, false, true, false);
    QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 1);
    controller_->UpdateUndoRedoState(false, false, false, false);
    QTest::keyClick(&window_, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(saved.count(), 1);
}

TEST_F(MenuTest, AboutEntryOpensTheAboutWindow)
{
    ShowWindow();
    auto* about = qvariant_cast<QObject*>(menu_->property(ResponsiveMenuNames::kAboutWindow));
    ASSERT_NE(about, nullptr);
    QObject* popup = AboutBox(about);
    ASSERT_NE(popup, nullptr);
    // The box has to be closed beforehand, or its being visible afterwards would prove nothing
    // about the entry.
    EXPECT_FALSE(popup->property("visible").toBool());
    QMetaObject::invokeMethod(Entry(QStringLiteral("About Quenta...")), "trigger");
    // The box may take a moment to appear after the trigger, hence the wait instead of a direct
    // check.
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("visible").toBool(); }));
}

TEST_F(MenuTest, IconOpensTheMenuBelowIt)
{
    ShowWindow();
    auto* popup = menu_->findChild<QObject*>(QStringLiteral("menuPopup"));
    ASSERT_NE(popup, nullptr);
    QTest::mouseClick(&window_, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([&] { return popup->property("opened").toBool(); }));
    // The popup's y is relative to the item it belongs to, so 20 places its top edge below the
    // point that was clicked.
    EXPECT_EQ(popup->property("y").toReal(), 20.0);
}

} // namespace
} // namespace vesk::shell_test
