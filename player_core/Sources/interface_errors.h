#pragma once

#include <stdexcept>
#include <string>

// Errors of the player façade.
class InterfaceError : public std::runtime_error {
public:
    explicit InterfaceError(const std::string& message);
    InterfaceError(const InterfaceError& other);
    InterfaceError& operator=(const InterfaceError& other);
    ~InterfaceError() override;
};

// The show folder holds no ".showdata" file.
class NoShowData : public InterfaceError {
public:
    explicit NoShowData(const std::string& message);
    ~NoShowData() override;
};

// The show folder holds no ".logdata" file.
class NoChangeLog : public InterfaceError {
public:
    explicit NoChangeLog(const std::string& message);
    ~NoChangeLog() override;
};

class NoBarStr : public InterfaceError {
public:
    explicit NoBarStr(const std::string& message);
    ~NoBarStr() override;
};

// An operation the product's player interface has to provide.
class MethodNotImplemented : public InterfaceError {
public:
    explicit MethodNotImplemented(const std::string& message);
    ~MethodNotImplemented() override;
};
