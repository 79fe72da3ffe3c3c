#pragma once

#include "vesk_osc/OscMessage.h"
#include "vesk_osc/OscProcInterface.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vesk::osc::test {

// One handler call: the operation, its text arguments and its numbers.
struct Call {
    std::string name;
    std::vector<std::string> texts;
    std::vector<float> numbers;

    bool operator==(const Call& other) const;
};
std::ostream& operator<<(std::ostream& out, const Call& call);

// Records every handler call in order; shares the record so it outlives the handler.
class RecordingHandler : public OscProcInterface {
public:
    explicit RecordingHandler(std::shared_ptr<std::vector<Call>> calls, bool recordErrors = true);
    ~RecordingHandler() override;

    void stop(const std::string& show, const std::string& song) override;
    void play(const std::string& show, const std::string& song) override;
    void fadeOut(const std::string& show, const std::string& song, float seconds) override;
    void fadeTo(const std::string& show, const std::string& song, float seconds, float level,
                bool gotoNextSong) override;
    void volume(float level) override;
    void advance(const std::string& show, const std::string& song) override;
    void pause(const std::string& show, const std::string& song) override;
    void eventAdvance(const std::string& show, const std::string& song, const std::string& eventId) override;
    void reportError(const std::string& message, const std::string& title) override;
    void sfxPlay(const std::string& show, const std::string& effectId) override;
    void sfxStop(const std::string& show, const std::string& effectId) override;
    void sfxStopAll(const std::string& show) override;
    void messageReceived(const OscMessage& message) override;
    void sfxFadeTo(const std::string& show, const std::string& effectId, float level,
                   float durationMs) override;

private:
    std::shared_ptr<std::vector<Call>> calls_;
    bool recordErrors_;
};

// Makes sure a QCoreApplication exists for sockets and the event loop.
void EnsureApplication();

// A UDP port that was free a moment ago.
std::uint16_t FreeUdpPort();

// Bytes from a hex text such as "2f 61 00 00".
QByteArray Hex(const char* text);

} // namespace vesk::osc::test
