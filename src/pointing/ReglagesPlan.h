#pragma once
#include "PlanPerspective.h"

#include <QJsonObject>
#include <QString>

class SectionReglages;

// A tool's plane scale as it is kept: whether points are converted through the plane, and the
// last plane set (its corners and size), which stays while the two-point scale is in use.
struct ReglagesPlan
{
    bool actif = false;
    PlanPerspective plan;

    bool operator==(const ReglagesPlan& o) const { return actif == o.actif && plan == o.plan; }
};

// In a tool's settings section, under keys starting with `prefixe`: "Actif", "Coin1X" ..
// "Coin4Y", "Largeur", "Hauteur" (reals with all their digits). What is read goes through the
// plane's own checks: a stored plane that does not hold gives no plane, and the two-point scale.
void ecritReglagesPlan(SectionReglages& s, const ReglagesPlan& r, const QString& prefixe = QStringLiteral("Plan"));
ReglagesPlan litReglagesPlan(const SectionReglages& s, const QString& prefixe = QStringLiteral("Plan"));

// The same in a project file: {"actif": bool, "coins": [[x, y] x 4], "largeur": m, "hauteur": m},
// without "coins", "largeur" and "hauteur" when no plane is set.
QJsonObject planVersJson(const ReglagesPlan& r);
ReglagesPlan planDepuisJson(const QJsonObject& o);
