#include "interface_errors.h"

#include <utility>

InterfaceError::InterfaceError(const std::string& message)
    : std::runtime_error(message)
{
}

InterfaceError::InterfaceError(const InterfaceError& other) = default;
InterfaceError& InterfaceError::operator=(const InterfaceError& other) = default;
InterfaceError::~InterfaceError() = default;

NoShowData::NoShowData(const std::string& message)
    : InterfaceError(message)
{
}

NoShowData::~NoShowData() = default;

NoChangeLog::NoChangeLog(const std::string& message)
    : InterfaceError(message)
{
}

NoChangeLog::~NoChangeLog() = default;

namespace {

std::string WithoutPath(const std::string& error, const std::string& path)
{
    const std::string start = path + ": ";
    const std::size_t at = error.find(start);
    return at == std::string::npos ? error : error.substr(at + start.size());
}

} // namespace

UnreadableShowFile::UnreadableShowFile(const std::string& kind, std::string path, const std::string& error)
    : InterfaceError("Cannot read the " + kind + " " + path + ": " + WithoutPath(error, path))
    , path_(std::move(path))
    , reason_(WithoutPath(error, path_))
{
}

UnreadableShowFile::~UnreadableShowFile() = default;

UnreadableShowData::UnreadableShowData(std::string path, const std::string& error)
    : UnreadableShowFile("show data", std::move(path), error)
{
}

UnreadableShowData::~UnreadableShowData() = default;

UnreadableChangeLog::UnreadableChangeLog(std::string path, const std::string& error,
                                         std::optional<Version> newestReadable)
    : UnreadableShowFile("change log", std::move(path), error)
    , newestReadable_(std::move(newestReadable))
{
}

UnreadableChangeLog::~UnreadableChangeLog() = default;

NoBarStr::NoBarStr(const std::string& message)
    : InterfaceError(message)
{
}

NoBarStr::~NoBarStr() = default;

MethodNotImplemented::MethodNotImplemented(const std::string& message)
    : InterfaceError(message)
{
}

MethodNotImplemented::~MethodNotImplemented() = default;
