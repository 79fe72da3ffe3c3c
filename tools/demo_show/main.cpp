// Writes the demo show folder: show data, score, album art, output-path devices and a change log
// with one edit of every kind.
#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <filesystem>
#include <iostream>

#include "album_art_painter.h"
#include "demo_change_log.h"
#include "demo_songs.h"
#include "kit/format.h"
#include "kit/path.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "score_page_painter.h"
#include "vesk_core/core_types.h"
#include "vesk_core/show_data.h"

namespace {

// Copies byte by byte, turning Qt's char elements into the unsigned type the builder calls take; a
// negative char keeps its bit pattern.
std::vector<uint8_t> Bytes(const QByteArray& data)
{
    return {data.begin(), data.end()};
}

// Numbers are padded to two digits, so page 3 becomes page_03.png and names sort in page order up
// to 99.
void AddScore(vesk::fixtures::ShowBuilder& show, const std::vector<demo::PagePlan>& pages)
{
    for (const auto& page : pages)
        show.ScorePage(kit::format("page_%02d.png", page.page), Bytes(demo::PaintScorePage(page)));
}

// The show data must be on disk before the change log can be made, because the log's edits look up
// bars in data loaded from that file.
std::string WriteDemoShow(const std::string& outputRoot, const std::string& customer,
                          const std::string& showName)
{
    vesk::fixtures::ShowBuilder show(customer, showName);
    AddScore(show, demo::AddDemoSongs(show));
    show.AlbumArtwork(
        Bytes(demo::PaintAlbumArt(QString::fromStdString(showName), QString::fromStdString(customer))));
    show.OutputPathDevice(demo::kMainOutputPathId, "default");

    const std::string folder =
        kit::path::Join(outputRoot, vesk::core::ShowFolderName(customer, showName, ""));
    // Everything in the folder is deleted, including files added by hand.
    std::filesystem::remove_all(folder); // no change-log version of an earlier build stays behind
    const std::string showData = show.WriteShowData(folder);
    show.WriteScore(folder);
    show.WriteAlbumArtwork(folder);
    show.WriteOutputPathDevices(folder);

    // The base log is written to a separate work folder, so the show folder receives only the
    // edited one. The work folder must live until SaveDemoChangeLog has read the base log.
    vesk::fixtures::TempFolder work;
    const std::string baseLog = show.LogVersion(0, 1).WriteLogData(work.Path());
    const vesk_midi::ShowData data(showData);
    demo::SaveDemoChangeLog(baseLog, data, folder);
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    // The count includes the program name. Wrong usage returns 2, a failed build 1.
    if (argc != 4) {
        std::cerr << "usage: demo_show <output folder> <customer name> <show name>\n";
        return 2;
    }
    // Qt reads this when the application object is constructed, so it must be set first. The
    // offscreen platform needs no display; a value already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Drawing text with QFont needs a live QGuiApplication, so it is created before any painting.
    QGuiApplication app(argc, argv);
    try {
        std::cout << WriteDemoShow(argv[1], argv[2], argv[3]) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "demo_show: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
