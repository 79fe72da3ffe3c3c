#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::files {

// Replaces the file's content through the core library's temporary file beside it, renamed over it
// (vesk_core WriteBinaryFileThroughLink), so a failed write leaves the previous file whole (or no
// file). The file keeps its permissions, and a link at the path is written through to the file it
// names.
// Throws std::runtime_error naming the file and the reason.
void ReplaceFileContent(const QString& path, const QByteArray& bytes);

} // namespace vesk::files
