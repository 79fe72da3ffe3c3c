#pragma once

// The program with a scripted user (scripted_program_main.cpp) in a process of its own, as the
// end-to-end test starts it: with this process's environment (the JACK server, the data home),
// its standard input a pipe, its standard output and error files. Killed if it still runs when
// the object goes, or when the test process ends (a stalled program, or one asking about unsaved
// edits, would otherwise stay).

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>

#include "platform_testing/temp_folder.h"
#include "platform_testing/tied_process.h"

namespace vesk::e2e {

// What the scripted user does besides pressing Play: one edit before it, and with the stall the
// GUI thread stops answering just after it (the window never closes then).
struct Script {
    bool makeEdit = false;
    bool stallAfterPlay = false;
};
constexpr const char* kEditOption = "--edit";
constexpr const char* kStallOption = "--stall";
// The program's status when a step of the script failed.
constexpr int kScriptFailed = 2;
// The scripted user's line on standard output just before it presses Play, followed by the
// steady clock's count then.
constexpr const char* kPlayLine = "Scripted user presses Play at ";

class ScriptedProgram {
public:
    explicit ScriptedProgram(Script script);
    ~ScriptedProgram();
    ScriptedProgram(const ScriptedProgram&) = delete;
    ScriptedProgram& operator=(const ScriptedProgram&) = delete;

    pid_t Pid() const { return process_->Pid(); }
    // False once the process has ended.
    bool Running();
    // Ends standard input: the scripted user closes the main window.
    void EndInput();
    void Signal(int signalNumber);
    // Waits for the end; the status as waitpid gives it, or none when it did not end in time (it
    // is then killed).
    std::optional<int> Wait(std::chrono::milliseconds patience);
    std::string Errors() const;
    // When the scripted user pressed Play, once it has.
    std::optional<std::chrono::steady_clock::time_point> PlayPressedAt();

private:
    fixtures::TempFolder folder_;
    int input_ = -1;
    std::optional<fixtures::TiedProcess> process_;
    std::optional<std::chrono::steady_clock::time_point> playPressedAt_;
};

} // namespace vesk::e2e
