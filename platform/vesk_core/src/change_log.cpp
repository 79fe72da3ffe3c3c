/*
 * Keeps a show's edits in memory: one SongLog per song, plus show-wide data such as version,
 * names, networks and output paths. AddSongLog creates a song's entry when there is none, whereas
 * GetSongLog throws for a missing one. New event ids are chosen by looking through the events of
 * all songs together. Equality compares content and leaves out the modification time and the
 * read-only flag. Nothing here takes a lock.
 */
#include "vesk_core/change_log.h"

#include <charconv>
#include <utility>
#include <vector>

namespace CL {

NetworkPath::NetworkPath() = default;

NetworkPath::NetworkPath(std::string name, std::string networkId, std::string ip, int32_t port, int protocol)
    : Name(std::move(name))
    , NetworkId(std::move(networkId))
    , IpAddress(std::move(ip))
    , Port(port)
    , Protocol(protocol)
{
}

OutputPath::OutputPath() = default;

OutputPath::OutputPath(std::string id, std::string name, std::string deviceId)
    : OutputPath(std::move(id), std::move(name), std::move(deviceId), std::string())
{
}

OutputPath::OutputPath(std::string id, std::string name, std::string deviceId, std::string deviceName)
    : id_(std::move(id))
    , name_(std::move(name))
    , deviceId_(std::move(deviceId))
    , deviceName_(std::move(deviceName))
{
}

const std::string& OutputPath::GetId() const
{
    return id_;
}
const std::string& OutputPath::GetName() const
{
    return name_;
}
const std::string& OutputPath::GetDeviceId() const
{
    return deviceId_;
}
const std::string& OutputPath::GetDeviceName() const
{
    return deviceName_;
}

ChangeLogVersionError::~ChangeLogVersionError() = default;

ChangeLog::ChangeLog() = default;

const cmn::VESKVersion& ChangeLog::GetVersion() const
{
    return version_;
}
cmn::VESKVersion& ChangeLog::GetVersion()
{
    return version_;
}
void ChangeLog::SetVersion(const cmn::VESKVersion& v)
{
    version_ = v;
}

uint32_t ChangeLog::GetModificationTime() const
{
    return modificationTime_;
}
void ChangeLog::SetModificationTime(uint32_t secondsSince1970)
{
    modificationTime_ = secondsSince1970;
}

const ChangeLog::SongMap& ChangeLog::GetSongLogs() const
{
    return songs_;
}

// Throws for a song without an entry instead of creating one, so ask HasSongLog first where a
// missing entry is normal.
const SongLog& ChangeLog::GetSongLog(const std::string& song) const
{
    const auto found = songs_.find(song);
    if (found == songs_.end()) {
        throw std::out_of_range("Song " + song + " has no change log.");
    }
    return found->second;
}

// Shares the const lookup and its exception. The const_cast is allowed because this overload runs
// on a non-const log, which owns the entry.
SongLog& ChangeLog::GetSongLog(const std::string& song)
{
    return const_cast<SongLog&>(std::as_const(*this).GetSongLog(song));
}

bool ChangeLog::HasSongLog(const std::string& song) const
{
    return songs_.count(song) != 0;
}

// An existing log is returned unchanged, so repeated calls lose no events. A new one is
// constructed from the song number, the second argument.
SongLog& ChangeLog::AddSongLog(const std::string& song)
{
    return songs_.try_emplace(song, song).first->second;
}

std::string ChangeLog::GetShowName() const
{
    return showName_;
}
std::string ChangeLog::GetCustomerName() const
{
    return customerName_;
}
void ChangeLog::SetShowName(const std::string& name)
{
    showName_ = name;
}
void ChangeLog::SetCustomerName(const std::string& name)
{
    customerName_ = name;
}

const NetworkPathVectorT& ChangeLog::GetNetworks() const
{
    return networks_;
}
void ChangeLog::SetNetworks(const NetworkPathVectorT& networks)
{
    networks_ = networks;
}

const OutputPathMap& ChangeLog::GetOutputPaths() const
{
    return outputPaths_;
}
void ChangeLog::SetOutputPaths(const OutputPathMap& paths)
{
    outputPaths_ = paths;
}

double ChangeLog::VolumeAtTick(const std::string&, uint32_t) const
{
    return 1.0;
}

std::string ChangeLog::FirstFreeEventId() const
{
    // With N events some n in 1..N+1 is free, so only those numbers need marking.
    std::size_t eventCount = 0;
    for (const auto& [song, log] : songs_)
        eventCount += log.TotalEventCount();
    // Index 0 stays unused and index N+1 must exist. With E1, E2 and E4 the count is 3, the flags
    // run from 0 to 4, and the result is E3.
    std::vector<bool> taken(eventCount + 2, false);
    for (const auto& [song, log] : songs_) {
        log.ForEachEvent([&taken](const cmn::VeskEvent& e) {
            const std::string id = e.EventId();
            // Only spellings this method could return count as taken: E07 is skipped because it
            // differs from E7.
            if (id.size() < 2 || id[0] != 'E' || id[1] == '0')
                return;
            std::size_t number = 0;
            // The end check drops ids such as E5a, the error check drops numbers too big for
            // size_t, and the last test drops those beyond the range searched.
            const auto [end, error] = std::from_chars(id.data() + 1, id.data() + id.size(), number);
            if (error == std::errc() && end == id.data() + id.size() && number < taken.size())
                taken[number] = true;
        });
    }
    std::size_t free = 1;
    while (taken[free])
        ++free;
    return "E" + std::to_string(free);
}

bool ChangeLog::IsReadOnly() const
{
    return readOnly_;
}
void ChangeLog::SetReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
}

namespace {

// Each song of a also in b, or else empty in b.
bool SongLogsMatch(const ChangeLog::SongMap& a, const ChangeLog::SongMap& b)
{
    // Takes the place of a song that b lacks, so a missing entry need not make the logs differ.
    const SongLog empty;
    for (const auto& [song, log] : a) {
        const auto other = b.find(song);
        if (!(log == (other == b.end() ? empty : other->second))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool operator==(const ChangeLog& a, const ChangeLog& b)
{
    // One pass misses songs found only in b, so the match runs in both directions.
    return a.GetVersion() == b.GetVersion() && a.GetShowName() == b.GetShowName() &&
           a.GetCustomerName() == b.GetCustomerName() && a.GetNetworks() == b.GetNetworks() &&
           a.GetOutputPaths() == b.GetOutputPaths() && SongLogsMatch(a.GetSongLogs(), b.GetSongLogs()) &&
           SongLogsMatch(b.GetSongLogs(), a.GetSongLogs());
}

bool operator!=(const ChangeLog& a, const ChangeLog& b)
{
    return !(a == b);
}

} // namespace CL
