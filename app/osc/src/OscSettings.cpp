#include "vesk_osc/OscSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtDebug>

#include "app_files/file_replacement.h"

#include <iostream>
#include <stdexcept>

namespace vesk::osc {

namespace {

const QString Version = QStringLiteral("1.0");

} // namespace

void OscSettings::Load(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("Failed to open osc settings file.");
        return;
    }
    const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    if (object.value("version").toString() != Version)
        return;
    oscEnabled = object.value("oscEnabled").toBool(false);
    oscListenPort = object.value("oscListenPort").toInt(0);
}

bool OscSettings::Save(const std::string& path) const
{
    const QJsonObject object{
        {"version", Version},
        {"oscEnabled", oscEnabled},
        {"oscListenPort", oscListenPort},
    };
    const QString filePath = QString::fromStdString(path);
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        std::cerr << "Failed to create path for saving osc settings.\n";

    try {
        files::ReplaceFileContent(filePath, QJsonDocument(object).toJson(QJsonDocument::Indented));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

std::string OscSettings::PathIn(const std::string& settingsFolder)
{
    QDir().mkpath(QString::fromStdString(settingsFolder));
    return QDir(QString::fromStdString(settingsFolder)).filePath(FileName).toStdString();
}

void OscSettings::RegisterMetaType()
{
    qRegisterMetaType<OscSettings>("osc::OscSettings");
}

} // namespace vesk::osc
