#include "menu/responsive_menu_controller.h"

#include <QDebug>
#include <QVariant>

#include <exception>
#include <utility>

namespace vesk::qt {

namespace {

// Names of the menu.
constexpr char appNameProperty[] = "appName";
constexpr char showAudioManagerProperty[] = "showAudioManager";
constexpr char oscEnabledProperty[] = "oscEnabled";
constexpr char supportUrlProperty[] = "supportUrl";
constexpr char canUndoProperty[] = "canUndo";
constexpr char canRedoProperty[] = "canRedo";
constexpr char canSaveProperty[] = "canSave";
constexpr char canShareProperty[] = "canShare";
constexpr char aboutWindowProperty[] = "aboutWindow";
constexpr char openFunction[] = "open";

void WriteProperty(QObject* menu, const char* name, const QVariant& value)
{
    if (menu != nullptr && !menu->setProperty(name, value))
        qWarning("The menu has no property %s", name);
}

} // namespace

ResponsiveMenuController::ResponsiveMenuController(bool showAudioManager, QString applicationName,
                                                   QObject* menuItem, QQmlEngine* engine, bool oscEnabled)
    : QmlController(menuItem, engine)
    , applicationName_(std::move(applicationName))
{
    WriteProperty(menuItem, showAudioManagerProperty, showAudioManager);
    WriteProperty(menuItem, oscEnabledProperty, oscEnabled);
    ConnectMenu();
}

void ResponsiveMenuController::ConnectMenu()
{
    QObject* menu = GetQmlObject();
    if (menu == nullptr)
        return;
    WriteProperty(menu, appNameProperty, applicationName_);
    connect(menu, SIGNAL(aboutClicked()), this, SLOT(AboutClicked_()));
    connect(menu, SIGNAL(midiCommandsClicked()), this, SIGNAL(midiCommandsClicked()));
    connect(menu, SIGNAL(oscManagerClicked()), this, SIGNAL(oscManagerClicked()));
    connect(menu, SIGNAL(audioManagerClicked()), this, SIGNAL(audioManagerClicked()));
    connect(menu, SIGNAL(playPause()), this, SIGNAL(PlayPauseRequested()));
    connect(menu, SIGNAL(stop()), this, SIGNAL(StopRequested()));
    connect(menu, SIGNAL(continuePlay()), this, SIGNAL(ContinuePlayRequested()));
    connect(menu, SIGNAL(nextMarker()), this, SIGNAL(SeekNextMarkerRequested()));
    connect(menu, SIGNAL(previousMarker()), this, SIGNAL(SeekPrevMarkerRequested()));
    connect(menu, SIGNAL(nextBar()), this, SIGNAL(SeekNextBarRequested()));
    connect(menu, SIGNAL(previousBar()), this, SIGNAL(SeekPrevBarRequested()));
    connect(menu, SIGNAL(zoomIn()), this, SIGNAL(ZoomInRequested()));
    connect(menu, SIGNAL(zoomOut()), this, SIGNAL(ZoomOutRequested()));
    connect(menu, SIGNAL(deleteSelected()), this, SIGNAL(DeleteRequested()));
    connect(menu, SIGNAL(undo()), this, SIGNAL(UndoRequested()));
    connect(menu, SIGNAL(redo()), this, SIGNAL(RedoRequested()));
    connect(menu, SIGNAL(getLatestLogClicked()), this, SIGNAL(getLatestChangelogClicked()));
    connect(menu, SIGNAL(saveClicked()), this, SIGNAL(saveRequested()));
    connect(menu, SIGNAL(shareClicked()), this, SIGNAL(shareRequested()));
    connect(menu, SIGNAL(selectAll()), this, SIGNAL(selectAllRequested()));
}

void ResponsiveMenuController::SetSupportUrl(const QString& url)
{
    WriteProperty(GetQmlObject(), supportUrlProperty, url);
}

void ResponsiveMenuController::UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare)
{
    QObject* menu = GetQmlObject();
    WriteProperty(menu, canUndoProperty, canUndo);
    WriteProperty(menu, canRedoProperty, canRedo);
    WriteProperty(menu, canSaveProperty, canSave);
    WriteProperty(menu, canShareProperty, canShare);
}

void ResponsiveMenuController::AboutClicked_()
{
    try {
        QObject* menu = GetQmlObject();
        auto* about =
            menu != nullptr ? qvariant_cast<QObject*>(menu->property(aboutWindowProperty)) : nullptr;
        if (about == nullptr || !QMetaObject::invokeMethod(about, openFunction))
            qWarning("The menu has no About window to open");
    } catch (const std::exception& e) {
        emit error(e.what(), "About Failed");
    }
}

} // namespace vesk::qt
