/*
 * Loads and saves the OSC switch and listening port as a versioned JSON file. Loading checks that
 * the file can be read, is JSON, holds an object and has the expected version, and stops at the
 * first failure; then it takes the two values. Each refusal prints its cause and leaves OSC off.
 * Saving writes the same keys and version that loading expects.
 */
#include "vesk_osc/OscSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QtDebug>

#include "app_files/file_replacement.h"
#include "vesk_core/file_functions.h"

#include <cmath>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <stdexcept>

namespace vesk::osc {

namespace {

const QString Version = QStringLiteral("1.0");

// Words a rejected value for an error message; lists and objects are only named, which keeps the
// message on one line.
std::string Describe(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? "true" : "false";
    case QJsonValue::Double:
        // With 17 digits, a number just off a whole one does not look whole in the message that
        // refuses it.
        return QString::number(value.toDouble(), 'g', 17).toStdString();
    case QJsonValue::String:
        return '"' + value.toString().toStdString() + '"';
    case QJsonValue::Array:
        return "a list";
    case QJsonValue::Object:
        return "an object";
    case QJsonValue::Undefined:
        return "missing";
    default:
        return "null";
    }
}

// JSON numbers arrive as doubles, and casting one outside the int32 range is undefined, so the
// range is tested first. 8000.0 gives 8000, while 8000.5 and 3e9 give nothing.
std::optional<std::int32_t> WholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number != std::trunc(number) || number < std::numeric_limits<std::int32_t>::min() ||
        number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

} // namespace

void OscSettings::Load(const std::string& path)
{
    // A damaged file never switches OSC on: what is ignored is said once, and OSC stays off.
    const auto ignore = [&](const std::string& what) {
        std::cerr << path << ": " << what << "; OSC stays off" << std::endl;
        // Only the switch is cleared; the port keeps the value it has at that moment.
        oscEnabled = false;
    };
    std::string text;
    try {
        text = vesk::ReadTextFile(path, vesk::kMaxSettingsFileSize);
    } catch (const vesk::FileReadError& e) {
        // A file that exists but cannot be read turns OSC off. One that is absent only logs a
        // warning and leaves both fields as they were. The error code keeps this check from
        // throwing.
        std::error_code missing;
        if (std::filesystem::exists(path, missing))
            ignore(e.Reason());
        else
            qWarning("Failed to open osc settings file.");
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return ignore("not JSON (" + parseError.errorString().toStdString() + ")");
    if (!document.isObject())
        return ignore("not a JSON object");
    const QJsonObject object = document.object();
    const QJsonValue version = object.value("version");
    // toString gives an empty string for anything but a JSON string, so a missing version and the
    // bare number 1.0 are refused too.
    if (version.toString() != Version)
        return ignore("\"version\" is " + Describe(version) + ", not \"1.0\"");

    const QJsonValue enabled = object.value("oscEnabled");
    const QJsonValue port = object.value("oscListenPort");
    oscEnabled = enabled.toBool(false);
    // There is no return here: the port is still read, and each bad value gets its own message.
    if (!enabled.isUndefined() && !enabled.isBool())
        ignore("\"oscEnabled\" is " + Describe(enabled) + ", not true or false");
    // A missing port is not an error; it becomes 0, which is below the range OscServer accepts.
    if (port.isUndefined()) {
        oscListenPort = 0;
    } else if (const std::optional<std::int32_t> number = WholeNumber(port)) {
        // Any int32 is taken here, even a negative one; the range 1 to 65535 is enforced when the
        // server is constructed.
        oscListenPort = *number;
    } else {
        ignore("\"oscListenPort\" is " + Describe(port) + ", not a whole number");
    }
}

bool OscSettings::Save(const std::string& path) const
{
    const QJsonObject object{
        {"version", Version},
        {"oscEnabled", oscEnabled},
        {"oscListenPort", oscListenPort},
    };
    const QString filePath = QString::fromStdString(path);
    // A failure here is only printed; the write below is still tried and decides the result.
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath()))
        std::cerr << "Failed to create path for saving osc settings.\n";

    try {
        files::ReplaceFileContent(filePath, QJsonDocument(object).toJson(QJsonDocument::Indented));
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// Creates the folder as a side effect, and returns the path whether or not that worked.
std::string OscSettings::PathIn(const std::string& settingsFolder)
{
    QDir().mkpath(QString::fromStdString(settingsFolder));
    return QDir(QString::fromStdString(settingsFolder)).filePath(FileName).toStdString();
}

void OscSettings::RegisterMetaType()
{
    // The registered name leaves out the outer namespace, so a lookup by name must use exactly
    // this text.
    qRegisterMetaType<OscSettings>("osc::OscSettings");
}

} // namespace vesk::osc
