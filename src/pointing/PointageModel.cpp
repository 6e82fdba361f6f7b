/*
 * Holds the pointing data shared by three tools: per-tool rule presets, clicked points per row,
 * and their conversion to scaled coordinates and times for the grid and exchange text.
 * CalculEchelle derives EchelleX, EchelleY, the origin and Arrondi from the handles in
 * PointRepere. CoordX, CoordY, Angle and TempsMesure read those fields, and TexteCellule,
 * AjouteTable, AjouteSections and description format them. Recording starts with DebutMesures,
 * then EnregistrePoint advances the PointCourant/Nmes cursor, which Defaire, Raz and
 * ChoisitOrigineMobile move back. Values use the scale stored by the last CalculEchelle, so it
 * must be called again after the handles or LongueurEchelle change.
 */
#include "PointageModel.h"

#include "NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

ReglesPointage ReglesPointage::lecteur() { return ReglesPointage{}; }

// Capture tool: 1025 rows, frame-based times, renumbering allowed after one row, rounded export,
// handles only, a minimum scale gap, and mark sizes taken from magnet.
ReglesPointage ReglesPointage::capture(int magnet)
{
    ReglesPointage r;
    r.capacite = kLignesCapture;
    r.baseTemps = btTrames;
    r.lignesPourTransfert = 1;
    r.exportArrondi = true;
    r.grapheSelonEtendue = true;
    r.poigneesSeules = true;
    r.ecartEchelleMin = kEcartEchelleMin;
    r.setMagnet(magnet);
    return r;
}

// Image series: t is i * deltat, no time-origin choice, no INCERT or FICHIER sections, graph and
// columns follow the extent test, the scale ends inside the image, and handles cannot be grabbed.
ReglesPointage ReglesPointage::serie()
{
    ReglesPointage r;
    r.baseTemps = btIntervalle;
    r.origineTemps = false;
    r.sectionIncert = false;
    r.sectionFichier = false;
    r.grapheSelonEtendue = true;
    r.colonnesSelonEtendue = true;
    r.ecartEchelleMin = kEcartEchelleMin;
    r.clicDansImage = true;
    r.poigneesActives = false;
    return r;
}

void ReglesPointage::setMagnet(int magnet)
{
    // Values below 2 are raised to 2. Magnet 6 gives grab distance 6, half cross 6, half axis 24,
    // arrow start 21, arrow end 12 and axis head 18; magnet 3 gives an arrow start of int(10.5) =
    // 10.
    magnet = std::max(2, magnet);
    distancePoignee = magnet;
    demiCroix = magnet;
    demiAxe = 4 * magnet;
    flecheDepart = int(3.5 * magnet);
    flecheArrivee = 2 * magnet;
    teteAxe = 3 * magnet;
}

// For example, 0 becomes 1 and 12 becomes 8.
int bornesIncertitude(int pixels) { return std::clamp(pixels, kIncertitudeMin, kIncertitudeMax); }

PointageModel::PointageModel(const ReglesPointage& regles) : m_regles(regles)
{
    // At least two rows, so Temps[1], which IncertitudeTemps reads, exists. Every slot starts at
    // (0,0) and every frame number at -1.
    const int n = std::max(2, regles.capacite);
    for (auto& rangee : XY)
        rangee.assign(n, QPoint());
    Temps.assign(n, 0.0);
    NumFrame.assign(n, -1);
    Couleur.fill(QColor(Qt::black));
    // With the default 640 x 480, the origin is placed at (320,240) and the scale runs from
    // (160,120) to (320,120).
    PlaceReperesDefaut();
}

void PointageModel::setAxes(bool haut, bool droite)
{
    sensAxes = haut ? (droite ? aHautDroite : aHautGauche) : (droite ? aBasDroite : aBasGauche);
}

void PointageModel::PlaceReperesDefaut()
{
    PointRepere[bsOrigine] = QPoint(Largeur / 2, Hauteur / 2);
    PointRepere[bsEchelle1] = QPoint(Largeur / 4, Hauteur / 4);
    PointRepere[bsEchelle2] = QPoint(Largeur / 2, Hauteur / 4);
    PointRepere[bsCible] = QPoint(Largeur / 2, Hauteur / 2);
}

void PointageModel::CalculEchelle()
{
    if (!mediaOuvert)
        return;
    if (!origineMobile) {
        // The origin of the previous call: a moved origin reaches the rows at the next one.
        const QPoint o(OrigineX, OrigineY);
        std::fill(XY[0].begin(), XY[0].end(), o);
    }
    // Example: ends at (160,120) and (320,120) are 160 pixels apart, so a length of 1 m gives
    // 0.00625 m per pixel.
    const QPoint d = PointRepere[bsEchelle1] - PointRepere[bsEchelle2];
    const double distance = std::sqrt(double(d.x()) * d.x() + double(d.y()) * d.y());
    // Equal ends would divide by zero: the last usable scale stays in force.
    if (distance > 0 && std::isfinite(LongueurEchelle / distance))
        m_echelleValide = LongueurEchelle / distance;
    EchelleX = m_echelleValide;
    // An x axis pointing left flips the sign, so x grows leftward in image pixels.
    if (!axeDroite())
        EchelleX = -EchelleX;
    OrigineX = PointRepere[bsOrigine].x();
    OrigineY = PointRepere[bsOrigine].y();
    // Arrondi is the power of ten at or below |EchelleX|: 0.00625 gives floor(-2.2) = -3, so
    // 0.001. An EchelleX of zero gives log10 = -inf and an Arrondi of 0.
    Arrondi = std::pow(10.0, std::floor(std::log10(std::fabs(EchelleX))));
    // Image y grows downward, so an upward y needs the opposite sign in aHautDroite, while
    // aBasGauche (both axes flipped) gets a positive EchelleY. The other two directions share the
    // sign of EchelleX.
    EchelleY = (sensAxes == aHautDroite || sensAxes == aBasGauche) ? -EchelleX : EchelleX;
}

double PointageModel::CoordX(int k, int i) const
{
    // Coordinates are measured from slot 0 of the same row, so fixed and mobile origins are
    // handled alike. Point (480,240) with origin (320,240) and scale 0.00625 gives 1.0 m.
    return (XY[k][i].x() - XY[0][i].x()) * EchelleX;
}

double PointageModel::CoordY(int k, int i) const
{
    return (XY[k][i].y() - XY[0][i].y()) * EchelleY;
}

double PointageModel::arrondiAffiche(double v) const
{
    // A zero length gives no rounding step: the value is shown as it is.
    return arrondiAuPas(v, Arrondi);
}

QString PointageModel::ValeurX(int k, int i) const { return TexteNombre(arrondiAffiche(CoordX(k, i))); }

QString PointageModel::ValeurY(int k, int i) const { return TexteNombre(arrondiAffiche(CoordY(k, i))); }

double PointageModel::Angle(int i) const
{
    // u runs from the apex (point 2) to the reference (point 1), v from the apex to the measured
    // point (point 3). atan2 of their cross and dot products gives a signed angle in degrees: u =
    // (10,0) and v = (0,-10), a point straight above the apex on screen, gives +90.
    const float ux = float(XY[1][i].x() - XY[2][i].x());
    const float uy = float(XY[1][i].y() - XY[2][i].y());
    const float vx = float(XY[3][i].x() - XY[2][i].x());
    const float vy = float(XY[3][i].y() - XY[2][i].y());
    // A straight angle is +180 whichever way it is drawn (a zero cross product may come out
    // as -0, which atan2 would turn into -180).
    const float croix = uy * vx - ux * vy + 0.0f;
    const float a = std::atan2(croix, ux * vx + uy * vy) * 180.0f / float(M_PI);
    return double(a);
}

QString PointageModel::ValeurAngle(int i) const { return TexteNombre(arrondiAffiche(Angle(i))); }

double PointageModel::TempsMesure(int i) const
{
    switch (m_regles.baseTemps) {
    case btIntervalle:
        return i * deltat;
    case btTrames:
        // Frames base: the time is scaled by EchelleT, expressed in milliseconds and rounded by
        // arrondiPair. A time of 0.0404 s with EchelleT 1 gives 40.4 ms, rounded to 40, hence
        // 0.040 s.
        return arrondiPair((Temps[i] - torigine) * EchelleT / 0.001) * 0.001;
    case btMedia:
        break;
    }
    // Media base: the raw time relative to torigine.
    return Temps[i] - torigine;
}

QString PointageModel::TexteTemps(int i) const { return TexteNombre(TempsMesure(i)); }

double PointageModel::tempsLecteur(int i, double tempsCourant, double dureeImage)
{
    // A current time of 0 or less counts as missing. Row 3 at 0.04 s per image then gets 0.12 s.
    return tempsCourant > 0 ? tempsCourant : i * dureeImage;
}

void PointageModel::DebutMesures()
{
    // Angle mode forces three points per row. Setting Nmes to zero hides the old rows without
    // clearing XY.
    if (angle)
        NbreSE = 3;
    Nmes = 0;
    PointCourant = premierPoint();
}

PointageModel::Enregistrement PointageModel::EnregistrePoint(double temps, int numFrame)
{
    const int i = Nmes;
    const int k = PointCourant;
    // A full store (i equal to the row count) or a point slot outside 0..5 refuses the click and
    // changes nothing.
    if (i < 0 || i >= int(Temps.size()) || k < 0 || k > kPointsMax)
        return Enregistrement::Refuse;
    // Only the first row keeps a picture of the pixels around each of its points.
    if (i == 0)
        PixelsInit[k] = Pixels;
    XY[k][i] = PointRepere[bsMesure];
    Temps[i] = temps;
    NumFrame[i] = numFrame;
    PointCourant = k + 1;
    // With NbreSE 2, a fixed origin takes points 1 and 2. A mobile origin starts at 0 and needs
    // three clicks before the row is complete.
    if (PointCourant <= NbreSE)
        return Enregistrement::Point;
    // Nmes grows only for a complete row, so a half-clicked row is never counted or exported.
    Nmes = i + 1;
    PointCourant = premierPoint();
    return Enregistrement::LigneComplete;
}

bool PointageModel::Defaire()
{
    // Points of a partly clicked row are dropped even when no complete row is removed (false is
    // returned). Their XY values stay until overwritten.
    const bool retire = Nmes > 0;
    if (retire)
        --Nmes;
    PointCourant = premierPoint();
    return retire;
}

void PointageModel::Raz()
{
    Nmes = 0;
    PointCourant = premierPoint();
}

void PointageModel::decalePoints(int de, int vers, int nombre)
{
    // Moving every row's slots [de, de + nombre) to [vers, vers + nombre), in an order that
    // does not overwrite a slot before it is read.
    if (vers > de) {
        // Moving up copies from the top down: de 0, vers 1, nombre 3 copies slot 2 to 3, then 1 to
        // 2, then 0 to 1. Each copy moves one whole vector holding that slot for every row.
        for (int j = nombre - 1; j >= 0; --j)
            XY[vers + j] = XY[de + j];
    } else {
        for (int j = 0; j < nombre; ++j)
            XY[vers + j] = XY[de + j];
    }
}

bool PointageModel::ChoisitOrigineMobile(bool mobile)
{
    // Choosing the current mode again leaves even PointCourant unchanged.
    if (mobile == origineMobile)
        return false;
    bool deplace = false;
    // Renumbering needs at least lignesPourTransfert rows (4 by default, 1 in the capture tool)
    // and no angle mode. Otherwise only the mode changes.
    if (Nmes >= m_regles.lignesPourTransfert && !angle) {
        if (!mobile && NbreSE < kPointsMax) {
            // The clicked origins become point 1, the points move up one.
            ++NbreSE;
            // NbreSE is raised first, so 2 becomes 3 and slots 0..2 move to 1..3. Slot 0 keeps its
            // old copy until CalculEchelle refills it with the fixed origin.
            decalePoints(0, 1, NbreSE);
            deplace = true;
        } else if (mobile && NbreSE > 1) {
            // Point 1 becomes the row's origin.
            --NbreSE;
            // NbreSE 3 becomes 2, and slots 1..3 move to 0..2.
            decalePoints(1, 0, NbreSE + 1);
            deplace = true;
        }
    }
    origineMobile = mobile;
    PointCourant = premierPoint();
    return deplace;
}

std::optional<int> PointageModel::LigneProche(QPoint p) const
{
    std::optional<int> meilleure;
    double dmin = std::numeric_limits<double>::infinity();
    for (int i = 0; i < Nmes; ++i) {
        const double dx = p.x() - XY[1][i].x();
        const double dy = p.y() - XY[1][i].y();
        const double d = std::sqrt(dx * dx + dy * dy);
        // The strict comparison keeps the earliest row on equal distances.
        if (d < dmin) {
            dmin = d;
            meilleure = i;
        }
    }
    // A distance of exactly 64 pixels is refused.
    if (meilleure && dmin < kDistanceOrigineTemps)
        return meilleure;
    return std::nullopt;
}

bool PointageModel::ChoisitOrigineTemps(QPoint p)
{
    const std::optional<int> i = LigneProche(p);
    if (!i)
        return false;
    OrigineTempsLigne(*i);
    return true;
}

void PointageModel::OrigineTempsLigne(int i)
{
    if (i < 0 || i >= Nmes)
        return;
    // TempsMesure subtracts torigine in the media and frames bases, so the chosen row's time
    // becomes 0.
    torigine = Temps[i];
    fOrigine = NumFrame[i];
}

double PointageModel::IncertitudeTemps() const
{
    // The first time step needs two rows; a stale second time would give a wrong value.
    if (Nmes < 2)
        return 0;
    // A series step of deltat 0.04 gives 0.0004. In the frames base, the first time step is scaled
    // by EchelleT.
    const double pas = m_regles.baseTemps == btIntervalle ? deltat : Temps[1] - Temps[0];
    const double facteur = m_regles.baseTemps == btTrames ? EchelleT : 1.0;
    return pas / 100 * facteur;
}

QStringList PointageModel::EntetesGrille() const
{
    QStringList h{QStringLiteral("t(s)")};
    if (angle) {
        h << QStringLiteral("α(°)");
        return h;
    }
    for (int k = 1; k <= NbreSE; ++k) {
        if (NbreSE == 1)
            h << QStringLiteral("x(m)") << QStringLiteral("y(m)");
        else
            h << QStringLiteral("x%1(m)").arg(k) << QStringLiteral("y%1(m)").arg(k);
    }
    return h;
}

QString PointageModel::TexteCellule(int col, int i) const
{
    // Angle mode has 2 columns, otherwise there are 2 * NbreSE + 1 (time, then x and y per point).
    if (i < 0 || col < 0 || col >= ColonnesGrille())
        return {};
    const bool complete = i < Nmes;
    const bool enCours = i == Nmes && i < int(Temps.size());
    if (angle) {
        if (!complete)
            return {};
        return col == 0 ? TexteTemps(i) : ValeurAngle(i);
    }
    if (col == 0) {
        // The current row's time appears once point 1 is recorded (PointCourant above 1). With a
        // mobile origin, a recorded origin alone does not show it.
        if (complete || (enCours && PointCourant > 1))
            return TexteTemps(i);
        return {};
    }
    // Columns 1 and 2 map to point 1, columns 3 and 4 to point 2. Odd columns are x: column 4 is y
    // of point 2.
    const int k = (col + 1) / 2;
    if (!(complete || (enCours && k < PointCourant)))
        return {};
    return col % 2 ? ValeurX(k, i) : ValeurY(k, i);
}

Etendue PointageModel::etendue() const
{
    // The bounds start inverted, so with no rows xmax - xmin is -Largeur and both axes test false.
    int xmin = Largeur, xmax = 0, ymin = Hauteur, ymax = 0;
    for (int i = 0; i < Nmes; ++i) {
        for (int k = 1; k <= NbreSE; ++k) {
            const QPoint p = XY[k][i];
            xmin = std::min(xmin, p.x());
            xmax = std::max(xmax, p.x());
            ymin = std::min(ymin, p.y());
            ymax = std::max(ymax, p.y());
        }
    }
    // An axis counts when its points spread over more than a thirty-second of the image, 20 pixels
    // for a width of 640.
    return Etendue{xmax - xmin > Largeur / 32, ymax - ymin > Hauteur / 32};
}

void PointageModel::AjouteTable(ExchangeText& t, Etendue colonnes, const QString& uniteTemps) const
{
    QStringList noms{QStringLiteral("t")};
    QStringList unites{uniteTemps};
    if (angle) {
        noms << QStringLiteral("α");
        unites << QStringLiteral("°");
    } else {
        for (int k = 1; k <= NbreSE; ++k) {
            const QString n = NbreSE == 1 ? QString() : QString::number(k);
            // The default Etendue keeps both columns. An axis tested false loses its name, unit
            // and values alike, so header and lines stay aligned.
            if (colonnes.x) {
                noms << QStringLiteral("x") + n;
                unites << QStringLiteral("m");
            }
            if (colonnes.y) {
                noms << QStringLiteral("y") + n;
                unites << QStringLiteral("m");
            }
        }
    }
    t.addFields(noms);
    t.addFields(unites);
    const bool arrondis = m_regles.exportArrondi;
    for (int i = 0; i < Nmes; ++i) {
        QVector<double> ligne{TempsMesure(i)};
        if (angle) {
            ligne << (arrondis ? arrondiAffiche(Angle(i)) : Angle(i));
        } else {
            for (int k = 1; k <= NbreSE; ++k) {
                if (colonnes.x)
                    ligne << (arrondis ? arrondiAffiche(CoordX(k, i)) : CoordX(k, i));
                if (colonnes.y)
                    ligne << (arrondis ? arrondiAffiche(CoordY(k, i)) : CoordY(k, i));
            }
        }
        t.addNombres(ligne);
    }
}

QStringList PointageModel::nomsX(Etendue e) const
{
    QStringList noms;
    const QString lettre = e.x ? QStringLiteral("x") : QStringLiteral("y");
    // The letter follows e.x alone, so an Etendue with both axes true gives x names.
    for (int k = 1; k <= NbreSE; ++k)
        noms << (NbreSE == 1 ? lettre : lettre + QString::number(k));
    return noms;
}

void PointageModel::AjouteSections(ExchangeText& t, bool nouveauFichier, int incertitude,
                                   const QString& fichierMedia, Etendue graphe) const
{
    // One identical line per row: the time uncertainty, then x and y uncertainties for each point.
    // Angle mode has a single value, scaled in x.
    if (m_regles.sectionIncert && incertitude > 0) {
        QStringList ligne{TexteNombre(IncertitudeTemps())};
        const double ix = incertitude * std::fabs(EchelleX);
        const double iy = incertitude * std::fabs(EchelleY);
        if (angle) {
            ligne << TexteNombre(ix);
        } else {
            for (int k = 1; k <= NbreSE; ++k)
                ligne << TexteNombre(ix) << TexteNombre(iy);
        }
        t.addLine(QStringLiteral("&%1 INCERT").arg(Nmes));
        for (int i = 0; i < Nmes; ++i)
            t.addFields(ligne);
    }
    if (!nouveauFichier)
        return;
    // Tools without the extent rule get both axes true, hence y against x with ORTHO.
    if (!m_regles.grapheSelonEtendue)
        graphe = Etendue{};
    if (angle) {
        t.addSection(QStringLiteral("NOMX"), {QStringLiteral("t")});
        t.addSection(QStringLiteral("NOMY"), {QStringLiteral("α")});
    } else if (graphe.x && graphe.y) {
        t.addSection(QStringLiteral("NOMX"), nomsX(Etendue{true, false}));
        t.addSection(QStringLiteral("NOMY"), nomsX(Etendue{false, true}));
        t.addSection(QStringLiteral("ORTHO"), {QStringLiteral("1")});
    } else {
        QStringList temps;
        for (int k = 1; k <= NbreSE; ++k)
            temps << QStringLiteral("t");
        t.addSection(QStringLiteral("NOMX"), temps);
        t.addSection(QStringLiteral("NOMY"), nomsX(graphe));
    }
    if (m_regles.sectionFichier)
        t.addSection(QStringLiteral("FICHIER"), {fichierMedia});
}

DescriptionTable PointageModel::description(int incertitude, const QString& fichierMedia,
                                            const QString& uniteTemps) const
{
    DescriptionTable d;
    d.media = fichierMedia;
    d.ajoute(QStringLiteral("Échelle en x"), std::fabs(EchelleX), QStringLiteral("m par pixel"));
    d.ajoute(QStringLiteral("Échelle en y"), std::fabs(EchelleY), QStringLiteral("m par pixel"));
    d.ajoute(QStringLiteral("Longueur de l'échelle"), LongueurEchelle, QStringLiteral("m"));
    if (origineMobile)
        d.ajoute(QStringLiteral("Origine"), QStringLiteral("pointée sur chaque image"));
    else
        d.ajoute(QStringLiteral("Origine"), QStringLiteral("(%1 ; %2)").arg(OrigineX).arg(OrigineY),
                 QStringLiteral("pixels de l'image"));
    d.ajoute(QStringLiteral("Axes"), QStringLiteral("x vers la %1, y vers le %2")
                                         .arg(axeDroite() ? QStringLiteral("droite") : QStringLiteral("gauche"),
                                              axeHaut() ? QStringLiteral("haut") : QStringLiteral("bas")));
    // The series shows its interval. The other tools show the time origin only where the rule
    // allows choosing it.
    if (m_regles.baseTemps == btIntervalle)
        d.ajoute(QStringLiteral("Intervalle entre images"), deltat, uniteTemps);
    else if (m_regles.origineTemps)
        d.ajoute(QStringLiteral("Origine des temps"), torigine, QStringLiteral("s"));
    if (incertitude > 0) {
        d.ajoute(QStringLiteral("Incertitude de pointage"), incertitude, QStringLiteral("pixels"));
        d.ajoute(QStringLiteral("Incertitude sur t"), IncertitudeTemps(), uniteTemps);
        if (!angle) {
            d.ajoute(QStringLiteral("Incertitude sur x"), incertitude * std::fabs(EchelleX), QStringLiteral("m"));
            d.ajoute(QStringLiteral("Incertitude sur y"), incertitude * std::fabs(EchelleY), QStringLiteral("m"));
        }
    }
    return d;
}
