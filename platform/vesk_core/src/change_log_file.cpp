#include "vesk_core/change_log.h"

#include "kit/path.h"
#include "vesk_core/directories.h"
#include "vesk_core/file_functions.h"
#include "vesk_core/logdata_format.h"

namespace CL {

ChangeLog::ChangeLog(const std::string& logdataPath)
{
    const vesk::core::DataVector bytes = vesk::ReadBinaryFile(logdataPath);
    *this = logdata::Parse(std::string(bytes.begin(), bytes.end()), logdataPath);
    modificationTime_ = vesk::GetFileLastModifiedTime(logdataPath);
}

std::string ChangeLog::GetFileName() const
{
    const std::string show
        = showName_.empty() ? std::string("changelog") : vesk::ForceAllowed(showName_);
    return show + "-" + version_.GetAsString() + ".logdata";
}

std::string ChangeLog::Save(const std::string& folder)
{
    const std::string path
        = kit::path::Join(folder.empty() ? directories.GetShowDirectory() : folder, GetFileName());
    try {
        const std::string text = logdata::Serialize(*this);
        vesk::WriteBinaryFile(path, vesk::core::DataVector(text.begin(), text.end()));
        modificationTime_ = vesk::GetFileLastModifiedTime(path);
    } catch (const std::exception&) {
        throw std::runtime_error("Unable to save change log: " + path);
    }
    return path;
}

} // namespace CL
