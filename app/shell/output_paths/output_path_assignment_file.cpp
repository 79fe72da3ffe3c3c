/*
 * Converts between a map of output paths and a small JSON file. Writing builds the whole text in
 * memory before the file is touched; reading checks size, syntax and structure step by step and
 * throws at the first problem, so a caller gets a full map or an exception. The three key
 * constants are shared by both directions, so changing one makes files already written unreadable.
 */
#include "output_paths/output_path_assignment_file.h"

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <stdexcept>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "app_files/file_replacement.h"
#include "vesk_core/directories.h"
#include "vesk_core/file_functions.h"

namespace vesk::qt {
namespace {

constexpr const char* kPathsKey = "outputpaths";
constexpr const char* kIdKey = "id";
constexpr const char* kDeviceIdKey = "hwid";
// Far above the file of any show's paths.
constexpr std::uintmax_t kMaxFileBytes = 16 << 20;

[[noreturn]] void FailMalformed()
{
    throw std::runtime_error("The output path config file is malformed.");
}

// The member as a string; a member of another type makes the file malformed.
std::string StringMember(const rapidjson::Value& object, const char* key)
{
    // The member must exist, since RapidJSON's operator[] asserts on a missing name; callers check
    // HasMember first. A null or numeric value counts as malformed and is not converted.
    const rapidjson::Value& value = object[key];
    if (!value.IsString())
        FailMalformed();
    return std::string(value.GetString(), value.GetStringLength());
}

std::string DocumentText(const CL::OutputPathMap& paths)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key(kPathsKey);
    writer.StartArray();
    for (const auto& [id, path] : paths) {
        writer.StartObject();
        writer.Key(kIdKey);
        // Passing the length keeps a string whole even if it holds a null character; StringMember
        // does the same when reading.
        writer.String(id.data(), static_cast<rapidjson::SizeType>(id.size()));
        writer.Key(kDeviceIdKey);
        const std::string& deviceId = path.GetDeviceId();
        writer.String(deviceId.data(), static_cast<rapidjson::SizeType>(deviceId.size()));
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace

std::string AssignmentFilePath()
{
    return directories.GetShowDirectory() + "/outputpathdevices.json";
}

CL::OutputPathMap ReadAssignmentFile(const std::string& filePath)
{
    // The overload with an error code does not throw, so a path that cannot be examined is
    // reported like a missing file.
    std::error_code ignored;
    if (!std::filesystem::exists(filePath, ignored))
        throw std::runtime_error("The Output path config file " + filePath + " does not exist.");

    rapidjson::Document document;
    // The limit of 16 << 20 is 16,777,216 bytes.
    const std::string text = ReadTextFile(filePath, kMaxFileBytes);
    document.Parse(text.data(), text.size());
    if (document.HasParseError())
        throw std::runtime_error(
            "The output path config file has a parse error: " + std::to_string(document.GetParseError()) +
            " " + rapidjson::GetParseError_En(document.GetParseError()));
    if (!document.IsObject())
        FailMalformed();
    if (!document.HasMember(kPathsKey))
        throw std::runtime_error("The output path config file does not contain a field called "
                                 "\"outputpaths\" and cannot be read.");
    const rapidjson::Value& elements = document[kPathsKey];
    if (!elements.IsArray())
        FailMalformed();

    CL::OutputPathMap paths;
    // Remembers the last id read, so that an element without one can be located. For
    // [{"id":"a","hwid":"x"},{"hwid":"y"}] the message points to the outputpath after the one with
    // id a; if the very first element lacks its id, the message says so instead.
    std::string previousId;
    for (const rapidjson::Value& element : elements.GetArray()) {
        if (!element.IsObject())
            FailMalformed();
        if (!element.HasMember(kIdKey))
            throw std::runtime_error(
                (previousId.empty() ? std::string("The first outputpath found ")
                                    : "The outputpath after the outputpath with id " + previousId + " ") +
                " does not have an id. Failing.");
        const std::string id = StringMember(element, kIdKey);
        previousId = id;
        if (!element.HasMember(kDeviceIdKey))
            throw std::runtime_error((id.empty() ? std::string("The first outputpath found ")
                                                 : "The outputpath with id " + id + " ") +
                                     " does not have a hwid. Failing.");
        // The name stays empty because the file holds none; callers take it from the show's own
        // path.
        paths.insert_or_assign(id, CL::OutputPath(id, "", StringMember(element, kDeviceIdKey)));
    }
    return paths;
}

bool WriteAssignmentFile(const std::string& filePath, const CL::OutputPathMap& paths)
{
    const std::string text = DocumentText(paths);
    files::ReplaceFileContent(QString::fromStdString(filePath),
                              QByteArray(text.data(), static_cast<qsizetype>(text.size())));
    return true;
}

} // namespace vesk::qt
