#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <string>
#include <vector>

#include "platform_testing/show_builder.h"

class QObject;

namespace vesk::shell_test {

// The About window's box (its modal popup); null when it has none.
QObject* AboutBox(QObject* aboutWindow);

// An archive entry: a regular file unless a kind (AE_IFLNK, AE_IFDIR, ...) is given; a link's
// target, a hard link when the kind is AE_IFREG.
struct ArchiveEntry {
    std::string name;
    QByteArray contents;
    unsigned kind = 0;
    std::string linkTarget;
};

// In archive order.
using ArchiveEntries = std::vector<ArchiveEntry>;

// A ustar archive of the entries, gzip-compressed when asked.
QByteArray TarArchive(const ArchiveEntries& entries, bool gzip = false);

// A small PNG of one colour, told apart by its hue.
QByteArray PagePng(int hue);

// Two songs: pages 1 (at tick 0) and 2 (at bar 3) in song 1, page 3 (at its start) in song 2,
// with a score of three PNG pages when asked.
fixtures::ShowBuilder ScoredShow(bool withScore);

// Collects the warnings written while it lives (passing them on to the handler before it).
class WarningLog {
public:
    WarningLog();
    ~WarningLog();
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    const std::vector<QString>& Messages() const;
};

} // namespace vesk::shell_test
