// The main window's save, share and latest-log slots over a fixture show, against the fake web
// service: which version each writes, what it sends, the flags and buttons after it, and the
// dialogs of its failures. Every QML warning fails the test.

#include <QGuiApplication>
#include <QQuickWindow>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "controller/edit_controller.h"
#include "factory/quenta_player_factory.h"
#include "fake_web_service.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "model/edit_model.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_engine.h"

using vesk::ProductConstants;
using vesk::fixtures::ShowBuilder;
using vesk::qt::MusicalMainController;
using vesk::qt::QuentaPlayerFactory;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TestPlayerFactory;
using vesk::shell_test::TwoSongShow;

namespace {

struct ShownDialog {
    std::string title;
    std::string text;
    bool operator==(const ShownDialog&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ShownDialog& dialog)
{
    return out << '"' << dialog.title << "\": " << dialog.text;
}

// The message window on screen; empty when there is none.
ShownDialog ShownDialog_()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            return {window->property("title").toString().toStdString(),
                    window->property("text").toString().toStdString()};
    return {};
}

std::string ServerLogsJson(const std::vector<std::pair<int, int>>& versions)
{
    std::string json = R"({"result": {"available_logs": [)";
    for (size_t i = 0; i < versions.size(); ++i)
        json += (i ? "," : "") + std::string(R"({"major": )") + std::to_string(versions[i].first) +
                R"(, "minor": )" + std::to_string(versions[i].second) + "}";
    return json + "]}}";
}

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

// What the fake service answers, by request.
struct Service {
    int logsStatus = 200;
    std::string logsBody = ServerLogsJson({});
    int uploadStatus = 200;
    std::string latestBody = R"({"major": 4, "minor": 0})";
    std::string linkFileName;
    int fileStatus = 200;
    std::string fileBody;
};

class SaveShareTest : public ::testing::Test {
protected:
    ~SaveShareTest() override
    {
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the show with the settings file naming the fake service, and the change log edited.
    MusicalMainController& Open(ShowBuilder builder)
    {
        builder_ = std::make_unique<ShowBuilder>(std::move(builder));
        show_ = std::make_unique<ShowFolder>(*builder_);
        ProductConstants constants = QuentaPlayerFactory::Constants();
        constants.showRehearsalNotice = false;
        factory_ = std::make_unique<TestPlayerFactory>(std::move(constants));
        std::filesystem::create_directories(factory_->GetDataFolder());
        std::ofstream(factory_->GetDataFolder() / "show_settings.vesk")
            << R"({"credential": "c0ffee01", "editorCredential": "d17ec70a", "webServiceUrl": ")"
            << service_.BaseUrl() << R"("})";
        service_.SetHandler([this](const fake::Request& request) { return Answer(request); });
        controller_ = std::make_unique<MusicalMainController>(engine_.Get(), factory_.get(),
                                                              QString::fromStdString(show_->Path()));
        controller_->GetEditController()->SetChangeLogModified();
        return *controller_;
    }

    fake::Response Answer(const fake::Request& request) const
    {
        if (EndsWith(request.path, "/getavailablelogs"))
            return fake::Response::Text(answers_.logsStatus, answers_.logsBody);
        if (EndsWith(request.path, "/sendchangelogbyversion"))
            return fake::Response::Text(answers_.uploadStatus, "{}");
        if (EndsWith(request.path, "/getlatestlog"))
            return fake::Response::Text(200, answers_.latestBody);
        if (EndsWith(request.path, "/getchangeloglinkbyversion"))
            return fake::Response::Text(
                200, R"({"result": {"major": 4, "minor": 0, "download_link": ")" + service_.BaseUrl() +
                         R"(/files/log", "recommendedFilename": ")" + answers_.linkFileName + R"("}})");
        if (request.path == "/files/log")
            return fake::Response::Text(answers_.fileStatus, answers_.fileBody);
        return fake::Response::Text(404, R"({"message": "unknown"})");
    }

    // The version numbers of the uploads the service received, as "M.m".
    std::vector<std::string> Uploads() const
    {
        std::vector<std::string> versions;
        for (const fake::Request& request : service_.Requests()) {
            if (!EndsWith(request.path, "/sendchangelogbyversion"))
                continue;
            const QUrlQuery query(QUrl(QString::fromStdString(request.target)).query());
            versions.push_back(query.queryItemValue("version_major").toStdString() + "." +
                               query.queryItemValue("version_minor").toStdString());
        }
        return versions;
    }

    QObject* EditBar() const
    {
        return controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("editBar"));
    }

    // Presses a button of the edit bar as the user does.
    void Press(const char* button) { QMetaObject::invokeMethod(EditBar(), button); }

    bool ButtonEnabled(const char* control) const
    {
        return qvariant_cast<QObject*>(EditBar()->property(control))->property("enabled").toBool();
    }

    std::filesystem::path LogFile(int major, int minor) const
    {
        return std::filesystem::path(show_->Path()) /
               (builder_->BaseFileName() + "-" + std::to_string(major) + "." + std::to_string(minor) +
                ".logdata");
    }

    vesk::qt::EditModel& Flags() const { return *controller_->GetEditController()->GetEditModel(); }

    vesk::shell_test::WindowEngine engine_;
    fake::WebService service_;
    Service answers_;
    std::unique_ptr<ShowBuilder> builder_;
    std::unique_ptr<ShowFolder> show_;
    std::unique_ptr<TestPlayerFactory> factory_;
    std::unique_ptr<MusicalMainController> controller_;
};

} // namespace

TEST_F(SaveShareTest, SaveWritesTheNextMinorVersionAndClearsNeedsSave)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(2, 4));
    std::ofstream(LogFile(1, 9)) << "older";
    int completed = 0;
    QObject::connect(&controller, &MusicalMainController::SaveCompleted, [&] { ++completed; });

    Press("saveButton");

    EXPECT_TRUE(std::filesystem::exists(LogFile(2, 5)));
    EXPECT_TRUE(EndsWith(controller.GetPlayer()->GetChangelogFilename(), LogFile(2, 5).filename().string()));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "2.5");
    EXPECT_FALSE(Flags().NeedsSave());
    EXPECT_TRUE(Flags().NeedsUpload());
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(ShownDialog_().title, "Save Complete");
    EXPECT_TRUE(service_.Requests().empty());
}

TEST_F(SaveShareTest, ASaveBeyondMinorVersion255IsRefusedAndTheButtonsStayUsable)
{
    ShowBuilder builder = TwoSongShow();
    MusicalMainController& controller = Open(builder.LogVersion(3, 255));
    int completed = 0;
    QObject::connect(&controller, &MusicalMainController::SaveCompleted, [&] { ++completed; });

    Press("saveButton");

    EXPECT_EQ(ShownDialog_().title, "Save Failed");
    EXPECT_FALSE(std::filesystem::exists(LogFile(3, 0)));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "3.255");
    EXPECT_TRUE(Flags().NeedsSave());
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(ButtonEnabled("saveControl"));
    EXPECT_TRUE(ButtonEnabled("shareControl"));
}

TEST_F(SaveShareTest, ShareSavesAndUploadsTheMajorVersionAboveTheServers)
{
    ShowBuilder builder = TwoSongShow();
    answers_.logsBody = ServerLogsJson({{1, 0}, {3, 2}, {2, 7}});
    MusicalMainController& controller = Open(builder.LogVersion(0, 3));

    Press("shareButton");

    EXPECT_EQ(Uploads(), std::vector<std::string>{"4.0"});
    EXPECT_TRUE(std::filesystem::exists(LogFile(4, 0)));
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "4.0");
    EXPECT_FALSE(Flags().NeedsSave());
    EXPECT_FALSE(Flags().NeedsUpload());
    EXPECT_EQ(ShownDialog_(),
              (ShownDialog{"Share Complete", "Your edits are now available in Quenta and Orvelo."}));
}

TEST_F(SaveShareTest, ShareOverAnEmptyServerListUploadsVersionOne)
{
    ShowBuilder builder = TwoSongShow();
    Open(builder.LogVersion(0, 3));

    Press("shareButton");

    EXPECT_EQ(Uploads(), std::vector<std::string>{"1.0"});
    EXPECT_TRUE(std::filesystem::exists(LogFile(1, 0)));
}

TEST_F(SaveShareTest, AFailedShareSaysWhyAndLeavesTheButtonsUsable)
{
    struct Case {
        const char* name;
        int logsStatus;
        std::vector<std::pair<int, int>> serverLogs;
        int uploadStatus;
        std::string title;
        bool savedLocally;
    };
    const std::vector<Case> cases = {
        {"no server list", 500, {}, 200, "Server Error on Save", false},
        {"upload refused", 200, {{1, 0}}, 500, "Save and Share Failed", true},
        {"major 255 on the server", 200, {{255, 0}}, 200, "Share Failed", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.logsStatus = c.logsStatus;
        answers_.logsBody = ServerLogsJson(c.serverLogs);
        answers_.uploadStatus = c.uploadStatus;
        ShowBuilder builder = TwoSongShow();
        Open(builder.LogVersion(0, 3));
        const int major = c.serverLogs.empty() ? 1 : c.serverLogs.front().first + 1;

        Press("shareButton");

        EXPECT_EQ(ShownDialog_().title, c.title);
        EXPECT_EQ(std::filesystem::exists(LogFile(major, 0)), c.savedLocally);
        EXPECT_TRUE(Flags().NeedsSave());
        EXPECT_TRUE(Flags().NeedsUpload());
        EXPECT_TRUE(ButtonEnabled("saveControl"));
        EXPECT_TRUE(ButtonEnabled("shareControl"));
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(SaveShareTest, TheLatestLogIsFetchedAndTakenIntoUse)
{
    ShowBuilder builder = TwoSongShow();
    builder.LogVersion(1, 2);
    ShowBuilder server = TwoSongShow();
    answers_.fileBody = server.LogVersion(4, 0).LogDataJson();
    answers_.linkFileName = server.LogDataFileName();
    MusicalMainController& controller = Open(builder);

    controller.GetLatestLogClicked_();

    EXPECT_EQ(ShownDialog_(), (ShownDialog{"Download successful", "Log version 4.0 has been downloaded."}));
    EXPECT_EQ(ReadFile(LogFile(4, 0)), answers_.fileBody);
    EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "4.0");
    EXPECT_FALSE(Flags().NeedsSave());
}

TEST_F(SaveShareTest, AFailedLatestLogFetchTakesNothingIntoUse)
{
    struct Case {
        const char* name;
        std::string fileName;
        int fileStatus;
        std::string body;
    };
    ShowBuilder server = TwoSongShow();
    const std::string log = server.LogVersion(4, 0).LogDataJson();
    const std::string name = server.LogDataFileName();
    const std::vector<Case> cases = {
        {"empty body", name, 200, ""},
        {"not found", name, 404, "missing"},
        {"leaves the folder", "../" + name, 200, log},
        {"absolute name", "/tmp/" + name, 200, log},
        {"not a change log", "Test Show-4.0.txt", 200, log},
        {"no name", "", 200, log},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answers_.linkFileName = c.fileName;
        answers_.fileStatus = c.fileStatus;
        answers_.fileBody = c.body;
        ShowBuilder builder = TwoSongShow();
        MusicalMainController& controller = Open(builder.LogVersion(1, 2));

        controller.GetLatestLogClicked_();

        EXPECT_EQ(ShownDialog_().title, "Download Error");
        EXPECT_EQ(ShownDialog_().text.rfind("Log failed to download. ", 0), 0u) << ShownDialog_();
        EXPECT_EQ(controller.GetPlayer()->GetLogVersion(), "1.2");
        EXPECT_FALSE(std::filesystem::exists(LogFile(4, 0)));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(show_->Path()).parent_path() / name));
        EXPECT_TRUE(Flags().NeedsSave());
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
