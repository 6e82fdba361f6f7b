/*
 * Stores and restores a tool's plane-scale settings in two forms: keyed reals in a settings
 * section, and a JSON object. The writers output the corners and size only for a valid plane;
 * otherwise they write zeros or leave the keys out. The readers turn missing or malformed corners
 * into NaN and missing sizes into 0. They then hand everything to construit, where the plane's own
 * definit decides whether a plane is kept and whether it may stay active.
 */
#include "ReglagesPlan.h"

#include "SectionReglages.h"

#include <QJsonArray>

#include <cmath>

namespace {

ReglagesPlan construit(bool actif, const std::array<QPointF, 4>& coins, double largeur, double hauteur)
{
    ReglagesPlan r;
    // definit runs first, whatever the stored flag says. The plane counts as accepted only when
    // definit returns an empty text, and a refused plane forces actif to false.
    r.actif = r.plan.definit(coins, largeur, hauteur).isEmpty() && actif;
    return r;
}

} // namespace

void ecritReglagesPlan(SectionReglages& s, const ReglagesPlan& r, const QString& prefixe)
{
    // An invalid plane is written as inactive, with zero corners and size.
    const bool valide = r.plan.valide();
    s.ecrit(prefixe + QStringLiteral("Actif"), r.actif && valide);
    for (int i = 0; i < 4; ++i) {
        s.ecritReel(prefixe + QStringLiteral("Coin%1X").arg(i + 1), valide ? r.plan.coins()[i].x() : 0.0);
        s.ecritReel(prefixe + QStringLiteral("Coin%1Y").arg(i + 1), valide ? r.plan.coins()[i].y() : 0.0);
    }
    // A zero size reads back as no plane.
    s.ecritReel(prefixe + QStringLiteral("Largeur"), valide ? r.plan.largeur() : 0.0);
    s.ecritReel(prefixe + QStringLiteral("Hauteur"), valide ? r.plan.hauteur() : 0.0);
}

ReglagesPlan litReglagesPlan(const SectionReglages& s, const QString& prefixe)
{
    // With NaN defaults, an absent corner key reaches definit as NaN rather than as the origin.
    std::array<QPointF, 4> coins;
    for (int i = 0; i < 4; ++i)
        coins[i] = QPointF(s.reel(prefixe + QStringLiteral("Coin%1X").arg(i + 1), NAN),
                           s.reel(prefixe + QStringLiteral("Coin%1Y").arg(i + 1), NAN));
    return construit(s.booleen(prefixe + QStringLiteral("Actif"), false), coins,
                     s.reel(prefixe + QStringLiteral("Largeur"), 0), s.reel(prefixe + QStringLiteral("Hauteur"), 0));
}

QJsonObject planVersJson(const ReglagesPlan& r)
{
    // The flag is written true only if the plane is also valid.
    QJsonObject o{{QStringLiteral("actif"), r.actif && r.plan.valide()}};
    if (!r.plan.valide())
        return o;
    QJsonArray coins;
    for (const QPointF& c : r.plan.coins())
        coins.append(QJsonArray{c.x(), c.y()});
    o.insert(QStringLiteral("coins"), coins);
    o.insert(QStringLiteral("largeur"), r.plan.largeur());
    o.insert(QStringLiteral("hauteur"), r.plan.hauteur());
    return o;
}

ReglagesPlan planDepuisJson(const QJsonObject& o)
{
    const QJsonArray tableau = o.value(QStringLiteral("coins")).toArray();
    std::array<QPointF, 4> coins;
    // A corner that is not a pair of numbers stays NaN.
    coins.fill(QPointF(NAN, NAN));
    for (int i = 0; i < 4 && i < tableau.size(); ++i) {
        const QJsonArray c = tableau[i].toArray();
        if (c.size() == 2 && c[0].isDouble() && c[1].isDouble())
            coins[i] = QPointF(c[0].toDouble(), c[1].toDouble());
    }
    // Any count other than four discards every corner, so five pairs do not pass as their first
    // four.
    if (tableau.size() != 4)
        coins.fill(QPointF(NAN, NAN));
    return construit(o.value(QStringLiteral("actif")).toBool(), coins, o.value(QStringLiteral("largeur")).toDouble(0),
                     o.value(QStringLiteral("hauteur")).toDouble(0));
}
