/*
 * Keeps the player's controls as atomics; a setter stores its value before raising the change
 * count, so whoever sees the new count reads that value or a later one.
 */
#include "vesk_midi/user_controls.h"

void UserControls::SetTempoScale(double factor)
{
    tempoScale_.store(factor);
    changeCount_.fetch_add(1);
}

double UserControls::GetTempoScale() const
{
    return tempoScale_.load();
}

void UserControls::SetTransposition(int semitones)
{
    transposition_.store(semitones);
    changeCount_.fetch_add(1);
}

int UserControls::GetTransposition() const
{
    return transposition_.load();
}

uint64_t UserControls::GetChangeCount() const
{
    return changeCount_.load();
}
