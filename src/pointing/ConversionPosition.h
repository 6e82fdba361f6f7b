#pragma once
#include "PlanPerspective.h"
#include "PointageModel.h"

#include <QPointF>
#include <QStringList>

#include <optional>

// How the pointing model turns image points into metres: by the two-point scale (one scale for
// the whole picture) or through the plane of the motion (a scale that changes across it). The
// origin and the axis choice keep their meaning either way: the origin is an image point, x
// and y run along the axes the model's choice says.
class ConversionPosition
{
public:
    virtual ~ConversionPosition() = default;

    // x and y in metres of `point` about `origine` (both image points); empty when either
    // cannot be measured.
    virtual std::optional<QPointF> coordonnees(QPointF point, QPointF origine) const = 0;
    // Metres per pixel along x and along y where the point is (absolute values).
    virtual QPointF echelle(QPointF point) const = 0;
    // Display resolution of the values: 10 to the power floor(log10) of the scale.
    virtual double arrondi() const = 0;
};

// The two-point scale: metres = pixel difference times EchelleX, EchelleY (signed by the axes).
class ConversionDeuxPoints final : public ConversionPosition
{
public:
    ConversionDeuxPoints(double echelleX, double echelleY) : m_x(echelleX), m_y(echelleY) {}
    // The scale the model computed last (CalculEchelle).
    static ConversionDeuxPoints duModele(const PointageModel& m) { return {m.EchelleX, m.EchelleY}; }

    std::optional<QPointF> coordonnees(QPointF point, QPointF origine) const override;
    QPointF echelle(QPointF point) const override;
    double arrondi() const override;

private:
    double m_x, m_y;
};

// Through the plane: both points are mapped into it, their difference is turned along the axes.
class ConversionPlan final : public ConversionPosition
{
public:
    ConversionPlan(const PlanPerspective& plan, TsensAxes sens);

    std::optional<QPointF> coordonnees(QPointF point, QPointF origine) const override;
    QPointF echelle(QPointF point) const override;
    double arrondi() const override;

    const PlanPerspective& plan() const { return m_plan; }

private:
    PlanPerspective m_plan;
    double m_signeX, m_signeY;
};

// Point k of row i of the model (about the row's origin XY[0][i]) through a conversion.
std::optional<QPointF> coordonneesPoint(const PointageModel& m, const ConversionPosition& c, int k, int i);
// Row i of the export's uncertainty section for n pixels: the time's, then for each point n
// times the scale where that point is (angle mode: the x scale at the apex).
QStringList ligneIncertitude(const PointageModel& m, const ConversionPosition& c, int n, int i);
