#include "show/review_notice.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QUrl>

namespace vesk {

namespace {

const QUrl messageBoxUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/vesk_ui/qml/MessageBox.qml"));

} // namespace

void OpenReviewNotice(const std::string& text)
{
    auto* view = new QQuickView();
    view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(view, SIGNAL(closing(QQuickCloseEvent*)), view, SLOT(deleteLater()));
    view->setSource(messageBoxUrl);
    if (QQuickItem* messageBox = view->rootObject())
        messageBox->setProperty("text", QString::fromStdString(text));
    view->show();
}

} // namespace vesk
