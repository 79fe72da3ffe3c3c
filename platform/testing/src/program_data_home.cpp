/*
 * Builds a temporary home with a copy of a show and a settings file naming it, then points HOME
 * and XDG_DATA_HOME at it.
 */
#include "platform_testing/program_data_home.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vesk::fixtures {

ProgramDataHome::ProgramDataHome(const std::string& showSource, const std::string& showFolderName)
{
    const std::filesystem::path data = std::filesystem::path(home_.Path()) / "data";
    dataFolder_ = (data / "quenta").string();
    showFolder_ = (data / "quenta" / showFolderName).string();
    std::filesystem::create_directories(showFolder_);
    std::filesystem::copy(showSource, showFolder_, std::filesystem::copy_options::recursive);
    std::ofstream settings(std::filesystem::path(dataFolder_) / "show_settings.vesk");
    // The name enters the JSON unescaped, so it must hold no quote or backslash.
    settings << R"({"showFolder": ")" << showFolderName << R"("})" << '\n';
    if (!settings)
        throw std::runtime_error("Unable to write the show settings in " + dataFolder_);
    // The environment changes last, so an exception above leaves it as it was.
    setenv("HOME", home_.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", data.c_str(), 1);
}

} // namespace vesk::fixtures
