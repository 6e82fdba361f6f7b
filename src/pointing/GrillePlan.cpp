#include "GrillePlan.h"

#include <QRectF>

#include <algorithm>
#include <cmath>

namespace {

// Liang-Barsky: the part of segment ab inside r, if any.
std::optional<QPolygonF> coupe(QPointF a, QPointF b, const QRectF& r)
{
    double t0 = 0, t1 = 1;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - r.left(), r.right() - a.x(), a.y() - r.top(), r.bottom() - a.y()};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] < 0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 >= t1)
        return std::nullopt;
    return QPolygonF{QPointF(a.x() + t0 * dx, a.y() + t0 * dy), QPointF(a.x() + t1 * dx, a.y() + t1 * dy)};
}

} // namespace

GrillePlan grillePlan(const PlanPerspective& plan, QSizeF image)
{
    GrillePlan g;
    if (!plan.valide())
        return g;
    const double L = plan.largeur(), H = plan.hauteur();
    const double petit = std::min(L, H), grand = std::max(L, H);
    if (petit >= 2 * kPasGrillePlan && grand <= kCellulesMaxPlan * kPasGrillePlan) {
        g.pasX = g.pasY = kPasGrillePlan;
    } else {
        g.pasX = L / 10;
        g.pasY = H / 10;
    }
    for (const QPointF& c : plan.coins())
        g.cadre << c;
    g.cadre << plan.coins()[0];

    // The part of the plane the picture shows, within reach of the rectangle.
    double x0 = -kEtendueGrillePlan * L, x1 = (1 + kEtendueGrillePlan) * L;
    double y0 = -kEtendueGrillePlan * H, y1 = (1 + kEtendueGrillePlan) * H;
    // A line on the picture's very edge stays, whatever the last bit of its arithmetic.
    const QRectF coupeImage = QRectF(QPointF(-0.5, -0.5), image).adjusted(-1e-6, -1e-6, 1e-6, 1e-6);
    if (const auto vue = plan.partieVue(image)) {
        x0 = std::max(x0, std::min(0.0, vue->left()));
        x1 = std::min(x1, std::max(L, vue->right()));
        y0 = std::max(y0, std::min(0.0, vue->top()));
        y1 = std::min(y1, std::max(H, vue->bottom()));
    }
    // Lines at multiples of the step from the rectangle's corner, thinned when too many.
    auto pas = [](double pas, double de, double a) {
        const double n = std::floor(a / pas) - std::ceil(de / pas) + 1;
        return n > kLignesMaxGrillePlan ? pas * std::ceil(n / kLignesMaxGrillePlan) : pas;
    };
    g.pasX = pas(g.pasX, x0, x1);
    g.pasY = pas(g.pasY, y0, y1);

    // Near the horizon the picture's coordinates grow without bound: the lines stop where the
    // plane's weight has fallen to a ten-thousandth of the rectangle's.
    const Homographie& h = plan.planVersImage();
    const double wMin = 1e-4 * h.poids(QPointF(L / 2, H / 2));
    auto trace = [&](QPointF a, QPointF b, QList<QPolygonF>& dans) {
        const double wa = h.poids(a), wb = h.poids(b);
        if (wa < wMin && wb < wMin)
            return;
        if (wa < wMin)
            a = a + (b - a) * ((wMin - wa) / (wb - wa));
        else if (wb < wMin)
            b = b + (a - b) * ((wMin - wb) / (wa - wb));
        const auto ia = h.applique(a), ib = h.applique(b);
        if (!ia || !ib)
            return;
        if (auto s = coupe(*ia, *ib, coupeImage))
            dans << *s;
    };
    for (double k = std::ceil(x0 / g.pasX - 1e-9); k * g.pasX <= x1 + 1e-9 * g.pasX; ++k)
        trace(QPointF(k * g.pasX, y0), QPointF(k * g.pasX, y1), g.lignesX);
    for (double k = std::ceil(y0 / g.pasY - 1e-9); k * g.pasY <= y1 + 1e-9 * g.pasY; ++k)
        trace(QPointF(x0, k * g.pasY), QPointF(x1, k * g.pasY), g.lignesY);
    return g;
}
