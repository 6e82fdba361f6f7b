#include "Homographie.h"

#include <QPolygonF>
#include <QTransform>

#include <cmath>

namespace {

using Matrice = std::array<double, 9>;

Matrice produit(const Matrice& a, const Matrice& b)
{
    Matrice c{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            c[3 * i + j] = a[3 * i] * b[j] + a[3 * i + 1] * b[3 + j] + a[3 * i + 2] * b[6 + j];
    return c;
}

// Centre and spread of four points. Working about the centre at a spread of about one keeps
// the map well conditioned whatever the units (pixels of a 12 MP photo, metres of a table).
struct Normalisation
{
    double cx = 0, cy = 0, s = 1;

    explicit Normalisation(const std::array<QPointF, 4>& p)
    {
        for (const QPointF& q : p) {
            cx += q.x() / 4;
            cy += q.y() / 4;
        }
        double d = 0;
        for (const QPointF& q : p)
            d += std::hypot(q.x() - cx, q.y() - cy) / 4;
        s = d > 0 ? 1 / d : 1;
    }
    QPointF vers(QPointF q) const { return {(q.x() - cx) * s, (q.y() - cy) * s}; }
    Matrice directe() const { return {s, 0, -s * cx, 0, s, -s * cy, 0, 0, 1}; }
    Matrice inverse() const { return {1 / s, 0, cx, 0, 1 / s, cy, 0, 0, 1}; }
};

// Three of the four (normalised) points on a line, to the precision of the arithmetic.
bool troisAlignes(const QPolygonF& q)
{
    for (int a = 0; a < 4; ++a) {
        const QPointF u = q[(a + 1) % 4] - q[a], v = q[(a + 2) % 4] - q[a];
        if (std::fabs(u.x() * v.y() - u.y() * v.x()) < 1e-10)
            return true;
    }
    return false;
}

} // namespace

Homographie::Homographie() : m_h{1, 0, 0, 0, 1, 0, 0, 0, 1} {}

std::optional<Homographie> Homographie::entreQuadrilateres(const std::array<QPointF, 4>& de,
                                                           const std::array<QPointF, 4>& vers)
{
    for (const auto* quad : {&de, &vers})
        for (const QPointF& p : *quad)
            if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
                return std::nullopt;
    const Normalisation n1(de), n2(vers);
    QPolygonF a, b;
    for (int i = 0; i < 4; ++i) {
        a << n1.vers(de[i]);
        b << n2.vers(vers[i]);
    }
    if (troisAlignes(a) || troisAlignes(b))
        return std::nullopt;
    QTransform t;
    if (!QTransform::quadToQuad(a, b, t))
        return std::nullopt;
    // QTransform maps row vectors: x' = m11 x + m21 y + m31, w = m13 x + m23 y + m33.
    const Matrice hn{t.m11(), t.m21(), t.m31(), t.m12(), t.m22(), t.m32(), t.m13(), t.m23(), t.m33()};
    Matrice h = produit(n2.inverse(), produit(hn, n1.directe()));
    Homographie r(h);
    QPointF centre;
    for (const QPointF& p : de)
        centre += p / 4;
    if (r.poids(centre) < 0)
        for (double& c : r.m_h)
            c = -c;
    for (double c : r.m_h)
        if (!std::isfinite(c))
            return std::nullopt;
    return r;
}

double Homographie::poids(QPointF p) const { return m_h[6] * p.x() + m_h[7] * p.y() + m_h[8]; }

std::optional<QPointF> Homographie::applique(QPointF p) const
{
    const double w = poids(p);
    if (!(w > 0))
        return std::nullopt;
    const double x = (m_h[0] * p.x() + m_h[1] * p.y() + m_h[2]) / w;
    const double y = (m_h[3] * p.x() + m_h[4] * p.y() + m_h[5]) / w;
    if (!std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    return QPointF(x, y);
}

Jacobienne Homographie::jacobienne(QPointF p) const
{
    const double w = poids(p);
    const double X = (m_h[0] * p.x() + m_h[1] * p.y() + m_h[2]) / w;
    const double Y = (m_h[3] * p.x() + m_h[4] * p.y() + m_h[5]) / w;
    // d(N/w) = (dN - (N/w) dw) / w
    return Jacobienne{(m_h[0] - X * m_h[6]) / w, (m_h[1] - X * m_h[7]) / w, (m_h[3] - Y * m_h[6]) / w,
                      (m_h[4] - Y * m_h[7]) / w};
}
