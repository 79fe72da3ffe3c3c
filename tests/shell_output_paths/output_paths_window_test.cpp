// The output-paths window over a fixture show, opened from the main window's menu as a user does:
// the devices this machine's assignment file gives the show's paths, and paths created, changed and
// deleted in the window reaching the change log, the assignment file and the edit bar's Save. Every
// QML warning fails the test.

#include <QAbstractItemModelTester>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "edit_bar/time_line_editor_bar_names.h"
#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "output_paths/output_paths_model.h"
#include "output_paths/output_paths_window_names.h"
#include "sfx/device_control_win32.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "window_driver.h"
#include "window_engine.h"

using vesk::ProductConstants;
using vesk::fixtures::ShowBuilder;
using vesk::qt::MusicalMainController;
using vesk::qt::OutputPathsModel;
using vesk::qt::QuentaPlayerFactory;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TestPlayerFactory;

namespace OutputPathsWindowNames = vesk::qt::OutputPathsWindowNames;

namespace TimeLineEditorBarNames = vesk::qt::TimeLineEditorBarNames;

namespace {

// By text, stageId sorts before pitId, so in lists ordered by id Stage Left is row 0 and Pit is
// row 1. The tests below rely on these row numbers.
const std::string pitId = "1b4e28ba-2fa1-11d2-883f-0016d3cca427";
const std::string stageId = "0f8fad5b-d9cb-469f-a165-70867728950e";

// A file that cannot be opened reads as empty text, not as an error.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Both values go in unescaped, so they must not contain quotes, backslashes or control characters.
std::string Entry(const std::string& id, const std::string& hwid)
{
    return R"({"id":")" + id + R"(","hwid":")" + hwid + R"("})";
}

// An assignment file of those elements.
std::string FileOf(const std::vector<std::string>& elements)
{
    std::string text = R"({"outputpaths":[)";
    // The last element is recognised by its address, which works because the loop variable is a
    // reference; equal elements are still told apart. With no elements the loop is skipped and
    // back() is not called.
    for (const std::string& element : elements)
        text += element + (&element == &elements.back() ? "" : ",");
    return text + "]}";
}

// Titles of the message windows on screen.
std::vector<std::string> ShownMessages()
{
    std::vector<std::string> titles;
    // The showCheckbox property serves as the mark of a message window; other top-level windows
    // return an invalid value for it.
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            titles.push_back(window->property("title").toString().toStdString());
    return titles;
}

// What a row shows and holds.
struct Row {
    std::string id;
    std::string name;
    std::string deviceId;
    std::string deviceName;
    // Compares the four fields in turn, so a row matches only if both the device id and the device
    // name agree.
    bool operator==(const Row&) const = default;
};

// Used by GoogleTest to print rows when a comparison fails.
std::ostream& operator<<(std::ostream& out, const Row& row)
{
    return out << row.id << " " << row.name << " [" << row.deviceId << "|" << row.deviceName << "]";
}

// Builds a show on disk, starts the main controller on it and drives the output-paths window
// through its properties, methods and buttons. A test calls Open once before anything else, then
// OpenWindow, and compares three views of the paths: the window's rows, the change log and the
// assignment file.
class OutputPathsWindowTest : public ::testing::Test {
protected:
    OutputPathsWindowTest()
        : factory_(Quiet())
    {
        // The fake devices are set before a controller exists, so it sees the same list on any
        // machine. Two of them share the name Card B, which makes a lookup by name ambiguous on
        // purpose.
        vesk::audio::SetFakeOutputDevicesForTesting(
            {{"Card A", "hw:0"}, {"Card B", "hw:1"}, {"Card B", "hw:2"}});
    }

    ~OutputPathsWindowTest() override
    {
        // The controller goes first, and its postponed deletions are delivered while the engine
        // member still exists. The fake devices are removed last, when nothing uses them any more.
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vesk::audio::ClearFakeOutputDevicesForTesting();
    }

    static ProductConstants Quiet()
    {
        // Starts from the player's real constants and changes one flag, so the rest of the program
        // behaves as it does for users.
        ProductConstants constants = QuentaPlayerFactory::Constants();
        constants.showRehearsalNotice = false;
        return constants;
    }

    // The show's two paths, as the change log reports them; the assignment file when given, or a
    // folder in its place.
    void Open(const std::optional<std::string>& assignmentFile, bool folderInstead = false)
    {
        // The show stores a device for Stage Left that this machine lacks and none for Pit, so a
        // device taken from the show differs from one taken from the file.
        ShowBuilder builder = vesk::shell_test::TwoSongShow();
        builder.OutputPath(
            {.id = stageId, .name = "Stage Left", .deviceId = "hw:9", .deviceName = "Old Card"});
        builder.OutputPath({.id = pitId, .name = "Pit", .deviceId = "", .deviceName = ""});
        show_ = std::make_unique<ShowFolder>(builder);
        // The file or folder must be in place before the controller is made, because the
        // assignments are read while it starts.
        if (assignmentFile)
            std::ofstream(AssignmentFile(), std::ios::binary) << *assignmentFile;
        if (folderInstead)
            std::filesystem::create_directory(AssignmentFile());
        // The controller gets plain pointers to the engine and the factory, so both must outlive
        // it.
        controller_ = std::make_unique<MusicalMainController>(engine_.Get(), &factory_,
                                                              QString::fromStdString(show_->Path()));
    }

    std::filesystem::path AssignmentFile() const
    {
        return std::filesystem::path(show_->Path()) / "outputpathdevices.json";
    }

    // Opens the window through the menu and waits for it.
    QQuickWindow* OpenWindow()
    {
        return window_driver::OpenFromMenu(controller_->GetQmlObject(), "outputPaths",
                                           QStringLiteral("Output Paths"));
    }

    static OutputPathsModel* Model(QQuickWindow* window)
    {
        // The property holds a plain QObject pointer; the cast gives null if it is of another
        // type, and callers use the result without a check.
        return qobject_cast<OutputPathsModel*>(
            qvariant_cast<QObject*>(window->property(OutputPathsWindowNames::kModel)));
    }

    static std::vector<Row> Rows(QQuickWindow* window)
    {
        std::vector<Row> rows;
        for (const CL::OutputPath& path : Model(window)->Paths())
            rows.push_back({path.GetId(), path.GetName(), path.GetDeviceId(), path.GetDeviceName()});
        return rows;
    }

    std::vector<Row> ChangeLogPaths() const
    {
        // Read from the player, not from the window's model, so it shows what has really left the
        // window. The rows come in id order.
        std::vector<Row> rows;
        for (const auto& [id, path] : controller_->GetPlayer()->GetOutputPathMap())
            rows.push_back({path.GetId(), path.GetName(), path.GetDeviceId(), path.GetDeviceName()});
        return rows;
    }

    static QQuickWindow* Tool(QQuickWindow* window)
    {
        // The tool window is a child object of the output-paths window and is found even while it
        // is hidden.
        return window->findChild<QQuickWindow*>(QStringLiteral("outputPathTool"));
    }

    // Presses a button of the window, then fills in the tool window it opened and presses its OK.
    static void UseTool(QQuickWindow* window, const char* button, const QString& name, const QString& device)
    {
        ASSERT_TRUE(window_driver::Click(window, QString::fromLatin1(button)));
        QQuickWindow* tool = Tool(window);
        // The fields are filled in after the tool is on screen, so that opening it cannot
        // overwrite them.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
        tool->setProperty("pathName", name);
        // The device is chosen by its shown name, as a user would. QML functions with untyped
        // parameters take QVariant arguments.
        QMetaObject::invokeMethod(tool, "selectDevice", Q_ARG(QVariant, device));
        QMetaObject::invokeMethod(tool, "ok");
        // OK must have closed the tool. As in any helper, a failed assertion here ends only
        // UseTool and not the test.
        ASSERT_FALSE(tool->isVisible());
    }

    // The texts of the list's device column, top to bottom.
    static QStringList DeviceCells(QQuickWindow* window)
    {
        std::vector<QQuickItem*> cells;
        std::vector<QQuickItem*> pending{window->contentItem()};
        // Walks the visual tree with an explicit stack, which meets the cells in no useful order.
        while (!pending.empty()) {
            QQuickItem* item = pending.back();
            pending.pop_back();
            if (item->objectName() == QStringLiteral("pathDeviceCell"))
                cells.push_back(item);
            for (QQuickItem* child : item->childItems())
                pending.push_back(child);
        }
        // Positions are mapped to the scene because y() is relative to each cell's own parent and
        // would be equal in different rows.
        std::sort(cells.begin(), cells.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
        });
        QStringList texts;
        for (QQuickItem* cell : cells)
            texts.append(cell->property("text").toString());
        return texts;
    }

    bool SaveEnabled() const
    {
        // The edit bar belongs to the main window, and its save control is reached through a
        // property that holds the object.
        QObject* bar = controller_->GetQmlObject()->findChild<QObject*>(QStringLiteral("editBar"));
        return qvariant_cast<QObject*>(bar->property(TimeLineEditorBarNames::kSaveControl))
            ->property("enabled")
            .toBool();
    }

    // Members are destroyed from the bottom up, so the controller goes before the show folder, the
    // factory and the engine it works with.
    vesk::shell_test::WindowEngine engine_;
    TestPlayerFactory factory_;
    std::unique_ptr<ShowFolder> show_;
    std::unique_ptr<MusicalMainController> controller_;
};

TEST_F(OutputPathsWindowTest, EachPathTakesTheDeviceThisMachinesFileGivesItsId)
{
    struct Case {
        const char* what;
        std::optional<std::string> file;
        std::vector<Row> rows;
        // What the one line on standard error says after the file's name; empty: nothing said.
        std::string said;
        bool folderInstead = false;
    };
    // What the rows must show when the file is absent or refused: the devices stored in the show
    // itself.
    const std::vector<Row> reported = {{stageId, "Stage Left", "hw:9", "Old Card"}, {pitId, "Pit", "", ""}};
    // Once the file is read, it alone decides the devices: Stage Left loses hw:9 and takes hw:2,
    // whose name is looked up among this machine's devices. An id the machine lacks, such as hw:7,
    // is kept with an empty name. An entry for an unknown path adds no row. In the refused files
    // even the good elements have no effect.
    const std::vector<Case> cases = {
        {"no file: the devices the change log holds", std::nullopt, reported, ""},
        {"ids listed in another order than the rows, and one the show lacks",
         FileOf({Entry(pitId, "hw:1"), Entry("gone", "hw:0"), Entry(stageId, "hw:2")}),
         {{stageId, "Stage Left", "hw:2", "Card B"}, {pitId, "Pit", "hw:1", "Card B"}},
         ""},
        {"a path the file does not list, and a device this machine lacks",
         FileOf({Entry(stageId, "hw:7")}),
         {{stageId, "Stage Left", "hw:7", ""}, {pitId, "Pit", "", ""}},
         ""},
        {"an element without hwid refuses the whole file",
         FileOf({Entry(pitId, "hw:1"), R"({"id":")" + stageId + R"("})"}), reported,
         "The outputpath with id " + stageId + "  does not have a hwid. Failing."},
        {"a value of the wrong type refuses the whole file", FileOf({R"({"id":7,"hwid":"hw:1"})"}), reported,
         "The output path config file is malformed."},
        {"a binary file is ignored", std::string("\x89PNG\0\xff", 6), reported,
         "The output path config file has a parse error: 3 Invalid value."},
        {"a folder in its place is ignored", std::nullopt, reported, "not a regular file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Capturing starts before Open because the message is written while the controller starts.
        testing::internal::CaptureStderr();
        Open(c.file, c.folderInstead);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string lead = AssignmentFile().string() + " is ignored: ";
        if (c.said.empty()) {
            EXPECT_EQ(said.find(lead), std::string::npos) << said;
        } else {
            const std::size_t at = said.find(lead);
            ASSERT_NE(at, std::string::npos) << said;
            // Cuts out the single line that begins with the file's name, so other output on
            // standard error cannot satisfy the check.
            const std::string line = said.substr(at, said.find('\n', at) - at);
            EXPECT_NE(line.find(c.said), std::string::npos) << line;
            // The search resumes one character past the first hit, so finding the lead again means
            // the message was repeated.
            EXPECT_EQ(said.find(lead, at + 1), std::string::npos) << "said twice: " << said;
        }
        QQuickWindow* window = OpenWindow();
        ASSERT_NE(window, nullptr);
        std::vector<Row> expected = c.rows;
        // The window lists paths by id, while the cases name Stage Left and Pit in a readable
        // order, so the expectation is sorted the same way.
        std::sort(expected.begin(), expected.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
        EXPECT_EQ(Rows(window), expected);
        EXPECT_EQ(window->property(OutputPathsWindowNames::kCurrentIndex).toInt(), 0);
        // The list starts with the entry for no device and keeps both devices named Card B.
        EXPECT_EQ(window->property(OutputPathsWindowNames::kDeviceList).toStringList(),
                  QStringList({"(default)", "Card A", "Card B", "Card B"}));
        // Reading the file changes nothing in the show.
        EXPECT_FALSE(controller_->NeedsSave());
        // The next case replaces the show folder, so the controller that uses the old one has to
        // be gone, along with its postponed deletions.
        window->close();
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(OutputPathsWindowTest, PathsMadeChangedAndDeletedInTheWindowReachTheChangeLogAndTheFile)
{
    // Pit gets hw:1 from the file, and Stage Left is not listed and so starts without a device.
    Open(FileOf({Entry(pitId, "hw:1")}));
    QQuickWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(SaveEnabled());

    // The name Pit is already taken, so the new path is expected as "Pit 2".
    UseTool(window, "newPathButton", "Pit", "Card A");
    const std::vector<Row> rows = Rows(window);
    ASSERT_EQ(rows.size(), 3u);
    // A new path is appended as the last row wherever its id would sort. The id differs from run
    // to run, so the test reads it back and checks only its form.
    const std::string newId = rows[2].id;
    EXPECT_THAT(newId, testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    EXPECT_EQ(rows[2], (Row{newId, "Pit 2", "hw:0", "Card A"}));
    EXPECT_TRUE(SaveEnabled());
    EXPECT_TRUE(controller_->NeedsSave());

    // The renamed row keeps its id; "(default)" is no device, so the path plays on the default one.
    ASSERT_EQ(rows[0].id, stageId);
    window->setProperty(OutputPathsWindowNames::kCurrentIndex, 0);
    UseTool(window, "editPathButton", "Stage Right", "(default)");
    // The file is written in id order and the place of the new id cannot be known beforehand, so a
    // std::map sorts the expected elements.
    const std::map<std::string, std::string> devices = {{stageId, ""}, {pitId, "hw:1"}, {newId, "hw:0"}};
    std::vector<std::string> elements;
    for (const auto& [id, device] : devices)
        elements.push_back(Entry(id, device));
    const std::string expectedFile = FileOf(elements);
    EXPECT_EQ(ReadText(AssignmentFile()), expectedFile);

    // The devices read from the file belong to this machine, not to the show.
    std::vector<Row> changeLog = {{stageId, "Stage Right", "", "(default)"},
                                  {pitId, "Pit", "", ""},
                                  {newId, "Pit 2", "hw:0", "Card A"}};
    std::sort(changeLog.begin(), changeLog.end(), [](const Row& a, const Row& b) { return a.id < b.id; });
    // Pit still has no device here although the window and the file say hw:1. Devices the user
    // picks do enter the change log, as with Card A.
    EXPECT_EQ(ChangeLogPaths(), changeLog);

    // Deleting leaves the file as it is until the next change.
    window->setProperty(OutputPathsWindowNames::kCurrentIndex, 2);
    ASSERT_TRUE(window_driver::Click(window, QStringLiteral("deletePathButton")));
    std::erase_if(changeLog, [&](const Row& row) { return row.id == newId; });
    EXPECT_EQ(ChangeLogPaths(), changeLog);
    EXPECT_EQ(Rows(window).size(), 2u);
    EXPECT_EQ(ReadText(AssignmentFile()), expectedFile);

    window->setProperty(OutputPathsWindowNames::kCurrentIndex, 0);
    // Two devices are called Card B, and choosing by name takes the first, hw:1, not hw:2.
    UseTool(window, "editPathButton", "Stage Right", "Card B");
    std::vector<std::string> remaining = {Entry(stageId, "hw:1"), Entry(pitId, "hw:1")};
    // The elements share the same text up to the id, so sorting them as strings also sorts them by
    // id. The deleted path is gone from the file now.
    std::sort(remaining.begin(), remaining.end());
    EXPECT_EQ(ReadText(AssignmentFile()), FileOf(remaining));
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(OutputPathsWindowTest, WithoutACurrentRowAChangeOrDeleteDoesNothing)
{
    Open(std::nullopt);
    QQuickWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    const std::vector<Row> before = Rows(window);
    window->setProperty(OutputPathsWindowNames::kCurrentIndex, -1);
    // The button is disabled without a current row, so the requests below are invoked directly to
    // reach the code behind it.
    EXPECT_FALSE(window->findChild<QQuickItem*>(QStringLiteral("editPathButton"))->isEnabled());

    QMetaObject::invokeMethod(window, "changePathRequest", Q_ARG(QString, "Renamed"),
                              Q_ARG(QString, "Card A"));
    QMetaObject::invokeMethod(window, "deleteOutputPath");

    EXPECT_EQ(Rows(window), before);
    EXPECT_EQ(ChangeLogPaths().size(), 2u);
    // The file did not exist at the start, so its absence shows that not even an unchanged version
    // was written.
    EXPECT_FALSE(std::filesystem::exists(AssignmentFile()));
    EXPECT_FALSE(controller_->NeedsSave());
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(OutputPathsWindowTest, ListAndEditShowTheRowsDeviceAndTheDefaultForOneNotInTheList)
{
    Open(FileOf({Entry(pitId, "hw:1")}));
    QQuickWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    QQuickWindow* tool = Tool(window);
    // Stage Left is missing from the file and has no device, which the list shows as "(default)".
    EXPECT_EQ(DeviceCells(window), QStringList({"(default)", "Card B"}));
    // Row 0 is visited again after row 1, so values left in the tool from the previous row would
    // be noticed.
    for (const auto& [row, name, device] :
         {std::tuple{0, "Stage Left", "(default)"}, {1, "Pit", "Card B"}, {0, "Stage Left", "(default)"}}) {
        window->setProperty(OutputPathsWindowNames::kCurrentIndex, row);
        ASSERT_TRUE(window_driver::Click(window, QStringLiteral("editPathButton")));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tool));
        EXPECT_EQ(tool->title(), "Edit Output Path");
        EXPECT_EQ(tool->property("pathName").toString().toStdString(), name);
        EXPECT_EQ(tool->property("pathDevice").toString().toStdString(), device);
        // The same tool window serves each round and must be closed before the next click opens it
        // again.
        tool->close();
    }
}

TEST_F(OutputPathsWindowTest, AFileThatCannotBeWrittenIsReportedAndThePathStillReachesTheShow)
{
    Open(std::nullopt);
    QQuickWindow* window = OpenWindow();
    ASSERT_NE(window, nullptr);
    // The folder is made after the start, so reading found no file and the first problem arises
    // when the new path is saved.
    std::filesystem::create_directory(AssignmentFile());

    UseTool(window, "newPathButton", "Drums", "Card A");

    EXPECT_EQ(ShownMessages(), std::vector<std::string>{"Error Saving Output Paths"});
    // The change log receives the path even though the file failed, so the show can still be saved
    // with it.
    EXPECT_EQ(ChangeLogPaths().size(), 3u);
    EXPECT_TRUE(controller_->NeedsSave());
}

TEST(OutputPathsModel, ChangesLeaveThroughTheSignalsOnlyForRowsOfTheModel)
{
    OutputPathsModel model;
    // In Warning mode the tester logs broken model rules and the test goes on, instead of ending
    // the program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QSignalSpy added(&model, &OutputPathsModel::AddOutputPathSignal);
    QSignalSpy removed(&model, &OutputPathsModel::RemoveOutputPathSignal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const CL::OutputPath pit("a", "Pit", "hw:0", "Card A");

    model.AddOrUpdatePath(pit);
    model.AddOrUpdatePath(CL::OutputPath("b", "Stage", "", ""));
    // The id a is already in row 0, so this replaces that row: it reports dataChanged once and
    // leaves the count of add signals at two.
    model.AddOrUpdatePath(CL::OutputPath("a", "Pit Left", "hw:1", "Card B"));
    EXPECT_EQ(added.count(), 2);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(model.data(model.index(0), OutputPathsModel::PathNameRole).toString(), "Pit Left");
    EXPECT_EQ(model.PathDeviceId(0), "hw:1");

    // setData takes a whole CL::OutputPath; a bare name is refused, and so is a row past the end.
    EXPECT_FALSE(model.setData(model.index(0), QVariant::fromValue(QString("Pit"))));
    EXPECT_FALSE(model.setData(model.index(5), QVariant::fromValue(pit)));
    EXPECT_TRUE(
        model.setData(model.index(1), QVariant::fromValue(CL::OutputPath("b", "Stage", "hw:0", "Card A"))));
    // Editing through setData sends the changed path out by the add signal, unlike an update
    // through AddOrUpdatePath, so this is the third one.
    ASSERT_EQ(added.count(), 3);
    EXPECT_EQ(qvariant_cast<CL::OutputPath>(added.last().at(0)).GetDeviceId(), "hw:0");

    // With two rows, 2 is the first row past the end. It and -1 are ignored without a signal.
    model.RemovePath(2);
    model.RemovePath(-1);
    EXPECT_EQ(removed.count(), 0);
    model.RemovePath(0);
    ASSERT_EQ(removed.count(), 1);
    // The signal carries the removed path itself, in its updated form, since the row can no longer
    // be looked up.
    EXPECT_EQ(qvariant_cast<CL::OutputPath>(removed.first().at(0)).GetName(), "Pit Left");
    EXPECT_EQ(model.rowCount(), 1);
    // A row outside the model gives a default path and an empty name, so callers need no range
    // check before reading.
    EXPECT_EQ(model.GetPath(3), CL::OutputPath());
    EXPECT_EQ(model.PathName(3), "");
}

} // namespace
