#include "timeline/bar_controller.h"

#include <QQuickItem>
#include <QString>
#include <QUrl>

#include "timeline/timeline_item_documents.h"

namespace vesk::qt {

BarController::BarController(const std::string& label, unsigned basePosition, bool isBar, double viewScale,
                             QQmlEngine* engine, QQuickItem* parentItem)
    : QmlController(engine, QUrl(QString::fromStdString(TimelineItemDocument("TimeBar.qml"))), parentItem,
                    true)
    , isBar_(isBar)
    , label_(label)
{
    if (QObject* item = GetQmlObject()) {
        item->setProperty("basePos", basePosition);
        item->setProperty("barLabel", QString::fromStdString(label_));
        item->setProperty("isBar", isBar_);
    }
    SetViewScale(viewScale, true);
}

void BarController::SetViewScale(double scale, bool immediate)
{
    if (scale == viewScale_)
        return;
    viewScale_ = scale;
    if (QObject* item = GetQmlObject())
        item->setProperty("viewScale", scale);
    if (isBar_)
        return;
    const bool show = !IsBelowThreshold();
    if (immediate)
        SetVisible(show);
    else if (show)
        FadeIn();
    else
        FadeOut();
}

void BarController::FadeIn()
{
    if (IsBelowThreshold())
        return;
    if (QObject* item = GetQmlObject()) {
        QMetaObject::invokeMethod(item, "fadeInMethod");
        faded_ = true;
    }
}

void BarController::FadeOut()
{
    if (QObject* item = GetQmlObject()) {
        QMetaObject::invokeMethod(item, "fadeOutMethod");
        faded_ = true;
    }
}

// Writes only what changed: the lane moves many lines at each step of the view.
void BarController::Place(const std::string& label, unsigned basePosition, bool isBar)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    if (faded_) {
        QMetaObject::invokeMethod(item, "resetFade");
        faded_ = false;
    }
    item->setProperty("basePos", basePosition);
    if (label != label_)
        item->setProperty("barLabel", QString::fromStdString(label));
    if (isBar != isBar_)
        item->setProperty("isBar", isBar);
    isBar_ = isBar;
    label_ = label;
}

void BarController::SetIsEndBar(bool isEndBar)
{
    if (QObject* item = GetQmlObject())
        item->setProperty("isEndBar", isEndBar);
}

void BarController::SetShowLabel(bool showLabel)
{
    if (QObject* item = GetQmlObject())
        item->setProperty("showLabel", showLabel);
}

} // namespace vesk::qt
