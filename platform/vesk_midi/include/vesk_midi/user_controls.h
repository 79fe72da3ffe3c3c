#pragma once

#include <atomic>
#include <cstdint>

// The user's tempo scale and transposition: written on the GUI thread, read on any thread.
class UserControls {
public:
    void SetTempoScale(double factor);
    double GetTempoScale() const;
    void SetTransposition(int semitones);
    int GetTransposition() const;
    // Grows with every Set…, so readers can tell that something changed.
    uint64_t GetChangeCount() const;

private:
    std::atomic<double> tempoScale_{1.0};
    std::atomic<int> transposition_{0};
    std::atomic<uint64_t> changeCount_{0};
};
