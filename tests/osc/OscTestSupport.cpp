/*
 * Shared helpers for the OSC tests. RecordingHandler turns each handler callback into a Call, with
 * strings and numbers in separate lists, and appends it to a vector it shares with the test;
 * Call's comparison and stream output then let googletest compare whole sequences and print them.
 * The remaining functions provide a Qt application object, an unused UDP port and bytes from hex
 * text.
 */
#include "OscTestSupport.h"

#include <QCoreApplication>
#include <QUdpSocket>

#include <cmath>

namespace vesk::osc::test {

bool Call::operator==(const Call& other) const
{
    // Names and strings must match exactly. The sizes are compared first because the loop indexes
    // both lists with one counter.
    if (name != other.name || texts != other.texts || numbers.size() != other.numbers.size())
        return false;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const float a = numbers[i];
        const float b = other.numbers[i];
        // The direct comparison is needed for infinities, as their difference is NaN. Otherwise
        // the tolerance is 1e-5 up to a magnitude of 1 and relative above that, so 1500 allows
        // 0.015. The condition is negated as a whole so that a NaN counts as different.
        if (!(a == b || std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(b))))
            return false;
    }
    return true;
}

// googletest uses this to print mismatches; a default fade out reads fadeOut("" "" 0.25 ).
std::ostream& operator<<(std::ostream& out, const Call& call)
{
    out << call.name << "(";
    for (const auto& text : call.texts)
        out << '"' << text << "\" ";
    for (const float number : call.numbers)
        out << number << " ";
    return out << ")";
}

RecordingHandler::RecordingHandler(std::shared_ptr<std::vector<Call>> calls, bool recordErrors)
    : calls_(std::move(calls))
    , recordErrors_(recordErrors)
{
}

RecordingHandler::~RecordingHandler()
{
    // Leaves a last entry from which a test can see when the handler died. The list is still there
    // because the handler holds a share of it.
    calls_->push_back({"destroyed", {}, {}});
}

void RecordingHandler::stop(const std::string& show, const std::string& song)
{
    calls_->push_back({"stop", {show, song}, {}});
}
void RecordingHandler::play(const std::string& show, const std::string& song)
{
    calls_->push_back({"play", {show, song}, {}});
}
void RecordingHandler::fadeOut(const std::string& show, const std::string& song, float seconds)
{
    calls_->push_back({"fadeOut", {show, song}, {seconds}});
}
void RecordingHandler::fadeTo(const std::string& show, const std::string& song, float seconds, float level,
                              bool gotoNextSong)
{
    // Time comes before level here, while sfxFadeTo() records the level first and its time in
    // milliseconds. The flag is stored as 1 or 0 to fit the list of floats.
    calls_->push_back({"fadeTo", {show, song}, {seconds, level, gotoNextSong ? 1.0f : 0.0f}});
}
void RecordingHandler::volume(float level)
{
    calls_->push_back({"volume", {}, {level}});
}
void RecordingHandler::advance(const std::string& show, const std::string& song)
{
    calls_->push_back({"advance", {show, song}, {}});
}
void RecordingHandler::pause(const std::string& show, const std::string& song)
{
    calls_->push_back({"pause", {show, song}, {}});
}
void RecordingHandler::eventAdvance(const std::string& show, const std::string& song,
                                    const std::string& eventId)
{
    calls_->push_back({"eventAdvance", {show, song, eventId}, {}});
}
void RecordingHandler::reportError(const std::string& message, const std::string& title)
{
    // Without recording, the report goes to the base class, which prints it on standard error, so
    // a test can check the real output.
    if (recordErrors_)
        calls_->push_back({"reportError", {message, title}, {}});
    else
        OscProcInterface::reportError(message, title);
}
void RecordingHandler::sfxPlay(const std::string& show, const std::string& effectId)
{
    calls_->push_back({"sfxPlay", {show, effectId}, {}});
}
void RecordingHandler::sfxStop(const std::string& show, const std::string& effectId)
{
    calls_->push_back({"sfxStop", {show, effectId}, {}});
}
void RecordingHandler::sfxStopAll(const std::string& show)
{
    calls_->push_back({"sfxStopAll", {show}, {}});
}
void RecordingHandler::messageReceived(const OscMessage& message)
{
    // Keeps the address only; argument values become visible through the calls that follow.
    calls_->push_back({"messageReceived", {message.address}, {}});
}
void RecordingHandler::sfxFadeTo(const std::string& show, const std::string& effectId, float level,
                                 float durationMs)
{
    calls_->push_back({"sfxFadeTo", {show, effectId}, {level, durationMs}});
}

void EnsureApplication()
{
    // Qt allows one application object per process, so calling this again, or after another one
    // was created, does nothing.
    if (QCoreApplication::instance() != nullptr)
        return;
    // QCoreApplication keeps a reference to argc and uses argv for as long as it lives, so these
    // are static like the object itself.
    static int argc = 1;
    static char name[] = "osc_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

std::uint16_t FreeUdpPort()
{
    QUdpSocket probe;
    // Port 0 lets the system pick an unused port. The probe closes on return, which frees the port
    // for the caller; if the bind fails the result is 0.
    probe.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress);
    return probe.localPort();
}

QByteArray Hex(const char* text)
{
    // Spaces are just for grouping, so "2f780000 2c69" gives six bytes and "" gives none.
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

} // namespace vesk::osc::test
