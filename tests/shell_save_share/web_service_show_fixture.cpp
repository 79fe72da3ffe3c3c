/*
 * Puts a main-window controller over a temporary show whose settings file names the fake web
 * service, and answers that service's requests from the test's answers_. Open builds the show
 * folder, the settings file and the request handler before the controller, and it must run before
 * the path, settings and edit-model accessors, which dereference what it creates. Each request
 * passes through Answer to UsualAnswer, which picks a reply by the request path. The answers are
 * read when a request arrives, so values set after Open still count for later requests. The upload
 * checks read the service's own record of requests, which Open resets.
 */
#include "web_service_show_fixture.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QUrl>
#include <QUrlQuery>
#include <QWindow>

#include <fstream>
#include <sstream>
#include <utility>

#include "controller/edit_controller.h"
#include "factory/quenta_player_factory.h"
#include "model/edit_model.h"

namespace save_share_test {

std::ostream& operator<<(std::ostream& out, const ShownDialog& dialog)
{
    return out << '"' << dialog.title << "\": " << dialog.text;
}

// Recognises the message window by its showCheckbox property, which is valid only on a window that
// declares it. The first visible match wins; with no match both strings are empty, so a test can
// compare with a default ShownDialog.
ShownDialog CurrentDialog()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            return {window->property("title").toString().toStdString(),
                    window->property("text").toString().toStdString()};
    return {};
}

// Puts a comma before every entry but the first: {4, 0} and {4, 1} give two objects with one comma
// between them, and no versions give an empty array. All entries carry the same update time.
std::string ServerLogsJson(const std::vector<std::pair<int, int>>& versions)
{
    std::string json = R"({"result": {"available_logs": [)";
    for (size_t i = 0; i < versions.size(); ++i)
        json += (i ? "," : "") + std::string(R"({"major": )") + std::to_string(versions[i].first) +
                R"(, "minor": )" + std::to_string(versions[i].second) + R"(, "update_time": 1700000000})";
    return json + "]}}";
}

// Binary mode keeps line endings as they are on disk, so contents compare byte for byte. A file
// that cannot be opened yields an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The size check comes first because the subtraction is unsigned and would wrap for a text shorter
// than the ending.
bool EndsWith(const std::string& text, const std::string& ending)
{
    return text.size() >= ending.size() &&
           text.compare(text.size() - ending.size(), ending.size(), ending) == 0;
}

WebServiceShowTest::~WebServiceShowTest()
{
    Close();
}

vesk::qt::MusicalMainController& WebServiceShowTest::Open(vesk::fixtures::ShowBuilder builder)
{
    // The builder is kept after the folder is made because LogFile later asks it for the base file
    // name.
    builder_ = std::make_unique<vesk::fixtures::ShowBuilder>(std::move(builder));
    show_ = std::make_unique<vesk::shell_test::ShowFolder>(*builder_);
    vesk::ProductConstants constants = vesk::qt::QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    factory_ = std::make_unique<vesk::shell_test::TestPlayerFactory>(std::move(constants));
    // An output stream creates a file but not its folder, so the folder has to exist before the
    // settings are written.
    std::filesystem::create_directories(factory_->GetDataFolder());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the controller is constructed.
    std::ofstream(SettingsFile())
        << R"({"credential": "c0ffee01", "editorCredential": "d17ec70a", "webServiceUrl": ")"
        << service_.BaseUrl() << R"("})";
    // The handler and the cleared record come before the controller, so a request made during its
    // construction is already answered and counted.
    service_.SetHandler([this](const fake::Request& request) { return Answer(request); });
    service_.ResetCounters();
    controller_ = std::make_unique<vesk::qt::MusicalMainController>(engine_.Get(), factory_.get(),
                                                                    QString::fromStdString(show_->Path()));
    controller_->GetEditController()->SetChangeLogModified();
    return *controller_;
}

void WebServiceShowTest::Close()
{
    // Resetting an empty pointer does nothing, so the destructor may call Close again after a test
    // has. Objects left to deleteLater are deleted by the next statement, while the engine and the
    // factory still exist.
    controller_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void WebServiceShowTest::ForgetServiceAddress()
{
    // Opening the stream truncates the file, so the address is gone while both credentials stay as
    // Open wrote them.
    std::ofstream(SettingsFile()) << R"({"credential": "c0ffee01", "editorCredential": "d17ec70a"})";
}

std::filesystem::path WebServiceShowTest::SettingsFile() const
{
    return factory_->GetDataFolder() / "show_settings.vesk";
}

fake::Response WebServiceShowTest::Answer(const fake::Request& request) const
{
    // The usual reply is built first and handed to alter, so a test can change one part of it and
    // keep the rest.
    fake::Response usual = UsualAnswer(request);
    if (answers_.alter && EndsWith(request.path, answers_.alteredPath))
        return answers_.alter(std::move(usual));
    return usual;
}

fake::Response WebServiceShowTest::UsualAnswer(const fake::Request& request) const
{
    if (EndsWith(request.path, "/getavailablelogs")) {
        // Any recorded upload request switches the list, whatever status that upload was answered
        // with.
        if (answers_.logsAfterUpload && !Uploads().empty())
            return *answers_.logsAfterUpload;
        return fake::Response::Text(answers_.logsStatus, answers_.logsBody);
    }
    if (EndsWith(request.path, "/sendchangelogbyversion")) {
        fake::Response upload = fake::Response::Text(answers_.uploadStatus, "{}");
        // Status 0 is not sent as a status; it makes the service drop the connection.
        upload.dropConnection = answers_.uploadStatus == 0;
        upload.noReply = answers_.uploadUnanswered;
        upload.gate = answers_.uploadGate;
        return upload;
    }
    if (EndsWith(request.path, "/getlatestlog"))
        return fake::Response::Text(answers_.latestStatus, answers_.latestBody);
    // The link reply names version 4.0 whatever version was asked for, and its download link leads
    // back to this service, where the /files/log branch serves the file.
    if (EndsWith(request.path, "/getchangeloglinkbyversion"))
        return fake::Response::Text(answers_.linkStatus,
                                    R"({"result": {"major": 4, "minor": 0, "download_link": ")" +
                                        service_.BaseUrl() + R"(/files/log", "recommendedFilename": ")" +
                                        answers_.linkFileName + R"("}})");
    if (request.path == "/files/log") {
        fake::Response file = fake::Response::Text(answers_.fileStatus, answers_.fileBody);
        file.gate = answers_.fileGate;
        return file;
    }
    return fake::Response::Text(404, R"({"message": "unknown"})");
}

std::vector<std::string> WebServiceShowTest::RequestedVersions(const std::string& endpoint,
                                                               const char* majorItem,
                                                               const char* minorItem) const
{
    std::vector<std::string> versions;
    for (const fake::Request& request : service_.Requests()) {
        if (!EndsWith(request.path, endpoint))
            continue;
        // The version stands in the query of the request target: version_major=4&version_minor=1
        // becomes "4.1". An absent item reads as empty text, so it shows up as a gap beside the
        // dot.
        const QUrlQuery query(QUrl(QString::fromStdString(request.target)).query());
        versions.push_back(query.queryItemValue(majorItem).toStdString() + "." +
                           query.queryItemValue(minorItem).toStdString());
    }
    return versions;
}

std::vector<std::string> WebServiceShowTest::Uploads() const
{
    return RequestedVersions("/sendchangelogbyversion", "version_major", "version_minor");
}

std::filesystem::path WebServiceShowTest::ShowPath() const
{
    return show_->Path();
}

// Only composes the name, without checking that the file exists: version 4.1 ends in
// "-4.1.logdata" after the base name.
std::filesystem::path WebServiceShowTest::LogFile(int major, int minor) const
{
    return ShowPath() / (builder_->BaseFileName() + "-" + std::to_string(major) + "." +
                         std::to_string(minor) + ".logdata");
}

// Usable only between Open and Close, as the model is reached through the controller.
vesk::qt::EditModel& WebServiceShowTest::Flags() const
{
    return *controller_->GetEditController()->GetEditModel();
}

} // namespace save_share_test
