#pragma once

#include <QByteArray>

#include <string>

namespace vesk::networking {

// The file a fetch writes its body into, written by its descriptor so that a failure keeps the
// system's reason (a full disk, a file size limit), which a buffered writer loses on a short write.
class BodyFile {
public:
    // Opens the path write-only, created (as a new file is) or emptied.
    explicit BodyFile(const std::string& path);
    ~BodyFile();
    BodyFile(const BodyFile&) = delete;
    BodyFile& operator=(const BodyFile&) = delete;

    // False after a failure to open or to write; nothing more is written then.
    bool Good() const { return reason_.empty(); }
    // The system's words for the first failure; empty while there was none.
    const std::string& FailureReason() const { return reason_; }

    // Appends the bytes; false when they were not all written.
    bool Append(const QByteArray& bytes);
    // Empties the file, as far as it can: the transfer has failed either way.
    void Clear();

private:
    void Fail(int error);

    int descriptor_ = -1;
    std::string reason_;
};

} // namespace vesk::networking
