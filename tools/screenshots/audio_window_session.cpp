/*
 * Photographs the audio manager twice, first as it opens and then with its output device box
 * clicked. It works over two made-up devices, and a step that fails ends the session early, before
 * the windows are closed.
 */
#include "audio_window_session.h"

#include <QQuickWindow>
#include <QTest>

#include "sfx/device_control_win32.h"
#include "window_driver.h"

namespace screenshots {

void RunAudioWindowSession(const SaveScreenFunction& saveScreen, const FailFunction& fail)
{
    // Set before the window is opened, so the devices are in place by then.
    vesk::audio::SetFakeOutputDevicesForTesting({{"HDA Intel PCH, ALC3246 Analog", "hw:CARD=PCH,DEV=0"},
                                                 {"USB Audio Interface, USB Audio", "front:CARD=USB,DEV=0"}});
    const MenuWindow opened = OpenFromMenu("audioManagerClicked", QStringLiteral("Audio Manager"), fail);
    QQuickWindow* mainWindow = opened.mainWindow;
    QQuickWindow* audio = opened.window;
    // OpenFromMenu was given `fail`, so nothing more is reported here.
    if (audio == nullptr)
        return;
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
