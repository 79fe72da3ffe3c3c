#pragma once

#include "interface.h"
#include "vesk_osc/OscProcInterface.h"

#include <QObject>

#include <memory>
#include <string>

namespace vesk {

// The program's handler of incoming OSC commands, over the open show's player. Transport acts on
// the player directly; fades are asked of the main window through signals, and every command that
// starts or resumes playback asks it to send the cues it held back. A command naming another show
// or song is ignored. Levels and fade times from the network are refused when not finite and held
// to what the player takes: levels 0 to 1.0 (full), fade times 0 to 10 seconds.
//
// GUI thread: the server calls it synchronously; the signals go to the main window directly.
class VeskOscCallbacks : public QObject, public osc::OscProcInterface {
    Q_OBJECT
public:
    VeskOscCallbacks(std::shared_ptr<Interface> player, std::string showName);
    ~VeskOscCallbacks() override;

    void stop(const std::string& show, const std::string& song) override;
    void play(const std::string& show, const std::string& song) override;
    void fadeOut(const std::string& show, const std::string& song, float seconds) override;
    void fadeTo(const std::string& show, const std::string& song, float seconds, float level,
                bool gotoNextSong) override;
    void volume(float level) override;
    void advance(const std::string& show, const std::string& song) override;
    void pause(const std::string& show, const std::string& song) override;
    void eventAdvance(const std::string& show, const std::string& song, const std::string& eventId) override;
    void messageReceived(const osc::OscMessage& message) override;

signals:
    void FadeRequested(float fadeTime);
    void FadeToRequested(float fadeTime, float targetVolumePercent, bool gotoNextSong);
    void RequestPlayQueudOscEvents();
    void Notification();

private:
    bool Matches_(const std::string& show, const std::string& song) const;
    bool ShowMatches_(const std::string& show) const;
    void PlayAnotherSong_(const std::string& song);
    void SeekAndContinue_(unsigned target);
    void ContinueAndFlush_();

    std::shared_ptr<Interface> player_;
    std::string showName_;
    std::string oscShowName_;
};

} // namespace vesk
