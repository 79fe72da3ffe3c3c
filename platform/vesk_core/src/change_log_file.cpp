/*
 * Moves a change log between memory and a .logdata file. Loading reads the text with a size limit
 * and parses it; saving serializes the log under a name built from show and version. Failures to
 * read or save become runtime_error with the path in the message.
 */
#include "vesk_core/change_log.h"

#include <stdexcept>
#include <system_error>

#include "kit/path.h"
#include "vesk_core/directories.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/logdata_format.h"

namespace CL {

ChangeLog::ChangeLog(const std::string& logdataPath)
{
    std::string text;
    try {
        text = vesk::ReadTextFile(logdataPath, logdata::kMaxFileSize);
    } catch (const vesk::FileReadError& e) {
        throw std::runtime_error("Unable to read change log " + logdataPath + ": " + e.Reason());
    }
    *this = logdata::Parse(text, logdataPath);
    // Must follow the assignment from Parse, which replaces the whole object, this field included.
    modificationTime_ = vesk::GetFileLastModifiedTime(logdataPath);
}

std::string ChangeLog::GetFileName() const
{
    const std::string show = showName_.empty() ? std::string("changelog") : vesk::ForceAllowed(showName_);
    return show + "-" + version_.GetAsString() + ".logdata";
}

std::string ChangeLog::Save(const std::string& folder)
{
    const std::string path =
        kit::path::Join(folder.empty() ? directories.GetShowDirectory() : folder, GetFileName());
    try {
        const std::string text = logdata::Serialize(*this);
        vesk::WriteBinaryFile(path, vesk::core::DataVector(text.begin(), text.end()));
        // Read back from the written file, so the field matches the disk as it does after loading.
        modificationTime_ = vesk::GetFileLastModifiedTime(path);
    } catch (const std::system_error& e) {
        throw std::runtime_error("Unable to save change log: " + path + ": " + e.code().message());
    } catch (const std::exception& e) {
        throw std::runtime_error("Unable to save change log: " + path + ": " + e.what());
    }
    return path;
}

} // namespace CL
