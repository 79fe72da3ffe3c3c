/*
 * Turns a decoded OSC message into calls on the handler. Process is the entry: the message is
 * first announced to the handler, then its address is parsed and one of three branches, effect,
 * event or general, matches the action and converts the arguments. A standard exception from any
 * of these steps goes back to the handler as an error report. An unknown action throws for an
 * event but is silently ignored for effects and general commands.
 */
#include "vesk_osc/OscCommandProcessor.h"

#include <cmath>
#include <exception>
#include <numbers>
#include <stdexcept>
#include <string_view>

namespace vesk::osc {

using namespace std::string_view_literals;

namespace {

constexpr float DefaultFadeSeconds = 0.25f;
// This is a linear gain, not decibels; 0.5 is about -6 dB.
constexpr float DefaultFadeLevel = 0.5f;

// Lets a caller test an argument before converting it, since a conversion the type does not
// support throws.
bool IsNumber(const OscParam& argument)
{
    return argument.type == OscParamType::Int32 || argument.type == OscParamType::Float32;
}

// 10^(dB / 20), as exp, which is about twice as fast as pow.
float GainOfDecibels(double decibels)
{
    // For example, -20 dB gives exp(-2.3026), which is 0.1, and 0 dB gives 1.
    return static_cast<float>(std::exp(decibels * (std::numbers::ln10 / 20.0)));
}

// Fade levels take whole decibels: the value is truncated toward zero.
float GainOfWholeDecibels(const OscParam& argument)
{
    // A value of -6.9 is taken as -6 dB, a gain of about 0.501.
    return GainOfDecibels(std::trunc(static_cast<double>(argument.toFloat32())));
}

// Parsed on first use and then shared by every general stop.
const OscAddress& StopAllEffectsAddress()
{
    static const OscAddress address = OscAddress::Parse("/vesk/sfx/*/stop");
    return address;
}

} // namespace

OscCommandProcessor::OscCommandProcessor(std::unique_ptr<OscProcInterface> handler)
    : handler_(std::move(handler))
{
}

void OscCommandProcessor::Process(const OscMessage& message)
{
    // Without a handler there is nobody to call or to report to, so the message is dropped.
    if (!handler_)
        return;
    try {
        Dispatch_(message);
    } catch (const std::exception& e) {
        handler_->reportError(e.what(), "Unable to process OSC command");
    }
}

void OscCommandProcessor::Dispatch_(const OscMessage& message)
{
    // This comes before parsing, so the handler also sees messages whose address is then refused.
    handler_->messageReceived(message);
    const OscAddress address = OscAddress::Parse(message.address);
    // The effect flag is tested first, so an address that names both an effect and an event goes
    // to the effect branch.
    if (address.isEffect)
        DispatchEffect_(address, message);
    else if (address.isEvent)
        DispatchEvent_(address);
    else
        DispatchGeneral_(address, message);
}

void OscCommandProcessor::DispatchEffect_(const OscAddress& address, const OscMessage& message)
{
    const auto& arguments = message.arguments;
    // Play and stop act only without arguments, and fadeto only with at least one; other
    // combinations do nothing.
    if (arguments.empty()) {
        if (address.action == "play"sv)
            handler_->sfxPlay(address.show, address.id);
        else if (address.action == "stop"sv && address.id == "*"sv)
            handler_->sfxStopAll(address.show);
        else if (address.action == "stop"sv)
            handler_->sfxStop(address.show, address.id);
    } else if (address.action == "fadeto"sv) {
        float level = DefaultFadeLevel;
        float milliseconds = DefaultFadeSeconds * 1000.0f;
        // Exactly two arguments mean decibels, then seconds; any other count keeps both defaults.
        // The effect call takes milliseconds, so 1.5 is passed on as 1500.
        if (arguments.size() == 2) {
            level = GainOfWholeDecibels(*arguments[0]);
            milliseconds = arguments[1]->toFloat32() * 1000.0f;
        }
        handler_->sfxFadeTo(address.show, address.id, level, milliseconds);
    }
}

void OscCommandProcessor::DispatchEvent_(const OscAddress& address)
{
    if (address.action != "advance"sv && address.action != "go"sv)
        throw std::runtime_error("Unknown command for OSC event command.");
    handler_->eventAdvance(address.show, address.song, address.id);
}

void OscCommandProcessor::DispatchGeneral_(const OscAddress& address, const OscMessage& message)
{
    const auto& arguments = message.arguments;
    const std::string_view action = address.action;
    if (action == "advance"sv || action == "go"sv) {
        handler_->advance(address.show, address.song);
    } else if (action == "fadeout"sv) {
        // A first argument that is not a number falls back to the default time here instead of
        // throwing.
        const bool given = !arguments.empty() && IsNumber(*arguments[0]);
        handler_->fadeOut(address.show, address.song, given ? arguments[0]->toFloat32() : DefaultFadeSeconds);
    } else if (action == "fadeto"sv) {
        float level = DefaultFadeLevel;
        float seconds = DefaultFadeSeconds;
        if (arguments.size() == 2) {
            level = GainOfWholeDecibels(*arguments[0]);
            seconds = arguments[1]->toFloat32();
        }
        // Time comes before level and stays in seconds, unlike in the effect's fade call.
        handler_->fadeTo(address.show, address.song, seconds, level, false);
    } else if (action == "stop"sv) {
        handler_->stop(address.show, address.song);
        // The empty message makes the effect branch see no arguments and reach sfxStopAll, even if
        // this stop carried some.
        DispatchEffect_(StopAllEffectsAddress(), OscMessage{});
    } else if (action == "play"sv) {
        handler_->play(address.show, address.song);
    } else if (action == "pause"sv) {
        handler_->pause(address.show, address.song);
    } else if (action == "volume"sv) {
        // A level that is not a number fails its conversion: taken as no level, it would mean full level.
        handler_->volume(arguments.empty() ? 1.0f : GainOfDecibels(arguments[0]->toFloat32()));
    }
}

} // namespace vesk::osc
