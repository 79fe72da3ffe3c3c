#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::files {

// Replaces the file's content through the core library's temporary file beside it, renamed over it
// (vesk_core WriteBinaryFile), so a failed write leaves the previous file whole (or no file).
// Throws std::runtime_error naming the file and the reason.
void ReplaceFileContent(const QString& path, const QByteArray& bytes);

} // namespace vesk::files
