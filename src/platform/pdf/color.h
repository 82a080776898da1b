#pragma once

#include <cstdint>

namespace tav::pdf {

// An opaque RGB colour, each component between 0 and 1 as PDF wants it.
struct Color {
    double r = 0;
    double g = 0;
    double b = 0;

    // 0xRRGGBB: each byte divided by 255.
    static constexpr Color rgb(std::uint32_t value) {
        return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0};
    }
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color kBlack = Color::rgb(0x000000);
inline constexpr Color kWhite = Color::rgb(0xFFFFFF);

}  // namespace tav::pdf
