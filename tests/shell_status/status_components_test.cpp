// The transport bar, the jump-to-bar prompt and the status banner as the main window places
// them: loaded from the program's QML module, driven by mouse and keys.

#include <QColor>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Place fills the fixture's one window, and Child, Click and TypeKeys act on whatever it placed
// last. They use the window without checking it, so a test first asserts that Place returned an
// item.
class StatusComponentsTest : public ::testing::Test {
protected:
    // The path has to be known before Place compiles its first import of the module.
    StatusComponentsTest() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    // Places one component of the module, named "subject", in a shown window.
    QQuickItem* Place(const QByteArray& type, const QByteArray& body = {})
    {
        // The component may go at the end of the call, since the window it creates lives on in
        // window_.
        QQmlComponent component(&engine_);
        // type and body are pasted in as QML text. The body follows objectName inside the
        // component's braces, so it can hold properties or handlers, such as the onOk that the
        // jump prompt's test passes.
        component.setData("import QtQuick\nimport com.veskworks.musical_ui\n"
                          "Window { width: 1000; height: 400\n" +
                              type + " { objectName: \"subject\"\n" + body + " } }",
                          QUrl());
        EXPECT_TRUE(component.isReady()) << qPrintable(component.errorString());
        // A second call in the same test destroys the earlier window here, and with it the items
        // found in it, so pointers from before must not be used again. If creation fails, window_
        // is null and the caller gets nullptr.
        window_.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window_)
            return nullptr;
        window_->show();
        window_->requestActivate();
        // Typed keys need an active window with a focused item, so the wait comes before anything
        // is driven.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return window_->findChild<QQuickItem*>(QStringLiteral("subject"));
    }

    QQuickItem* Child(const char* name) const { return window_->findChild<QQuickItem*>(QLatin1String(name)); }

    void Click(const char* name)
    {
        QQuickItem* item = Child(name);
        // A failed assertion leaves only this helper; the calling test runs on and meets the
        // missing click in its own checks.
        ASSERT_NE(item, nullptr) << name;
        // The item's own centre is turned into scene coordinates, which are the window coordinates
        // mouseClick expects, so the click lands right however deeply the item is nested.
        const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        QTest::mouseClick(window_.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
    }

    QQuickWindow* Window() const { return window_.get(); }

    void TypeKeys(const char* keys)
    {
        // One press and release per character up to the closing null; an empty string types
        // nothing.
        for (const char* key = keys; *key != '\0'; ++key)
            QTest::keyClick(window_.get(), *key);
    }

private:
    // Declared before window_ so that it is destroyed after it: QML objects must go before their
    // engine.
    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
};

TEST_F(StatusComponentsTest, TransportButtonsEmitTheirSignals)
{
    QQuickItem* control = Place("PlayControl");
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->height(), 52);

    struct Case {
        const char* button;
        const char* signal;
    };
    // The signals are named as SIGNAL text because a signal declared in QML has no C++ member that
    // a spy could point to.
    const Case cases[] = {
        {"prevButton", SIGNAL(prevSong())}, {"nextButton", SIGNAL(nextSong())},
        {"stopButton", SIGNAL(stop())},     {"playButton", SIGNAL(play())},
        {"pauseButton", SIGNAL(pause())},   {"exitVampButton", SIGNAL(continueFlow())},
        {"fadeButton", SIGNAL(fade(int))},
    };
    // Both switches are off at first, and a click on either button would then emit nothing.
    ASSERT_TRUE(control->setProperty("pauseEnabled", true));
    ASSERT_TRUE(control->setProperty("fadeEnabled", true));
    for (const Case& c : cases) {
        // A new spy for each button, connected before the click, so that a count of 1 means this
        // click alone. A misspelt signal shows up as an invalid spy, not as a count of 0.
        QSignalSpy spy(control, c.signal);
        ASSERT_TRUE(spy.isValid()) << c.signal;
        Click(c.button);
        EXPECT_EQ(spy.count(), 1) << c.button;
    }
}

TEST_F(StatusComponentsTest, PauseAndFadeStayQuietUntilPlaybackEnablesThem)
{
    QQuickItem* control = Place("PlayControl");
    ASSERT_NE(control, nullptr);
    EXPECT_FALSE(control->property("pauseEnabled").toBool());
    EXPECT_FALSE(control->property("fadeEnabled").toBool());
    QSignalSpy pause(control, SIGNAL(pause()));
    QSignalSpy fade(control, SIGNAL(fade(int)));
    Click("pauseButton");
    Click("fadeButton");
    // Counts cannot be negative, so a sum of 0 means that neither signal came.
    EXPECT_EQ(pause.count() + fade.count(), 0);

    ASSERT_TRUE(control->setProperty("fadeEnabled", true));
    Click("fadeButton");
    ASSERT_EQ(fade.count(), 1);
    // A short click fades with 3000, in milliseconds: the menu's "5 seconds" entry sends 5000.
    EXPECT_EQ(fade.at(0).at(0).toInt(), 3000);
}

TEST_F(StatusComponentsTest, HoldingFadeOffersItsTimes)
{
    QQuickItem* control = Place("PlayControl");
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->setProperty("fadeEnabled", true));
    QObject* menu = control->findChild<QObject*>(QStringLiteral("fadeTimesMenu"));
    ASSERT_NE(menu, nullptr);
    QSignalSpy fade(control, SIGNAL(fade(int)));

    QQuickItem* button = Child("fadeButton");
    const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
    // Press and release are sent apart so that the button stays down until the menu has opened.
    // The release that follows must not count as a click, hence no fade yet.
    QTest::mousePress(Window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 3000));
    QTest::mouseRelease(Window(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(fade.count(), 0);

    const QStringList times = {"1 second", "3 seconds", "5 seconds", "7 seconds"};
    QList<QQuickItem*> entries;
    // Entries are fetched by index through the meta-object, as the menu is known here only as a
    // QObject. An entry stays null if the call fails, and the assertion stops the test before it
    // is used.
    for (int i = 0; i < times.size(); ++i) {
        QQuickItem* entry = nullptr;
        QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, entry), Q_ARG(int, i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->property("text").toString(), times[i]);
        entries.append(entry);
    }
    // Index 2, counted from 0, is "5 seconds", so the fade must carry 5000 and not the 3000 of a
    // short click.
    const QPointF fiveSeconds =
        entries[2]->mapToScene(QPointF(entries[2]->width() / 2, entries[2]->height() / 2));
    QTest::mouseClick(Window(), Qt::LeftButton, Qt::NoModifier, fiveSeconds.toPoint());
    ASSERT_EQ(fade.count(), 1);
    EXPECT_EQ(fade.at(0).at(0).toInt(), 5000);
}

TEST_F(StatusComponentsTest, ContinueHighlightAndFadeSwitch)
{
    QQuickItem* control = Place("PlayControl");
    ASSERT_NE(control, nullptr);
    QQuickItem* exitVamp = Child("exitVampButton");
    EXPECT_FALSE(exitVamp->property("radiant").toBool());
    // One property drives both the button's glow and its toggled state.
    ASSERT_TRUE(control->setProperty("highlightContinueButton", true));
    EXPECT_TRUE(exitVamp->property("radiant").toBool());
    EXPECT_TRUE(exitVamp->property("toggled").toBool());

    EXPECT_TRUE(Child("fadeButton")->isVisible());
    // showFade takes the button out of view, while fadeEnabled only decides whether a click emits:
    // the button was visible above with fadeEnabled still off.
    ASSERT_TRUE(control->setProperty("showFade", false));
    EXPECT_FALSE(Child("fadeButton")->isVisible());
}

// What the window does with the controller's answer: Enter keeps the prompt for another try,
// OK and Cancel leave it.
TEST_F(StatusComponentsTest, JumpToBarAnswersEnterAndOk)
{
    struct Case {
        const char* name;
        bool pressOk;
        bool barFound;
        bool staysOpen;
        const char* fieldText;
    };
    // pressOk and barFound are the input, staysOpen and fieldText the outcome. With no bar found,
    // Enter leaves the popup open with the message in the field, while OK closes it and empties
    // the field.
    const Case cases[] = {
        {"Enter, found", false, true, false, ""},
        {"Enter, not found", false, false, true, "Bar not found!"},
        {"OK, found", true, true, false, ""},
        {"OK, not found", true, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The window answers at once: the controller's JumpToBarResult reaches result() directly.
        QQuickItem* jump =
            Place("JumpToBar", QByteArray("onOk: result(") + (c.barFound ? "true" : "false") + ")");
        ASSERT_NE(jump, nullptr);
        QObject* popup = jump->findChild<QObject*>(QStringLiteral("jumpToBarPopup"));
        ASSERT_NE(popup, nullptr);
        QSignalSpy ok(jump, SIGNAL(ok()));

        ASSERT_TRUE(QMetaObject::invokeMethod(jump, "open"));
        QQuickItem* field = Child("barField");
        // Without focus in the field the typed digits would go elsewhere and barNum would stay
        // empty.
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000));
        TypeKeys("12");
        if (c.pressOk)
            Click("okButton");
        else
            QTest::keyClick(Window(), Qt::Key_Return);

        ASSERT_EQ(ok.count(), 1);
        // The typed number is kept in barNum, although the answer has by now emptied the field or
        // put the message in it.
        EXPECT_EQ(jump->property("barNum").toString(), "12");
        EXPECT_EQ(popup->property("visible").toBool(), c.staysOpen);
        EXPECT_EQ(field->property("text").toString(), c.fieldText);
        // The whole message is selected, so the next digits typed replace it.
        if (c.staysOpen)
            EXPECT_EQ(field->property("selectedText").toString(), c.fieldText);
    }
}

TEST_F(StatusComponentsTest, JumpToBarCancelAndEscapeLeaveWithoutAJump)
{
    // Each pass places a new prompt, so nothing typed in the Cancel pass can reach the Escape
    // pass.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        QQuickItem* jump = Place("JumpToBar");
        ASSERT_NE(jump, nullptr);
        QObject* popup = jump->findChild<QObject*>(QStringLiteral("jumpToBarPopup"));
        QSignalSpy ok(jump, SIGNAL(ok()));
        ASSERT_TRUE(QMetaObject::invokeMethod(jump, "open"));
        QQuickItem* field = Child("barField");
        ASSERT_TRUE(QTest::qWaitFor([&] { return field->hasActiveFocus(); }, 2000));
        TypeKeys("7");
        if (escape)
            QTest::keyClick(Window(), Qt::Key_Escape);
        else
            Click("cancelButton");
        // Leaving must both hide the popup and clear the "7", so that it is not there at the next
        // opening.
        EXPECT_EQ(ok.count(), 0);
        EXPECT_FALSE(popup->property("visible").toBool());
        EXPECT_EQ(field->property("text").toString(), "");
    }
}

TEST_F(StatusComponentsTest, StatusBannerShowsWhatItIsGiven)
{
    QQuickItem* banner = Place("ShowStatusBanner");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->implicitWidth(), 608);
    EXPECT_EQ(banner->implicitHeight(), 75);
    // The banner pads with zeros to four digits for the measure and two for the beat: "12" shows
    // as "0012" and "3" as "03". Before any value is given it shows zeros.
    EXPECT_EQ(Child("measureText")->property("text").toString(), "0000");
    EXPECT_EQ(Child("beatText")->property("text").toString(), "00");
    ASSERT_TRUE(banner->setProperty("measure", "12"));
    ASSERT_TRUE(banner->setProperty("beat", "3"));
    EXPECT_EQ(Child("measureText")->property("text").toString(), "0012");
    EXPECT_EQ(Child("beatText")->property("text").toString(), "03");

    // Both texts share one signal, so one click on each gives 2.
    QSignalSpy clicked(banner, SIGNAL(barBeatClicked()));
    Click("measureText");
    Click("beatText");
    EXPECT_EQ(clicked.count(), 2);
}

TEST_F(StatusComponentsTest, LampsLightAndGoOutAgain)
{
    QQuickItem* banner = Place("ShowStatusBanner");
    ASSERT_NE(banner, nullptr);
    const QColor off("dimgray");
    struct Case {
        const char* function;
        const char* lamp;
        QColor lit;
    };
    // Incoming and outgoing OSC light the same lamp, and only the colour tells them apart.
    const Case cases[] = {
        {"highlightMidiNotice", "midiLamp", QColor("lawngreen")},
        {"highlightOscNotice", "oscLamp", QColor("lawngreen")},
        {"highlightOscOutgoingNotice", "oscLamp", QColor("#FFD700")},
    };
    for (const Case& c : cases) {
        QQuickItem* lamp = Child(c.lamp);
        EXPECT_EQ(lamp->property("color").value<QColor>(), off) << c.function;
        ASSERT_TRUE(QMetaObject::invokeMethod(banner, c.function)) << c.function;
        EXPECT_EQ(lamp->property("color").value<QColor>(), c.lit) << c.function;
        // The lamp has to go out by itself, as nothing here switches it off. The wait also lets
        // the next case on the same lamp start from the off colour.
        EXPECT_TRUE(QTest::qWaitFor([&] { return lamp->property("color").value<QColor>() == off; }, 3000))
            << c.function;
    }
}

} // namespace
