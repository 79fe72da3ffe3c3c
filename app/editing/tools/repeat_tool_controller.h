/*
 * Gives the repeat window its named slots and the region base its repeat event. Requests enter
 * through the public slots and continue in the base, which needs BuildEvent from each concrete
 * tool.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "tools/region_tool_controller.h"

namespace vesk::qt {

// Creates and changes repeats (event code 65): the region plays a number of times.
class RepeatToolController : public RegionToolController {
    Q_OBJECT

public:
    RepeatToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                         EditController* editController, QObject* parent);

signals:
    void repeatToolClosing();

public slots:
    // Both positions have defaults, so Qt can also invoke this slot by name with fewer arguments.
    void onRepeatButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onRepeatCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onRepeatEdit(cmn::VeskEvent* veskEvent);
    void onRepeatChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);

private slots:
    void onRepeatToolClosing();

protected:
    std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end, const std::string& eventId,
                                               int count) const override;
};

} // namespace vesk::qt
