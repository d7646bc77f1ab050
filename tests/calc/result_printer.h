#pragma once

#include <ostream>

#include "calc/calculator.h"

namespace calc {

// Lets failures show a result as it reads, not as bytes.
inline void PrintTo(const Result& r, std::ostream* os) {
    static const char* const names[] = {"Keep", "Show", "Overflow"};
    *os << names[static_cast<int>(r.outcome)] << " \"" << r.text << '"';
}

}  // namespace calc
