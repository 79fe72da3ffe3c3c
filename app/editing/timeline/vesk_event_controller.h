#pragma once

#include <string>

#include "controller/qml_controller.h"

class QQuickItem;

namespace cmn {
class VeskEvent;
}

namespace vesk::qt {

// Base of the timeline's items: ties one QML item to its change-log event (null for key, tempo and
// meter markers), mirrors the item's editable and selected state and turns the item's click,
// double click and drag into signals that carry the event. Owns its item.
//
// GUI thread only. The event pointer is valid until the change log is reloaded.
class VeskEventController : public QmlController {
    Q_OBJECT

public:
    VeskEventController(const cmn::VeskEvent* event, bool editable, QQmlEngine* engine,
                        const std::string& qmlFile, QQuickItem* parentItem);

    const cmn::VeskEvent* GetEvent() const { return event_; }
    void SetEvent(const cmn::VeskEvent* event) { event_ = event; }
    bool IsEditable() const { return editable_; }
    // Writes the item's property only when the value changes.
    void SetEditable(bool editable);
    bool IsSelected() const { return selected_; }
    void SetSelected(bool selected);
    // Moves a caesura, marker or symbol item to another place (timeline units at view scale 1.0).
    void SetBasePosition(unsigned basePosition);

signals:
    void SelectedSignal(const cmn::VeskEvent* event);
    void DoubleClickedSignal();
    // Start and end in timeline units.
    void DraggedSignal(const cmn::VeskEvent* event, int start, int end, bool adjustLeft, bool adjustRight);

protected slots:
    virtual void Clicked_();
    virtual void DoubleClicked_();
    virtual void Dragged_(int start, int end, bool adjustLeft = false, bool adjustRight = false);

private:
    const cmn::VeskEvent* event_;
    bool editable_ = false;
    bool selected_ = false;
};

} // namespace vesk::qt
