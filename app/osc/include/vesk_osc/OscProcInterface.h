/*
 * Receives the commands that OscCommandProcessor reads from message addresses, one operation per
 * kind of command. Because each operation has a default body, a handler overrides just those it
 * supports and the rest stay without effect.
 */
#pragma once

#include "vesk_osc/OscMessage.h"

#include <string>

namespace vesk::osc {

// Handler of decoded OSC commands. An empty show or song means "any".
// Every operation does nothing by default; reportError writes to standard error.
class OscProcInterface {
public:
    virtual void stop(const std::string& show, const std::string& song);
    virtual void play(const std::string& show, const std::string& song);
    virtual void fadeOut(const std::string& show, const std::string& song, float seconds);
    virtual void fadeTo(const std::string& show, const std::string& song, float seconds, float level,
                        bool gotoNextSong);
    virtual void volume(float level);
    virtual void advance(const std::string& show, const std::string& song);
    virtual void pause(const std::string& show, const std::string& song);
    virtual void eventAdvance(const std::string& show, const std::string& song, const std::string& eventId);
    virtual void reportError(const std::string& message, const std::string& title);
    virtual void sfxPlay(const std::string& show, const std::string& effectId);
    virtual void sfxStop(const std::string& show, const std::string& effectId);
    virtual void sfxStopAll(const std::string& show);
    // The message owns its arguments through unique_ptr and cannot be copied, so a handler that
    // keeps them must copy the values out.
    virtual void messageReceived(const OscMessage& message);
    // The duration is named in milliseconds, unlike the seconds of fadeOut and fadeTo.
    virtual void sfxFadeTo(const std::string& show, const std::string& effectId, float level,
                           float durationMs);
    // Virtual because the processor destroys its handler through a pointer to this base.
    virtual ~OscProcInterface() = default;
};

} // namespace vesk::osc
