#include "interface_errors.h"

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
