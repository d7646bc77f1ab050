// libFuzzer target over the recalculation: the first byte picks the mode (-1 to 5, so unknown
// modes on both sides are hit), the rest is the k text up to the first newline and the r text
// after it. Beyond the sanitizers, it traps on any result the calculator cannot produce.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "calc/calculator.h"

namespace {

bool isDecimal(std::string_view s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isScientific(std::string_view s) {
    return s.size() == 23 && s[0] == ' ' && s[2] == '.' && s.substr(17, 2) == "E+";
}

bool plausible(const calc::Result& r, int mode) {
    using calc::Outcome;
    if (mode < 1 || mode > 4) return r.outcome == Outcome::Keep && r.text.empty();
    if (r.outcome == Outcome::Overflow) return mode >= 3 && r.text.empty();
    if (r.outcome != Outcome::Show) return false;
    if (r.text.empty()) return true;
    if (mode <= 2) return r.text == calc::kTooBig || isDecimal(r.text);
    return isScientific(r.text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int mode = data[0] % 7 - 1;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto cut = std::min(rest.find('\n'), rest.size());
    const std::string_view k = rest.substr(0, cut);
    const std::string_view r = rest.substr(std::min(cut + 1, rest.size()));
    if (!plausible(calc::recalculate(k, r, mode), mode)) __builtin_trap();
    return 0;
}
