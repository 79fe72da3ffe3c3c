#pragma once

#include <QString>

#include <memory>

#include "tools/edit_tool_controller.h"

namespace vesk::qt {

// Places and changes markers (event code 69): named places of a song at a bar and beat, listed in
// the edit panel's marker list. A marker has one tick, so its start and end are the same.
//
// GUI thread only.
class MarkerToolController : public EditToolController {
    Q_OBJECT

public:
    MarkerToolController(QQmlEngine* engine, std::shared_ptr<Interface> player,
                         EditController* editController, QObject* parent);

    void Connect_() override;

signals:
    void markerToolClosing();

public slots:
    void onMarkerButtonClicked(TL::BarsBeats barsBeats = {});
    void onMarkerCreationRequest(QString bar, int beat, QString value);
    void onMarkerEdit(cmn::VeskEvent* veskEvent);
    void onMarkerChangeRequest(QString bar, int beat, QString value);

private slots:
    void onMarkerToolClosing();
};

} // namespace vesk::qt
