#pragma once
#include "PlanPerspective.h"

#include <QColor>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <array>
#include <functional>
#include <optional>

// How much of the picture around the clicked rectangle the straight picture keeps, in sizes of
// the rectangle on each side (within the picture's own edges): a stroboscopic photo's ruler
// board is often small beside the motion.
constexpr double kMargeRedressement = 3;

// Straightening of a picture taken at an angle ("Redresser"): the four clicked corners of a
// rectangle (a graph's frame, a ruler board) become a true rectangle of the straight picture,
// and the rest of the picture follows. Positions in both pictures are real pixel coordinates
// (CoordonneesImage.h: pixel (i, j) is centred on (i, j)).
class Redressement
{
public:
    Redressement() = default;

    // Fixes the straightening of a picture of size `source` from four corners clicked in any
    // order. `rapport` is the rectangle's width over its height when known (a sheet, a board);
    // 0 takes the longer of each pair of opposite sides as seen. The rectangle keeps the
    // resolution of its nearest sides; the surroundings (up to `marge` sizes of the rectangle on
    // each side) are cut so that the straight picture holds no more pixels than the source.
    // Returns an empty text when done; otherwise the French message of the plane, and the
    // straightening in force before stays.
    QString definit(QSize source, const std::array<QPointF, 4>& coins, double rapport = 0,
                    double marge = kMargeRedressement);

    bool valide() const { return m_plan.valide(); }
    QSize taille() const { return m_taille; }
    // Where the clicked rectangle lies in the straight picture.
    QRectF rectangle() const { return m_rectangle; }
    const PlanPerspective& plan() const { return m_plan; }

    // Between straight and original positions; empty beyond the horizon.
    std::optional<QPointF> versOriginal(QPointF droit) const;
    std::optional<QPointF> versDroit(QPointF original) const;

    // The straight picture (RGB888, bilinear resampling); where it shows nothing of the source
    // it takes `fond`. `progression` hears the percentage done, from the calling thread.
    QImage redresse(const QImage& source, QColor fond = Qt::white,
                    const std::function<void(int)>& progression = {}) const;

private:
    PlanPerspective m_plan;  // in straight pixels, about the rectangle's top-left corner
    QSize m_source, m_taille;
    QRectF m_rectangle;
};
