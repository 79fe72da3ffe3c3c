/*
 * Drives the QML item of one line and remembers its scale, kind and label, so that a reused line
 * gets only the properties that differ. A change of scale always reaches the item, but only beat
 * lines are shown or hidden by it. Starting a fade sets a flag, which Place reads to restore the
 * line before it appears elsewhere. Each access to the item is skipped when there is none.
 */
#include "timeline/bar_controller.h"

#include <QQuickItem>
#include <QString>
#include <QUrl>

#include "timeline/time_bar_names.h"
#include "timeline/timeline_item_documents.h"

namespace vesk::qt {

using namespace TimeBarNames;

BarController::BarController(const std::string& label, unsigned basePosition, bool isBar, double viewScale,
                             QQmlEngine* engine, QQuickItem* parentItem)
    : QmlController(engine, QUrl(QString::fromStdString(TimelineItemDocument("TimeBar.qml"))), parentItem,
                    true)
    , isBar_(isBar)
    , label_(label)
{
    if (QObject* item = GetQmlObject()) {
        item->setProperty(kBasePos, basePosition);
        item->setProperty(kBarLabel, QString::fromStdString(label_));
        item->setProperty(kIsBar, isBar_);
    }
    // A beat line made at scale 0.5 is hidden here at once; at 1.0 the call returns early, since
    // that is the value viewScale_ starts with.
    SetViewScale(viewScale, true);
}

void BarController::SetViewScale(double scale, bool immediate)
{
    if (scale == viewScale_)
        return;
    viewScale_ = scale;
    if (QObject* item = GetQmlObject())
        item->setProperty(kViewScale, scale);
    if (isBar_)
        return;
    // Judged by the new scale alone, so a step from 0.8 to 0.9 asks for a fade-out again.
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
    // Keeps a beat line hidden at small scales even when the lane asks for it; bar lines always
    // pass.
    if (IsBelowThreshold())
        return;
    if (QObject* item = GetQmlObject()) {
        QMetaObject::invokeMethod(item, kFadeInMethod);
        faded_ = true;
    }
}

void BarController::FadeOut()
{
    if (QObject* item = GetQmlObject()) {
        QMetaObject::invokeMethod(item, kFadeOutMethod);
        faded_ = true;
    }
}

// Writes only what changed: the lane moves many lines at each step of the view.
void BarController::Place(const std::string& label, unsigned basePosition, bool isBar)
{
    QObject* item = GetQmlObject();
    if (!item)
        return;
    // A reused line may have been left partly or fully faded, so the fade is reset before the line
    // gets its new place.
    if (faded_) {
        QMetaObject::invokeMethod(item, kResetFade);
        faded_ = false;
    }
    item->setProperty(kBasePos, basePosition);
    if (label != label_)
        item->setProperty(kBarLabel, QString::fromStdString(label));
    if (isBar != isBar_)
        item->setProperty(kIsBar, isBar);
    // Updated last, because the comparisons above need the values the item still shows.
    isBar_ = isBar;
    label_ = label;
}

void BarController::SetIsEndBar(bool isEndBar)
{
    if (QObject* item = GetQmlObject())
        item->setProperty(kIsEndBar, isEndBar);
}

void BarController::SetShowLabel(bool showLabel)
{
    if (QObject* item = GetQmlObject())
        item->setProperty(kShowLabel, showLabel);
}

} // namespace vesk::qt
