/*
 * Turns a preset row into a QLinearGradient over a rectangle at the origin.
 */
#include "gradientpresets.h"

QLinearGradient makePresetGradient(int style, int width, int height)
{
    const GradientPreset& preset = gradientPreset(style);
    // Horizontal presets span the top edge; the others run corner to corner.
    const QPointF end = preset.horizontal ? QPointF(width, 0) : QPointF(width, height);
    QLinearGradient gradient(QPointF(0, 0), end);
    for (int i = 0; i < preset.stopCount; ++i)
        gradient.setColorAt(preset.stops[i].position, preset.stops[i].color);
    return gradient;
}
