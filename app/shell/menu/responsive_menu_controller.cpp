/*
 * Ties a QML menu to C++ by name: properties are written and signals connected through the strings
 * of ResponsiveMenuNames, so a mismatch shows only at run time, as a warning. The constructor
 * writes the two feature switches, then ConnectMenu writes the application name and forwards the
 * menu's signals; only the About entry ends in a slot here. Later calls write the support page and
 * the enabled states into the same menu object.
 */
#include "menu/responsive_menu_controller.h"

#include "menu/responsive_menu_names.h"

#include <QDebug>
#include <QVariant>

#include <exception>
#include <utility>

namespace vesk::qt {

using namespace ResponsiveMenuNames;

namespace {

// Names of the menu.

void WriteProperty(QObject* menu, const char* name, const QVariant& value)
{
    // For a name the object does not declare, Qt's setProperty returns false but still keeps the
    // value as a dynamic property, so the warning is the only sign of a misspelled name. A null
    // menu is skipped silently.
    if (menu != nullptr && !menu->setProperty(name, value))
        qWarning("The menu has no property %s", name);
}

} // namespace

ResponsiveMenuController::ResponsiveMenuController(bool showAudioManager, QString applicationName,
                                                   QObject* menuItem, QQmlEngine* engine, bool oscEnabled)
    : QmlController(menuItem, engine)
    , applicationName_(std::move(applicationName))
{
    WriteProperty(menuItem, kShowAudioManager, showAudioManager);
    WriteProperty(menuItem, kOscEnabled, oscEnabled);
    ConnectMenu();
}

// The string form of connect is needed because the menu's signals are declared in QML and have no
// C++ member to point to. To be called once per menu: a second call would make every relay fire
// twice.
void ResponsiveMenuController::ConnectMenu()
{
    QObject* menu = GetQmlObject();
    if (menu == nullptr)
        return;
    WriteProperty(menu, kAppName, applicationName_);
    connect(menu, kAboutClicked, this, SLOT(AboutClicked_()));
    connect(menu, kMidiCommandsClicked, this, SIGNAL(midiCommandsClicked()));
    connect(menu, kOscManagerClicked, this, SIGNAL(oscManagerClicked()));
    connect(menu, kAudioManagerClicked, this, SIGNAL(audioManagerClicked()));
    connect(menu, kPlayPause, this, SIGNAL(PlayPauseRequested()));
    connect(menu, kStop, this, SIGNAL(StopRequested()));
    connect(menu, kContinuePlay, this, SIGNAL(ContinuePlayRequested()));
    connect(menu, kNextMarker, this, SIGNAL(SeekNextMarkerRequested()));
    connect(menu, kPreviousMarker, this, SIGNAL(SeekPrevMarkerRequested()));
    connect(menu, kNextBar, this, SIGNAL(SeekNextBarRequested()));
    connect(menu, kPreviousBar, this, SIGNAL(SeekPrevBarRequested()));
    connect(menu, kZoomIn, this, SIGNAL(ZoomInRequested()));
    connect(menu, kZoomOut, this, SIGNAL(ZoomOutRequested()));
    connect(menu, kDeleteSelected, this, SIGNAL(DeleteRequested()));
    connect(menu, kUndo, this, SIGNAL(UndoRequested()));
    connect(menu, kRedo, this, SIGNAL(RedoRequested()));
    connect(menu, kGetLatestLogClicked, this, SIGNAL(getLatestChangelogClicked()));
    connect(menu, kSaveClicked, this, SIGNAL(saveRequested()));
    connect(menu, kShareClicked, this, SIGNAL(shareRequested()));
    connect(menu, kSelectAll, this, SIGNAL(selectAllRequested()));
}

void ResponsiveMenuController::SetSupportUrl(const QString& url)
{
    WriteProperty(GetQmlObject(), kSupportUrl, url);
}

void ResponsiveMenuController::UpdateUndoRedoState(bool canUndo, bool canRedo, bool canSave, bool canShare)
{
    QObject* menu = GetQmlObject();
    WriteProperty(menu, kCanUndo, canUndo);
    WriteProperty(menu, kCanRedo, canRedo);
    WriteProperty(menu, kCanSave, canSave);
    WriteProperty(menu, kCanShare, canShare);
}

void ResponsiveMenuController::AboutClicked_()
{
    try {
        QObject* menu = GetQmlObject();
        // A missing property, or one that holds no object, gives a null pointer, so both end in
        // the same warning as a window without an "open" method.
        auto* about = menu != nullptr ? qvariant_cast<QObject*>(menu->property(kAboutWindow)) : nullptr;
        if (about == nullptr || !QMetaObject::invokeMethod(about, kOpen))
            qWarning("The menu has no About window to open");
    } catch (const std::exception& e) {
        emit error(e.what(), "About Failed");
    }
}

} // namespace vesk::qt
