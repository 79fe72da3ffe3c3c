/*
 * Walks both texts in step, comparing a pair of digit runs as numbers and other positions as
 * single bytes. The first real difference decides at once, while a difference in leading zeros is
 * only remembered until both texts end.
 */
#include "kit/numeric_string_compare.h"

#include <cctype>

namespace kit {

namespace {

bool isDigit(char c)
{
    // The cast matters because std::isdigit is undefined for negative char values.
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

struct DigitRun {
    std::size_t begin;  // first significant digit
    std::size_t end;    // one past the run
    std::size_t length; // digits in the run, zeros included
};

DigitRun readRun(const std::string& s, std::size_t start)
{
    std::size_t end = start;
    while (end < s.size() && isDigit(s[end]))
        ++end;
    std::size_t significant = start;
    // A run of zeros only ends up with no significant digits, so "0" and "000" have equal value.
    while (significant < end && s[significant] == '0')
        ++significant;
    return {significant, end, end - start};
}

// <0, 0, >0 by value; equal values compare equal here.
int compareByValue(const std::string& a, const DigitRun& ra, const std::string& b, const DigitRun& rb)
{
    const std::size_t la = ra.end - ra.begin;
    const std::size_t lb = rb.end - rb.begin;
    // With leading zeros gone, more digits means a larger number. No integer is built, so runs of
    // any length cannot overflow.
    if (la != lb)
        return la < lb ? -1 : 1;
    return a.compare(ra.begin, la, b, rb.begin, lb);
}

} // namespace

bool NumericStringCompare::operator()(const std::string& a, const std::string& b) const
{
    // Leading-zero difference decides only when everything else is equal.
    int zeroTieBreak = 0;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const DigitRun ra = readRun(a, i);
            const DigitRun rb = readRun(b, j);
            if (const int byValue = compareByValue(a, ra, b, rb); byValue != 0)
                return byValue < 0;
            // Only the first such difference counts. For "01.2" and "1.1" it is noted here, but
            // the later 2 against 1 decides.
            if (zeroTieBreak == 0 && ra.length != rb.length)
                zeroTieBreak = ra.length < rb.length ? -1 : 1;
            i = ra.end;
            j = rb.end;
            continue;
        }
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[j]);
        if (ca != cb)
            return ca < cb;
        ++i;
        ++j;
    }
    const bool aDone = i >= a.size();
    const bool bDone = j >= b.size();
    // A text that is a prefix of the other sorts first.
    if (aDone != bDone)
        return aDone;
    return zeroTieBreak < 0;
}

} // namespace kit
