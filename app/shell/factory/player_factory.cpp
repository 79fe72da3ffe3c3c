/*
 * Holds one product's constants and derives its folders and version text from them, leaving the
 * player to subclasses. The settings and data folders are built from the same folderName but start
 * from different standard locations, and asking for either one creates it.
 */
#include "factory/player_factory.h"

#include "interface.h"
#include "mixer/mixer_controller.h"

#include <QDir>
#include <QStandardPaths>

namespace vesk {

PlayerFactory::PlayerFactory(ProductConstants constants)
    : ProductConstants(std::move(constants))
{
}

PlayerFactory::~PlayerFactory() = default;

std::unique_ptr<qt::MixerController> PlayerFactory::CreateMixerController(QObject*, QQmlEngine*,
                                                                          std::shared_ptr<Interface>,
                                                                          std::shared_ptr<AppSettings>)
{
    return nullptr;
}

QString PlayerFactory::GetPlayerFolder() const
{
    // The settings folder sits beside the application's own: from /d/org/app and the name "quenta"
    // the path /d/org/app/../quenta is cleaned to /d/org/quenta.
    const QDir localData(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    // Cleaned first, so that making it never makes the application's own folder on the way.
    const QDir folder(QDir::cleanPath(localData.filePath(QStringLiteral("../") + folderName)));
    folder.mkpath(QStringLiteral("."));
    return folder.absolutePath();
}

std::filesystem::path PlayerFactory::GetDataFolder() const
{
    // Uses the location shared by all applications, so folderName alone keeps the products' data
    // apart.
    std::filesystem::path folder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    folder /= folderName.toStdString();
    if (!std::filesystem::exists(folder))
        std::filesystem::create_directories(folder);
    return folder;
}

QString PlayerFactory::GetVersionString() const
{
    return QStringLiteral("%1.%2.%3").arg(versionMajor).arg(versionMinor).arg(versionPatch);
}

QString PlayerFactory::GetBuildLabel() const
{
    return buildLabel;
}

} // namespace vesk
