#include "score/score_archive.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QRegularExpression>
#include <QSize>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>

#include "vesk_core/file_functions.h"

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

// Why the archive gives no pages.
class ScoreRefused : public std::runtime_error {
public:
    explicit ScoreRefused(const QString& why)
        : std::runtime_error(why.toStdString())
    {
    }
};

void CheckStop(const std::atomic<bool>* stop)
{
    if (stop != nullptr && stop->load())
        throw ScoreRefused(QStringLiteral("Reading the score was stopped."));
}

// The pages' sizes so far, against the limits.
class PageBudget {
public:
    explicit PageBudget(const ScoreLimits& limits)
        : limits_(limits)
    {
    }

    // Before a page's data is read; a size the entry declares is checked before anything is read.
    void StartPage(const QString& name, la_int64_t declaredSize)
    {
        if (++pages_ > limits_.pages)
            throw ScoreRefused(QStringLiteral("The score has more than %1 pages.").arg(limits_.pages));
        if (declaredSize > 0)
            CheckPageSize(name, declaredSize);
    }

    // The page's data reaching that size (holes included).
    void CheckPageSize(const QString& name, std::int64_t size) const
    {
        if (size > limits_.pageBytes)
            throw ScoreRefused(
                QStringLiteral("Score page %1 is more than %2 bytes.").arg(name).arg(limits_.pageBytes));
        if (totalBytes_ + size > limits_.totalBytes)
            throw ScoreRefused(
                QStringLiteral("The score's pages are more than %1 bytes in all.").arg(limits_.totalBytes));
    }

    void EndPage(const QString& name, const QByteArray& data)
    {
        totalBytes_ += data.size();
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        // Only the image's header is read.
        const QSize size = QImageReader(&buffer).size();
        const std::int64_t pixels = size.isValid() ? std::int64_t{size.width()} * size.height() : 0;
        if (pixels > limits_.pagePixels)
            throw ScoreRefused(QStringLiteral("Score page %1 has %2 pixels, more than %3.")
                                   .arg(name)
                                   .arg(pixels)
                                   .arg(limits_.pagePixels));
    }

private:
    const ScoreLimits& limits_;
    std::int64_t pages_ = 0;
    std::int64_t totalBytes_ = 0;
};

// The data of the current entry, a sparse entry's holes read as zeros.
QByteArray ReadEntryData(archive* reader, const QString& name, const PageBudget& budget,
                         const std::atomic<bool>* stop)
{
    QByteArray data;
    for (;;) {
        CheckStop(stop);
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return data;
        if (status < ARCHIVE_WARN)
            throw ScoreRefused(
                QStringLiteral("Failed to read score page %1: %2").arg(name, ReaderError(reader)));
        if (offset < data.size())
            throw ScoreRefused(QStringLiteral("Failed to read score page %1: its blocks overlap").arg(name));
        budget.CheckPageSize(name, offset + static_cast<std::int64_t>(size));
        if (offset > data.size())
            data.append(static_cast<qsizetype>(offset - data.size()), '\0');
        data.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
    }
}

std::vector<ScorePage> ReadPages(archive* reader, const ScoreLimits& limits, const std::atomic<bool>* stop)
{
    std::vector<ScorePage> pages;
    PageBudget budget(limits);
    archive_entry* entry = nullptr;
    for (;;) {
        CheckStop(stop);
        const int status = archive_read_next_header(reader, &entry);
        if (status == ARCHIVE_EOF)
            return pages;
        if (status < ARCHIVE_WARN)
            throw ScoreRefused(
                QStringLiteral("Failed to read the score archive: %1").arg(ReaderError(reader)));
        const char* path = archive_entry_pathname(entry);
        const QString name = QString::fromUtf8(path != nullptr ? path : "");
        if (!IsPageEntry(name))
            continue;
        budget.StartPage(name, archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : 0);
        const QByteArray png = ReadEntryData(reader, name, budget, stop);
        budget.EndPage(name, png);
        pages.push_back({ScorePageNumber(name), PngDataUrl(png)});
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

QByteArray PngOfDataUrl(const QString& dataUrl)
{
    if (!dataUrl.startsWith(dataUrlPrefix))
        return {};
    return QByteArray::fromBase64(QStringView(dataUrl).mid(dataUrlPrefix.size()).toLatin1());
}

std::vector<ScorePage> ReadScorePages(const QByteArray& archive, const ScoreLimits& limits,
                                      const std::atomic<bool>* stop)
{
    const ArchiveReader reader = OpenInMemory(archive);
    if (!reader)
        return {};
    try {
        return ReadPages(reader.get(), limits, stop);
    } catch (const ScoreRefused& refused) {
        qWarning().noquote() << refused.what();
    } catch (const std::bad_alloc&) {
        qWarning("The score's pages do not fit in memory.");
    }
    return {};
}

QStringList ReadScoreFile(const std::string& path, const ScoreLimits& limits, const std::atomic<bool>* stop)
{
    std::string bytes;
    try {
        bytes = ReadTextFile(path, static_cast<std::uintmax_t>(limits.archiveBytes));
    } catch (const std::exception& e) {
        qWarning().noquote() << "Failed to read the score archive:" << e.what();
        return {};
    }
    // The pages are copied out of the archive, which therefore need not be copied itself.
    const QByteArray archive = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
    return ImagesInPageOrder(ReadScorePages(archive, limits, stop));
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
