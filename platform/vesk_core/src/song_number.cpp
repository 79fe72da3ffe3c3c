/*
 * Reduces a song number to a form for comparison in a single pass, lowering ASCII letters and
 * skipping the zeros that lead a run of digits.
 */
#include "song_number.h"

namespace vesk_midi::showdata {
namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

std::string LooseSongNumber(const std::string& number)
{
    std::string loose;
    loose.reserve(number.size());
    for (size_t i = 0; i < number.size(); ++i) {
        const bool startsDigitRun = IsDigit(number[i]) && (i == 0 || !IsDigit(number[i - 1]));
        if (startsDigitRun) {
            // Stops at the run's last digit, so "000" becomes "0" and does not vanish.
            while (number[i] == '0' && i + 1 < number.size() && IsDigit(number[i + 1]))
                ++i;
        }
        loose.push_back(Lower(number[i]));
    }
    return loose;
}

} // namespace vesk_midi::showdata
