/*
 * Builds web-service requests as URLs whose query carries the credentials and options, sends them
 * through Qt and fills result records from the replies. The typed calls start from
 * GetStandardParams_, some add parameters of their own, and Post_ passes them to PerformRequest_,
 * which holds the calling thread in a local event loop until the reply finishes.
 * StartGetAllShowFiles returns the running reply instead, for a caller that does its own waiting.
 * The license fields are read when a URL is built, so SetLicenseInfo belongs before the calls.
 */
#include "networking_http/network_api_interface.h"

#include "networking_http/web_service_settings.h"
#include "reply_failure.h"
#include "request_limits.h"
#include "single_send_body.h"

#include <QByteArray>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <chrono>
#include <stdexcept>
#include <utility>

namespace vesk::networking {

namespace {

const char* const kAllShowFilesEndpoint = "getallshowfiles";

// Decides between the two ways of sending and timing a request, so StartRequest_ and
// PerformRequest_ must both ask it with the same arguments. A POST with a null pointer or size 0
// counts as having no body.
bool HasBody(NetworkApiInterface::RequestMethod method, const uint8_t* data, size_t size)
{
    return method == NetworkApiInterface::RequestMethod::Post && data != nullptr && size != 0;
}

} // namespace

NetworkApiInterface::NetworkApiInterface()
    : NetworkApiInterface(DefaultBaseUrl())
{
}

NetworkApiInterface::NetworkApiInterface(const std::string& baseUrl)
    : baseUrl(baseUrl)
{
}

// Only the base address is moved; the credentials and product type are copied, so the source
// object still holds them afterwards.
NetworkApiInterface::NetworkApiInterface(NetworkApiInterface&& other) noexcept
    : baseUrl(std::move(other.baseUrl))
    , credentialHash(other.credentialHash)
    , editorCode(other.editorCode)
    , productType(other.productType)
{
}

NetworkApiInterface& NetworkApiInterface::operator=(NetworkApiInterface&& other) noexcept
{
    baseUrl = std::move(other.baseUrl);
    credentialHash = other.credentialHash;
    editorCode = other.editorCode;
    productType = other.productType;
    return *this;
}

// Leaves an editor code from an earlier call in place; the overload with an editor credential
// replaces it.
void NetworkApiInterface::SetLicenseInfo(const vesk::core::CredentialBytes& credential,
                                         vesk::core::ProductType type)
{
    SetLicenseHash_(credential);
    SetLicenseType_(type);
}

void NetworkApiInterface::SetLicenseInfo(const vesk::core::CredentialBytes& credential,
                                         const vesk::core::CredentialBytes& editorCredential,
                                         vesk::core::ProductType type)
{
    SetLicenseHash_(credential);
    SetDirectorCode_(editorCredential);
    SetLicenseType_(type);
}

void NetworkApiInterface::SetLicenseHash_(const vesk::core::CredentialBytes& credential)
{
    credentialHash = credential;
}

void NetworkApiInterface::SetDirectorCode_(const vesk::core::CredentialBytes& editorCredential)
{
    editorCode = editorCredential;
}

void NetworkApiInterface::SetLicenseType_(vesk::core::ProductType type)
{
    productType = type;
}

// Encodes everything except letters, digits and "-", ".", "_", "~", so a value cannot break the
// query apart: "a b&c" becomes "a%20b%26c". The text is read as UTF-8.
std::string NetworkApiInterface::Escape(const std::string& text) const
{
    return QUrl::toPercentEncoding(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())))
        .toStdString();
}

// The base must come without a trailing slash, since one is added here. Endpoint "test" with a =
// "1 2" and b = "3" gives the base followed by "/test?a=1%202&b=3" when a is visited first;
// without parameters there is no "?".
std::string NetworkApiInterface::ConstructUrl_(const std::string& base, const std::string& endpoint,
                                               const Parameters& parameters) const
{
    std::string url = base + "/" + Escape(endpoint);
    char separator = '?';
    for (const auto& [key, value] : parameters) {
        url += separator + Escape(key) + "=" + Escape(value);
        separator = '&';
    }
    return url;
}

std::string NetworkApiInterface::ConstructUrl_(const std::string& endpoint,
                                               const Parameters& parameters) const
{
    return ConstructUrl_(baseUrl, endpoint, parameters);
}

// The query parameters common to the typed calls. An editor call without an editor code throws
// here, before any request is started.
NetworkApiInterface::Parameters NetworkApiInterface::GetStandardParams_(bool editorCall) const
{
    Parameters parameters{
        {"hash", credentialHash.ToHexString()},
        {"type", vesk::core::ProductTypeName(productType)},
        {"timestamp", GetTimestampStr_()},
    };
    if (editorCall) {
        if (editorCode.empty())
            throw std::runtime_error("Editor call made without including Editor Code.");
        parameters["director_code"] = editorCode.ToHexString();
    }
    return parameters;
}

// Whole seconds since the epoch, taken anew for each set of parameters, so a URL kept for later
// would carry an old time.
std::string NetworkApiInterface::GetTimestampStr_() const
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Starts the request and returns at once; the reply makes progress only while an event loop runs,
// and the manager must outlive it. The body is copied into a QByteArray, so the caller's buffer
// may go once this returns.
QNetworkReply* NetworkApiInterface::StartRequest_(QNetworkAccessManager& manager, const std::string& url,
                                                  RequestMethod method, const uint8_t* data,
                                                  size_t size) const
{
    QNetworkRequest request(QUrl(QString::fromStdString(url), QUrl::TolerantMode));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/octet-stream"));
    if (!HasBody(method, data, size)) {
        request.setTransferTimeout(static_cast<int>(RequestTimeout().count()));
        return method == RequestMethod::Get ? manager.get(request) : manager.post(request, QByteArray());
    }
    // An upload's silence is counted by its RequestLimits, not by a transfer time-out. A body goes
    // out once: after a connection closed before the reply, Qt would send it again.
    auto* body =
        new SingleSendBody(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // Qt needs the length stated up front to stream a sequential body without buffering it, which
    // is what the attribute below asks for.
    request.setHeader(QNetworkRequest::ContentLengthHeader, static_cast<qint64>(size));
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    QNetworkReply* reply = manager.post(request, body);
    // Qt does not take ownership of the device given to post(). As the reply's child it lives as
    // long as the transfer and is deleted with it.
    body->setParent(reply);
    return reply;
}

void NetworkApiInterface::ReadResult(QNetworkReply& reply, RequestResultBase& result)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.failure = FailureOfReply(reply.error());
    // A reply cut off after its status line is no answer: its body must not be read as one.
    result.code = (status.isValid() && result.failure == NetworkFailure::None) ? status.toInt() : 0;
    // An aborted reply is closed: nothing of it can be read.
    const QByteArray body = reply.isOpen() ? reply.readAll() : QByteArray();
    result.SetMessage(body.toStdString(), result.code == API_SUCCESS);
}

// Blocks until the reply finishes, yet the calling thread's other events are still handled in the
// local loop, so code triggered by them can run before this returns.
void NetworkApiInterface::PerformRequest_(const std::string& url, RequestResultBase& result,
                                          RequestMethod method, const uint8_t* data, size_t size)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = StartRequest_(manager, url, method, data, size);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Must stay alive across the loop, as it keeps the upload's limits and is asked afterwards
    // whether the whole body left. A size of 0 tells it that there is no body.
    const RequestLimits limits(*reply, HasBody(method, data, size) ? static_cast<qint64>(size) : 0);
    // A reply that has already finished will not emit the signal again, and a quit() before exec()
    // has no effect: without this test the loop could wait forever.
    if (!reply->isFinished())
        loop.exec();
    ReadResult(*reply, result);
    result.wholeBodySent = limits.WholeBodyLeft();
    reply->deleteLater();
}

// The counterpart of GetAllShowFiles that does not block. The request has the silence time-out
// from StartRequest_, but no RequestLimits are attached here. Once the reply has finished,
// ReadResult can turn it into a result.
QNetworkReply* NetworkApiInterface::StartGetAllShowFiles(QNetworkAccessManager& manager)
{
    return StartRequest_(manager, ConstructUrl_(kAllShowFilesEndpoint, GetStandardParams_(false)),
                         RequestMethod::Post, nullptr, 0);
}

// T affects only the result record, not the request. The template is defined ahead of the calls
// below that instantiate it.
template <class T>
NetworkApiInterface::RequestResult<T> NetworkApiInterface::Post_(const std::string& endpoint,
                                                                 const Parameters& parameters,
                                                                 const uint8_t* data, size_t size)
{
    const std::string url = ConstructUrl_(endpoint, parameters);
    RequestResult<T> result;
    PerformRequest_(url, result, RequestMethod::Post, data, size);
    return result;
}

NetworkApiInterface::RequestResult<ShowInfo> NetworkApiInterface::GetShowInfo()
{
    return Post_<ShowInfo>("getshowinfo", GetStandardParams_(false));
}

NetworkApiInterface::RequestResult<FileInfoList> NetworkApiInterface::GetAllShowFiles()
{
    return Post_<FileInfoList>(kAllShowFilesEndpoint, GetStandardParams_(false));
}

NetworkApiInterface::RequestResult<FileInfoList> NetworkApiInterface::GetAllOrveloFiles()
{
    return Post_<FileInfoList>("getorvelofiles", GetStandardParams_(false));
}

NetworkApiInterface::RequestResult<ChangelogInfoList> NetworkApiInterface::GetAvailableLogs()
{
    return Post_<ChangelogInfoList>("getavailablelogs", GetStandardParams_(false));
}

NetworkApiInterface::RequestResult<ChangelogInfo> NetworkApiInterface::GetLatestLog()
{
    return Post_<ChangelogInfo>("getlatestlog", GetStandardParams_(false));
}

NetworkApiInterface::RequestResult<ChangelogFullInfo>
NetworkApiInterface::GetChangelogLinkByVersion(uint8_t major, uint8_t minor)
{
    Parameters parameters = GetStandardParams_(false);
    // std::to_string promotes the 8-bit number to int, so 10 is sent as "10" and not as a
    // character. The parameter names differ from the upload's "version_major" and "version_minor".
    parameters["major_version"] = std::to_string(major);
    parameters["minor_version"] = std::to_string(minor);
    return Post_<ChangelogFullInfo>("getchangeloglinkbyversion", parameters);
}

// Throws std::runtime_error when no editor code is set. Empty data is still posted, as a request
// without a body and under that kind's time limits.
NetworkApiInterface::RequestResult<UploadResult>
NetworkApiInterface::SendChangelogByVersion(const vesk::core::DataVector& data, uint8_t major, uint8_t minor)
{
    Parameters parameters = GetStandardParams_(true);
    parameters["version_major"] = std::to_string(major);
    parameters["version_minor"] = std::to_string(minor);
    return Post_<UploadResult>("sendchangelogbyversion", parameters, data.data(), data.size());
}

NetworkApiInterface::RequestResultBase NetworkApiInterface::Test()
{
    // The service has no separate test address here: the check goes to the base address.
    const std::string url = ConstructUrl_("test", {{"hash", credentialHash.ToHexString()}});
    RequestResultBase result;
    PerformRequest_(url, result, RequestMethod::Get, nullptr, 0);
    return result;
}

} // namespace vesk::networking
