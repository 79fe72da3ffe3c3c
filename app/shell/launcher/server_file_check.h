#pragma once

// The start-up check of the show's files: asks the web service for the show's file list and hands
// back the entries whose file in the show folder is missing or outdated.
//
// GUI thread only. The request runs in the calling thread's event loop, which keeps running (so a
// quit request during the check ends the program at once); deleting the check abandons it.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "networking_http/download_plan.h"
#include "vesk_core/core_types.h"

class QNetworkAccessManager;
class QNetworkReply;

namespace vesk {
struct ShowSettings;
}

namespace vesk::qt {

class ServerFileCheck : public QObject {
    Q_OBJECT

public:
    using Done = std::function<void(DownloadPlan plan)>;

    ServerFileCheck(const ShowSettings& settings, core::ProductType productType, std::string showFolder,
                    QObject* parent = nullptr);
    ~ServerFileCheck() override;

    // Sends the request; `done` runs once with the plan, from the event loop (at once when nothing
    // can be asked). Never throws through `done`'s caller: with no web-service address or
    // credential, a failed or unanswered request (the check gives up after the service's request
    // time-out, web_service_settings.h), or a list that cannot be checked against the folder, it
    // writes one line beginning "Getting file list failed: " to standard error (for a request, with
    // its failure's text, failed_request_text.h) and hands over an empty plan. Entries whose path
    // would leave the show folder stay in the plan unchecked: the download refuses them.
    void Start(Done done);

private:
    void Finish(DownloadPlan plan);
    void OnReplyFinished();

    const std::string webServiceUrl_;
    const core::CredentialBytes credential_;
    const core::ProductType productType_;
    const std::string showFolder_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QPointer<QNetworkReply> reply_;
    QTimer deadline_;
    Done done_;
};

} // namespace vesk::qt
