#pragma once

// The main window over a fixture show, and what a user does in an edit tool's window: press a
// tool button of the edit bar, pick bars and beats, type a number, press OK. What the tool then did
// is read back from the change log through the player's editor.

#include <QByteArray>
#include <QString>

#include <memory>
#include <string>
#include <vector>

#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "test_player_factory.h"
#include "window_driver.h"
#include "window_engine.h"

class Interface;
class QObject;
class QQuickWindow;

namespace cmn {
class VeskEvent;
}

namespace vesk::qt {
class MusicalMainController;
}

namespace tools_test {

class ToolWindowSession {
public:
    // Whether the product has OSC; with OSC, incoming OSC stays off so that no test binds a port.
    enum class Osc { Off, On };

    explicit ToolWindowSession(const vesk::fixtures::ShowBuilder& builder, Osc osc = Osc::Off);
    ~ToolWindowSession();

    vesk::qt::MusicalMainController& Main() { return *main_; }
    Interface& Player();

    // The main window's request of a tool button, as the edit bar sends it: the selection's ticks.
    void PressToolButton(const char* signal, int start);
    void PressToolButton(const char* signal, int start, int end);
    // Opens the tool of the event's kind on it, as the edit bar's Edit button does.
    void EditEvent(const cmn::VeskEvent& event);

    // The visible window with that title, once it is shown; null when none comes.
    QQuickWindow* WaitForWindow(const QString& title) const;

    // The stored event of that id in the change log; null when there is none.
    std::shared_ptr<const cmn::VeskEvent> StoredEvent(const std::string& eventId);
    // The folder of the fixture show, where Save writes the change log's versions.
    const std::string& ShowFolder() const { return show_.Path(); }

private:
    vesk::shell_test::WindowEngine engine_;
    vesk::fixtures::TempFolder show_;
    vesk::shell_test::TestPlayerFactory factory_;
    std::unique_ptr<vesk::qt::MusicalMainController> main_;
};

// A picker of the tool window ("inBarInput", "inBeatInput", "outBarInput", "outBeatInput").
QObject* Picker(QQuickWindow* window, const char* name);
// Picks a bar as the user does: the row becomes current and the bar's beats are asked for.
void PickBar(QQuickWindow* window, const char* picker, int row);
void PickBeat(QQuickWindow* window, const char* picker, int index);
QString Shown(QQuickWindow* window, const char* picker);
// Clicks the window's OK button; the window closes.
void PressOk(QQuickWindow* window);

using ShownDialog = window_driver::Message;
// Message windows on screen; closes them.
inline std::vector<ShownDialog> TakeDialogs()
{
    return window_driver::TakeMessages();
}

} // namespace tools_test
