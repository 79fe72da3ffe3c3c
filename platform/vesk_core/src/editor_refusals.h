/*
 * Builds the editor's refusal messages in one place. The functions return the exception without
 * throwing it, so each caller writes the throw itself and the control flow stays visible there.
 */
#pragma once

#include <cstdint>
#include <string>

#include "vesk_core/editor.h"

// Why the editor refuses an operation; each is raised as CL::EditorError.
namespace CL::refusal {

inline EditorError NoSongSelected()
{
    return EditorError("No song is selected for editing.");
}
inline EditorError ReadOnly()
{
    return EditorError("This change log is read-only.");
}
inline EditorError EndNotAfterStart()
{
    return EditorError("The end of the edit must lie after its start.");
}
inline EditorError NotFound()
{
    return EditorError("The edit was not found in this song.");
}
inline EditorError DuplicateId(const std::string& id)
{
    return EditorError("The event id " + id + " is already used.");
}
inline EditorError UnknownSong(const std::string& song)
{
    return EditorError("Song " + song + " is not part of this show.");
}
inline EditorError OutsideSong()
{
    return EditorError("The edit lies outside the song.");
}
// std::to_string widens the uint8_t to an integer, so code 64 appears as the digits 64 and not as
// a character.
inline EditorError UnknownKind(uint8_t code)
{
    return EditorError("Events of kind " + std::to_string(code) + " cannot be edited.");
}
inline EditorError NoSuchValue()
{
    return EditorError("This kind of edit has no such value.");
}

} // namespace CL::refusal
