#pragma once

#include <string>

#include "vesk_core/change_log.h"

namespace vesk::qt {

// The machine's choice of audio device for each of the show's output paths, kept in the show
// folder as {"outputpaths":[{"id":…,"hwid":…},…]}. Only the id and the device id of a path
// belong to the file. Plain functions, no state; called on the GUI thread.

// "outputpathdevices.json" inside the show folder registered with the core library.
std::string AssignmentFilePath();

// The file's paths keyed by id, each with an empty name and its device id; a later element
// with the same id wins. Throws std::runtime_error naming what is wrong; never returns part.
CL::OutputPathMap ReadAssignmentFile(const std::string& filePath);

// Writes the map compactly, in the map's order, through a temporary file renamed over the old
// one, so a failed write leaves the old file whole. Throws std::runtime_error on failure;
// returns true otherwise.
bool WriteAssignmentFile(const std::string& filePath, const CL::OutputPathMap& paths);

} // namespace vesk::qt
