#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform_testing/song_builder.h"

namespace CL {
class ChangeLog;
}
namespace vesk_midi {
class ShowData;
}

namespace vesk::fixtures {

struct NetworkSpec {
    std::string name;
    std::string id;
    std::string ip = "127.0.0.1";
    int32_t port = 53000;
    int protocol = 0;
};

struct OutputPathSpec {
    std::string id;
    std::string name;
    std::string deviceId;
    std::string deviceName;
};

// Paths of the files WriteTo wrote; empty for a file it had nothing for.
struct ShowFiles {
    std::string folder;
    std::string showData;
    std::string logData;
    std::string score;
    std::string albumArtwork;
    std::string outputPathDevices;
};

// Describes a show and writes its folder (".showdata", ".logdata", ".score", "AlbumArtwork.jpg",
// "outputpathdevices.json"), or builds its show data and change log in memory.
class ShowBuilder {
public:
    ShowBuilder(std::string customerName, std::string showName);

    // Songs keep their order; the reference stays valid while the builder lives.
    SongBuilder& AddSong(std::string number, std::string name);
    SongBuilder& Song(const std::string& number);

    // Change-log record: format 1 editable, 2 read-only, 3+ newer than the reader.
    ShowBuilder& LogFormat(int format);
    ShowBuilder& LogVersion(uint16_t majorVersion, uint16_t minorVersion);
    ShowBuilder& Network(NetworkSpec network);
    ShowBuilder& OutputPath(OutputPathSpec path);

    // A score page: tar entry name and PNG bytes.
    ShowBuilder& ScorePage(std::string entryName, std::vector<uint8_t> png);
    ShowBuilder& AlbumArtwork(std::vector<uint8_t> jpeg);
    // One entry of "outputpathdevices.json": output-path id and audio device id.
    ShowBuilder& OutputPathDevice(std::string id, std::string hwid);

    std::string ShowDataJson() const;
    std::string LogDataJson() const;
    std::vector<uint8_t> ScoreTar() const;
    std::string OutputPathDevicesJson() const;

    // The cleaned show name, as the change log names its files.
    std::string BaseFileName() const;
    std::string ShowDataFileName() const; // <show>.showdata
    std::string ScoreFileName() const;    // <show>.score
    std::string LogDataFileName() const;  // <show>-M.m.logdata

    // Each writes one file into the folder (created when missing) and returns its path.
    std::string WriteShowData(const std::string& folder) const;
    std::string WriteLogData(const std::string& folder) const;
    std::string WriteScore(const std::string& folder) const;
    std::string WriteAlbumArtwork(const std::string& folder) const;
    std::string WriteOutputPathDevices(const std::string& folder) const;
    // Show data and change log always; score, album art and output-path devices when given.
    ShowFiles WriteTo(const std::string& folder) const;

    std::unique_ptr<vesk_midi::ShowData> BuildShowData() const;
    std::unique_ptr<CL::ChangeLog> BuildChangeLog() const;
    // Makes BuildChangeLog() the process's active change log.
    void ActivateChangeLog() const;

private:
    std::string customerName_;
    std::string showName_;
    std::deque<SongBuilder> songs_;
    int logFormat_ = 1;
    std::pair<uint16_t, uint16_t> logVersion_{1, 0};
    std::vector<NetworkSpec> networks_;
    std::vector<OutputPathSpec> outputPaths_;
    std::vector<std::pair<std::string, std::vector<uint8_t>>> scorePages_;
    std::vector<uint8_t> albumArtwork_;
    std::vector<std::pair<std::string, std::string>> outputPathDevices_;
};

} // namespace vesk::fixtures
