#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "tools/edit_tool_controller.h"

namespace vesk::qt {

// Creates and changes click changes (event code 76): between an in and an out position the click
// follows a chosen click value instead of the song's beat. Its pickers offer the song's own beats,
// without the subdivisions of click changes, since this is the tool that makes them; its window
// offers only the click values that the song allows at the picked region.
//
// GUI thread only.
class ClickToolController : public EditToolController {
    Q_OBJECT

public:
    ClickToolController(QQmlEngine* engine, std::shared_ptr<Interface> player, EditController* editController,
                        QObject* parent);

    void Connect_() override;

    // The click values the song allows over the region the pickers show.
    std::vector<int> GetAvailableClicks() const;
    // Selects `clickValue` in the window when it is allowed there; otherwise leaves the choice.
    void SetClickCountIndex(int clickValue);

signals:
    void clickToolClosing();

public slots:
    void onClickButtonClicked(TL::BarsBeats startBarsBeats = {}, TL::BarsBeats endBarsBeats = {});
    void onClickCreationRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);
    // Offers the values allowed over the picked region and selects the first.
    void updateClicksModel();
    void onClickEdit(cmn::VeskEvent* veskEvent);
    void onClickChangeRequest(QString startBar, int startBeat, QString endBar, int endBeat, int count);

private slots:
    void onClickToolClosing();

private:
    // The tick of the bar and beat a pair of pickers shows.
    uint32_t PickedTick(const char* barPicker, const char* beatPicker) const;
};

} // namespace vesk::qt
