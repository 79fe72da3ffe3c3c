#pragma once

#include <string>

#include "controller/qml_controller.h"

class QQuickItem;

namespace vesk::qt {

// One line of the bars lane: a bar line with its label, a dimmer beat line, or the song's end
// line. A beat line shows only from view scale 1.0 up. Owns its item.
//
// GUI thread only.
class BarController : public QmlController {
public:
    BarController(const std::string& label, unsigned basePosition, bool isBar, double viewScale,
                  QQmlEngine* engine, QQuickItem* parentItem);

    // Hides or shows a beat line as the scale crosses 1.0: at once when `immediate`, else fading.
    void SetViewScale(double scale, bool immediate);
    void FadeIn();
    void FadeOut();
    // Moves the line to another place with another label, its line drawn in full, no fade running.
    void Place(const std::string& label, unsigned basePosition, bool isBar);
    void SetIsEndBar(bool isEndBar);
    void SetShowLabel(bool showLabel);
    bool IsBar() const { return isBar_; }

private:
    bool IsBelowThreshold() const { return !isBar_ && viewScale_ < kVisibilityThreshold; }

    static constexpr double kVisibilityThreshold = 1.0;

    double viewScale_ = 1.0;
    bool isBar_;
    std::string label_;
    // A fade ran since the line was last placed, so its line may be faded.
    bool faded_ = false;
};

} // namespace vesk::qt
