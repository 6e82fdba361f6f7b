/*
 * Turns the curve digitiser's points into texts and numbers through the axis mapping, for the
 * grid, the clipboard, a Tabulo file and a workbook description. Each value comes from
 * points.point(c, i) converted by echelle, with curves numbered 1..NbreObjet. table writes three
 * header rows, then one row per index up to the longest curve, leaving blank text and NaN where a
 * shorter curve has ended. CopieDonnees puts a comment line before that table. AjouteOptions and
 * description read only names, units and the mapping. The free functions label points and enable
 * buttons from point counts.
 */
#include "CourbesTableau.h"

#include <limits>

QString CourbesTableau::ValeurX(int c, int i) const
{
    // A negative index or one past this curve's points gives an empty text, so cells beyond a
    // shorter curve stay blank.
    if (i < 0 || i >= points.NbrePoints(c))
        return QString();
    return echelle.texteX(points.point(c, i));
}

QString CourbesTableau::ValeurY(int c, int i) const
{
    if (i < 0 || i >= points.NbrePoints(c))
        return QString();
    return echelle.texteY(points.point(c, i));
}

QStringList CourbesTableau::entetesGrille() const
{
    QStringList l;
    for (int c = 1; c <= NbreObjet; ++c) {
        l << NomX + QString::number(c) + QLatin1Char('(') + UniteX + QLatin1Char(')');
        l << NomY + QString::number(c) + QLatin1Char('(') + UniteY + QLatin1Char(')');
    }
    return l;
}

QString CourbesTableau::nomX(int c) const
{
    return NbreObjet == 1 ? NomX : NomX + QString::number(c);
}

QString CourbesTableau::nomY(int c) const
{
    return NbreObjet == 1 ? NomY : NomY + QString::number(c);
}

void CourbesTableau::table(ExchangeText& texte) const
{
    // The third header row holds each curve's meaning from Signif, repeated for its X and Y
    // columns. The index column reads "index" in names and meanings and has an empty unit.
    QStringList noms{QStringLiteral("index")}, unites{QString()}, sens{QStringLiteral("index")};
    for (int c = 1; c <= NbreObjet; ++c) {
        noms << nomX(c) << nomY(c);
        unites << UniteX << UniteY;
        sens << Signif[c] << Signif[c];
    }
    texte.addFields(noms);
    texte.addFields(unites);
    texte.addFields(sens);
    // Rows run to the longest curve, so curves of unequal length share one table.
    const int m = points.maxPoints(NbreObjet);
    constexpr double vide = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < m; ++i) {
        QStringList ligne{QString::number(i + 1)};
        QVector<double> valeurs{double(i + 1)};
        for (int c = 1; c <= NbreObjet; ++c) {
            ligne << ValeurX(c, i) << ValeurY(c, i);
            const bool present = i < points.NbrePoints(c);
            // A value the mapping cannot give becomes NaN, like a missing point, so the numbers
            // stay aligned with the text columns.
            valeurs << (present ? echelle.valeurX(points.point(c, i)).value_or(vide) : vide)
                    << (present ? echelle.valeurY(points.point(c, i)).value_or(vide) : vide);
        }
        texte.addFields(ligne, valeurs);
    }
}

ExchangeText CourbesTableau::CopieDonnees(const QString& commentaire) const
{
    ExchangeText t;
    t.addLine(commentaire);
    table(t);
    return t;
}

void CourbesTableau::AjouteOptions(ExchangeText& texte, const QString& NomFichier) const
{
    QStringList nx, ny, uns;
    for (int c = 1; c <= NbreObjet; ++c) {
        nx << nomX(c);
        ny << nomY(c);
        uns << QStringLiteral("1");
    }
    texte.addSection(QStringLiteral("NOMX"), nx);
    // LOGX gets a single "1", while LOGY gets one "1" per curve.
    if (echelle.echelleX == eLog)
        texte.addSection(QStringLiteral("LOGX"), {QStringLiteral("1")});
    texte.addSection(QStringLiteral("NOMY"), ny);
    if (echelle.echelleY == eLog)
        texte.addSection(QStringLiteral("LOGY"), uns);
    texte.addSection(QStringLiteral("FICHIER"), {NomFichier});
}

QString etiquettePoint(int i, int c, int NbreObjet)
{
    QString s = QString::number(i);
    if (NbreObjet > 1)
        s += QLatin1Char('(') + QString::number(c) + QLatin1Char(')');
    return s;
}

ReglesBoutons reglesBoutons(const SeriesPoints& points, int NbreObjet, int objetCourant)
{
    ReglesBoutons r;
    // defaire depends only on the current curve. raz needs at least 2 points over all curves, and
    // transfert at least 4.
    r.defaire = points.NbrePoints(objetCourant) > 0;
    const int total = points.total(NbreObjet);
    r.raz = total > 1;
    r.transfert = total > 3;
    return r;
}

DescriptionTable CourbesTableau::description(const QString& NomFichier) const
{
    auto genre = [](Techelle e) {
        switch (e) {
        case eLog: return QStringLiteral("logarithmique");
        case ePolaire: return QStringLiteral("polaire");
        case eLin: break;
        }
        return QStringLiteral("linéaire");
    };
    DescriptionTable d;
    d.media = NomFichier;
    d.ajoute(QStringLiteral("Axe X"), genre(echelle.echelleX));
    d.ajoute(QStringLiteral("Origine de l'axe X"), echelle.MiniX, UniteX);
    d.ajoute(QStringLiteral("Extrémité de l'axe X"), echelle.MaxiX, UniteX);
    d.ajoute(QStringLiteral("Axe Y"), genre(echelle.echelleY));
    d.ajoute(QStringLiteral("Origine de l'axe Y"), echelle.MiniY, UniteY);
    d.ajoute(QStringLiteral("Extrémité de l'axe Y"), echelle.MaxiY, UniteY);
    // One pixel's worth: what a click can tell apart.
    d.ajoute(QStringLiteral("Incertitude sur X (à l'origine)"), echelle.arrondiX, UniteX);
    d.ajoute(QStringLiteral("Incertitude sur Y (à l'origine)"), echelle.arrondiY, UniteY);
    return d;
}
