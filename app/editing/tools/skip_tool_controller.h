#pragma once

#include <QString>
#include <QVariant>

#include "tools/region_tool_controller.h"

namespace vesk::qt {

// Creates and changes skips (event code 77, the core library's fermata): the region plays
// through and may be left early.
class SkipToolController : public RegionToolController {
    Q_OBJECT

public:
    SkipToolController(QQmlEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                       QObject* parent);

signals:
    void skipToolClosing();

public slots:
    void onSkipButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onSkipCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);
    void onSkipEdit(cmn::VeskEvent* veskEvent);
    void onSkipChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);

private slots:
    void onSkipToolClosing();

protected:
    std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end, const std::string& eventId,
                                               int value) const override;
};

} // namespace vesk::qt
