#pragma once
// The 20 built-in break-screen gradients. The setting lock_bg_style stores a 1-based row number;
// the break window paints with makePresetGradient and the option pages read the raw stops.

#include <QColor>
#include <QLinearGradient>

#include <array>

struct GradientStop {
    double position;
    QColor color;
};

struct GradientPreset {
    const char* name;
    bool horizontal;                   // false: top-left to bottom-right corner
    std::array<GradientStop, 4> stops; // only the first stopCount are used
    int stopCount;
};

namespace gradient_presets_detail {
constexpr QColor rgb(unsigned v)
{
    return QColor(int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF));
}
constexpr GradientPreset diagonal3(const char* name, unsigned a, unsigned b, unsigned c)
{
    return {name, false, {{{0.0, rgb(a)}, {0.5, rgb(b)}, {1.0, rgb(c)}, {0.0, QColor()}}}, 3};
}
} // namespace gradient_presets_detail

inline constexpr int gradientPresetCount = 20;

inline constexpr std::array<GradientPreset, gradientPresetCount> gradientPresetTable = [] {
    using gradient_presets_detail::diagonal3;
    return std::array<GradientPreset, gradientPresetCount>{{
        diagonal3("Unicorn", 0xFF0080, 0x7928CA, 0x00FFFF),
        diagonal3("Fruit Punch", 0xA8FF78, 0xFBD786, 0xFF4B2B),
        diagonal3("Sunset Vibes", 0x833AB4, 0xFD1D1D, 0xFCB045),
        diagonal3("Ocean Breeze", 0x00E1FD, 0x1453E8, 0x8A2BE2),
        diagonal3("Solar Flare", 0xFFE259, 0xFFA751, 0xFF0076),
        diagonal3("Neon Nights", 0x0052D4, 0xDF362D, 0xFFC837),
        diagonal3("Acid", 0x00FF87, 0x60EFFF, 0x0061FF),
        diagonal3("Lava", 0x8A2387, 0xE94057, 0xF27121),
        diagonal3("Peacock", 0x00C9FF, 0x92FE9D, 0xE100FF),
        diagonal3("Sunset", 0x590FB7, 0xFF0844, 0xFFB199),
        diagonal3("Nebula", 0xB820FF, 0x3246FF, 0x00FFFF),
        diagonal3("Berry Splash", 0xFECFEF, 0xB711EB, 0x0061FF),
        diagonal3("Retro Wave", 0x00B4DB, 0xF2317F, 0xFF512F),
        diagonal3("Tropical", 0xF2A65A, 0x77EE8B, 0x00C9FF),
        diagonal3("Moonlight", 0x141E30, 0x243B55, 0xD31027),
        diagonal3("Tangerine", 0xFFD194, 0xFF1361, 0x4A00E0),
        diagonal3("Polar", 0xE0EAFC, 0xCFDEF3, 0x2575FC),
        diagonal3("Flame", 0x3A1C71, 0xD76D77, 0xFFAF7B),
        diagonal3("Magic", 0x00F260, 0x0575E6, 0xE94057),
        diagonal3("Galaxy", 0x00C6FF, 0x0072FF, 0xFF0080),
    }};
}();

// The row of preset number style (1-based); any number outside 1..20 selects row 1.
constexpr const GradientPreset& gradientPreset(int style)
{
    return gradientPresetTable[(style >= 1 && style <= gradientPresetCount) ? style - 1 : 0];
}

// The preset's gradient over a width x height rectangle at the origin.
QLinearGradient makePresetGradient(int style, int width, int height);
