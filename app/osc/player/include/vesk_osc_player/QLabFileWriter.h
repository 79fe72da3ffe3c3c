#pragma once

#include "interface.h"

#include <QString>

#include <memory>
#include <ostream>
#include <string>

namespace vesk {

// The network patch definition that lets a show-control application offer this program's OSC
// commands as menus and fields: a fixed JSON document whose only show data is the number of the
// first song (the default of "Song Number"). GUI thread; the song list is read once per export.
class QLabFileWriter {
public:
    explicit QLabFileWriter(std::shared_ptr<Interface> player);

    // "qlab_network_patch_definition.qlabnetwork".
    static std::string GetFileName();

    // The document, pretty-printed with four spaces; std::runtime_error "QLab File Writer has no
    // data to write." without a player.
    void Write(std::ostream& out) const;

    // Writes the document as GetFileName() into the folder of a file URL (as a folder dialog
    // gives it), replacing an earlier export through a temporary file, so a failure leaves no
    // partial file. std::runtime_error naming the reason.
    void WriteToFolder(const QString& folderUrl) const;

private:
    std::shared_ptr<Interface> player_;
};

} // namespace vesk
