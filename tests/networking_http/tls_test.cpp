/*
 * Checks that both the API client and the synchronous downloader refuse a server whose certificate
 * they cannot verify. The server class makes a key and a certificate with the openssl tool, picks
 * a free port and waits until the server accepts connections. The test then sends one request
 * through each client and expects no HTTP answer, together with the usual network error text.
 */
#include "networking_http/download_callbacks.h"
#include "networking_http/failed_request_text.h"
#include "networking_http/network_api_interface.h"
#include "networking_http/synchronous_downloader.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform_testing/tied_process.h"
#include "platform_testing/wait_until.h"

namespace {

// A real TLS server with a self-signed certificate that nobody trusts. It ends with the test
// process however that ends.
class UntrustedTlsServer {
public:
    // Each step that fails returns early and leaves ready_ false. Only a missing openssl also
    // leaves installed_ false, so the test can skip in that case and fail in the others.
    UntrustedTlsServer()
    {
        const QString openssl = QStandardPaths::findExecutable("openssl");
        installed_ = !openssl.isEmpty();
        if (!installed_)
            return;
        const QString key = folder_.filePath("key.pem");
        const QString certificate = folder_.filePath("cert.pem");
        QProcess make;
        make.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        make.setStandardErrorFile(QProcess::nullDevice());
        make.start(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out",
                             certificate, "-days", "1", "-subj", "/CN=127.0.0.1"});
        if (!make.waitForFinished(kPatienceMs) || make.exitCode() != 0)
            return;
        QTcpServer probe;
        // Port 0 lets the system choose a free port. The probe must be closed again before the
        // server starts, because openssl has to listen on that same port.
        probe.listen(QHostAddress::LocalHost, 0);
        port_ = probe.serverPort();
        probe.close();
        server_.emplace(std::vector<std::string>{openssl.toStdString(), "s_server", "-accept",
                                                 std::to_string(port_), "-cert", certificate.toStdString(),
                                                 "-key", key.toStdString(), "-www", "-quiet"},
                        SIGKILL);
        ready_ = vesk::fixtures::WaitUntil(
                     [this] {
                         QTcpSocket socket;
                         socket.connectToHost(QHostAddress::LocalHost, port_);
                         // Also ends the wait when the server has died, instead of using up the
                         // full patience. That is why Running() is asked once more below: a
                         // finished wait alone does not mean success.
                         return !server_->Running() || socket.waitForConnected(50);
                     },
                     std::chrono::milliseconds(kPatienceMs)) &&
                 server_->Running();
    }

    bool installed() const { return installed_; }
    bool ready() const { return ready_; }
    std::string url() const { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    // A loaded machine may take seconds to make the key and start the server.
    static constexpr int kPatienceMs = 30000;

    // Declared before server_ and so destroyed after it: the key and the certificate exist as long
    // as the server does.
    QTemporaryDir folder_;
    std::optional<vesk::fixtures::TiedProcess> server_;
    quint16 port_ = 0;
    bool installed_ = false;
    bool ready_ = false;
};

TEST(Tls, CertificatesAreVerified)
{
    UntrustedTlsServer server;
    if (!server.installed())
        GTEST_SKIP() << "openssl is not installed";
    ASSERT_TRUE(server.ready()) << "the TLS server did not answer";

    vesk::networking::NetworkApiInterface client(server.url());
    const auto result = client.GetShowInfo();
    // Code 0 means that no HTTP status arrived: the connection ended in the TLS handshake, before
    // any request was answered.
    EXPECT_EQ(result.code, 0);
    EXPECT_EQ(result.payload, nullptr);

    auto callbacks = std::make_shared<vesk::networking::DownloadCallbacks>();
    std::vector<std::string> failures;
    callbacks->failureCallback = [&](std::string text) { failures.push_back(text); };
    auto observer = std::make_unique<vesk::networking::ProgressCallback>("score");
    observer->SetGuiCallback(callbacks);
    QTemporaryDir folder;
    vesk::networking::SynchronousDownloader downloader;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(downloader.Download(server.url() + "/score", folder.filePath("score").toStdString(),
                                     std::move(observer)));
    const std::string line = testing::internal::GetCapturedStdout();
    // 6 is Qt's SslHandshakeFailedError. Only the start of the line is compared, as the rest is a
    // description whose wording may vary. A refused connection would have code 1 and so fail the
    // test.
    EXPECT_EQ(line.rfind("Download failed with code 6: ", 0), 0u) << line;
    // The user gets the general network error text, exactly once, and not the TLS detail that goes
    // to the console.
    EXPECT_EQ(failures, std::vector<std::string>{vesk::networking::NetworkErrorText()});
}

} // namespace
