#include "score/score_archive.h"

#include <QDebug>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>

namespace vesk::qt {

namespace {

struct ArchiveReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveReaderDeleter>;

const QString pageSuffix = QStringLiteral(".png");
const QString dataUrlPrefix = QStringLiteral("data:image/png;base64,");

QString ReaderError(archive* reader)
{
    const char* text = archive_error_string(reader);
    return QString::fromUtf8(text != nullptr ? text : "");
}

// Null after a failure, which it has logged.
ArchiveReader OpenInMemory(const QByteArray& bytes)
{
    ArchiveReader reader(archive_read_new());
    if (!reader) {
        qWarning("Failed to open in-memory archive: out of memory");
        return nullptr;
    }
    if (archive_read_support_format_tar(reader.get()) != ARCHIVE_OK) {
        qWarning("Failed to add TAR Support.");
        return nullptr;
    }
    if (archive_read_support_filter_all(reader.get()) != ARCHIVE_OK) {
        qWarning("Failed to add ALL Support.");
        return nullptr;
    }
    if (archive_read_open_memory(reader.get(), bytes.constData(), static_cast<size_t>(bytes.size())) !=
        ARCHIVE_OK) {
        qWarning().noquote() << "Failed to open in-memory archive:" << ReaderError(reader.get());
        return nullptr;
    }
    return reader;
}

bool IsPageEntry(const QString& name)
{
    return name.endsWith(pageSuffix) && !name.startsWith(QLatin1Char('.'));
}

// The data of the current entry; false, logged, when the archive breaks off inside it.
bool ReadEntryData(archive* reader, const QString& name, QByteArray& data)
{
    for (;;) {
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return true;
        if (status < ARCHIVE_WARN) {
            qWarning().noquote()
                << QStringLiteral("Failed to read score page %1: %2").arg(name, ReaderError(reader));
            return false;
        }
        // A sparse entry skips the holes, which read as zeros.
        if (offset > data.size())
            data.append(static_cast<qsizetype>(offset - data.size()), '\0');
        data.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
    }
}

} // namespace

int ScorePageNumber(const QString& entryName)
{
    static const QRegularExpression digitsBeforeExtension(QStringLiteral("(\\d+)(?=\\.\\w+$)"));
    const QRegularExpressionMatch match = digitsBeforeExtension.match(entryName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QString PngDataUrl(const QByteArray& png)
{
    return dataUrlPrefix + QString::fromLatin1(png.toBase64());
}

std::vector<ScorePage> ReadScorePages(const QByteArray& archive)
{
    std::vector<ScorePage> pages;
    const ArchiveReader reader = OpenInMemory(archive);
    if (!reader)
        return pages;
    archive_entry* entry = nullptr;
    for (;;) {
        const int status = archive_read_next_header(reader.get(), &entry);
        if (status == ARCHIVE_EOF)
            break;
        if (status < ARCHIVE_WARN) {
            qWarning().noquote() << "Failed to read the score archive:" << ReaderError(reader.get());
            break;
        }
        const char* path = archive_entry_pathname(entry);
        const QString name = QString::fromUtf8(path != nullptr ? path : "");
        if (!IsPageEntry(name))
            continue;
        QByteArray png;
        if (!ReadEntryData(reader.get(), name, png))
            break;
        pages.push_back({ScorePageNumber(name), PngDataUrl(png)});
    }
    return pages;
}

QStringList ImagesInPageOrder(std::vector<ScorePage> pages)
{
    std::stable_sort(pages.begin(), pages.end(),
                     [](const ScorePage& a, const ScorePage& b) { return a.pageNumber < b.pageNumber; });
    QStringList images;
    images.reserve(static_cast<qsizetype>(pages.size()));
    for (ScorePage& page : pages)
        images.append(std::move(page.imageUrl));
    return images;
}

} // namespace vesk::qt
