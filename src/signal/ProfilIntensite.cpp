/*
 * Computes the intensity profile of a picture along the line through the origin and direction
 * points, and holds the rules for placing and dragging those points and the scale ends. setImage
 * converts the picture once, so calcule can read every pixel as three bytes in red, green, blue
 * order. The points come from pointsParDefaut or placePoints and are moved by deplace. calcule
 * fills the Tvecteur results over Debut..Fin with index 0 at the origin, and dessin builds the
 * overlay from the same points.
 */
#include "ProfilIntensite.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Grab distance is |dx| + |dy|, so the grab zone around a point is a diamond: an offset of (3,4)
// gives 7, within kMarge = 8.
int manhattan(QPoint a, QPoint b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y());
}

// Puts `mobile` on the vertical of `fixe` when the pair is steeper than 45°, else on its
// horizontal; a pair already on one vertical stays as it is.
void aligne(const QPoint& fixe, QPoint& mobile)
{
    // With fixe at (0,0), mobile (10,30) has slope 3 and becomes (0,30), and mobile (30,10) has
    // slope 1/3 and becomes (30,0). A slope of exactly 1 goes to the horizontal.
    const int dx = mobile.x() - fixe.x();
    const int dy = mobile.y() - fixe.y();
    if (dx == 0)
        return;
    if (std::abs(double(dy) / double(dx)) > 1)
        mobile.setX(fixe.x());
    else
        mobile.setY(fixe.y());
}

// Appends two segments of half-length d through p, one horizontal and one vertical.
void croix(std::vector<QLine>& l, QPoint p, int d)
{
    l.emplace_back(p.x() - d, p.y(), p.x() + d, p.y());
    l.emplace_back(p.x(), p.y() - d, p.x(), p.y() + d);
}

} // namespace

// m_sature holds one byte per index of indiceMin..indiceMax, read at i - indiceMin by sature().
ProfilIntensite::ProfilIntensite() : m_sature(std::size_t(indiceMax - indiceMin + 1), 0)
{
    vide();
}

void ProfilIntensite::setImage(const QImage& image)
{
    // The picture is converted only when needed. calcule relies on 3 bytes per pixel in R, G, B
    // order, with rows bytesPerLine apart.
    m_image = image.format() == QImage::Format_RGB888 ? image : image.convertToFormat(QImage::Format_RGB888);
    LargeurI = m_image.width();
    HauteurI = m_image.height();
}

void ProfilIntensite::pointsParDefaut()
{
    const int w = LargeurI, h = HauteurI;
    PointRepere[bsNone] = QPoint();
    PointRepere[bsOrigine] = QPoint(w / 2, h / 2);
    PointRepere[bsDirection] = QPoint(4 * w / 5, h / 2);
    PointRepere[bsEchelle1] = QPoint(w / 5, 3 * h / 4);
    PointRepere[bsEchelle2] = QPoint(4 * w / 5, 3 * h / 4);
}

bool ProfilIntensite::placePoints(bool imagePrecedente)
{
    // The scale ends are copied before pointsParDefaut overwrites them, so they can be put back.
    const QPoint e1 = PointRepere[bsEchelle1], e2 = PointRepere[bsEchelle2];
    const QRect dedans(0, 0, LargeurI, HauteurI);
    pointsParDefaut();
    if (!imagePrecedente)
        return true;
    // QRect(0,0,w,h) contains x in 0..w-1 and y in 0..h-1, the same limits that deplace gives the
    // scale ends.
    if (dedans.contains(e1) && dedans.contains(e2)) {
        PointRepere[bsEchelle1] = e1;
        PointRepere[bsEchelle2] = e2;
        return true;
    }
    // The segment stays at its default place and the length goes back with it, so a length is
    // never left paired with a segment it was not measured on.
    longueurEchelle = kLongueurDefaut;
    return false;
}

void ProfilIntensite::vide()
{
    Debut = Fin = 0;
    for (Tvecteur* v : {&ValeurY, &rougeY, &vertY, &bleuY})
        for (int i = indiceMin; i <= indiceMax; ++i)
            (*v)[i] = 0;
    for (int i = indiceMin; i <= indiceMax; ++i)
        Position[i] = i;
    std::fill(m_sature.begin(), m_sature.end(), 0);
    m_satures = 0;
}

ProfilIntensite::TstyleDrag ProfilIntensite::repereSous(QPoint p) const
{
    // Scale ends can only be grabbed while they are drawn. When two points overlap, the first
    // within reach in loop order wins.
    const int dernier = dimension == teEchelle ? bsEchelle2 : bsDirection;
    for (int r = bsOrigine; r <= dernier; ++r)
        if (manhattan(PointRepere[std::size_t(r)], p) < kMarge)
            return TstyleDrag(r);
    return bsNone;
}

bool ProfilIntensite::deplace(TstyleDrag repere, QPoint p, bool avecAlignement)
{
    if (!aImage() || repere == bsNone)
        return false;
    const int x = p.x(), y = p.y();
    QPoint& o = PointRepere[bsOrigine];
    QPoint& d = PointRepere[bsDirection];
    switch (repere) {
    case bsOrigine:
    case bsDirection:
        // Origin and direction must stay kMarge from every border, for example x in 8..w-8. Scale
        // ends may be anywhere on the picture.
        if (x < kMarge || x > LargeurI - kMarge || y < kMarge || y > HauteurI - kMarge)
            return false;
        break;
    default:
        if (x < 0 || x >= LargeurI || y < 0 || y >= HauteurI)
            return false;
    }
    switch (repere) {
    case bsOrigine: {
        // Moving the origin carries the direction by the same offset, so the line keeps its angle.
        // The direction is then pulled back inside the margins.
        d += p - o;
        o = p;
        if (d.x() > LargeurI)
            d.setX(LargeurI - kMarge);
        d.setX(std::max(d.x(), kMarge));
        if (d.y() > HauteurI - kMarge)
            d.setY(HauteurI - kMarge);
        d.setY(std::max(d.y(), kMarge));
        if (avecAlignement)
            aligne(o, d);
        return true;
    }
    case bsDirection:
        // Refusing a direction within kMarge of the origin keeps the two points distinct; the
        // slope and the clipping of the line divide by their difference.
        if (manhattan(p, o) <= kMarge)
            return false;
        d = p;
        // Here the dragged point is the fixed one: with Shift, the origin moves onto the
        // direction's vertical or horizontal.
        if (avecAlignement)
            aligne(d, o);
        return true;
    case bsEchelle1:
    case bsEchelle2: {
        // autre is a reference, so aligne moves the other end, not the dragged one.
        QPoint& autre = PointRepere[repere == bsEchelle1 ? bsEchelle2 : bsEchelle1];
        if (manhattan(p, autre) <= kMarge)
            return false;
        PointRepere[repere] = p;
        if (avecAlignement)
            aligne(p, autre);
        return true;
    }
    case bsNone:
        break;
    }
    return false;
}

QLine ProfilIntensite::ligneCoupee() const
{
    const QPoint o = PointRepere[bsOrigine], d = PointRepere[bsDirection];
    // Vertical and horizontal lines are handled apart, because the general case divides by ux and
    // uy.
    if (d.x() == o.x())
        return QLine(o.x(), 0, o.x(), HauteurI);
    if (d.y() == o.y())
        return QLine(0, o.y(), LargeurI, o.y());
    // The line is clipped in the parameter t of o + t*u: each axis limits t to where its
    // coordinate lies within 0..limit. Example: o (100,100) and d (200,150) in a 400x300 picture
    // give t in -1..3 from x and -2..4 from y. The result is -1..3, which is the segment
    // (0,50)-(400,250).
    const double ux = d.x() - o.x(), uy = d.y() - o.y();
    double tmin = -std::numeric_limits<double>::infinity(), tmax = std::numeric_limits<double>::infinity();
    auto borne = [&](double depart, double u, double limite) {
        const double t1 = -depart / u, t2 = (limite - depart) / u;
        tmin = std::max(tmin, std::min(t1, t2));
        tmax = std::min(tmax, std::max(t1, t2));
    };
    borne(o.x(), ux, LargeurI);
    borne(o.y(), uy, HauteurI);
    return QLine(arrondi(o.x() + tmin * ux), arrondi(o.y() + tmin * uy), arrondi(o.x() + tmax * ux),
                 arrondi(o.y() + tmax * uy));
}

DessinProfil ProfilIntensite::dessin() const
{
    DessinProfil r;
    croix(r.lignes, PointRepere[bsOrigine], kMarge);
    const QPoint d = PointRepere[bsDirection];
    r.cercle = QRect(d.x() - kMarge, d.y() - kMarge, 2 * kMarge, 2 * kMarge);
    r.lignes.push_back(ligneCoupee());
    if (dimension != teEchelle)
        return r;
    const QPoint e1 = PointRepere[bsEchelle1], e2 = PointRepere[bsEchelle2];
    croix(r.lignes, e1, kMarge);
    croix(r.lignes, e2, kMarge);
    r.lignesFines.emplace_back(e1, e2);
    // Nine ticks across the segment, at each tenth.
    const double dx = (e2.x() - e1.x()) / 10.0, dy = (e2.y() - e1.y()) / 10.0;
    for (int k = 1; k <= 9; ++k) {
        const int x = arrondi(e1.x() + k * dx), y = arrondi(e1.y() + k * dy);
        // Each tick is 16 pixels long and perpendicular to the segment: its offset (2h, 16) is
        // proportional to (-dy, dx). Dividing by the larger component avoids a zero divisor for a
        // level or upright segment.
        if (std::abs(dx) > std::abs(dy)) {
            const int h = arrondi(-8 * dy / dx);
            r.lignes.emplace_back(x + h, y + 8, x - h, y - 8);
        } else {
            const int f = arrondi(-8 * dx / dy);
            r.lignes.emplace_back(x + 8, y + f, x - 8, y - f);
        }
    }
    return r;
}

void ProfilIntensite::calcule()
{
    if (!aImage())
        return;
    // At least one channel is always summed, so IntMax is never zero in the normalisation below.
    if (!rouge && !vert && !bleu)
        vert = true;
    IntMax = kSature * (int(rouge) + int(vert) + int(bleu));
    for (Tvecteur* v : {&ValeurY, &rougeY, &vertY, &bleuY})
        for (int i = indiceMin; i <= indiceMax; ++i)
            (*v)[i] = 0;
    std::fill(m_sature.begin(), m_sature.end(), 0);

    const QPoint o = PointRepere[bsOrigine], d = PointRepere[bsDirection];
    droit = true;
    // Pente is dy/dx of the line. selonX is chosen when the line is at most 45° from horizontal,
    // so stepping one pixel along x never skips a row; otherwise the steps go along y.
    if (d.x() == o.x()) {
        selonX = false;
    } else if (d.y() == o.y()) {
        selonX = true;
    } else {
        Pente = double(o.y() - d.y()) / double(o.x() - d.x());
        selonX = std::abs(Pente) <= 1;
        droit = false;
    }

    double s = 1;
    // s is the length of one step in the chosen unit. Example: longueurEchelle 0.01 over a
    // 200-pixel segment gives 5e-5 m per pixel. With teIndex, s stays 1.
    if (dimension == teEchelle) {
        const QPoint e = PointRepere[bsEchelle2] - PointRepere[bsEchelle1];
        s = longueurEchelle / std::hypot(double(e.x()), double(e.y()));
    } else if (dimension == tePixel) {
        s = dimPixel;
    }
    if (selonX) {
        // Index 0 is the origin, and Debut..Fin spans the picture along the main axis, so Fin can
        // start at the width or height itself.
        Debut = -o.x();
        Fin = LargeurI - o.x();
        // A step along x on a sloped line also moves Pente in y, so its length is sqrt(1 +
        // Pente^2) pixels, about 1.118 for Pente 0.5. Along y, a step is sqrt(1 + 1/Pente^2)
        // pixels.
        if (!droit)
            s *= std::sqrt(Pente * Pente + 1);
    } else {
        Debut = -o.y();
        Fin = HauteurI - o.y();
        if (!droit)
            s *= std::sqrt(1 / (Pente * Pente) + 1);
    }
    // The ends are pulled in by MoyenneSE and clamped to the index range of the Tvecteur results.
    Debut = std::max(Debut + MoyenneSE, indiceMin);
    Fin = std::min(Fin - MoyenneSE, indiceMax);

    // Every parallel line shares the main line's steps: only its start moves.
    const int n = std::max(0, Fin - Debut + 1);
    m_dx.resize(std::size_t(n));
    m_dy.resize(std::size_t(n));
    for (int j = 0; j < n; ++j) {
        const int i = Debut + j;
        if (selonX) {
            m_dx[std::size_t(j)] = i;
            m_dy[std::size_t(j)] = droit ? 0 : arrondi(i * Pente);
        } else {
            m_dx[std::size_t(j)] = droit ? 0 : int(i / Pente);
            m_dy[std::size_t(j)] = i;
        }
    }

    const uchar* bits = m_image.constBits();
    const qsizetype bpl = m_image.bytesPerLine();
    const unsigned w = unsigned(LargeurI), h = unsigned(HauteurI);
    // A channel not selected never counts as saturated (no byte reaches 256).
    const int satR = rouge ? kSature : 256, satG = vert ? kSature : 256, satB = bleu ? kSature : 256;
    // Lines are taken in the order 0, +1, -1, +2, -2...: a line off the picture wipes what the
    // earlier ones added at that sample. Sample by sample, the parallel lines' pixels lie close
    // together (one column, or one row), which keeps them in the cache.
    const int M = MoyenneSE;
    const qsizetype pasLigne = selonX ? bpl : 3;  // bytes from one parallel line to the next
    const unsigned travers = selonX ? h : w;
    const unsigned long_ = selonX ? w : h;
    for (int j = 0; j < n; ++j) {
        const int i = Debut + j;
        const int x = o.x() + m_dx[std::size_t(j)], y = o.y() + m_dy[std::size_t(j)];
        const int c = selonX ? y : x;  // across, for the main line
        int r = 0, g = 0, b = 0;
        int maxR = 0, maxG = 0, maxB = 0;
        auto ajoute = [&](const uchar* p) {
            r += p[0];
            g += p[1];
            b += p[2];
            maxR = std::max(maxR, int(p[0]));
            maxG = std::max(maxG, int(p[1]));
            maxB = std::max(maxB, int(p[2]));
        };
        // A sample whose main coordinate falls outside the picture keeps zero sums.
        if (unsigned(selonX ? x : y) < long_) {
            const qsizetype base = qsizetype(y) * bpl + 3 * qsizetype(x);
            if (c - M >= 0 && unsigned(c + M) < travers) {
                // Every line inside: the order does not matter.
                const uchar* p = bits + base - M * pasLigne;
                for (int a = -M; a <= M; ++a, p += pasLigne)
                    ajoute(p);
            } else {
                for (int k = 0; k <= 2 * M; ++k) {
                    // a runs 0, 1, -1, 2, -2 for k = 0, 1, 2, 3, 4.
                    const int a = k == 0 ? 0 : (k % 2 ? (k + 1) / 2 : -(k / 2));
                    if (unsigned(c + a) >= travers) {
                        r = g = b = 0;
                        maxR = maxG = maxB = 0;
                        continue;
                    }
                    ajoute(bits + base + a * pasLigne);
                }
            }
        }
        rougeY[i] = r;
        vertY[i] = g;
        bleuY[i] = b;
        ValeurY[i] = (rouge ? r : 0) + (vert ? g : 0) + (bleu ? b : 0);
        // Saturation is judged on the brightest pixel summed at this sample, not on the average.
        m_sature[std::size_t(i - indiceMin)] = maxR == satR || maxG == satG || maxB == satB;
        // Position holds the abscissa in the chosen unit; the ordinates are normalised only after
        // the trimming below.
        Position[i] = i * s;
    }

    // Zero sums at either end are dropped, but the trimming never passes index 0 from either side.
    while (Debut < 0 && ValeurY[Debut] == 0)
        ++Debut;
    while (Fin >= 1 && ValeurY[Fin] == 0)
        --Fin;

    const double lignes = 2 * MoyenneSE + 1;
    m_satures = 0;
    for (int i = Debut; i <= Fin; ++i) {
        // Each ordinate becomes the mean per line divided by its maximum, raised to Gamma, which
        // gives 0..1. Example: with all channels and M = 0, a white pixel sums 765 and IntMax is
        // 765, which gives 1.
        ValeurY[i] = std::pow(ValeurY[i] / IntMax / lignes, Gamma);
        rougeY[i] = std::pow(rougeY[i] / kSature / lignes, Gamma);
        vertY[i] = std::pow(vertY[i] / kSature / lignes, Gamma);
        bleuY[i] = std::pow(bleuY[i] / kSature / lignes, Gamma);
        m_satures += sature(i);
    }
}
