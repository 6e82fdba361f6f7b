#pragma once
#include <QPoint>
#include <QPointF>

#include <cmath>

// Image coordinates in real pixels: image pixel (i, j) covers [i - 1/2, i + 1/2[ on each axis,
// so its centre is (i, j) and a click at zoom 1 gives the whole pixel it always gave. Screen
// pixels relative to the displayed image's corner follow the same rule at their own scale.

// The image point under the centre of screen pixel `ecran` at zoom `zoom` (1..5): 1/zoom of an
// image pixel apart from its neighbours.
inline QPointF pointImage(QPoint ecran, int zoom)
{
    return QPointF((ecran.x() + 0.5) / zoom - 0.5, (ecran.y() + 0.5) / zoom - 0.5);
}

// The image pixel that holds an image point (what integer division of the screen position by
// the zoom gives).
inline QPoint pixelImage(QPointF p) { return QPoint(int(std::floor(p.x() + 0.5)), int(std::floor(p.y() + 0.5))); }

// Where an image point lies on the screen at zoom `zoom`, in screen pixels.
inline QPointF pointEcran(QPointF p, int zoom) { return QPointF((p.x() + 0.5) * zoom - 0.5, (p.y() + 0.5) * zoom - 0.5); }
