/*
 * Gives each OSC command a default reaction: nothing happens, except that errors are printed to
 * standard error. The command processor can therefore call any of them without asking whether a
 * handler reacts to it.
 */
#include "vesk_osc/OscProcInterface.h"

#include "vesk_osc/EscapeNonPrintable.h"

#include <iostream>

namespace vesk::osc {

void OscProcInterface::stop(const std::string&, const std::string&) {}
void OscProcInterface::play(const std::string&, const std::string&) {}
void OscProcInterface::fadeOut(const std::string&, const std::string&, float) {}
// The numbers are seconds, then linear gain; the processor passes false for the flag.
void OscProcInterface::fadeTo(const std::string&, const std::string&, float, float, bool) {}
// The value is a linear gain, and 1.0 stands for a command without a level.
void OscProcInterface::volume(float) {}
void OscProcInterface::advance(const std::string&, const std::string&) {}
void OscProcInterface::pause(const std::string&, const std::string&) {}
void OscProcInterface::eventAdvance(const std::string&, const std::string&, const std::string&) {}

void OscProcInterface::reportError(const std::string& message, const std::string& title)
{
    // The message may carry bytes of the sender's datagram.
    std::cerr << EscapeNonPrintable(title) << ": " << EscapeNonPrintable(message) << std::endl << "\n";
}

void OscProcInterface::sfxPlay(const std::string&, const std::string&) {}
void OscProcInterface::sfxStop(const std::string&, const std::string&) {}
void OscProcInterface::sfxStopAll(const std::string&) {}
// Called before the address is parsed, so the address may still turn out to be invalid.
void OscProcInterface::messageReceived(const OscMessage&) {}
// The numbers are linear gain, then milliseconds: other order and unit than fadeTo.
void OscProcInterface::sfxFadeTo(const std::string&, const std::string&, float, float) {}

} // namespace vesk::osc
