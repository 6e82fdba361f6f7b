#pragma once
#include <QPointF>

#include <array>
#include <optional>

// Partial derivatives of a map at a point: how X and Y move for a step in x and in y.
struct Jacobienne
{
    double dXdx = 0, dXdy = 0, dYdx = 0, dYdy = 0;
};

// A projective map of the plane (a homography):
//   X = (h0 x + h1 y + h2) / w,  Y = (h3 x + h4 y + h5) / w,  w = h6 x + h7 y + h8.
// Built between two quadrilaterals, its sign is chosen so that w > 0 inside the first one:
// points with w <= 0 lie on or beyond the horizon and have no image.
class Homographie
{
public:
    // The identity.
    Homographie();

    // The map taking de[i] to vers[i]; empty when either quadrilateral has three points on a
    // line (no projective map exists, or it is not unique).
    static std::optional<Homographie> entreQuadrilateres(const std::array<QPointF, 4>& de,
                                                         const std::array<QPointF, 4>& vers);

    // The image of p; empty on and beyond the horizon.
    std::optional<QPointF> applique(QPointF p) const;
    // The denominator w at p: positive on the side of the quadrilateral it was built from.
    double poids(QPointF p) const;
    Jacobienne jacobienne(QPointF p) const;

    // h0..h8, row by row.
    const std::array<double, 9>& coefficients() const { return m_h; }

private:
    explicit Homographie(const std::array<double, 9>& h) : m_h(h) {}
    std::array<double, 9> m_h;
};
