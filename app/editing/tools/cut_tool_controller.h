/*
 * Declares the cut tool as a thin layer over RegionToolController, with slots under the cut
 * window's own names and one override that makes the event.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "tools/region_tool_controller.h"

namespace vesk::qt {

// Creates and changes cuts (event code 66): playback jumps from the in position to the out
// position.
class CutToolController : public RegionToolController {
    Q_OBJECT

public:
    CutToolController(QQmlEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                      QObject* parent);

signals:
    void cutToolClosing();

public slots:
    // Called without arguments, it opens on two default-constructed positions.
    void onCutButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onCutCreationRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);
    void onCutEdit(cmn::VeskEvent* veskEvent);
    void onCutChangeRequest(QVariant startBar, QVariant startBeat, QVariant endBar, QVariant endBeat);

private slots:
    void onCutToolClosing();

protected:
    // `start` and `end` are ticks; `value` has no effect on the result.
    std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end, const std::string& eventId,
                                               int value) const override;
};

} // namespace vesk::qt
