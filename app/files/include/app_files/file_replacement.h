#pragma once

#include <QByteArray>
#include <QString>

namespace vesk::files {

// Replaces the file's content through a temporary file in the same folder that is renamed over
// it, so a failed write leaves the previous file whole (or no file). Throws std::runtime_error
// naming the file and the reason.
void ReplaceFileContent(const QString& path, const QByteArray& bytes);

} // namespace vesk::files
