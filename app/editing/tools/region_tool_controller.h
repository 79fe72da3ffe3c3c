#pragma once

#include <QString>

#include <memory>
#include <string>

#include "tools/edit_tool_controller.h"

namespace vesk::qt {

// The number a region tool's window holds: none (cut, skip), a whole number that the event keeps as
// it is (vamp and repeat counts, half steps), or a percentage that the event keeps as a factor
// (tempo scale).
enum class RegionValue { None, Integer, Percent };

// What sets one region tool apart from the others in its wiring: the kind's name as it appears in
// the window's signals and the tool's slots ("Cut" gives "createCutRequest", "onCutCreationRequest"
// and "cutToolClosing"), whether its requests carry four variants (cut, skip) or two bar texts, two
// beat numbers and a count, and the number its window holds.
struct RegionToolKind {
    const char* name;
    bool variantRequests;
    RegionValue value;
};

// A tempo scale's percentage as the factor its event keeps, and back (to the nearest percent,
// halves upward).
double FactorOfPercent(int percent);
int PercentOfFactor(double factor);

// Base of the tools that edit a region of the current song between an in and an out position
// (cut, skip, vamp, repeat, transpose, tempo scale). It does what the six have in common: opening
// on a region or on an existing event, turning the picked bars and beats into ticks, creating the
// kind's event and changing the edited one with its number. A tool adds the slots its window
// reaches by name and builds the event of its kind.
//
// GUI thread only.
class RegionToolController : public EditToolController {
    Q_OBJECT

public:
    RegionToolController(QQmlEngine* engine, const char* windowFile, const RegionToolKind& kind,
                         std::shared_ptr<Interface> player, EditController* editController, uint8_t eventCode,
                         QObject* parent);

    void Connect_() override;

protected:
    // The event of the tool's kind over start..end with the window's number (0 for kinds without
    // one).
    virtual std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end,
                                                       const std::string& eventId, int value) const = 0;
    // Writes the edited event's number into the window.
    virtual void ShowValue(const cmn::VeskEvent& event);

    void Open(const TL::BarsBeats& start, const TL::BarsBeats& end);
    void OpenOnEvent(const cmn::VeskEvent* event);
    void Create(const QString& startBar, int startBeat, const QString& endBar, int endBeat, int value);
    void Change(const QString& startBar, int startBeat, const QString& endBar, int endBeat, int value);

private:
    // Hands the window's number to the edit controller for the edited event; true when it was
    // made or the kind has no number.
    bool ChangeValue(const cmn::VeskEvent& event, int value);

    RegionToolKind kind_;
};

} // namespace vesk::qt
