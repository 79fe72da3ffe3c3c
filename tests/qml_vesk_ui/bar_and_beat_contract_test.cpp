// The bar-and-beat panel and its edit-tool window, reached the way the edit-tool controllers
// reach them: by object names, string-form connections and generic properties.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardItemModel>
#include <QtQml/qqmlextensionplugin.h>

#include <memory>
#include <vector>

#include "vesk_ui/bar_and_beat_panel_names.h"
#include "vesk_ui/edit_tool_names.h"

// Registers the statically linked QML module. Without it the engine could not resolve the import
// of com.veskworks.vesk_ui used below.
Q_IMPORT_QML_PLUGIN(com_veskworks_vesk_uiPlugin)

namespace BarAndBeatPanelNames = vesk::qt::BarAndBeatPanelNames;
namespace EditToolNames = vesk::qt::EditToolNames;

namespace {

// Creates the application on the first call and does nothing on later ones, so each test can call
// it and also run on its own.
void ensureApplication()
{
    // QGuiApplication keeps referring to argc and argv for as long as it lives, hence static
    // storage instead of locals.
    static int argc = 1;
    static char name[] = "bar_and_beat_contract_test";
    static char* argv[] = {name, nullptr};
    // Kept to the end of the process: destroying it among the static destructors crashes.
    static QGuiApplication* const application = [] {
        // Both variables are read when Qt starts up its platform and scene graph, so they must be
        // set before the application is constructed. A value chosen by the caller is kept.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
            qputenv("QT_QUICK_BACKEND", "software");
        // The style has to be chosen before any QML that uses Qt Quick Controls is loaded.
        QQuickStyle::setStyle(QStringLiteral("Basic"));
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(application);
}

// The first of three consecutive roles: bar, beats and times lie at UserRole + 1, + 2 and + 3.
constexpr int barRole = Qt::UserRole + 1;

// The bars of a song with the roles of the controllers' bar list.
std::unique_ptr<QStandardItemModel> makeBarModel(int bars)
{
    auto model = std::make_unique<QStandardItemModel>();
    // QML reaches model data by role name, so without these names a combo box could not find the
    // text of a bar.
    model->setItemRoleNames({{barRole, "bar"}, {barRole + 1, "beats"}, {barRole + 2, "times"}});
    for (int bar = 1; bar <= bars; ++bar) {
        auto* item = new QStandardItem;
        // Rows count from 0 and bars from 1, so row 7 holds the text "8".
        item->setData(QString::number(bar), barRole);
        item->setData(4, barRole + 1);
        item->setData(QVariantList{}, barRole + 2);
        // The model takes ownership of the item, so the plain new needs no matching delete.
        model->appendRow(item);
    }
    return model;
}

} // namespace

// Stands in for an edit-tool controller's slots.
class ControllerSlots : public QObject {
    Q_OBJECT
public slots:
    // The slots are connected through SLOT strings, so their names and the QVariant parameter must
    // match those strings exactly; a mismatch shows up at run time, not when compiling.
    void onInBeatInputUpdateRequest(const QVariant& index) { inRequests.push_back(index); }
    void onOutBeatInputUpdateRequest(const QVariant& index) { outRequests.push_back(index); }
    // Takes the bar and the beat signal alike, so startChanges counts both together.
    void inBarBeatChanged_() { ++startChanges; }

public:
    std::vector<QVariant> inRequests;
    std::vector<QVariant> outRequests;
    int startChanges = 0;
};

// Builds a fresh engine and window for each test. The panel sits inside an EditTool, and its two
// in-input signals are relayed to the window's own signals, so tests can listen on the panel or on
// the window.
class BarAndBeatContract : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        engine = std::make_unique<QQmlEngine>();
        // Lets the engine find the module among the compiled-in resources.
        engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(engine.get());
        component.setData(R"(import QtQuick
import com.veskworks.vesk_ui
EditTool {
    id: tool
    BarAndBeatPanel {
        objectName: "barAndBeatPanel"
        onInBarInputChanged: tool.inBarChanged()
        onInBeatInputChanged: tool.inBeatChanged()
    }
})",
                          QUrl(QStringLiteral("qrc:/contract/ToolUnderTest.qml")));
        // The cast gives null both when creation fails and when the root is no window; the
        // assertion then prints the component's errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        panel = window->findChild<QObject*>(QStringLiteral("barAndBeatPanel"));
        ASSERT_NE(panel, nullptr);
    }

    // Returns null for a missing name and also for one that occurs more than once, so a duplicate
    // object name fails the test instead of quietly picking the first match.
    QObject* comboBox(const char* name) const
    {
        const QList<QObject*> found = window->findChildren<QObject*>(QString::fromLatin1(name));
        return found.size() == 1 ? found.front() : nullptr;
    }

    // Members are destroyed in reverse order, so the window goes before the engine its QML objects
    // depend on. Keep the engine declared first.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    // Owned by the window; valid only as long as the window is.
    QObject* panel = nullptr;
};

TEST_F(BarAndBeatContract, ComboBoxesFoundOnceByName)
{
    for (const char* name : {BarAndBeatPanelNames::kInBarInput, BarAndBeatPanelNames::kInBeatInput,
                             BarAndBeatPanelNames::kOutBarInput, BarAndBeatPanelNames::kOutBeatInput}) {
        QObject* box = comboBox(name);
        ASSERT_NE(box, nullptr) << name;
        // The controllers use these properties by string, where a wrong name would not fail to
        // compile; indexOfProperty gives -1 for an unknown one.
        for (const char* property : {BarAndBeatPanelNames::kModel, BarAndBeatPanelNames::kCurrentIndex,
                                     BarAndBeatPanelNames::kDisplayText})
            EXPECT_GE(box->metaObject()->indexOfProperty(property), 0) << name << "." << property;
    }
}

TEST_F(BarAndBeatContract, BarModelShowsBarRole)
{
    const auto bars = makeBarModel(12);
    for (const char* name : {BarAndBeatPanelNames::kInBarInput, BarAndBeatPanelNames::kOutBarInput}) {
        QObject* box = comboBox(name);
        ASSERT_TRUE(box->setProperty(BarAndBeatPanelNames::kModel,
                                     QVariant::fromValue(static_cast<QObject*>(bars.get()))));
        // The index counts from 0, so index 7 must show bar "8", both in the box and in the
        // panel's own properties.
        ASSERT_TRUE(box->setProperty(BarAndBeatPanelNames::kCurrentIndex, 7));
        EXPECT_EQ(box->property(BarAndBeatPanelNames::kCurrentIndex).toInt(), 7) << name;
        EXPECT_EQ(box->property(BarAndBeatPanelNames::kDisplayText).toString(), QStringLiteral("8")) << name;
    }
    EXPECT_EQ(panel->property("inBar").toString(), QStringLiteral("8"));
    EXPECT_EQ(panel->property("outBar").toString(), QStringLiteral("8"));
}

TEST_F(BarAndBeatContract, BeatListShowsEntries)
{
    // The beat boxes take a plain string list instead of a model with roles: index 2 shows the
    // third entry, "3".
    QObject* box = comboBox(BarAndBeatPanelNames::kInBeatInput);
    box->setProperty(BarAndBeatPanelNames::kModel,
                     QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    box->setProperty(BarAndBeatPanelNames::kCurrentIndex, 2);
    EXPECT_EQ(box->property(BarAndBeatPanelNames::kDisplayText).toString(), QStringLiteral("3"));
    EXPECT_EQ(panel->property("inBeat").toString(), QStringLiteral("3"));
}

TEST_F(BarAndBeatContract, UpdateRequestsReachSlotsByName)
{
    ControllerSlots controller;
    // A string-form connect returns false when the signal or slot signature does not exist, so the
    // assertion checks the signal's name and argument type.
    ASSERT_TRUE(QObject::connect(panel, BarAndBeatPanelNames::kInBeatInputUpdateRequest, &controller,
                                 SLOT(onInBeatInputUpdateRequest(QVariant))));
    ASSERT_TRUE(QObject::connect(panel, BarAndBeatPanelNames::kOutBeatInputUpdateRequest, &controller,
                                 SLOT(onOutBeatInputUpdateRequest(QVariant))));
    const auto bars = makeBarModel(5);
    comboBox(BarAndBeatPanelNames::kInBarInput)
        ->setProperty(BarAndBeatPanelNames::kModel, QVariant::fromValue(static_cast<QObject*>(bars.get())));
    comboBox(BarAndBeatPanelNames::kOutBarInput)
        ->setProperty(BarAndBeatPanelNames::kModel, QVariant::fromValue(static_cast<QObject*>(bars.get())));

    // A user's pick is the combo box's activated(int).
    ASSERT_TRUE(
        QMetaObject::invokeMethod(comboBox(BarAndBeatPanelNames::kInBarInput), "activated", Q_ARG(int, 3)));
    // Invoking the signal emits it as a user's pick would. The test sets no currentIndex, so the 3
    // and the 4 in the requests come from the signal's argument.
    ASSERT_TRUE(
        QMetaObject::invokeMethod(comboBox(BarAndBeatPanelNames::kOutBarInput), "activated", Q_ARG(int, 4)));

    // Exactly one request each: neither setting the models nor the pick in the other box may add
    // one. The check is fatal because front() needs an element.
    ASSERT_EQ(controller.inRequests.size(), 1u);
    EXPECT_EQ(controller.inRequests.front().toInt(), 3);
    ASSERT_EQ(controller.outRequests.size(), 1u);
    EXPECT_EQ(controller.outRequests.front().toInt(), 4);
}

TEST_F(BarAndBeatContract, WindowMembersTheControllersUse)
{
    ControllerSlots controller;
    ASSERT_TRUE(
        QObject::connect(window.get(), EditToolNames::kInBarChanged, &controller, SLOT(inBarBeatChanged_())));
    ASSERT_TRUE(QObject::connect(window.get(), EditToolNames::kInBeatChanged, &controller,
                                 SLOT(inBarBeatChanged_())));
    const auto bars = makeBarModel(3);
    comboBox(BarAndBeatPanelNames::kInBarInput)
        ->setProperty(BarAndBeatPanelNames::kModel, QVariant::fromValue(static_cast<QObject*>(bars.get())));
    // Setting the model can itself change the bar, so the count is taken afterwards and the next
    // step is measured against it.
    const int afterModel = controller.startChanges;
    comboBox(BarAndBeatPanelNames::kInBarInput)->setProperty(BarAndBeatPanelNames::kCurrentIndex, 2);
    EXPECT_EQ(controller.startChanges, afterModel + 1);
    comboBox(BarAndBeatPanelNames::kInBeatInput)
        ->setProperty(BarAndBeatPanelNames::kModel, QStringList{QStringLiteral("1"), QStringLiteral("2")});
    comboBox(BarAndBeatPanelNames::kInBeatInput)->setProperty(BarAndBeatPanelNames::kCurrentIndex, 1);
    // Both the new beat list and the new index may signal, so the test asks for an increase and
    // not for an exact number.
    EXPECT_GT(controller.startChanges, afterModel + 1);

    EXPECT_FALSE(window->property(EditToolNames::kIsEdit).toBool());
    ASSERT_TRUE(window->setProperty(EditToolNames::kEventId, QStringLiteral("cut-3")));
    EXPECT_EQ(window->property(EditToolNames::kEventId).toString(), QStringLiteral("cut-3"));
    // Shown and hidden through the generic property, without calling the window's C++ methods.
    window->setProperty("visible", true);
    EXPECT_TRUE(window->isVisible());
    window->setProperty("visible", false);
}

// Checks that the documents compile, without creating objects from them. Resource URLs load
// synchronously, so isReady can be asked at once.
TEST(ModuleDocuments, LoadByResourceUrlAndByType)
{
    ensureApplication();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    for (const char* url : {"qrc:/qt/qml/com/veskworks/vesk_ui/qml/EditTool.qml",
                            "qrc:/qt/qml/com/veskworks/vesk_ui/qml/MessageBox.qml",
                            "qrc:/qt/qml/com/veskworks/vesk_ui/qml/FlatDialogWindow.qml"}) {
        QQmlComponent component(&engine, QUrl(QString::fromLatin1(url)));
        EXPECT_TRUE(component.isReady()) << url << ": " << component.errorString().toStdString();
    }
    // Loading by module and type name, as the input-window controller does.
    QQmlComponent byType(&engine);
    // The import names the module, so the document needs no URL of its own to resolve the type
    // against.
    byType.setData("import com.veskworks.vesk_ui\nFlatInputWindow {}", QUrl());
    EXPECT_TRUE(byType.isReady()) << byType.errorString().toStdString();
}

#include "bar_and_beat_contract_test.moc"
