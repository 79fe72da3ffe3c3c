/*
 * Checks the show control document written for a song list: its full text against a stored
 * reference, the default song number it offers, and how the writer treats files and folders. A
 * stub interface over a small real show folder supplies the song list, so each test can choose the
 * songs without building a show for them. The document is written either to a stream or to a
 * folder named by a URL, and the folder tests compare both the file's content and the names left
 * in the folder.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform_testing/file_size_limit.h"
#include "platform_testing/show_builder.h"
#include "platform_testing/temp_folder.h"
#include "vesk_osc_player/QLabFileWriter.h"

namespace {

using vesk::QLabFileWriter;
using vesk::fixtures::FileSizeLimit;
using vesk::fixtures::ShowBuilder;
using vesk::fixtures::TempFolder;

// A façade over a one-song show folder that reports the song list it is given.
class SongListInterface : public Interface {
public:
    SongListInterface(const std::string& showFolder, const std::string& settingsFolder, SongNames songs)
        : Interface(showFolder, settingsFolder)
        , songs_(std::move(songs))
    {
    }

    SongNames GetSongNamesBySongNumber() override { return songs_; }
    unsigned GetCurrentStartTickIndex() override { return 0; }

protected:
    // The writer is expected to need the song list alone; if it reached for the player, this
    // exception would fail the test.
    Player& GetPlayer() override { throw std::logic_error("no player in this test"); }

private:
    SongNames songs_;
};

class ExportFixture : public ::testing::Test {
protected:
    ExportFixture()
    {
        ShowBuilder builder("Customer", "Export Show");
        builder.AddSong("1", "Overture").Meter(0, 4, 4).Tempo(0, 120).Bars(1);
        builder.WriteTo(show_.Path());
    }

    std::shared_ptr<Interface> PlayerWithSongs(Interface::SongNames songs)
    {
        return std::make_shared<SongListInterface>(show_.Path(), settings_.Path(), songs);
    }

    std::string Document(Interface::SongNames songs)
    {
        std::ostringstream out;
        QLabFileWriter(PlayerWithSongs(std::move(songs))).Write(out);
        return out.str();
    }

    TempFolder show_;
    TempFolder settings_;
};

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FileNames(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

QString FolderUrl(const std::string& folder)
{
    return QUrl::fromLocalFile(QString::fromStdString(folder)).toString();
}

TEST_F(ExportFixture, TheDocumentOffersTheCommandSetWithTheFirstSongAsDefault)
{
    // The reference file's path comes in as a macro from the build. The comparison is byte for
    // byte, so a change in spacing or key order counts as a difference.
    EXPECT_EQ(Document({{"1", "Overture"}, {"2", "Storm"}, {"10", "Finale"}}),
              ReadText(VESK_EXPECTED_EXPORT));
}

TEST_F(ExportFixture, TheSongNumberDefaultsToTheFirstSongInNumericOrder)
{
    struct Case {
        Interface::SongNames songs;
        QString expected;
    };
    // The order is numeric, not alphabetic: "2" comes before "10", and "1A" counts as 1 and so
    // comes before "12". An empty song list gives an empty default.
    const std::vector<Case> cases = {
        {{}, ""},
        {{{"10", "Finale"}, {"2", "Storm"}}, "2"},
        {{{"1A", "Prologue"}, {"12", "Finale"}}, "1A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(Document(c.songs)));
        const QJsonObject play = document.object()["conditions"][0]["conditions"][0].toObject();
        EXPECT_EQ(play["template"].toString(), "{prefix}/song/{songnumber}/{action}");
        EXPECT_EQ(play["parameters"][0]["defaultValue"].toString(), c.expected);
    }
}

TEST_F(ExportFixture, WithoutAPlayerThereIsNothingToWrite)
{
    std::ostringstream out;
    // Written out as try and catch because the message is checked as well as the type; ADD_FAILURE
    // reports the case where nothing is thrown.
    try {
        QLabFileWriter(nullptr).Write(out);
        ADD_FAILURE() << "a document was written";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "QLab File Writer has no data to write.");
    }
}

TEST_F(ExportFixture, AnExportReplacesTheEarlierOneAndAFailedOneLeavesNoPartialFile)
{
    TempFolder target;
    const std::string file = target / QLabFileWriter::GetFileName();
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the writer replaces it.
    std::ofstream(file) << "earlier export";
    const QLabFileWriter writer(PlayerWithSongs({{"1", "Overture"}}));

    writer.WriteToFolder(FolderUrl(target.Path()));
    const std::string exported = ReadText(file);
    EXPECT_EQ(exported, ReadText(VESK_EXPECTED_EXPORT));

    {
        // Half the size of a good export makes the second write run out of room partway. The inner
        // block lifts the limit before the folder is inspected: the earlier export must be intact,
        // with no temporary file next to it.
        FileSizeLimit limit(exported.size() / 2);
        EXPECT_THROW(writer.WriteToFolder(FolderUrl(target.Path())), std::runtime_error);
    }
    EXPECT_EQ(ReadText(file), exported);
    EXPECT_EQ(FileNames(target.Path()), std::vector<std::string>{QLabFileWriter::GetFileName()});

    // The first folder does not exist and the second is not a local file URL. Both must be
    // refused, and the check after the loop makes sure the missing folder was not created along
    // the way.
    const QString unusableFolders[] = {FolderUrl(target / "missing"), "http://host/shows"};
    for (const QString& unusable : unusableFolders) {
        SCOPED_TRACE(unusable.toStdString());
        EXPECT_THROW(writer.WriteToFolder(unusable), std::runtime_error);
    }
    EXPECT_FALSE(std::filesystem::exists(target / "missing"));
}

} // namespace
