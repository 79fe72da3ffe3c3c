/*
 * Reads a tar archive through libarchive and collects the PNG entries it accepts as pages.
 * ReadScorePages wraps the source and the stop flag in one context, Open hooks that up to
 * libarchive, and ReadPages walks the entries while a PageBudget checks counts and sizes as it
 * goes. Failures, exceeded limits and a stop travel as ScoreRefused up to ReadScorePages, which
 * logs the text and returns an empty list, so a partial set of pages never comes out.
 * ReadScoreFile adds opening the file and sorting by page number.
 */
#include "score/score_archive.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>
#include <QRegularExpression>
#include <QSize>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "score/score_archive_file.h"
#include "score/score_archive_source.h"

namespace vesk::qt {

namespace {

// archive_read_free also closes the archive, so this one deleter covers a throw at any point after
// creation.
struct ArchiveReaderDeleter {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
using ArchiveReader = std::unique_ptr<archive, ArchiveReaderDeleter>;

const QString pageSuffix = QStringLiteral(".png");

// libarchive gives a null text when no error was recorded; that becomes an empty string.
QString ReaderError(archive* reader)
{
    const char* text = archive_error_string(reader);
    return QString::fromUtf8(text != nullptr ? text : "");
}

// The source as libarchive reads it, a stop taking effect before the next block.
struct SourceReading {
    ScoreArchiveSource& source;
    const std::atomic<bool>* stop;
};

bool Stopped(const std::atomic<bool>* stop)
{
    return stop != nullptr && stop->load();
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
    if (Stopped(stop))
        throw ScoreRefused(QStringLiteral("Reading the score was stopped."));
}

// libarchive's read callback: a positive count hands over a block, 0 (the source's empty view)
// means the end of the data, and -1 a failure whose text archive_set_error keeps. Exceptions from
// the source are turned into that failure here, since they must not unwind through libarchive's C
// frames. The block stays the source's memory, which holds until the next call.
la_ssize_t ReadBlock(archive* reader, void* context, const void** block)
{
    auto& reading = *static_cast<SourceReading*>(context);
    if (Stopped(reading.stop)) {
        archive_set_error(reader, ECANCELED, "stopped");
        return -1;
    }
    try {
        const std::string_view bytes = reading.source.NextBlock();
        *block = bytes.data();
        return static_cast<la_ssize_t>(bytes.size());
    } catch (const std::exception& e) {
        archive_set_error(reader, EIO, "%s", e.what());
        return -1;
    }
}

// The reader keeps the address of `reading`, so that must outlive it. Opening already pulls blocks
// through ReadBlock to detect the compression, hence a stop can surface here as an open failure;
// it is checked for first so that the log names the stop.
ArchiveReader Open(SourceReading& reading)
{
    ArchiveReader reader(archive_read_new());
    if (!reader)
        throw ScoreRefused(QStringLiteral("Failed to open in-memory archive: out of memory"));
    if (archive_read_support_format_tar(reader.get()) != ARCHIVE_OK)
        throw ScoreRefused(QStringLiteral("Failed to add TAR Support."));
    if (archive_read_support_filter_all(reader.get()) != ARCHIVE_OK)
        throw ScoreRefused(QStringLiteral("Failed to add ALL Support."));
    if (archive_read_open(reader.get(), &reading, nullptr, ReadBlock, nullptr) != ARCHIVE_OK) {
        CheckStop(reading.stop);
        throw ScoreRefused(QStringLiteral("Failed to open in-memory archive: ") + ReaderError(reader.get()));
    }
    return reader;
}

// A hard link can carry the regular file type, so it is ruled out by a test of its own.
bool IsPageEntry(archive_entry* entry, const QString& name)
{
    return archive_entry_filetype(entry) == AE_IFREG && archive_entry_hardlink(entry) == nullptr &&
           name.endsWith(pageSuffix) && !name.startsWith(QLatin1Char('.'));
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
        // Counted before the test: with the default limit of 5000, page 5001 is refused before its
        // data is read.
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
        // totalBytes_ holds the finished pages, `size` the current one so far: with 1000 MiB
        // finished and the default total of 1 GiB, a page is refused once it goes beyond 24 MiB.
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
        // Widened before multiplying: 50,000 by 50,000 is 2.5 billion, beyond a 32-bit int. An
        // image whose header gives no size counts as 0 pixels and stays a page.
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
QByteArray ReadEntryData(archive* reader, const QString& name, la_int64_t declaredSize,
                         const PageBudget& budget, const std::atomic<bool>* stop)
{
    QByteArray data;
    // Within the page limit, which the declared size has been checked against.
    data.reserve(static_cast<qsizetype>(declaredSize));
    for (;;) {
        CheckStop(stop);
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        const int status = archive_read_data_block(reader, &block, &size, &offset);
        if (status == ARCHIVE_EOF)
            return data;
        // A warning does not end the read. Lower statuses are failures, possibly the one ReadBlock
        // reports for a stop, which gets its own message.
        if (status < ARCHIVE_WARN) {
            CheckStop(stop);
            throw ScoreRefused(
                QStringLiteral("Failed to read score page %1: %2").arg(name, ReaderError(reader)));
        }
        if (offset < data.size())
            throw ScoreRefused(QStringLiteral("Failed to read score page %1: its blocks overlap").arg(name));
        // Checked before the gap is filled, so a huge hole is refused without costing memory. With
        // 100 bytes held and a block of 10 at offset 150, 160 is checked, 50 zeros are appended,
        // then the 10 bytes.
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
        if (status < ARCHIVE_WARN) {
            CheckStop(stop);
            throw ScoreRefused(
                QStringLiteral("Failed to read the score archive: %1").arg(ReaderError(reader)));
        }
        const char* path = archive_entry_pathname(entry);
        // An entry without a usable path gets the empty name, which IsPageEntry turns down. The
        // data of a skipped entry need not be read: the next header call passes over it.
        const QString name = QString::fromUtf8(path != nullptr ? path : "");
        if (!IsPageEntry(entry, name))
            continue;
        // An undeclared size counts as 0, which skips the early check and reserves nothing; the
        // page is then held to the limits block by block.
        const la_int64_t declaredSize = archive_entry_size_is_set(entry) != 0 ? archive_entry_size(entry) : 0;
        budget.StartPage(name, declaredSize);
        QByteArray png = ReadEntryData(reader, name, std::max<la_int64_t>(declaredSize, 0), budget, stop);
        budget.EndPage(name, png);
        pages.push_back({ScorePageNumber(name), std::move(png)});
    }
}

} // namespace

int ScorePageNumber(const QString& entryName)
{
    // The lookahead ties the digits to the last extension: in "p2_014.png" the 2 is passed over,
    // since no "." follows it, and 014 gives 14. Digits too large for an int make toInt return 0,
    // the same as no digits.
    static const QRegularExpression digitsBeforeExtension(QStringLiteral("(\\d+)(?=\\.\\w+$)"));
    const QRegularExpressionMatch match = digitsBeforeExtension.match(entryName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

std::vector<ScorePage> ReadScorePages(ScoreArchiveSource& source, const ScoreLimits& limits,
                                      const std::atomic<bool>* stop)
{
    SourceReading reading{source, stop};
    try {
        const ArchiveReader reader = Open(reading);
        return ReadPages(reader.get(), limits, stop);
    } catch (const ScoreRefused& refused) {
        qWarning().noquote() << refused.what();
    } catch (const std::bad_alloc&) {
        qWarning("The score's pages do not fit in memory.");
    }
    return {};
}

QList<QByteArray> ReadScoreFile(const std::string& path, const ScoreLimits& limits,
                                const std::atomic<bool>* stop)
{
    std::unique_ptr<ScoreArchiveFile> file;
    try {
        // Opening fails before ReadScorePages is entered, so it is caught here; a later read error
        // comes back through ReadBlock and is logged there.
        file = std::make_unique<ScoreArchiveFile>(path, limits.archiveBytes);
    } catch (const std::exception& e) {
        qWarning().noquote() << "Failed to read the score archive:" << e.what();
        return {};
    }
    return ImagesInPageOrder(ReadScorePages(*file, limits, stop));
}

QList<QByteArray> ImagesInPageOrder(std::vector<ScorePage> pages)
{
    // Stable, so pages sharing a number, such as several without one, keep their archive order: 2,
    // 0, 1, 0 becomes 0, 0, 1, 2 with the zeros as they stood.
    std::stable_sort(pages.begin(), pages.end(),
                     [](const ScorePage& a, const ScorePage& b) { return a.pageNumber < b.pageNumber; });
    QList<QByteArray> images;
    images.reserve(static_cast<qsizetype>(pages.size()));
    for (ScorePage& page : pages)
        images.append(std::move(page.png));
    return images;
}

} // namespace vesk::qt
