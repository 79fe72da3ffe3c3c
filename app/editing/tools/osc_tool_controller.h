#pragma once

#include <QString>

#include <cstdint>
#include <memory>

#include "tools/edit_tool_controller.h"

namespace vesk {
class NetworkListModel;
}

namespace vesk::qt {

// Places and changes OSC cues (event code 83): a command text sent to a network destination at a
// bar and beat, shifted by a number of ticks up to the tick before the next beat. The window
// offers the show's destinations; a cue without one names no destination (an empty id). A command
// too long to be sent in one UDP datagram is refused.
//
// GUI thread only.
class OscToolController : public EditToolController {
    Q_OBJECT

public:
    OscToolController(QQmlEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                      QObject* parent);
    ~OscToolController() override;

    void Connect_() override;
    void UpdateShiftInputs() override;

signals:
    void toolClosing();

public slots:
    void onToolButtonClicked(TL::BarsBeats barsBeats = {}, uint32_t minStartTick = 0);
    void onToolCreationRequest(QString bar, int beat, QString value, QString networkId, double inShift);
    void onToolEdit(cmn::VeskEvent* veskEvent, uint32_t minStartTick);
    void onToolChangeRequest(QString bar, int beat, QString value, QString networkId, double inShift);

private slots:
    void onToolClosing();

private:
    // std::invalid_argument naming the limit when the command's OSC message is longer than one UDP
    // datagram to the destination carries.
    void RefuseUnsendable(const QString& command, const QString& networkId) const;
    // Selects the destination of that id in the network picker; none (-1) when no row has it.
    void SelectNetwork(const QString& networkId);

    std::unique_ptr<NetworkListModel> networkModel_;
};

} // namespace vesk::qt
