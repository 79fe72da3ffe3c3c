#include "app_files/file_replacement.h"

#include <QFileInfo>

#include "vesk_core/file_functions.h"

namespace vesk::files {

void ReplaceFileContent(const QString& path, const QByteArray& bytes)
{
    // A link at the path is written through, so a file the user keeps elsewhere stays linked.
    const QFileInfo info(path);
    const QString target = info.isSymLink() && info.exists() ? info.canonicalFilePath() : path;
    WriteBinaryFile(target.toStdString(), core::DataVector(bytes.begin(), bytes.end()));
}

} // namespace vesk::files
