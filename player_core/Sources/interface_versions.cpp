/*
 * Saves, switches and versions the active change log. The save calls differ mainly in the version
 * they hand to Save_, which writes the log and records its file name both as the current one and
 * in versionMap_. SetChangelogFilename instead makes a named file the active log, then records it
 * in the same two places. Version reads and writes go through an exclusive or shared hold on the
 * log that lasts for one scope.
 */
#include <limits>
#include <stdexcept>
#include <typeinfo>

#include "interface.h"
#include "kit/format.h"
#include "kit/path.h"
#include "player.h"
#include "vesk_core/active_change_log.h"
#include "vesk_core/caesura_targets.h"
#include "vesk_core/change_log_repair.h"
#include "vesk_core/directories.h"

namespace {

// A version number within the 16 bits a version keeps.
uint16_t VersionNumber(long value)
{
    if (value < 0 || value > std::numeric_limits<uint16_t>::max())
        throw std::out_of_range(kit::format("Version number %ld is outside 0 to 65535", value));
    return static_cast<uint16_t>(value);
}

} // namespace

// Sets the version that nextVersion derives from the current one, then saves under it. If the save
// throws, the previous version is put back and neither the file name nor versionMap_ has changed.
std::string Interface::Save_(const std::function<cmn::VESKVersion(const cmn::VESKVersion&)>& nextVersion)
{
    {
        ActiveChangeLogExclusive log;
        CL::ChangeLog& changeLog = log.Get();
        const cmn::VESKVersion previous = changeLog.GetVersion();
        changeLog.SetVersion(nextVersion(previous));
        std::string path;
        try {
            path = changeLog.Save("");
        } catch (...) {
            changeLog.SetVersion(previous);
            throw;
        }
        changeLogFilename_ = kit::path::basename(path);
        versionMap_[changeLog.GetVersion()] = changeLogFilename_;
    }
    // GetLogVersion takes its own shared hold, so the inner block gives up the exclusive one
    // first.
    return GetLogVersion();
}

std::string Interface::SaveChangelog(int majorVersion, int minorVersion)
{
    // Both numbers are checked before Save_ runs, so one out of range throws std::out_of_range
    // with the log untouched.
    const cmn::VESKVersion version(VersionNumber(majorVersion), VersionNumber(minorVersion));
    try {
        return Save_([&](const cmn::VESKVersion&) { return version; });
    } catch (const std::bad_cast&) {
        throw std::runtime_error("Error occurred while attempting to save changelog");
    }
}

// From 3.7 a new major gives 4.0 and a new minor 3.8. The sum is taken as a long, so 65535 becomes
// 65536 and is refused instead of wrapping to 0.
std::string Interface::SaveChangelog(bool newMajor)
{
    return Save_([newMajor](const cmn::VESKVersion& current) {
        if (newMajor)
            return cmn::VESKVersion(VersionNumber(current.major_version + 1L), 0);
        return cmn::VESKVersion(current.major_version, VersionNumber(current.minor_version + 1L));
    });
}

// Raises the major number but keeps the minor: 3.7 becomes 4.7.
std::string Interface::SaveChangelogCopy()
{
    return Save_([](const cmn::VESKVersion& current) {
        return cmn::VESKVersion(VersionNumber(current.major_version + 1L), current.minor_version);
    });
}

std::string Interface::GetChangelogFilename() const
{
    return kit::path::Join(directories.GetShowDirectory(), changeLogFilename_);
}

// Playback is halted before the log is replaced. The name is stored only after CreateChangeLog
// returns, so an exception there keeps the previous name.
void Interface::SetChangelogFilename(std::string filename)
{
    GetPlayer().HaltPlayback();
    CreateChangeLog(kit::path::Join(directories.GetShowDirectory(), filename));
    changeLogFilename_ = filename;
    invertedLoopEventCount_ = CL::FixInvertedPairedEvents(*showData_, invertedLoopEventDescription_);
    LoadChangeLogEditor();
    ActiveChangeLogShared log;
    versionMap_[log.Get().GetVersion()] = filename;
}

std::string Interface::GetLogVersion()
{
    ActiveChangeLogShared log;
    return log.Get().GetVersion().GetAsString();
}

void Interface::SetLogVersion(std::string version)
{
    ActiveChangeLogExclusive log;
    log.Get().GetVersion().SetWithString(version);
}

Interface::LogMap Interface::GetLogMap() const
{
    LogMap logs;
    for (const auto& [version, filename] : versionMap_)
        logs[version.GetAsString()] = filename;
    return logs;
}

void Interface::SetVersionTarget(long target)
{
    CL::SetCaesuraVersionTarget(static_cast<uint32_t>(target));
}

void Interface::LoadNewChangeLog()
{
    GetPlayer().LoadNewChangeLog(
        [this](unsigned tick) { return editor_->GetTickIndexNotBoundedByExistingCut(tick); });
}

void Interface::MovePlayheadOutOfCut(unsigned start, unsigned end)
{
    GetPlayer().MovePlayheadOutOfCut(start, end, [this](unsigned tick) {
        return editor_->GetTickIndexNotBoundedByCutAndOneBeatBefore(tick);
    });
}
