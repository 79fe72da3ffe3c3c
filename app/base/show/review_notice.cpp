/*
 * Builds a self-contained QML window on the heap and hands the text to its loaded root item before
 * the window is shown.
 */
#include "show/review_notice.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QUrl>

#include "controller/quick_close_event.h"
#include "vesk_ui/message_box_names.h"

namespace vesk {

namespace {

const QUrl messageBoxUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/MessageBox.qml"));

} // namespace

void OpenReviewNotice(const std::string& text)
{
    auto* view = new QQuickView();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    // No owner keeps the pointer, so closing is what ends the view's life.
    QObject::connect(view, &QQuickWindow::closing, view, &QObject::deleteLater);
    view->setSource(messageBoxUrl);
    // The root object is null when the QML did not load.
    if (QQuickItem* messageBox = view->rootObject())
        messageBox->setProperty(qt::MessageBoxNames::kText, QString::fromStdString(text));
    view->show();
}

} // namespace vesk
