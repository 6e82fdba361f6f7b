/*
 * Turns four clicked corners of a rectangle of known size into a pair of projective maps between
 * the picture and the plane, and answers questions about that plane. verifie checks the corners
 * (finite, distinct, no three on a line, convex) and ordonneCoins puts them in the order top-left,
 * top-right, bottom-right, bottom-left; definit then solves both maps from them and changes the
 * plane only when everything succeeds. Mapping, the visible bounds and the scales all go through
 * the image-to-plane map, whose empty result marks a point beyond the horizon.
 */
#include "PlanPerspective.h"

#include <algorithm>
#include <cmath>

namespace {

// The z part of the cross product: positive when v turns clockwise from u on a screen whose y
// grows downwards.
double croix(QPointF u, QPointF v) { return u.x() * v.y() - u.y() * v.x(); }

// The smallest height of the triangle abc: how far it is from being a line.
double hauteurMin(QPointF a, QPointF b, QPointF c)
{
    // Twice the triangle's area over its longest side is its smallest height: a=(0,0), b=(10,0),
    // c=(5,1) gives |10| / 10 = 1 pixel. Three equal points give 0.
    const double cote = std::max({std::hypot(b.x() - a.x(), b.y() - a.y()), std::hypot(c.x() - b.x(), c.y() - b.y()),
                                  std::hypot(a.x() - c.x(), a.y() - c.y())});
    return cote > 0 ? std::fabs(croix(b - a, c - a)) / cote : 0;
}

} // namespace

std::optional<std::array<QPointF, 4>> ordonneCoins(const std::array<QPointF, 4>& coins)
{
    QPointF centre;
    for (const QPointF& p : coins)
        centre += p / 4;
    std::array<QPointF, 4> q = coins;
    // Round the centre by angle: with the picture's y downwards this is clockwise on screen.
    std::sort(q.begin(), q.end(), [centre](QPointF a, QPointF b) {
        // atan2 runs over [-pi, pi], so the sort starts at the corner left of the centre and goes
        // clockwise: for a square (0,0),(10,0),(10,10),(0,10) the angles are -135, -45, 45 and 135
        // degrees, already top-left first.
        return std::atan2(a.y() - centre.y(), a.x() - centre.x()) < std::atan2(b.y() - centre.y(), b.x() - centre.x());
    });
    // Every turn between consecutive edges must be strictly clockwise; a corner inside the others'
    // triangle or on a line with its neighbours fails, and so does a NaN, because the test is
    // written as !(> 0).
    for (int i = 0; i < 4; ++i)
        if (!(croix(q[(i + 1) % 4] - q[i], q[(i + 2) % 4] - q[(i + 1) % 4]) > 0))
            return std::nullopt;
    // Clockwise, the top edge runs to the right: the edge most like the picture's +x starts at
    // the top-left corner. Ties keep the first, so the same corners always give the same order.
    int debut = 0;
    // Cosines lie in [-1, 1], so starting at -2 lets the first edge always win; a later edge must
    // beat it by more than 1e-12 to take over.
    double meilleur = -2;
    for (int i = 0; i < 4; ++i) {
        const QPointF d = q[(i + 1) % 4] - q[i];
        const double c = d.x() / std::hypot(d.x(), d.y());
        if (c > meilleur + 1e-12) {
            meilleur = c;
            debut = i;
        }
    }
    // Puts the chosen top-left corner first while keeping the clockwise order.
    std::rotate(q.begin(), q.begin() + debut, q.end());
    return q;
}

// The checks run in order (size, finiteness, distinct corners, alignment, convexity) and the first
// that fails gives the message; an empty text means the corners are accepted.
QString PlanPerspective::verifie(const std::array<QPointF, 4>& coins, double largeur, double hauteur)
{
    if (!std::isfinite(largeur) || !std::isfinite(hauteur) || largeur <= 0 || hauteur <= 0)
        return QStringLiteral("La largeur et la hauteur du rectangle doivent être des longueurs positives.");
    for (const QPointF& p : coins)
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return QStringLiteral("Les coins du rectangle ne sont pas sur l'image.");
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (std::hypot(coins[i].x() - coins[j].x(), coins[i].y() - coins[j].y()) < kEcartCoinsMin)
                return QStringLiteral("Deux coins du rectangle sont confondus : cliquer sur quatre coins distincts.");
    // With four corners the four cyclic triples (0,1,2), (1,2,3), (2,3,0), (3,0,1) are every
    // choice of three, so any aligned triple is found.
    for (int i = 0; i < 4; ++i)
        if (hauteurMin(coins[i], coins[(i + 1) % 4], coins[(i + 2) % 4]) < kEcartCoinsMin)
            return QStringLiteral("Trois coins du rectangle sont alignés : cliquer sur les quatre coins d'un rectangle.");
    if (!ordonneCoins(coins))
        return QStringLiteral("Les quatre points ne forment pas un quadrilatère convexe : "
                              "cliquer sur les quatre coins d'un rectangle.");
    return {};
}

QString PlanPerspective::messageHorsPlan()
{
    return QStringLiteral("Ce point est au-delà de l'horizon du plan : il ne peut pas être mesuré.");
}

QString PlanPerspective::definit(const std::array<QPointF, 4>& coins, double largeur, double hauteur)
{
    QString erreur = verifie(coins, largeur, hauteur);
    if (!erreur.isEmpty())
        return erreur;
    // verifie has just passed its convexity test, so ordonneCoins gives a value here.
    const std::array<QPointF, 4> q = *ordonneCoins(coins);
    const std::array<QPointF, 4> plan{QPointF(0, 0), QPointF(largeur, 0), QPointF(largeur, hauteur),
                                      QPointF(0, hauteur)};
    // Each way is solved from the corners rather than by inverting the other, so the round
    // trip keeps the full precision of the arithmetic.
    const auto versPlan = Homographie::entreQuadrilateres(q, plan);
    const auto versImage = Homographie::entreQuadrilateres(plan, q);
    // The corners can pass the pixel checks and the maps still fail to solve or give non-finite
    // coefficients.
    if (!versPlan || !versImage)
        return QStringLiteral("Trois coins du rectangle sont alignés : cliquer sur les quatre coins d'un rectangle.");
    // The members are written only after both maps exist, so any earlier return leaves the
    // previous plane whole.
    m_valide = true;
    m_coins = q;
    m_largeur = largeur;
    m_hauteur = hauteur;
    m_versPlan = *versPlan;
    m_versImage = *versImage;
    return {};
}

std::optional<QPointF> PlanPerspective::versPlan(QPointF image) const
{
    if (!m_valide)
        return std::nullopt;
    return m_versPlan.applique(image);
}

std::optional<QPointF> PlanPerspective::versImage(QPointF plan) const
{
    if (!m_valide)
        return std::nullopt;
    return m_versImage.applique(plan);
}

bool PlanPerspective::operator==(const PlanPerspective& o) const
{
    // Only the corners and the size are compared, exactly: the maps are computed from them.
    if (m_valide != o.m_valide || m_largeur != o.m_largeur || m_hauteur != o.m_hauteur)
        return false;
    for (int i = 0; i < 4; ++i)
        if (m_coins[i].x() != o.m_coins[i].x() || m_coins[i].y() != o.m_coins[i].y())
            return false;
    return true;
}

bool PlanPerspective::contient(QPointF image) const { return versPlan(image).has_value(); }

std::optional<QRectF> PlanPerspective::partieVue(QSizeF image) const
{
    // The picture's corners map to a convex quadrilateral when all are on the plane.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool premier = true;
    const QRectF cadre(QPointF(-0.5, -0.5), image);
    // Every corner of the picture must map: one beyond the horizon means the plane reaches past
    // any bound.
    for (QPointF c : {cadre.topLeft(), cadre.topRight(), cadre.bottomRight(), cadre.bottomLeft()}) {
        const auto p = versPlan(c);
        if (!p)
            return std::nullopt;
        // The first corner sets all four bounds; the rest widen them.
        x0 = premier ? p->x() : std::min(x0, p->x());
        x1 = premier ? p->x() : std::max(x1, p->x());
        y0 = premier ? p->y() : std::min(y0, p->y());
        y1 = premier ? p->y() : std::max(y1, p->y());
        premier = false;
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

QPointF PlanPerspective::echelleLocale(QPointF image) const
{
    if (!contient(image))
        return {};
    const Jacobienne j = m_versPlan.jacobienne(image);
    // The length of each row of the Jacobian is the largest rate of change of X or of Y per pixel,
    // over all directions of movement; off the plane the result is (0, 0).
    return {std::hypot(j.dXdx, j.dXdy), std::hypot(j.dYdx, j.dYdy)};
}

double PlanPerspective::echelleMoyenne() const
{
    if (!m_valide)
        return 0;
    double aire = 0;
    // Shoelace area of the corners in square pixels; fabs keeps it positive whatever the turning.
    // A 1 m by 0.5 m rectangle covering 200 by 100 pixels gives sqrt(0.5 / 20000) = 0.005 m per
    // pixel.
    for (int i = 0; i < 4; ++i)
        aire += croix(m_coins[i], m_coins[(i + 1) % 4]) / 2;
    return std::sqrt(m_largeur * m_hauteur / std::fabs(aire));
}
