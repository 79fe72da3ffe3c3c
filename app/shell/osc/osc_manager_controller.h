#pragma once

// The "OSC Manager" window: whether incoming OSC is allowed and its listening port, the show's OSC
// network destinations, and the export of the OSC command set for a show-control application.
// Nothing the user changes takes effect before OK, which hands the settings and the whole
// destination list to the owner through `oscSettingsUpdated` and hides the window. GUI thread
// only.

#include <QString>

#include <memory>

#include "controller/qml_controller.h"
#include "vesk_core/change_log.h"
#include "vesk_osc/OscSettings.h"

class Interface;

namespace vesk {
class NetworkListModel;
}

namespace vesk::qt {

class OscManagerController : public QmlController {
    Q_OBJECT

public:
    // The window starts hidden, showing `settings` and the player's destinations.
    OscManagerController(QQmlEngine* engine, osc::OscSettings settings, std::shared_ptr<Interface> player,
                         QObject* parent);
    ~OscManagerController() override;

signals:
    void oscSettingsUpdated(vesk::osc::OscSettings settings, CL::NetworkPathVectorT& newNetworks);

public slots:
    void onOkayClicked_();
    // `folder` is the URL the folder dialog returned.
    void exportQLab_(QString folder);
    void onCreateNetwork_(QString ip, int port, QString mode, QString name);
    void onEditNetwork_(int index, QString ip, int port, QString mode, QString name, QString networkId);

private:
    std::shared_ptr<Interface> player_;
    std::unique_ptr<NetworkListModel> networkModel_;
};

} // namespace vesk::qt
