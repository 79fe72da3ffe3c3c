/*
 * Reads the settings from a JSON file with two grades of failure: trouble with the file as a whole
 * throws, trouble with one member is reported and leaves just that member empty. Load goes from
 * existence through reading and parsing to the members, and ReadCredential builds on ReadText. The
 * show folder's name is stored as written and is checked only when ShowFolderPath is called.
 */
#include "settings/show_settings.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QString>

#include <iostream>
#include <stdexcept>

#include "networking_http/path_inside_folder.h"
#include "vesk_core/file_functions.h"

namespace vesk {

namespace {

const QString kShowFolderKey = QStringLiteral("showFolder");
const QString kCredentialKey = QStringLiteral("credential");
const QString kEditorCredentialKey = QStringLiteral("editorCredential");
const QString kWebServiceUrlKey = QStringLiteral("webServiceUrl");

// `why` continues the sentence after the key, as in "is not a text". The value is deliberately no
// parameter, so a credential cannot reach the output this way.
void ReportSkipped(const std::filesystem::path& file, const QString& key, const char* why)
{
    std::cerr << file.string() << ": \"" << key.toStdString() << "\" " << why << "; it is ignored"
              << std::endl;
}

std::string ReadText(const QJsonObject& object, const QString& key, const std::filesystem::path& file)
{
    const QJsonValue value = object.value(key);
    // An absent member and a JSON null both count as not set and cause no message; a number or an
    // object is reported.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isString()) {
        ReportSkipped(file, key, "is not a text");
        return {};
    }
    return value.toString().toStdString();
}

core::CredentialBytes ReadCredential(const QJsonObject& object, const QString& key,
                                     const std::filesystem::path& file)
{
    const std::string hex = ReadText(object, key, file);
    try {
        // Only std::invalid_argument turns into a skipped member; any other exception passes
        // through Load to its caller.
        return core::CredentialBytes::FromHex(hex);
    } catch (const std::invalid_argument&) {
        // The text is a secret: only the key is named.
        ReportSkipped(file, key, "is not hexadecimal");
        return {};
    }
}

} // namespace

std::filesystem::path ShowSettings::FilePath(const std::filesystem::path& dataFolder)
{
    return dataFolder / kFileName;
}

ShowSettings ShowSettings::Load(const std::filesystem::path& dataFolder)
{
    const std::filesystem::path path = FilePath(dataFolder);
    ShowSettings settings;
    std::error_code missing;
    // The error_code overload keeps this test from throwing. Settings returned here have every
    // member empty, which callers must accept as a normal state.
    if (!std::filesystem::exists(path, missing))
        return settings;
    std::string text;
    try {
        // The size limit bounds what is taken into memory. A FileReadError is rethrown as
        // std::runtime_error, so callers meet one exception type for unreadable, malformed and
        // non-object files.
        text = ReadTextFile(path.string(), kMaxSettingsFileSize);
    } catch (const FileReadError& e) {
        throw std::runtime_error("Unable to read " + path.string() + ": " + e.Reason());
    }

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw std::runtime_error(path.string() +
                                 " is not valid JSON: " + parseError.errorString().toStdString());
    // Valid JSON can still be an array such as [1]. object() would then return an empty object,
    // and the file would pass as one with nothing set.
    if (!document.isObject())
        throw std::runtime_error(path.string() + " does not hold a JSON object");

    const QJsonObject object = document.object();
    // The members are read independently, so a skipped one does not affect those after it.
    settings.showFolder = ReadText(object, kShowFolderKey, path);
    settings.credential = ReadCredential(object, kCredentialKey, path);
    settings.editorCredential = ReadCredential(object, kEditorCredentialKey, path);
    settings.webServiceUrl = ReadText(object, kWebServiceUrlKey, path);
    return settings;
}

std::optional<std::filesystem::path>
ShowSettings::ShowFolderPath(const std::filesystem::path& dataFolder) const
{
    if (showFolder.empty())
        return std::nullopt;
    // A name leading outside the data folder gives the same empty result as no name; a caller that
    // must tell them apart has to look at showFolder.
    const std::optional<std::string> inside = networking::PathInsideFolder(dataFolder.string(), showFolder);
    if (!inside)
        return std::nullopt;
    return std::filesystem::path(*inside);
}

} // namespace vesk
