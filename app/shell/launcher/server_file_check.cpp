/*
 * Asks the web service for the show's file list without blocking and reduces the answer to what
 * the show folder still needs. Start either ends at once, when the address or credential is empty,
 * or sends the request and starts the deadline. The reply's finished signal then leads to
 * OnReplyFinished, which reads the list and filters it against the folder. Every outcome passes
 * through Finish, which hands over the plan. A failure arrives there as an empty plan, just as an
 * up-to-date folder does, and only the line on standard error tells them apart.
 */
#include "launcher/server_file_check.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <exception>
#include <iostream>
#include <utility>

#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "networking_http/path_inside_folder.h"
#include "networking_http/web_service_settings.h"
#include "settings/show_settings.h"

namespace vesk::qt {

namespace {

using FileListResult = networking::NetworkApiInterface::RequestResult<networking::FileInfoList>;

void ReportFailure(const std::string& message)
{
    std::cerr << "Getting file list failed: " << message << std::endl;
}

// The entries whose file is missing or outdated in the show folder, and those whose path would
// leave it (the download refuses and counts them), in list order.
DownloadPlan EntriesToFetch(const DownloadPlan& plan, const std::string& showFolder)
{
    DownloadPlan fetch;
    // ValidateDownloadPlan gets a plan of one entry at a time, so a non-empty answer is about this
    // entry alone. An outside path short-circuits the test and is never validated.
    for (const DownloadPlanEntry& entry : plan.entries) {
        const bool outside = !networking::PathInsideFolder(showFolder, entry.path);
        if (outside || !ValidateDownloadPlan(DownloadPlan{{entry}}, showFolder).entries.empty())
            fetch.entries.push_back(entry);
    }
    return fetch;
}

} // namespace

ServerFileCheck::ServerFileCheck(const ShowSettings& settings, core::ProductType productType,
                                 std::string showFolder, QObject* parent)
    : QObject(parent)
    , webServiceUrl_(settings.webServiceUrl)
    , credential_(settings.credential)
    , productType_(productType)
    , showFolder_(std::move(showFolder))
{
    deadline_.setSingleShot(true);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        // Aborting makes the reply emit finished, so a time-out takes the same path through
        // OnReplyFinished as any other failed request.
        if (reply_)
            reply_->abort();
    });
}

ServerFileCheck::~ServerFileCheck()
{
    // The members are destroyed after this body; without the disconnect, a finished signal raised
    // during that teardown would call into a half-destroyed check.
    if (reply_)
        reply_->disconnect(this);
}

void ServerFileCheck::Start(Done done)
{
    // Stored before the early exits below, because Finish takes the callback from here.
    done_ = std::move(done);
    if (webServiceUrl_.empty()) {
        ReportFailure("No web-service address is set.");
        Finish({});
        return;
    }
    if (credential_.empty()) {
        ReportFailure("No request credential is set.");
        Finish({});
        return;
    }
    networking::NetworkApiInterface client(webServiceUrl_);
    client.SetLicenseInfo(credential_, productType_);
    // The manager is a member because the reply needs it after this function returns; the client
    // is needed only to send the request.
    manager_ = std::make_unique<QNetworkAccessManager>();
    reply_ = client.StartGetAllShowFiles(*manager_);
    connect(reply_, &QNetworkReply::finished, this, &ServerFileCheck::OnReplyFinished);
    // The request's own time-out counts from its last byte; this one bounds the whole check.
    deadline_.start(networking::RequestTimeout());
}

void ServerFileCheck::OnReplyFinished()
{
    deadline_.stop();
    QNetworkReply* reply = reply_;
    // The reply is the sender of the running signal, so its deletion waits for the event loop and
    // it can still be read below.
    reply->deleteLater();
    FileListResult result;
    networking::NetworkApiInterface::ReadResult(*reply, result);
    if (result.code != networking::NetworkApiInterface::API_SUCCESS) {
        ReportFailure(networking::FailedRequestText(result));
        Finish({});
        return;
    }
    DownloadPlan plan;
    try {
        plan = EntriesToFetch(GetDownloadPlan(*result.payload), showFolder_);
    } catch (const std::exception& e) {
        // The assignment did not happen, so the plan handed over below is still empty.
        ReportFailure(e.what());
    }
    Finish(std::move(plan));
}

void ServerFileCheck::Finish(DownloadPlan plan)
{
    // The callback is taken out of done_ before it runs, so another Finish finds nothing to call.
    if (done_)
        std::exchange(done_, nullptr)(std::move(plan));
}

} // namespace vesk::qt
