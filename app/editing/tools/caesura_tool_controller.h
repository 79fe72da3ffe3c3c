#pragma once

#include <QVariant>

#include <cstdint>
#include <memory>

#include "tools/edit_tool_controller.h"

namespace vesk::qt {

// Places and moves caesuras (event code 78): a stop at a bar and beat, shifted by a number of ticks
// up to the tick before the next beat. On the bar list's lead-in beat the shift cannot go below the
// distance to the minimum start tick, so a caesura never lands before it.
//
// GUI thread only.
class CaesuraToolController : public EditToolController {
    Q_OBJECT

public:
    CaesuraToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                          EditController* editController, QObject* parent);

    void Connect_() override;
    void UpdateShiftInputs() override;

signals:
    void caesuraToolClosing();

public slots:
    void onCaesuraButtonClicked(TL::BarsBeats barsBeats = {}, uint32_t minStartTick = 0);
    void onCaesuraCreationRequest(QVariant bar, QVariant beat, double inShift);
    void onCaesuraEdit(cmn::VeskEvent* veskEvent);
    void onCaesuraChangeRequest(QVariant bar, QVariant beat, double inShift);

private slots:
    void onCaesuraToolClosing();
};

} // namespace vesk::qt
