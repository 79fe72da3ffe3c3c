/*
 * Adapts Qt's path and byte types to the core library's file writer, copying the bytes.
 */
#include "app_files/file_replacement.h"

#include "vesk_core/file_functions.h"

namespace vesk::files {

void ReplaceFileContent(const QString& path, const QByteArray& bytes)
{
    WriteBinaryFileThroughLink(path.toStdString(), core::DataVector(bytes.begin(), bytes.end()));
}

} // namespace vesk::files
