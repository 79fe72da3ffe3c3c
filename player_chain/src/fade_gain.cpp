/*
 * Computes a linear gain ramp purely from the times its callers pass in. Nothing here ends a ramp
 * by itself: past its end it stays marked as ramping until Finish, Cancel or Settle is called.
 */
#include "fade_gain.h"

#include <algorithm>
#include <chrono>
#include <cmath>

void FadeGain::Start(Kind kind, double target, double seconds, TimePoint now, std::function<void()> done)
{
    // Read before the fields below change: replacing a 1.0 to 0.0 fade halfway starts the new one
    // at 0.5, without a step.
    from_ = GainAt(now);
    target_ = target;
    seconds_ = std::isfinite(seconds) ? std::max(seconds, 0.0) : 0.0;
    start_ = now;
    kind_ = kind;
    ramping_ = true;
    done_ = std::move(done);
}

void FadeGain::Cancel(TimePoint now)
{
    Settle(GainAt(now));
}

void FadeGain::Settle(double gain)
{
    from_ = target_ = gain;
    ramping_ = false;
    done_ = nullptr;
}

double FadeGain::GainAt(TimePoint now) const
{
    if (!ramping_)
        return target_;
    // A ramp of 0 seconds returns here at its start time, before 0 / 0 below.
    if (IsDoneAt(now))
        return target_;
    const double elapsed = std::chrono::duration<double>(now - start_).count();
    const double part = std::clamp(elapsed / seconds_, 0.0, 1.0);
    return from_ + (target_ - from_) * part;
}

bool FadeGain::IsDoneAt(TimePoint now) const
{
    return ramping_ && std::chrono::duration<double>(now - start_).count() >= seconds_;
}

std::function<void()> FadeGain::Finish()
{
    // Taken out first, because Settle clears done_.
    std::function<void()> done = std::move(done_);
    Settle(target_);
    return done;
}
