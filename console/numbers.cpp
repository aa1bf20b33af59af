// Numbers as text, as a single-precision value prints: a sign place, up to
// seven significant digits, no leading zero, an exponent when the plain form
// would need more than seven digits.
#include "console/console.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// The digits of a non-integral or large value, without the sign place.
std::string unsigned_digits(float magnitude) {
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6e", static_cast<double>(magnitude));
    // scientific is d.dddddde[+-]xx
    std::string digits(scientific, 1);
    digits.append(scientific + 2, 6);
    const int exponent = std::atoi(scientific + 9);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    const int count = static_cast<int>(digits.size());
    const int plain_digits = exponent >= 0 ? std::max(exponent + 1, count) : -exponent - 1 + count;
    std::string text;
    if (plain_digits <= 7) {
        if (exponent < 0) {
            text.assign(1, '.').append(static_cast<std::size_t>(-exponent - 1), '0');
            return text.append(digits);
        }
        if (count <= exponent + 1) {
            return digits.append(static_cast<std::size_t>(exponent + 1 - count), '0');
        }
        return digits.insert(static_cast<std::size_t>(exponent + 1), 1, '.');
    }
    text.push_back(digits[0]);
    if (count > 1) {
        text.push_back('.');
        text.append(digits, 1);
    }
    char exponent_text[16];
    std::snprintf(exponent_text, sizeof exponent_text, "E%c%02d", exponent < 0 ? '-' : '+',
                  std::abs(exponent));
    return text + exponent_text;
}

} // namespace

// A space or minus sign and the digits of the value.
std::string number_text(const Console& console, double value) {
    const float single = static_cast<float>(value);
    const float magnitude = std::fabs(single);
    const std::string sign = single < 0 ? "-" : " ";
    if (magnitude == 0) {
        return " 0";
    }
    if (magnitude < 1e7f && std::floor(magnitude) == magnitude) {
        return sign + std::to_string(static_cast<long>(magnitude));
    }
    if (!std::isfinite(magnitude)) {
        throw RunError(RunErrorNumber::overflow,
                       console.error_location); // beyond the single-precision range
    }
    return sign + unsigned_digits(magnitude);
}

// number_text followed by one space: what printing a number writes.
std::string number_field(const Console& console, double value) {
    return number_text(console, value) + " ";
}

// The nearest integer, halves away from zero.
long long round_to_integer(double value) {
    return std::llround(value);
}
