/*
 * Lays out an intensity profile as a table: position, relative intensity, then the chosen colour
 * channels. It serves the transfer (tableOptique) and a saved text file (fichierOptique), and also
 * describes the picture and the line settings. Both table writers share the helpers that build the
 * unit line, the meaning line and the rows, so every line takes its channel order from the same
 * blue, red, green sequence.
 */
#include "ExportOptique.h"

#include "NumberText.h"
#include "ProfilIntensite.h"

namespace {

// Selected channels, in the order of the columns: blue, red, green.
QStringList canaux(const ProfilIntensite& p)
{
    QStringList l;
    if (p.bleu)
        l << QStringLiteral("bleu");
    if (p.rouge)
        l << QStringLiteral("rouge");
    if (p.vert)
        l << QStringLiteral("vert");
    return l;
}

// n empty fields, padding a header line to one field per channel column.
QStringList vides(qsizetype n)
{
    return QStringList(n, QString());
}

QStringList sens(const ProfilIntensite& p)
{
    // With teIndex the abscissa is a pixel number, which is why unites gives it no unit either.
    return QStringList{p.dimension == teIndex ? QStringLiteral("Numéro pixel") : QStringLiteral("Distance"),
                       QStringLiteral("Intensité relative")}
           + canaux(p);
}

QStringList unites(const ProfilIntensite& p)
{
    // Same field count as sens: two fixed columns plus one empty unit per channel.
    return QStringList{p.dimension == teIndex ? QString() : QStringLiteral("m"), QString()} + vides(canaux(p).size());
}

void lignes(const ProfilIntensite& p, ExchangeText& texte)
{
    // Rows run from Debut to Fin inclusive, so every array must hold index Fin.
    for (int i = p.Debut; i <= p.Fin; ++i) {
        QVector<double> l{p.Position[i], p.ValeurY[i]};
        // Channels are appended in the same order as canaux, so each value sits under its own
        // header.
        if (p.bleu)
            l << p.bleuY[i];
        if (p.rouge)
            l << p.rougeY[i];
        if (p.vert)
            l << p.vertY[i];
        texte.addNombres(l);
    }
}

} // namespace

void tableOptique(const ProfilIntensite& p, ExchangeText& texte)
{
    texte.addFields({QStringLiteral("x"), QStringLiteral("I")});
    texte.addFields(unites(p));
    texte.addFields(sens(p));
    lignes(p, texte);
}

ExchangeText fichierOptique(const ProfilIntensite& p)
{
    ExchangeText texte;
    // The names line is padded so that it has as many fields as the unit and meaning lines.
    texte.addFields(QStringList{QStringLiteral("x"), QStringLiteral("I")} + vides(canaux(p).size()));
    // The pixel number is no distance: its column says so, as in the transfer. One field per
    // column, as the other header lines: a notebook refuses header lines of unequal length.
    texte.addFields(unites(p));
    texte.addFields(sens(p));
    lignes(p, texte);
    return texte;
}

DescriptionTable descriptionOptique(const ProfilIntensite& p, const QString& NomFichier)
{
    DescriptionTable d;
    d.media = NomFichier;
    const QPoint o = p.PointRepere[ProfilIntensite::bsOrigine];
    const QPoint v = p.PointRepere[ProfilIntensite::bsDirection];
    // Only the value that belongs to the current scale mode is described; the index mode names the
    // abscissa instead of giving a length.
    switch (p.dimension) {
    case teEchelle:
        d.ajoute(QStringLiteral("Longueur de l'échelle"), p.longueurEchelle, QStringLiteral("m"));
        break;
    case tePixel:
        d.ajoute(QStringLiteral("Dimension du pixel"), p.dimPixel, QStringLiteral("m"));
        break;
    case teIndex:
        d.ajoute(QStringLiteral("Abscisse"), QStringLiteral("numéro du pixel"));
        break;
    }
    d.ajoute(QStringLiteral("Origine"), QStringLiteral("(%1 ; %2)").arg(o.x()).arg(o.y()), QStringLiteral("pixels de l'image"));
    d.ajoute(QStringLiteral("Direction"), QStringLiteral("(%1 ; %2)").arg(v.x()).arg(v.y()), QStringLiteral("pixels de l'image"));
    // The band spans MoyenneSE pixels on each side of the line plus the line itself; MoyenneSE 3
    // gives 7 pixels.
    d.ajoute(QStringLiteral("Largeur de la bande moyennée"), 2 * p.MoyenneSE + 1, QStringLiteral("pixels"));
    d.ajoute(QStringLiteral("Gamma"), p.Gamma);
    return d;
}
