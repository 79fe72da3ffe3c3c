/*
 * Loads the acknowledgements window and hands it the whole text of a file, read anew for each
 * window made.
 */
#include "dialogs/acknowledgements_window_controller.h"

#include <QFile>

#include "vesk_ui/acknowledgements_window_names.h"

namespace vesk::qt {

using namespace AcknowledgementsWindowNames;

namespace {

const QUrl acknowledgementsWindowUrl(
    QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/AcknowledgementsWindow.qml"));

QString ReadAcknowledgements(const QString& path)
{
    QFile file(path);
    // A failure becomes the window's text instead of an exception, so the window still opens. Text
    // mode turns CRLF line ends into plain newlines.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("Error: Unable to Load Acknowledgements.");
    return QString::fromUtf8(file.readAll());
}

} // namespace

AcknowledgementsWindowController::AcknowledgementsWindowController(QObject* parent, QQmlEngine* engine,
                                                                   const QString& path)
    : QmlController(engine, acknowledgementsWindowUrl, parent, true)
{
    // The file is not read when the window could not be made.
    if (QObject* window = GetQmlObject())
        window->setProperty(kAcknowledgementText, ReadAcknowledgements(path));
}

} // namespace vesk::qt
