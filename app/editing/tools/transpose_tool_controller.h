/*
 * Gives the transposition window its named slots and the region base its transposition event.
 * Opening, creating and changing all run through the base; the class itself keeps no state between
 * calls.
 */
#pragma once

#include <QString>
#include <QVariant>

#include "tools/region_tool_controller.h"

namespace vesk::qt {

// Creates and changes transpositions (event code 67) of the region by a number of half steps.
class TransposeToolController : public RegionToolController {
    Q_OBJECT

public:
    TransposeToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                            EditController* editController, QObject* parent);

signals:
    void transposeToolClosing();

public slots:
    void onTransposeButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onTransposeCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onTransposeEdit(cmn::VeskEvent* veskEvent);
    void onTransposeChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);

private slots:
    // Private to C++ callers, yet still reachable by name through Qt's meta-object system; it
    // passes the closing on as the public signal.
    void onTransposeToolClosing();

protected:
    std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end, const std::string& eventId,
                                               int halfSteps) const override;
};

} // namespace vesk::qt
