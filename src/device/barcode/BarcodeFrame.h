#pragma once

#include "Decoder.h"

#include <QColor>
#include <QImage>
#include <QRect>

/** The steps the scanner takes with one window picture: cut out, turn upright, scale, decode, mark. */
namespace BarcodeFrame {

/** Largest side handed to the decoder; bigger frames are scaled down first. */
constexpr int maxDecodedSide = 800;

/**
 * Cuts the view-finder rectangle, given in screen coordinates of the turned window, out of the picture
 * and turns it upright. Only quarter turns count; a null rectangle keeps the whole picture.
 */
QImage upright(const QImage &frame, int rotation, const QRect &viewFinderRect);

/**
 * Decodes an upright frame, scaled down to at most 800 pixels a side, and again turned by a quarter when
 * nothing is found; the points are given in the upright frame's pixels.
 */
Decoder::Result decode(Decoder &decoder, const QImage &upright);

/** Draws a cross of the colour at every point; parts outside the picture are cut off. */
void drawMarkers(QImage &image, const QList<QPointF> &points, const QColor &color);

} // namespace BarcodeFrame
