// The OSC manager window over a fixture show, opened from the main window's menu as a user does:
// what it shows, its destination list edits with their ids, OK storing the settings and the
// destinations (also when the settings file cannot be written), and the export. Every QML warning
// fails the test.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "factory/quenta_player_factory.h"
#include "interface.h"
#include "main_window/musical_main_controller.h"
#include "osc/osc_manager_names.h"
#include "platform_testing/file_size_limit.h"
#include "platform_testing/temp_folder.h"
#include "show_fixture.h"
#include "test_player_factory.h"
#include "vesk_osc/OscSettings.h"
#include "vesk_osc_player/QLabFileWriter.h"
#include "window_driver.h"
#include "window_engine.h"

using vesk::ProductConstants;
using vesk::fixtures::FileSizeLimit;
using vesk::fixtures::TempFolder;
using vesk::qt::MusicalMainController;
using vesk::qt::QuentaPlayerFactory;
using vesk::shell_test::ShowFolder;
using vesk::shell_test::TestPlayerFactory;

namespace OscManagerNames = vesk::qt::OscManagerNames;

namespace {

// Protocol numbers as NetworkPath stores them. A destination made in the window is expected to
// come out with udp.
constexpr int udp = 0;
constexpr int tcp = 1;

// Takes the product's own constants and changes just two, so everything else the window reads is
// what the product ships with. Without oscEnable these tests would run against whatever the
// product default is.
ProductConstants OscOn()
{
    ProductConstants constants = QuentaPlayerFactory::Constants();
    constants.showRehearsalNotice = false;
    constants.oscEnable = true;
    return constants;
}

// Reads in binary, so line endings are compared as they are on disk. A file that cannot be opened
// gives an empty string, not an error.
std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Titles of the message windows on screen.
std::vector<std::string> ShownMessages()
{
    // Qt's list also holds hidden windows, hence the visibility check. A message window is told
    // apart by its showCheckbox property: QObject::property gives an invalid QVariant for a name
    // the object lacks, so the manager and the editors drop out.
    std::vector<std::string> titles;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("showCheckbox").isValid())
            titles.push_back(window->property("title").toString().toStdString());
    return titles;
}

// A window counts as active while a transient child of it has the focus, even a closed one: wait
// for the focus itself.
bool Activate(QWindow* window)
{
    window->requestActivate();
    // qWaitFor runs the event loop while it waits and gives false once its default timeout has
    // passed, so callers must check the result before sending keys.
    return QTest::qWaitFor([window] { return QGuiApplication::focusWindow() == window; });
}

// The steps have a fixed order: the constructor writes the settings file, Open() builds the show
// and the controller, and OpenManager() needs that controller. A test that skips Open() would
// dereference a null controller_.
class OscManagerTest : public ::testing::Test {
protected:
    // The file is written before a controller exists, so the window finds port 9123 and OSC
    // switched off when a test first opens it.
    OscManagerTest()
        : factory_(OscOn())
    {
        // Incoming OSC stays off, so no test binds a port.
        EXPECT_TRUE(vesk::osc::OscSettings(false, 9123).Save(SettingsPath()));
    }

    ~OscManagerTest() override
    {
        // The controller goes first, while the engine, the factory and the show folder it was
        // given are still alive. Objects it released with deleteLater would otherwise wait for an
        // event loop that no longer runs, so their deletion is forced on the next line.
        controller_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    std::string SettingsPath() const
    {
        // Tests read this same path back after OK, or put a folder in its place to make saving
        // fail.
        return QDir(factory_.GetPlayerFolder()).filePath(vesk::osc::OscSettings::FileName).toStdString();
    }

    void Open()
    {
        // The destination gets the id NETWORK0, which matters to the tests: it is the id looked
        // for when a dropped edit must have left the list alone.
        vesk::fixtures::ShowBuilder builder = vesk::shell_test::TwoSongShow();
        builder.Network(
            {.name = "Sound Desk", .id = "NETWORK0", .ip = "10.0.0.7", .port = 53000, .protocol = tcp});
        // The folder is kept in a member because the controller is only given its path; the folder
        // has to last as long as the controller does.
        show_ = std::make_unique<ShowFolder>(builder);
        controller_ = std::make_unique<MusicalMainController>(engine_.Get(), &factory_,
                                                              QString::fromStdString(show_->Path()));
    }

    // Opens the manager through the menu and waits for it.
    QQuickWindow* OpenManager()
    {
        // The window is found by its title, so a changed title makes this fail. Tests check the
        // result for null before using it.
        return window_driver::OpenFromMenu(controller_->GetQmlObject(), "oscManagerClicked",
                                           QStringLiteral("OSC Manager"));
    }

    static QObject* List(QQuickWindow* manager)
    {
        return manager->findChild<QObject*>(QStringLiteral("networkList"));
    }

    static QVariant Row(QQuickWindow* manager, int row, const char* role)
    {
        // The model is reached through the window's property, so the test sees the rows the window
        // itself shows, not those stored in the player.
        QObject* model = qvariant_cast<QObject*>(manager->property(OscManagerNames::kNetworkModel));
        QVariant value;
        // If the call cannot be made, value stays an invalid QVariant. Its toString() is empty, so
        // a comparison with the expected text fails instead of passing by chance.
        QMetaObject::invokeMethod(model, "dataStr", Q_RETURN_ARG(QVariant, value), Q_ARG(int, row),
                                  Q_ARG(QString, QString::fromLatin1(role)));
        return value;
    }

    // Presses a button of the manager, then Return in the destination window it opens, after
    // writing the name when one is given.
    static void EditDestination(QQuickWindow* manager, const char* button, const QString& name = {})
    {
        // A failed ASSERT here returns from this helper only; the calling test runs on and reports
        // its later checks as well.
        ASSERT_TRUE(window_driver::Click(manager, QString::fromLatin1(button)));
        // The title depends on which button was pressed, so both are tried and one helper serves
        // for adding and editing.
        QQuickWindow* editor = window_driver::FindWindow(QStringLiteral("Create Network Destination"));
        if (editor == nullptr)
            editor = window_driver::FindWindow(QStringLiteral("Edit Network Destination"));
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(Activate(editor));
        // With no name given the field keeps what the editor put there, which tests accepting the
        // defaults.
        if (!name.isEmpty())
            editor->findChild<QObject*>(QStringLiteral("networkNameField"))->setProperty("text", name);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor has to be hidden by now, or the next call could find this old window by its
        // title.
        ASSERT_FALSE(editor->isVisible());
    }

    // Sets the index directly instead of clicking a row, so it does not depend on the list's
    // layout.
    static void Select(QQuickWindow* manager, int row) { List(manager)->setProperty("currentIndex", row); }

    // Return is OK, Escape closes the window.
    static void Press(QQuickWindow* manager, Qt::Key key)
    {
        // Another window, such as a closed editor, may have had the focus last; the key is sent
        // only once the manager has it.
        ASSERT_TRUE(Activate(manager));
        QTest::keyClick(manager, key);
    }

    // Members are destroyed in reverse order, so the engine and the factory outlive the show
    // folder and the controller that use them. Keep controller_ last.
    vesk::shell_test::WindowEngine engine_;
    TestPlayerFactory factory_;
    std::unique_ptr<ShowFolder> show_;
    std::unique_ptr<MusicalMainController> controller_;
};

TEST_F(OscManagerTest, DestinationsAreEditedInTheWindowAndStoredWithTheSettingsOnOk)
{
    Open();
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->property(OscManagerNames::kOscListenPortString).toString(), "9123");
    EXPECT_FALSE(manager->property(OscManagerNames::kOscEnabled).toBool());
    EXPECT_EQ(Row(manager, 0, "second").toString(), "10.0.0.7:53000, UDP");
    // No row has been selected yet, so there is nothing to edit.
    EXPECT_FALSE(manager->findChild<QQuickItem*>(QStringLiteral("editNetworkButton"))->isEnabled());

    // Deleting the show's destination, then: new ids from the row count up, skipping taken ones.
    Select(manager, 0);
    ASSERT_TRUE(window_driver::Click(manager, QStringLiteral("deleteNetworkButton")));
    // The ids run as follows. The list is empty, so this one gets NETWORK0, and "Lights" at one
    // row gets NETWORK1. Deleting row 0 leaves only NETWORK1; at one row "Video" would get
    // NETWORK1 too, finds it taken and gets NETWORK2. The edit then renames NETWORK1 and keeps its
    // id.
    EditDestination(manager, "newNetworkButton");
    EditDestination(manager, "newNetworkButton", "Lights");
    Select(manager, 0);
    ASSERT_TRUE(window_driver::Click(manager, QStringLiteral("deleteNetworkButton")));
    EditDestination(manager, "newNetworkButton", "Video");
    Select(manager, 0);
    EditDestination(manager, "editNetworkButton", "Lighting Desk");

    manager->setProperty(OscManagerNames::kOscListenPortString, "9000");
    // Kept off so that OK does not start listening on port 9000 during the test.
    manager->setProperty(OscManagerNames::kOscEnabled, false);
    Press(manager, Qt::Key_Return);

    EXPECT_FALSE(manager->isVisible());
    EXPECT_TRUE(ShownMessages().empty());
    // Only names were typed, so address, port and protocol are the defaults for a new destination.
    const CL::NetworkPathVectorT expected{
        CL::NetworkPath("Lighting Desk", "NETWORK1", "127.0.0.1", 8000, udp),
        CL::NetworkPath("Video", "NETWORK2", "127.0.0.1", 8000, udp),
    };
    EXPECT_EQ(controller_->GetPlayer()->GetNetworks(), expected);
    // Starts from values opposite to the expected ones, so the checks pass only if Load really
    // replaced both.
    vesk::osc::OscSettings saved(true, 0);
    saved.Load(SettingsPath());
    EXPECT_FALSE(saved.oscEnabled);
    EXPECT_EQ(saved.oscListenPort, 9000);
}

TEST_F(OscManagerTest, ClosingTheWindowDropsItsChangesAndADialogOverItClosesAlone)
{
    Open();
    const CL::NetworkPathVectorT before = controller_->GetPlayer()->GetNetworks();
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);

    Select(manager, 0);
    ASSERT_TRUE(window_driver::Click(manager, QStringLiteral("deleteNetworkButton")));
    // One change to the list and one to the settings, since the two are stored separately and both
    // must be dropped.
    manager->setProperty(OscManagerNames::kOscListenPortString, "9000");
    // Escape in the export's folder dialog closes only the dialog.
    ASSERT_TRUE(window_driver::Click(manager, QStringLiteral("exportButton")));
    QObject* folderDialog = manager->findChild<QObject*>(QStringLiteral("exportFolderDialog"));
    ASSERT_TRUE(folderDialog->property("visible").toBool());
    // The key goes to the manager while the dialog is open over it. It must be used up by the
    // dialog; the second Escape then closes the manager.
    Press(manager, Qt::Key_Escape);
    EXPECT_FALSE(folderDialog->property("visible").toBool());
    EXPECT_TRUE(manager->isVisible());
    Press(manager, Qt::Key_Escape);

    EXPECT_FALSE(manager->isVisible());
    EXPECT_EQ(controller_->GetPlayer()->GetNetworks(), before);
    // Opened anew, the window must show the stored values again, not those left from the cancelled
    // edit.
    manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->property(OscManagerNames::kOscListenPortString).toString(), "9123");
    EXPECT_EQ(Row(manager, 0, "networkId").toString(), "NETWORK0");
}

TEST_F(OscManagerTest, ASettingsFileThatCannotBeWrittenIsReportedAfterTheDestinationsAreStored)
{
    Open();
    // A folder standing at the file's path cannot be opened for writing, which makes the save
    // fail. The file has to go first, or the folder could not be created.
    std::filesystem::remove(SettingsPath());
    std::filesystem::create_directory(SettingsPath());
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);

    Select(manager, 0);
    ASSERT_TRUE(window_driver::Click(manager, QStringLiteral("deleteNetworkButton")));
    // Not a number as a whole. It is taken as 0, not as the leading 9000, as the reopened window
    // shows below.
    manager->setProperty(OscManagerNames::kOscListenPortString, "9000x");
    Press(manager, Qt::Key_Return);

    EXPECT_EQ(ShownMessages(), std::vector<std::string>{"OSC Settings Failed to Save"});
    // The show's only destination was deleted above, so an empty list proves that the failed save
    // did not hold back the destinations.
    EXPECT_TRUE(controller_->GetPlayer()->GetNetworks().empty());
    // The settings were taken all the same: the window opens with them.
    manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->property(OscManagerNames::kOscListenPortString).toString(), "0");
}

TEST_F(OscManagerTest, TheExportWritesTheCommandSetAndAFailedOneLeavesNoFile)
{
    Open();
    QQuickWindow* manager = OpenManager();
    ASSERT_NE(manager, nullptr);
    TempFolder target;
    // exportQLab takes the folder as a file URL, not as a plain path.
    const QString folderUrl = QUrl::fromLocalFile(QString::fromStdString(target.Path())).toString();
    const std::string file = target / vesk::QLabFileWriter::GetFileName();

    {
        // The limit lasts for this block only, so the second export below can write the whole
        // file.
        FileSizeLimit limit(64);
        QMetaObject::invokeMethod(manager, "exportQLab", Q_ARG(QString, folderUrl));
    }
    EXPECT_EQ(ShownMessages(), std::vector<std::string>{"QLab Export Failed"});
    // The folder was empty before, so a partly written file would show up here.
    EXPECT_TRUE(std::filesystem::is_empty(target.Path()));

    // Exports into the same folder again, showing that a failure does not block a later attempt.
    QMetaObject::invokeMethod(manager, "exportQLab", Q_ARG(QString, folderUrl));
    EXPECT_EQ(ReadText(file), ReadText(VESK_EXPECTED_EXPORT));
}

} // namespace
