/*
 * Turns image points into metres in two ways. The two-point scale multiplies pixel differences by
 * the model's signed per-axis scales. The plane conversion maps both points through a
 * PlanPerspective, then signs the difference by the axis choice. The free helpers read a row from
 * the model's XY arrays, where XY[0] holds each row's origin.
 */
#include "ConversionPosition.h"

#include "NumberText.h"

#include <cmath>

namespace {

double puissanceDix(double echelle)
{
    const double e = std::fabs(echelle);
    // For a scale of 0.0034, log10 is about -2.47, its floor -3, giving 0.001. A zero or
    // non-finite scale gives 0.
    return e > 0 && std::isfinite(e) ? std::pow(10.0, std::floor(std::log10(e))) : 0;
}

} // namespace

std::optional<QPointF> ConversionDeuxPoints::coordonnees(QPointF point, QPointF origine) const
{
    return QPointF((point.x() - origine.x()) * m_x, (point.y() - origine.y()) * m_y);
}

// The stored scales carry the axes' signs, so their absolute values are taken, the same for every
// point.
QPointF ConversionDeuxPoints::echelle(QPointF) const { return {std::fabs(m_x), std::fabs(m_y)}; }

double ConversionDeuxPoints::arrondi() const { return puissanceDix(m_x); }

// x is positive for the two rightward choices; y for the two downward ones.
ConversionPlan::ConversionPlan(const PlanPerspective& plan, TsensAxes sens)
    : m_plan(plan),
      m_signeX(sens == aHautDroite || sens == aBasDroite ? 1 : -1),
      // The plane's Y grows downwards, like the picture's rows.
      m_signeY(sens == aHautDroite || sens == aHautGauche ? -1 : 1)
{
}

std::optional<QPointF> ConversionPlan::coordonnees(QPointF point, QPointF origine) const
{
    const auto p = m_plan.versPlan(point);
    const auto o = m_plan.versPlan(origine);
    // If either point has no place in the plane, there are no coordinates.
    if (!p || !o)
        return std::nullopt;
    return QPointF((p->x() - o->x()) * m_signeX, (p->y() - o->y()) * m_signeY);
}

QPointF ConversionPlan::echelle(QPointF point) const { return m_plan.echelleLocale(point); }

double ConversionPlan::arrondi() const { return puissanceDix(m_plan.echelleMoyenne()); }

std::optional<QPointF> coordonneesPoint(const PointageModel& m, const ConversionPosition& c, int k, int i)
{
    // k may be 0 (the origin itself) up to kPointsMax inclusive.
    if (k < 0 || k > kPointsMax || i < 0 || i >= int(m.XY[k].size()))
        return std::nullopt;
    return c.coordonnees(QPointF(m.XY[k][i]), QPointF(m.XY[0][i]));
}

QStringList ligneIncertitude(const PointageModel& m, const ConversionPosition& c, int n, int i)
{
    // The time's uncertainty comes first, even for a row out of range.
    QStringList ligne{TexteNombre(m.IncertitudeTemps())};
    if (i < 0 || i >= int(m.XY[0].size()))
        return ligne;
    // Angle mode gives a single value: the x scale at point 2.
    if (m.angle) {
        ligne << TexteNombre(n * c.echelle(QPointF(m.XY[2][i])).x());
        return ligne;
    }
    // Points 1 to NbreSE each add two columns, x then y.
    for (int k = 1; k <= m.NbreSE; ++k) {
        const QPointF e = c.echelle(QPointF(m.XY[k][i]));
        ligne << TexteNombre(n * e.x()) << TexteNombre(n * e.y());
    }
    return ligne;
}
