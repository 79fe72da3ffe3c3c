/*
 * Carries OSC settings into a QML window and back. The constructor writes the port and the enabled
 * flag as window properties and lends the window the network model; create and edit requests then
 * change that model, and OK reads the properties back and emits them with the model's paths. The
 * QLab export works from the player, not from the model. Each slot turns a std::exception into the
 * error signal, because Qt does not support exceptions that leave a slot.
 */
#include "osc/osc_manager_controller.h"

#include <QUrl>
#include <QVariant>

#include <exception>
#include <iostream>
#include <utility>

#include "interface.h"
#include "osc/network_list_model.h"
#include "osc/osc_manager_names.h"
#include "vesk_osc_player/QLabFileWriter.h"

namespace vesk::qt {

using namespace OscManagerNames;

namespace {

const QUrl windowUrl(QStringLiteral("qrc:/qt/qml/com/veskworks/musical_ui/qml/OscManager.qml"));

} // namespace

// The player must not be null, as its networks fill the model at once. player_ has to stay
// declared before networkModel_: members are initialised in declaration order, and the parameter
// is already moved from when the model is built.
OscManagerController::OscManagerController(QQmlEngine* engine, osc::OscSettings settings,
                                           std::shared_ptr<Interface> player, QObject* parent)
    : QmlController(engine, windowUrl, parent, true)
    , player_(std::move(player))
    , networkModel_(std::make_unique<NetworkListModel>(player_->GetNetworks()))
{
    QObject* window = GetQmlObject();
    if (window == nullptr)
        return;
    window->setProperty(kOscListenPortString, QString::number(settings.oscListenPort));
    window->setProperty(kOscEnabled, settings.oscEnabled);
    window->setProperty(kNetworkModel, QVariant::fromValue<QObject*>(networkModel_.get()));
    // Signals declared in QML have no C++ member pointer, so these connections match by signature
    // text at run time. A changed parameter list still compiles but no longer connects, and
    // swapped QString parameters would connect with their values mixed up.
    connect(window, kOkay, this, SLOT(onOkayClicked_()));
    connect(window, kExportQLab, this, SLOT(exportQLab_(QString)));
    connect(window, kCreateNetwork, this, SLOT(onCreateNetwork_(QString, int, QString, QString)));
    connect(window, kEditNetwork, this, SLOT(onEditNetwork_(int, QString, int, QString, QString, QString)));
}

OscManagerController::~OscManagerController()
{
    // The window outlives this controller until its deferred deletion; it must not show a
    // deleted model meanwhile.
    if (QObject* window = GetQmlObject())
        window->setProperty(kNetworkModel, QVariant::fromValue<QObject*>(nullptr));
    networkModel_.reset();
    player_.reset();
}

void OscManagerController::onOkayClicked_()
{
    try {
        QObject* window = GetQmlObject();
        if (window == nullptr)
            return;
        // The port is edited as text and read in base 10: "8000" gives 8000, while text that is no
        // decimal integer gives 0.
        const osc::OscSettings settings(window->property(kOscEnabled).toBool(),
                                        window->property(kOscListenPortString).toString().toInt(nullptr, 10));
        CL::NetworkPathVectorT networks = networkModel_->NetworkPaths();
        emit oscSettingsUpdated(settings, networks);
        // Hiding comes last, so an exception earlier in the block leaves the window open with the
        // user's entries.
        SetVisible(false);
    } catch (const std::exception& e) {
        emit error(e.what(), "OSC Settings Failed to Save");
    }
}

void OscManagerController::exportQLab_(QString folder)
{
    try {
        QLabFileWriter(player_).WriteToFolder(folder);
    } catch (const std::exception& e) {
        std::cerr << "Error exporting qlab: " << e.what() << std::endl;
        emit error(e.what(), "QLab Export Failed");
    }
}

void OscManagerController::onCreateNetwork_(QString ip, int port, QString mode, QString name)
{
    try {
        auto item = std::make_shared<NetworkItem>();
        item->ipAddress = std::move(ip);
        item->port = port;
        item->mode = std::move(mode);
        item->name = std::move(name);
        item->networkId = networkModel_->UniqueNetworkId();
        networkModel_->Append(std::move(item));
    } catch (const std::exception& e) {
        emit error(e.what(), "Network Destination Not Added");
    }
}

void OscManagerController::onEditNetwork_(int index, QString ip, int port, QString mode, QString name,
                                          QString networkId)
{
    try {
        const std::shared_ptr<NetworkItem> item = networkModel_->ItemAt(index);
        if (!item)
            return;
        // Writing through the pointer tells the views nothing, so NotifyRowChanged follows once
        // all the fields are set.
        item->ipAddress = std::move(ip);
        item->port = port;
        item->mode = std::move(mode);
        item->name = std::move(name);
        item->networkId = std::move(networkId);
        networkModel_->NotifyRowChanged(index);
    } catch (const std::exception& e) {
        emit error(e.what(), "Network Destination Not Changed");
    }
}

} // namespace vesk::qt
