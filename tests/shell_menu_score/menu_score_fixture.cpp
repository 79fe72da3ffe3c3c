/*
 * Builds the test data for the menu and score tests and captures the warnings they provoke.
 * Archives are written by libarchive straight into memory, and a failed step throws, so a test
 * does not go on with half an archive. The scored show is put together from generated PNG pages,
 * converted to the byte vectors its builder takes. Warnings are gathered in a list shared by the
 * whole file, which a WarningLog object empties and hooks into Qt's message handling for as long
 * as it lives.
 */
#include "menu_score_fixture.h"

#include <QBuffer>
#include <QColor>
#include <QImage>

#include <archive.h>
#include <archive_entry.h>

#include <memory>
#include <stdexcept>

#include <QObject>
#include <QVariant>

namespace vesk::shell_test {

namespace {

void Check(archive* writer, int status)
{
    // Anything but ARCHIVE_OK throws, including libarchive's mere warnings.
    if (status != ARCHIVE_OK)
        throw std::runtime_error(std::string("archive writer: ") + archive_error_string(writer));
}

std::vector<uint8_t> Bytes(const QByteArray& data)
{
    return {data.begin(), data.end()};
}

// These are file-wide because Qt takes a plain function as handler, which cannot carry an object.
// So one WarningLog may live at a time: a second would empty the list of the first and store
// CollectWarning as its own predecessor.
std::vector<QString> warnings;
QtMessageHandler previousHandler = nullptr;

void CollectWarning(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg)
        warnings.push_back(message);
    // Messages of all types are passed on, so collecting does not hide a warning from the test
    // output.
    previousHandler(type, context, message);
}

} // namespace

QObject* AboutBox(QObject* aboutWindow)
{
    for (QObject* child : aboutWindow->findChildren<QObject*>())
        if (child->inherits("QQuickPopup") && child->property("modal").toBool())
            return child;
    return nullptr;
}

QByteArray TarArchive(const ArchiveEntries& entries, bool gzip)
{
    std::unique_ptr<archive, decltype(&archive_write_free)> writer(archive_write_new(), &archive_write_free);
    Check(writer.get(), archive_write_set_format_ustar(writer.get()));
    if (gzip)
        Check(writer.get(), archive_write_add_filter_gzip(writer.get()));
    // The memory writer cannot enlarge its buffer, so 1 MiB is the limit for the finished archive;
    // beyond it a write fails and the function throws.
    QByteArray buffer(1 << 20, '\0');
    size_t used = 0;
    Check(writer.get(), archive_write_open_memory(writer.get(), buffer.data(), buffer.size(), &used));
    for (const auto& [name, contents, kind, linkTarget] : entries) {
        std::unique_ptr<archive_entry, decltype(&archive_entry_free)> entry(archive_entry_new(),
                                                                            &archive_entry_free);
        archive_entry_set_pathname(entry.get(), name.c_str());
        archive_entry_set_filetype(entry.get(), kind != 0 ? kind : AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        // The size belongs to the header, so it must be set before the header is written.
        archive_entry_set_size(entry.get(), contents.size());
        if (kind == AE_IFLNK)
            archive_entry_set_symlink(entry.get(), linkTarget.c_str());
        else if (!linkTarget.empty())
            archive_entry_set_hardlink(entry.get(), linkTarget.c_str());
        Check(writer.get(), archive_write_header(writer.get(), entry.get()));
        if (archive_write_data(writer.get(), contents.constData(), contents.size()) != contents.size())
            throw std::runtime_error("archive writer: short write");
    }
    // Closing writes the end of the archive and flushes the compressor, so the value of used is
    // final only after this; the buffer is then cut to it.
    Check(writer.get(), archive_write_close(writer.get()));
    buffer.truncate(static_cast<qsizetype>(used));
    return buffer;
}

QByteArray PagePng(int hue)
{
    // 60 x 80 gives 4800 pixels, the figure that the pixel limit tests are built around.
    QImage page(60, 80, QImage::Format_RGB32);
    page.fill(QColor::fromHsv(hue, 160, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    page.save(&buffer, "PNG");
    return png;
}

fixtures::ShowBuilder ScoredShow(bool withScore)
{
    fixtures::ShowBuilder builder("Lantern Players", "Scored Show");
    // Ticks count from the start of each song. Page 2 at tick 3840 is at bar 3, after two bars of
    // 1920 ticks.
    builder.AddSong("1", "Overture")
        .Meter(0, 4, 4)
        .Tempo(0, 120)
        .Bars(4)
        .Page(0, 1)
        .Page(3840, 2)
        .Track({.channel = 0, .name = "Piano"})
        .Note(0, 0, 60, 90, 480);
    builder.AddSong("2", "Finale").Meter(0, 3, 4).Tempo(0, 100).Bars(4).Page(0, 3);
    if (withScore) {
        // Out of page order on purpose.
        builder.ScorePage("page_03.png", Bytes(PagePng(200)));
        builder.ScorePage("page_01.png", Bytes(PagePng(0)));
        builder.ScorePage("page_02.png", Bytes(PagePng(100)));
    }
    return builder;
}

WarningLog::WarningLog()
{
    // Emptied before the handler is installed, so that a log starts without the warnings of an
    // earlier one.
    warnings.clear();
    previousHandler = qInstallMessageHandler(CollectWarning);
}

WarningLog::~WarningLog()
{
    qInstallMessageHandler(previousHandler);
}

const std::vector<QString>& WarningLog::Messages() const
{
    return warnings;
}

} // namespace vesk::shell_test
