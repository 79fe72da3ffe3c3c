#pragma once

#include <QString>
#include <QVariant>

#include "tools/region_tool_controller.h"

namespace vesk::qt {

// Creates and changes tempo scales (event code 68) of the region; the window holds the
// percentage, the event the factor.
class TempoToolController : public RegionToolController {
    Q_OBJECT

public:
    TempoToolController(QQmlEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                        QObject* parent);

signals:
    void tempoToolClosing();

public slots:
    void onTempoButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onTempoCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onTempoEdit(cmn::VeskEvent* veskEvent);
    void onTempoChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);

private slots:
    void onTempoToolClosing();

protected:
    std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end, const std::string& eventId,
                                               int percent) const override;
};

} // namespace vesk::qt
