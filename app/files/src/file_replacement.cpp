#include "app_files/file_replacement.h"

#include <QSaveFile>

#include <stdexcept>

namespace vesk::files {

void ReplaceFileContent(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // The explicit flush catches a short write (a full disk, a size limit) that commit alone
    // would let through and rename into place.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.flush() ||
        !file.commit())
        throw std::runtime_error("Unable to write " + path.toStdString() + ": " +
                                 file.errorString().toStdString());
}

} // namespace vesk::files
