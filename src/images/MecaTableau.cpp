/*
 * Converts pixel positions clicked on a picture into lengths through EchelleMeca, a scale built
 * from two picked points, an origin and a known length. It lays them out for the grid, the
 * clipboard, a Tabulo file and a workbook description. CalculEchelle must succeed first, since x
 * and y use its Echelle and origin and round each value to the scale's power of ten. Rows follow
 * series 1, with a time column of i × deltaT when AvecT is set. etendue judges which coordinates
 * vary enough, and exportable and AjouteOptions choose the plotted axes from it.
 */
#include "MecaTableau.h"

#include <limits>

#include "Arrondi.h"
#include "EchelleCourbe.h"
#include "NumberText.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// A series counts as wide along an axis when its span exceeds 1/32 of the picture side; for a
// width of 1600, that is more than 50 px.
constexpr int kFractionEtendue = 32;
constexpr int kChiffresDistance = 4;
} // namespace

// The origin is updated even when the two points coincide. In that case it returns false and
// leaves Echelle as it was. Example: Longueur 0.5 over 250 px gives Echelle 0.002, and arrondi =
// 10^floor(log10 0.002) = 10^-3.
bool EchelleMeca::CalculEchelle(QPoint debut, QPoint fin, QPoint origine)
{
    OrigineX = origine.x();
    OrigineY = origine.y();
    const double dx = fin.x() - debut.x(), dy = fin.y() - debut.y();
    const double d = std::sqrt(dx * dx + dy * dy);
    if (d == 0)
        return false;
    Echelle = Longueur / d;
    // The zero test avoids log10(0), which is minus infinity.
    arrondi = Echelle == 0 ? 0 : std::pow(10.0, std::floor(std::log10(std::fabs(Echelle))));
    return true;
}

double EchelleMeca::x(QPoint p) const
{
    return arrondiAuPas((p.x() - OrigineX) * Echelle, arrondi);
}

double EchelleMeca::y(QPoint p) const
{
    // signeY sets the direction of the Y axis: positive means downward, as description reports.
    return arrondiAuPas(signeY * Echelle * (p.y() - OrigineY), arrondi);
}

int choixSerie(const SeriesPoints& points, int NbreObjet)
{
    // Picks the series with the fewest points. The loop runs downward with <=, so ties go to the
    // lowest number; counts 3, 2, 2 give series 2. With NbreObjet at 0 the result is 1.
    int choix = NbreObjet, mini = INT_MAX;
    for (int s = NbreObjet; s >= 1; --s) {
        if (points.NbrePoints(s) <= mini) {
            mini = points.NbrePoints(s);
            choix = s;
        }
    }
    return std::max(1, choix);
}

int CouleurLisible(int couleur)
{
    // Only the low 24 bits are compared and returned. The listed dark colours pass through, a few
    // light ones map to a darker one, and any other colour gives 0.
    switch (couleur & 0xFFFFFF) {
    case 0x000000: // black
    case 0x000080: // maroon
    case 0x008000: // green
    case 0x008080: // olive
    case 0x800000: // navy
    case 0x800080: // purple
    case 0x808000: // teal
    case 0x808080: // grey
    case 0x0000FF: // red
    case 0xFF0000: // blue
    case 0xFF00FF: // fuchsia
        return couleur & 0xFFFFFF;
    case 0x00FF00: // lime
    case 0xC0DCC0: // money green
        return 0x008000;
    case 0xFFFF00: // aqua
    case 0xF0CAA6: // sky blue
        return 0xFF0000;
    case 0xA4A0A0: // medium grey
        return 0x808080;
    default: // yellow, silver, cream, white and every other colour
        return 0x000000;
    }
}

EtendueMesures etendue(const SeriesPoints& points, int NbreObjet, int Largeur, int Hauteur)
{
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    for (int s = 1; s <= NbreObjet; ++s) {
        for (int i = 0; i < points.NbrePoints(s); ++i) {
            const QPoint p = points.point(s, i);
            minX = std::min(minX, p.x());
            maxX = std::max(maxX, p.x());
            minY = std::min(minY, p.y());
            maxY = std::max(maxY, p.y());
        }
    }
    EtendueMesures e;
    // minX <= maxX only when at least one point exists. With no points both flags keep the
    // defaults of EtendueMesures.
    if (minX <= maxX) {
        e.wideX = maxX - minX > Largeur / kFractionEtendue;
        e.wideY = maxY - minY > Hauteur / kFractionEtendue;
    }
    return e;
}

QString MecaTableau::ValeurX(int s, int i) const
{
    if (i < 0 || i >= points.NbrePoints(s))
        return QString();
    return TexteNombre(echelle.x(points.point(s, i)));
}

QString MecaTableau::ValeurY(int s, int i) const
{
    if (i < 0 || i >= points.NbrePoints(s))
        return QString();
    return TexteNombre(echelle.y(points.point(s, i)));
}

QString MecaTableau::Temps(int i) const
{
    // Without a time base, the time column shows the row index.
    return TexteNombre(i * (AvecT ? deltaT : 1.0));
}

QStringList MecaTableau::entetesGrille(int colonnesSeries) const
{
    QStringList l{nomT + QLatin1Char('(') + UniteT + QLatin1Char(')')};
    for (int s = 1; s <= colonnesSeries; ++s) {
        l << NomX + QString::number(s) + QLatin1Char('(') + UniteEdit + QLatin1Char(')');
        l << NomY + QString::number(s) + QLatin1Char('(') + UniteEdit + QLatin1Char(')');
    }
    return l;
}

QString MecaTableau::nomX(int s) const
{
    return NbreObjet == 1 ? NomX : NomX + QString::number(s);
}

QString MecaTableau::nomY(int s) const
{
    return NbreObjet == 1 ? NomY : NomY + QString::number(s);
}

bool MecaTableau::exportable(EtendueMesures e) const
{
    // Export needs two of three: a time axis, wide X, wide Y.
    return int(AvecT) + int(e.wideX) + int(e.wideY) >= 2;
}

void MecaTableau::table(ExchangeText& texte) const
{
    QStringList noms, unites;
    if (AvecT) {
        noms << nomT;
        unites << UniteT;
    }
    for (int s = 1; s <= NbreObjet; ++s) {
        noms << nomX(s) << nomY(s);
        unites << UniteEdit << UniteEdit;
    }
    // Every field, the last too, ends with a tab.
    texte.addFields(noms << QString());
    texte.addFields(unites << QString());
    constexpr double vide = std::numeric_limits<double>::quiet_NaN();
    // Row count follows series 1, so points of other series beyond that count are not written.
    for (int i = 0; i < points.NbrePoints(1); ++i) {
        QStringList ligne;
        QVector<double> valeurs;
        if (AvecT) {
            ligne << TexteNombre(i * deltaT);
            valeurs << i * deltaT;
        }
        for (int s = 1; s <= NbreObjet; ++s) {
            ligne << ValeurX(s, i) << ValeurY(s, i);
            const bool present = i < points.NbrePoints(s);
            valeurs << (present ? echelle.x(points.point(s, i)) : vide) << (present ? echelle.y(points.point(s, i)) : vide);
        }
        texte.addFields(ligne << QString(), valeurs << vide);
    }
}

ExchangeText MecaTableau::CopieDonnees(const QString& commentaire) const
{
    ExchangeText t;
    t.addLine(commentaire);
    table(t);
    return t;
}

void MecaTableau::AjouteOptions(ExchangeText& texte, EtendueMesures e, const QString& NomFichier) const
{
    QStringList temps, nx, ny, uns;
    for (int s = 1; s <= NbreObjet; ++s) {
        temps << nomT;
        nx << nomX(s);
        ny << nomY(s);
        uns << QStringLiteral("1");
    }
    // When both spans are wide, X is plotted against Y with ORTHO. Otherwise time is plotted
    // against whichever coordinate varies, which is Y when X is not wide.
    if (e.wideX && e.wideY) {
        texte.addSection(QStringLiteral("NOMX"), nx);
        texte.addSection(QStringLiteral("NOMY"), ny);
        texte.addSection(QStringLiteral("ORTHO"), uns);
    } else {
        texte.addSection(QStringLiteral("NOMX"), temps);
        texte.addSection(QStringLiteral("NOMY"), e.wideX ? nx : ny);
    }
    texte.addSection(QStringLiteral("FICHIER"), {NomFichier});
}

QString texteDistance(double d, const QString& unite)
{
    return QStringLiteral("distance=") + TexteNombreChiffres(d, kChiffresDistance) + unite;
}

DescriptionTable MecaTableau::description(const QString& NomFichier) const
{
    DescriptionTable d;
    d.media = NomFichier;
    d.ajoute(QStringLiteral("Échelle"), echelle.Echelle, UniteEdit + QStringLiteral(" par pixel"));
    d.ajoute(QStringLiteral("Longueur de l'échelle"), echelle.Longueur, UniteEdit);
    d.ajoute(QStringLiteral("Origine"), QStringLiteral("(%1 ; %2)").arg(echelle.OrigineX).arg(echelle.OrigineY),
             QStringLiteral("pixels de l'image"));
    d.ajoute(QStringLiteral("Axe Y"), echelle.signeY > 0 ? QStringLiteral("vers le bas") : QStringLiteral("vers le haut"));
    if (AvecT)
        d.ajoute(QStringLiteral("Intervalle entre éclairs"), deltaT, UniteT);
    // The stated uncertainty is the rounding step applied by x and y.
    d.ajoute(QStringLiteral("Incertitude sur les positions"), echelle.arrondi, UniteEdit);
    return d;
}
