#pragma once

#include "networking_http/network_failure.h"
#include "networking_http/reply_records.h"
#include "vesk_core/core_types.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;

namespace vesk::networking {

// Client of the web service: one blocking HTTP exchange per operation, run in a local event loop
// of the calling thread (which therefore needs a QCoreApplication in the process). A request
// without a body gives up once nothing has arrived for RequestTimeout(), and RequestTimeLimit()
// after its start; an upload once nothing has left for RequestTimeout() while its body leaves, then
// once UploadReplyAllowance() has passed without the reply's headers, and from them as a request
// without a body does (web_service_settings.h). A body is sent once: a connection closed before the
// reply ends the request without a second upload.
class NetworkApiInterface {
public:
    static const int API_SUCCESS = 200;
    static const int API_BAD_REQUEST = 400;
    static const int API_UNAUTHORIZED = 401;

    enum class RequestMethod { Get = 0, Post = 1 };

    // HTTP status (0 when the reply carried none, or did not arrive whole), the raw reply body, with
    // status 0 why no reply came, and whether the request's whole body had left (the service may
    // then have it, whatever the reply).
    class RequestResultBase {
    public:
        RequestResultBase() = default;
        RequestResultBase(const RequestResultBase&) = default;
        RequestResultBase(RequestResultBase&& other) noexcept;
        RequestResultBase& operator=(const RequestResultBase&) = default;
        RequestResultBase& operator=(RequestResultBase&& other) noexcept;
        virtual ~RequestResultBase();

        // Stores the body; parses it into the payload only on success.
        void SetMessage(const std::string& body, bool success);
        // The reply's "message" text when the body is a JSON object holding one, else the body.
        std::string GetDisplayMessage() const;
        std::string GetMessageString() const;

        int code = 0;
        std::string message;
        NetworkFailure failure = NetworkFailure::None;
        bool wholeBodySent = false;

    protected:
        virtual void ParseMessage_();
    };

    // A result whose payload is read from a status-200 body.
    template <class T>
    class RequestResult : public RequestResultBase {
    public:
        std::unique_ptr<T> payload;

    protected:
        void ParseMessage_() override
        {
            auto parsed = std::make_unique<T>();
            ReadReply(message, *parsed);
            payload = std::move(parsed);
        }
    };

    using Parameters = std::map<std::string, std::string>;

    NetworkApiInterface(); // on DefaultBaseUrl()
    explicit NetworkApiInterface(const std::string& baseUrl);
    NetworkApiInterface(const NetworkApiInterface&) = default;
    NetworkApiInterface(NetworkApiInterface&& other) noexcept;
    NetworkApiInterface& operator=(const NetworkApiInterface&) = default;
    NetworkApiInterface& operator=(NetworkApiInterface&& other) noexcept;
    ~NetworkApiInterface() = default;

    void SetLicenseInfo(const vesk::core::CredentialBytes& credential, vesk::core::ProductType productType);
    void SetLicenseInfo(const vesk::core::CredentialBytes& credential,
                        const vesk::core::CredentialBytes& editorCode, vesk::core::ProductType productType);

    std::string Escape(const std::string& text) const;

    RequestResult<ShowInfo> GetShowInfo();
    RequestResult<FileInfoList> GetAllShowFiles();
    RequestResult<FileInfoList> GetAllOrveloFiles();
    RequestResult<ChangelogInfoList> GetAvailableLogs();
    RequestResult<ChangelogInfo> GetLatestLog();
    RequestResult<ChangelogFullInfo> GetChangelogLinkByVersion(uint8_t major, uint8_t minor);
    RequestResult<UploadResult> SendChangelogByVersion(const vesk::core::DataVector& data, uint8_t major,
                                                       uint8_t minor);
    RequestResultBase Test();

    // The file-list request sent without waiting, for a caller whose own event loop runs: the reply
    // belongs to `manager`; once it has finished, ReadResult gives what GetAllShowFiles would.
    QNetworkReply* StartGetAllShowFiles(QNetworkAccessManager& manager);
    static void ReadResult(QNetworkReply& reply, RequestResultBase& result);

private:
    void SetLicenseHash_(const vesk::core::CredentialBytes& credential);
    void SetDirectorCode_(const vesk::core::CredentialBytes& editorCode);
    void SetLicenseType_(vesk::core::ProductType productType);

    std::string ConstructUrl_(const std::string& base, const std::string& endpoint,
                              const Parameters& parameters) const;
    std::string ConstructUrl_(const std::string& endpoint, const Parameters& parameters) const;
    Parameters GetStandardParams_(bool editorCall) const;
    std::string GetTimestampStr_() const;
    QNetworkReply* StartRequest_(QNetworkAccessManager& manager, const std::string& url, RequestMethod method,
                                 const uint8_t* data, size_t size) const;
    void PerformRequest_(const std::string& url, RequestResultBase& result, RequestMethod method,
                         const uint8_t* data, size_t size);

    template <class T>
    RequestResult<T> Post_(const std::string& endpoint, const Parameters& parameters,
                           const uint8_t* data = nullptr, size_t size = 0);

    std::string baseUrl;
    vesk::core::CredentialBytes credentialHash;
    vesk::core::CredentialBytes editorCode;
    vesk::core::ProductType productType = vesk::core::PRODUCT_TYPE_NONE;
};

} // namespace vesk::networking
