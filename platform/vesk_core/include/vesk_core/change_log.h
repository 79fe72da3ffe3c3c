#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "kit/numeric_string_compare.h"
#include "vesk_core/song_log.h"
#include "vesk_core/version.h"

namespace CL {

// An OSC network destination. Protocol 0 is UDP, 1 TCP.
struct NetworkPath {
    std::string Name;
    std::string NetworkId;
    std::string IpAddress;
    int32_t Port = 0;
    int Protocol = 0;

    NetworkPath();
    NetworkPath(std::string name, std::string networkId, std::string ip, int32_t port, int protocol);

    bool operator==(const NetworkPath& other) const = default;
};
using NetworkPathVectorT = std::vector<NetworkPath>;

// One of the show's output paths and the audio device it is assigned to.
class OutputPath {
public:
    OutputPath();
    OutputPath(std::string id, std::string name, std::string deviceId);
    OutputPath(std::string id, std::string name, std::string deviceId, std::string deviceName);

    const std::string& GetId() const;
    const std::string& GetName() const;
    const std::string& GetDeviceId() const;
    const std::string& GetDeviceName() const;

    bool operator==(const OutputPath& other) const = default;

private:
    std::string id_;
    std::string name_;
    std::string deviceId_;
    std::string deviceName_;
};
using OutputPathMap = std::map<std::string, OutputPath>;

// A change log in a format this program cannot read.
class ChangeLogVersionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~ChangeLogVersionError() override;
};

// A show's change log: version, names, network destinations, output paths and one log per song.
// Members take no lock; holders of the active log lock it.
class ChangeLog {
public:
    using SongMap = std::map<std::string, SongLog, kit::NumericStringCompare>;

    ChangeLog();
    // Loads a ".logdata" file; ChangeLogVersionError or std::runtime_error naming the file.
    explicit ChangeLog(const std::string& logdataPath);

    const cmn::VESKVersion& GetVersion() const;
    cmn::VESKVersion& GetVersion();
    void SetVersion(const cmn::VESKVersion& v);

    // Seconds since 1970 of the file's last write; 0 for a log never loaded or saved.
    uint32_t GetModificationTime() const;
    void SetModificationTime(uint32_t secondsSince1970);

    const SongMap& GetSongLogs() const;
    // Unknown song: std::out_of_range.
    const SongLog& GetSongLog(const std::string& song) const;
    SongLog& GetSongLog(const std::string& song);
    bool HasSongLog(const std::string& song) const;
    // The song's log, added empty when missing.
    SongLog& AddSongLog(const std::string& song);

    std::string GetShowName() const;
    std::string GetCustomerName() const;
    void SetShowName(const std::string& name);
    void SetCustomerName(const std::string& name);

    const NetworkPathVectorT& GetNetworks() const;
    void SetNetworks(const NetworkPathVectorT& networks);

    // Keyed by output-path id.
    const OutputPathMap& GetOutputPaths() const;
    void SetOutputPaths(const OutputPathMap& paths);

    double VolumeAtTick(const std::string& song, uint32_t tick) const;

    // The id "E<n>" with the smallest n from 1 that no event of any song uses.
    std::string FirstFreeEventId() const;

    // Writes "<show>-<major>.<minor>.logdata" into folder (the show folder when empty) through a
    // temporary file, and returns the file's path.
    std::string Save(const std::string& folder);
    // The file name Save writes.
    std::string GetFileName() const;

    // Format 2 logs are read-only.
    bool IsReadOnly() const;
    void SetReadOnly(bool readOnly);

private:
    cmn::VESKVersion version_;
    uint32_t modificationTime_ = 0;
    std::string showName_;
    std::string customerName_;
    NetworkPathVectorT networks_;
    OutputPathMap outputPaths_;
    SongMap songs_;
    bool readOnly_ = false;
};

// Version, names, networks, output paths and song logs; a song log missing on one side equals an
// empty one. The modification time is not compared.
bool operator==(const ChangeLog& a, const ChangeLog& b);
bool operator!=(const ChangeLog& a, const ChangeLog& b);

} // namespace CL
