#pragma once

#include <string_view>

// The faces the layout and the pages may name. A name is checked when the table that holds it is
// compiled, so a face the substitution table (raster/fonts.h) does not know cannot reach it.
inline constexpr std::string_view kFaceNames[] = {"MS Sans Serif", "Verdana", "System",
                                                  "Terminal",      "Kartika", "Symbol"};

constexpr bool isKnownFace(std::string_view face) {
    for (const std::string_view known : kFaceNames)
        if (known == face) return true;
    return false;
}

// A face name known at compile time; an unknown one does not compile.
struct FaceName {
    consteval FaceName(const char* n) : name(n) {
        if (!isKnownFace(name)) throw "unknown font face";
    }
    std::string_view name;
};
