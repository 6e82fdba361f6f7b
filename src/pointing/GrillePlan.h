#pragma once
#include "PlanPerspective.h"

#include <QList>
#include <QPolygonF>
#include <QSizeF>

// Lines of the plane's grid every 10 cm when the rectangle suits it, else a tenth of its sides.
constexpr double kPasGrillePlan = 0.1;
// The 10 cm grid needs two cells across the rectangle's short side and at most this many
// along its long side.
constexpr int kCellulesMaxPlan = 50;
// The grid reaches this many rectangle sizes beyond each side of the rectangle at most (the
// plane goes on to the horizon), and holds at most this many lines each way.
constexpr double kEtendueGrillePlan = 4;
constexpr int kLignesMaxGrillePlan = 120;

// The plane's grid as the overlay draws it: every line of constant X and of constant Y that
// crosses the picture, in image coordinates, so the user sees whether the plane fits.
struct GrillePlan
{
    double pasX = 0, pasY = 0;      // metres between two lines
    QList<QPolygonF> lignesX;       // lines of constant X (across the rectangle's width)
    QList<QPolygonF> lignesY;       // lines of constant Y
    QPolygonF cadre;                // the rectangle's outline, closed
};

// The grid of a plane over a picture of the given size (its pixels cover [-1/2, size - 1/2[);
// empty when the plane is not set.
GrillePlan grillePlan(const PlanPerspective& plan, QSizeF image);
