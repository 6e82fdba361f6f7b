#pragma once
#include "Homographie.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>
#include <optional>

// Corners nearer than this (image pixels) are one corner; a corner nearer than this to the line
// through two others is on that line. Below a pixel the clicks themselves are not that precise.
constexpr double kEcartCoinsMin = 1.0;

// The plane of the motion, seen at an angle: a rectangle of known size lying in it, clicked on
// the picture by its four corners, fixes the projective map between the picture and the plane.
//
// Image positions are real pixel coordinates (CoordonneesImage.h): pixel (i, j) covers
// [i - 1/2, i + 1/2[ on each axis, so an integer click is the centre of its pixel.
// Plane positions are in metres, in the rectangle's own frame: (0, 0) at its top-left corner
// as seen on the picture, X along its top edge, Y along its left edge, growing downwards like
// the picture's rows. The top edge is the one nearest to the picture's horizontal: the
// rectangle's width is measured along it.
class PlanPerspective
{
public:
    // No plane yet: valide() is false and nothing maps.
    PlanPerspective() = default;

    // Fixes the plane from the four corners of a rectangle of largeur x hauteur metres, clicked
    // in any order. Returns an empty text when done; otherwise the French message saying what
    // is wrong, and the plane in force before stays.
    QString definit(const std::array<QPointF, 4>& coins, double largeur, double hauteur);
    // The message definit would give, without changing anything.
    static QString verifie(const std::array<QPointF, 4>& coins, double largeur, double hauteur);
    // What a tool tells the user of a point that cannot be on the plane.
    static QString messageHorsPlan();

    bool valide() const { return m_valide; }
    // The corners as the plane took them: top-left, top-right, bottom-right, bottom-left.
    const std::array<QPointF, 4>& coins() const { return m_coins; }
    double largeur() const { return m_largeur; }
    double hauteur() const { return m_hauteur; }

    // Empty on and beyond the plane's horizon (a point of the picture that is not on the plane).
    std::optional<QPointF> versPlan(QPointF image) const;
    std::optional<QPointF> versImage(QPointF plan) const;
    // The picture point lies on the visible side of the plane.
    bool contient(QPointF image) const;
    // The bounds, in the plane, of what a picture of that size shows of it (its pixels cover
    // [-1/2, size - 1/2[); empty when the picture shows the plane's horizon (the plane then
    // reaches beyond any bounds).
    std::optional<QRectF> partieVue(QSizeF image) const;

    // Metres of X and of Y per pixel moved on the picture at an image point, in the direction
    // that moves them most: n pixels of uncertainty there give n times these.
    QPointF echelleLocale(QPointF image) const;
    // Metres per pixel over the rectangle as a whole (the square root of the ratio of the
    // areas): the display resolution follows it.
    double echelleMoyenne() const;

    const Homographie& imageVersPlan() const { return m_versPlan; }
    const Homographie& planVersImage() const { return m_versImage; }

    // The same corners and size, exactly (a stored plane reads back bit for bit).
    bool operator==(const PlanPerspective& o) const;

private:
    bool m_valide = false;
    std::array<QPointF, 4> m_coins{};
    double m_largeur = 0, m_hauteur = 0;
    Homographie m_versPlan, m_versImage;
};

// The four corners in the order the plane uses (top-left, top-right, bottom-right,
// bottom-left on the picture), or empty when they do not make a convex quadrilateral.
std::optional<std::array<QPointF, 4>> ordonneCoins(const std::array<QPointF, 4>& coins);
