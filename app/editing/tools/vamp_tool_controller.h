#pragma once

#include <QString>
#include <QVariant>

#include "tools/region_tool_controller.h"

namespace vesk::qt {

// Creates and changes vamps (event code 64): the region loops a number of times, or until
// released for a count of 0, which the window shows as "∞".
class VampToolController : public RegionToolController {
    Q_OBJECT

public:
    VampToolController(QQmlEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                       QObject* parent);

signals:
    void vampToolClosing();

public slots:
    void onVampButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onVampCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    void onVampEdit(cmn::VeskEvent* veskEvent);
    void onVampChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);

private slots:
    void onVampToolClosing();

protected:
    std::unique_ptr<cmn::VeskEvent> BuildEvent(uint32_t start, uint32_t end, const std::string& eventId,
                                               int count) const override;
    void ShowValue(const cmn::VeskEvent& event) override;
};

} // namespace vesk::qt
