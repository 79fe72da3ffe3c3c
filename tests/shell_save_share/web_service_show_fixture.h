#pragma once

// A main window over a fixture show whose settings file names the fake web service, with the
// replies of the service's change-log requests set per test. Every QML warning fails the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fake_web_service.h"
#include "main_window/musical_main_controller.h"
#include "platform_testing/show_builder.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_engine.h"

namespace vesk::qt {
class EditModel;
}

namespace save_share_test {

struct ShownDialog {
    std::string title;
    std::string text;
    bool operator==(const ShownDialog&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownDialog& dialog);

// The message window on screen; empty when there is none.
ShownDialog CurrentDialog();

// The service's change-log list of these versions.
std::string ServerLogsJson(const std::vector<std::pair<int, int>>& versions);
std::string ReadFile(const std::filesystem::path& path);
bool EndsWith(const std::string& text, const std::string& ending);

// What the fake service answers, by request.
struct ServiceAnswers {
    int logsStatus = 200;
    std::string logsBody = ServerLogsJson({});
    // When set, the list's reply once an upload has come (a service that stored it, or one whose
    // list then fails).
    std::optional<fake::Response> logsAfterUpload;
    // 0: the connection closes without an answer.
    int uploadStatus = 200;
    // The upload is taken and never answered.
    bool uploadUnanswered = false;
    // When set, the upload is answered only once the gate opens.
    std::shared_ptr<fake::Gate> uploadGate;
    int latestStatus = 200;
    std::string latestBody = R"({"major": 4, "minor": 0})";
    int linkStatus = 200;
    std::string linkFileName;
    int fileStatus = 200;
    std::string fileBody;
    // When set, the file is sent only once the gate opens.
    std::shared_ptr<fake::Gate> fileGate;
    // When set, the reply to requests whose path ends with alteredPath is made from the usual one.
    std::string alteredPath;
    std::function<fake::Response(fake::Response)> alter;
};

class WebServiceShowTest : public ::testing::Test {
protected:
    ~WebServiceShowTest() override;

    // Opens the show with the settings file naming the fake service, and the change log edited;
    // the service's record of requests starts anew.
    vesk::qt::MusicalMainController& Open(vesk::fixtures::ShowBuilder builder);
    // Closes the window and deletes what waits for deletion.
    void Close();
    // Rewrites the settings file of the open show without a web-service address.
    void ForgetServiceAddress();
    std::filesystem::path SettingsFile() const;

    // The requests the service received whose path ends with the endpoint, as "M.m" of the query
    // items with these names.
    std::vector<std::string> RequestedVersions(const std::string& endpoint, const char* majorItem,
                                               const char* minorItem) const;
    // The version numbers of the uploads the service received, as "M.m".
    std::vector<std::string> Uploads() const;

    std::filesystem::path ShowPath() const;
    std::filesystem::path LogFile(int major, int minor) const;
    vesk::qt::EditModel& Flags() const;

    vesk::shell_test::WindowEngine engine_;
    fake::WebService service_;
    ServiceAnswers answers_;
    std::unique_ptr<vesk::fixtures::ShowBuilder> builder_;
    std::unique_ptr<vesk::shell_test::ShowFolder> show_;
    std::unique_ptr<vesk::shell_test::TestPlayerFactory> factory_;
    std::unique_ptr<vesk::qt::MusicalMainController> controller_;

private:
    fake::Response Answer(const fake::Request& request) const;
    fake::Response UsualAnswer(const fake::Request& request) const;
};

} // namespace save_share_test
