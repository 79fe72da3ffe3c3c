#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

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

// A show file of the folder that cannot be read: damaged, empty, or not a regular file.
class UnreadableShowFile : public InterfaceError {
public:
    // `kind` names the file's role in what(): "Cannot read the <kind> <path>: <reason>", then
    // `more`. The reason is the reading error's text, less anything up to the path and ": " in it.
    UnreadableShowFile(const std::string& kind, std::string path, const std::string& error,
                       const std::string& more = {});
    ~UnreadableShowFile() override;

    // The file with its folder.
    const std::string& Path() const { return path_; }
    // Why it cannot be read, without the path.
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
};

class UnreadableShowData : public UnreadableShowFile {
public:
    UnreadableShowData(std::string path, const std::string& error);
    ~UnreadableShowData() override;
};

// The newest change log cannot be read; an older version of the folder may. what() names every
// version that cannot be read above the newest one that can.
class UnreadableChangeLog : public UnreadableShowFile {
public:
    struct Version {
        std::string number;   // "1.0"
        std::string fileName; // without the folder
    };
    struct UnreadableVersion {
        Version version;
        std::string reason; // as Reason() gives it
    };

    // `olderUnreadable`: the versions between the newest readable one (or all, when none is) and
    // the newest, newest first, each with its reading error's text.
    UnreadableChangeLog(std::string path, const std::string& error,
                        std::vector<UnreadableVersion> olderUnreadable,
                        std::optional<Version> newestReadable);
    ~UnreadableChangeLog() override;

    // The older versions that cannot be read either, down to the newest readable one, newest first.
    const std::vector<UnreadableVersion>& OlderUnreadable() const { return olderUnreadable_; }
    // The newest older version that can be read; nothing when none can.
    const std::optional<Version>& NewestReadable() const { return newestReadable_; }

private:
    std::vector<UnreadableVersion> olderUnreadable_;
    std::optional<Version> newestReadable_;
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
