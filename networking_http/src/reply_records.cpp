/*
 * Turns JSON reply bodies into records. Bad input raises no error: a body that does not parse, a
 * missing member or one of another type reads as empty text or 0, a rule kept by member, text and
 * integer, which the ReadReply overloads build on. Since a broken reply therefore looks like a
 * record of zeros, IsReadableVersionReply and IsReadableLogListReply examine the body separately.
 */
#include "networking_http/reply_records.h"

#include <rapidjson/document.h>

namespace vesk::networking {

namespace {

using Value = rapidjson::Value;

const Value& nullValue()
{
    // member hands out references, so the null for a missing value has to outlive the call.
    static const Value value;
    return value;
}

const Value& member(const Value& object, const char* name)
{
    // RapidJSON asserts when a missing name is indexed, so the name is tested first. Null is no
    // object either, which lets calls be nested: without "result", looking up "available_logs" in
    // it gives null again.
    if (!object.IsObject() || !object.HasMember(name))
        return nullValue();
    return object[name];
}

std::string text(const Value& object, const char* name)
{
    const Value& value = member(object, name);
    // The explicit length keeps text that contains a NUL character.
    return value.IsString() ? std::string(value.GetString(), value.GetStringLength()) : std::string();
}

// The integer's two's-complement bits; other kinds of value read as 0.
uint64_t integerBits(const Value& object, const char* name)
{
    const Value& value = member(object, name);
    if (value.IsInt64())
        return static_cast<uint64_t>(value.GetInt64());
    // Reached by integers above the int64 range, from 9223372036854775808 up; fractions and
    // strings fall through to 0.
    if (value.IsUint64())
        return value.GetUint64();
    return 0;
}

template <class Field>
Field integer(const Value& object, const char* name)
{
    // The cast keeps the low bits: 300 read as uint8_t becomes 44, while -1 read as int32_t stays
    // -1.
    return static_cast<Field>(integerBits(object, name));
}

rapidjson::Document parse(const std::string& body)
{
    rapidjson::Document document;
    // The text ends at the first NUL byte; a body that does not parse reads as null.
    if (document.Parse(body.c_str()).HasParseError())
        document.SetNull();
    return document;
}

void readChangelogInfo(const Value& object, ChangelogInfo& record)
{
    record.major = integer<uint8_t>(object, "major");
    record.minor = integer<uint8_t>(object, "minor");
    record.update_time = integer<int32_t>(object, "update_time");
}

FileInfo readFileInfo(const Value& object)
{
    FileInfo file;
    file.cloud_id = text(object, "cloud_id");
    file.file_type = text(object, "file_type");
    file.original_file_created = integer<int64_t>(object, "original_file_created");
    file.file_uploaded = integer<int64_t>(object, "file_uploaded");
    file.size = integer<int64_t>(object, "size");
    file.checksum = text(object, "checksum");
    file.checksum_type = text(object, "checksum_type");
    file.link = text(object, "link");
    file.recommended_filename = text(object, "recommended_filename");
    file.recommended_location = text(object, "recommended_location");
    file.major_version = integer<int32_t>(object, "major_version");
    file.minor_version = integer<int32_t>(object, "minor_version");
    return file;
}

bool isVersion(const Value& object)
{
    return member(object, "major").IsInt64() && member(object, "minor").IsInt64();
}

template <class Read>
void forEachElement(const Value& array, Read read)
{
    if (!array.IsArray())
        return;
    for (const Value& element : array.GetArray())
        read(element);
}

} // namespace

void ReadReply(const std::string& body, ShowInfo& record)
{
    // info points into document, so document must stay alive until the last text call has made its
    // copy.
    const auto document = parse(body);
    const Value& info = member(document, "show_info");
    record.customer_name = text(info, "customer_name");
    record.show_name = text(info, "show_name");
    record.license_id = text(info, "license_id");
    record.license_type = text(info, "license_type");
}

void ReadReply(const std::string& body, FileInfoList& record)
{
    const auto document = parse(body);
    // Elements are appended, so files already in the record stay. An element that is no object
    // still adds a FileInfo, with empty texts and zeros.
    forEachElement(member(document, "files"),
                   [&](const Value& file) { record.files.push_back(readFileInfo(file)); });
    record.customer_name = text(document, "customer_name");
    record.show_name = text(document, "show_name");
    record.license_id = text(document, "license_id");
}

void ReadReply(const std::string& body, ChangelogInfo& record)
{
    // Here the version fields lie at the top of the body; for ChangelogFullInfo they lie under
    // "result".
    readChangelogInfo(parse(body), record);
}

void ReadReply(const std::string& body, ChangelogInfoList& record)
{
    const auto document = parse(body);
    forEachElement(member(member(document, "result"), "available_logs"), [&](const Value& log) {
        ChangelogInfo info;
        readChangelogInfo(log, info);
        record.push_back(info);
    });
}

void ReadReply(const std::string& body, ChangelogFullInfo& record)
{
    const auto document = parse(body);
    const Value& result = member(document, "result");
    readChangelogInfo(result, record);
    record.download_link = text(result, "download_link");
    record.recommendedFilename = text(result, "recommendedFilename");
}

void ReadReply(const std::string&, UploadResult&) {}

bool IsReadableVersionReply(const std::string& body)
{
    // A body such as {"major":"2","minor":1} is refused here, while ReadReply would take its major
    // as 0.
    return isVersion(parse(body));
}

bool IsReadableLogListReply(const std::string& body)
{
    const auto document = parse(body);
    const Value& result = member(document, "result");
    if (!result.IsObject())
        return false;
    const Value& logs = member(result, "available_logs");
    // A missing or null list counts as no logs, and ReadReply adds nothing for it; any other value
    // that is not an array is refused.
    if (logs.IsNull())
        return true;
    if (!logs.IsArray())
        return false;
    for (const Value& log : logs.GetArray()) {
        // One entry without integer versions refuses the whole list.
        if (!isVersion(log))
            return false;
    }
    return true;
}

} // namespace vesk::networking
