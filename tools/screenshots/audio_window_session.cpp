#include "audio_window_session.h"

#include <QQuickWindow>
#include <QTest>

#include "sfx/device_control_win32.h"
#include "window_driver.h"

namespace screenshots {

void RunAudioWindowSession(const SaveScreenFunction& saveScreen, const std::function<void(const char*)>& fail)
{
    vesk::audio::SetFakeOutputDevicesForTesting({{"HDA Intel PCH, ALC3246 Analog", "hw:CARD=PCH,DEV=0"},
                                                 {"USB Audio Interface, USB Audio", "front:CARD=USB,DEV=0"}});
    QQuickWindow* mainWindow = window_driver::FindWindow(QStringLiteral("Quenta - "));
    if (mainWindow == nullptr || !QTest::qWaitForWindowExposed(mainWindow))
        return fail("no main window");
    if (!window_driver::DismissMessages())
        return fail("a start-up message stays on screen");
    QObject* menu = mainWindow->findChild<QObject*>(QStringLiteral("responsiveMenu"));
    if (menu == nullptr || !QMetaObject::invokeMethod(menu, "audioManagerClicked"))
        return fail("no menu to open the audio settings from");
    QQuickWindow* audio = window_driver::FindWindow(QStringLiteral("Audio Manager"));
    if (audio == nullptr || !QTest::qWaitForWindowExposed(audio))
        return fail("no audio settings window");
    if (!saveScreen("audio-manager.png"))
        return fail("cannot save audio-manager.png");
    if (!window_driver::Click(audio, QStringLiteral("outputDeviceComboBox")))
        return fail("no device box");
    if (!saveScreen("audio-manager-devices.png"))
        return fail("cannot save audio-manager-devices.png");
    audio->close();
    mainWindow->close();
}

} // namespace screenshots
