/*
 * Maps world coordinates to screen pixels for two kinds of plot. Tgraphe draws up to four curves
 * held in Tvecteur arrays that share the ValeurX abscissa. TgrapheSon draws a sound between two
 * frame indices: as a polyline, or, when there are more than five frames per pixel, as one
 * vertical min–max line per pixel column. Each coefficients() turns LimiteCourbe and the ranges
 * into the a and b of mondeX and mondeY. WindowXY, MondeXY, Xecran, Yecran and indice only read
 * those values, so coefficients() must run after any change of rectangle or range and before
 * painting or mapping the mouse.
 */
#include "Grapheu.h"

#include <QLine>
#include <QPainter>
#include <QPolygon>
#include <algorithm>

// ---- Tgraphe ----

void Tgraphe::coefficients()
{
    // Keeps the drawn range inside -8192..8192, so that indexing a Tvecteur never leaves its
    // storage.
    finG = std::min(finG, indiceMax);
    debutG = std::max(debutG, indiceMin);
    // mondeX.mini and mondeX.maxi must differ, because the mapping divides by their difference;
    // placeGraphe calls this only when Debut differs from Fin.
    mondeX.a = (LimiteCourbe.Right - LimiteCourbe.Left) / (mondeX.maxi - mondeX.mini);
    mondeX.b = LimiteCourbe.Left - mondeX.mini * mondeX.a;
    // Top minus Bottom is negative, so a larger world y lies higher on screen. Example: Top 0,
    // Bottom 200, range -0.05..1.05 gives a ≈ -181.8 and b ≈ 190.9, so y 0 lands on row 191 and y
    // 1 on row 9.
    mondeY.a = (LimiteCourbe.Top - LimiteCourbe.Bottom) / (mondeY.maxi - mondeY.mini);
    mondeY.b = LimiteCourbe.Bottom - mondeY.mini * mondeY.a;
}

void Tgraphe::WindowXY(double xr, double yr, int& xi, int& yi) const
{
    // A missing value maps to -1, which dessineCourbe then drops because it keeps only positive
    // coordinates.
    if (xr == valeurManquante || yr == valeurManquante) {
        xi = -1;
        yi = -1;
        return;
    }
    xi = arrondi(mondeX.a * xr + mondeX.b);
    yi = arrondi(mondeY.a * yr + mondeY.b);
}

int Tgraphe::Yecran(double yr) const
{
    if (yr == valeurManquante)
        return -1;
    return arrondi(mondeY.a * yr + mondeY.b);
}

void Tgraphe::MondeXY(int xi, int yi, double& xr, double& yr) const
{
    // Exact inverse of WindowXY, with no rounding, for turning a pixel back into world units.
    xr = (xi - mondeX.b) / mondeX.a;
    yr = (yi - mondeY.b) / mondeY.a;
}

void Tgraphe::DrawG(QPainter& Canvas) const
{
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Canvas.setPen(QPen(Qt::black, 1));
    const QRect r = LimiteCourbe.rect();
    // Shrunk by one pixel so that the frame stays inside the rectangle, since Right and Bottom lie
    // just outside it.
    Canvas.drawRect(r.adjusted(0, 0, -1, -1));
    dessineCourbe(Canvas, ValeurY, Qt::black);
    if (withRed)
        dessineCourbe(Canvas, rougeY, QColor(255, 0, 0));
    if (withBlue)
        dessineCourbe(Canvas, bleuY, QColor(0, 0, 255));
    if (withGreen)
        dessineCourbe(Canvas, vertY, QColor(0, 128, 0));
}

void Tgraphe::dessineCourbe(QPainter& Canvas, const Tvecteur& y, const QColor& couleur) const
{
    // The range as coefficients() left it; clamped again in case it was changed since.
    const int debut = std::max(debutG, indiceMin), fin = std::min(finG, indiceMax);
    if (debut >= fin)
        return;
    // Points off the surface or missing are skipped; the line goes on from the last drawn one.
    QPolygon points;
    points.reserve(fin - debut + 1);
    for (int i = debut; i <= fin; ++i) {
        int xi, yi;
        WindowXY(ValeurX[i], y[i], xi, yi);
        // Only strictly positive coordinates are kept, which drops missing points and anything on
        // or beyond row 0 or column 0.
        if (xi > 0 && yi > 0)
            points.append(QPoint(xi, yi));
    }
    Canvas.setPen(QPen(couleur, 1));
    if (avecLigne) {
        // A single surviving point is drawn as a dot rather than as a one-point polyline.
        if (points.size() == 1)
            Canvas.drawPoint(points.first());
        else
            Canvas.drawPolyline(points);
    } else {
        Canvas.drawPoints(points);
    }
}

// ---- TgrapheSon ----

void TgrapheSon::coefficients()
{
    // For an empty or reversed range, the previous mapping and Enveloppe stay as they were.
    if (finS <= debutS)
        return;
    // Gives pixels per frame, with world x counted from debutS. Example: 800 pixels for 8000
    // frames gives a = 0.1, which is below 0.2, so the envelope is drawn.
    mondeX.a = double(LimiteCourbe.Right - LimiteCourbe.Left) / double(finS - debutS);
    mondeX.b = LimiteCourbe.Left;
    Enveloppe = mondeX.a < 0.2;
    // 8-bit samples span 0..255 upward from Bottom. Other formats use the signed 16-bit span, with
    // 0 at mid-height: for a height of 200, b is Bottom - 100.
    if (Son && est8Bits(Son->formatWave)) {
        mondeY.a = (LimiteCourbe.Top - LimiteCourbe.Bottom) / 256.0;
        mondeY.b = LimiteCourbe.Bottom;
    } else {
        mondeY.a = (LimiteCourbe.Top - LimiteCourbe.Bottom) / 65536.0;
        mondeY.b = LimiteCourbe.Bottom + 32768 * mondeY.a;
    }
}

void TgrapheSon::WindowXY(double xr, double yr, int& xi, int& yi) const
{
    xi = arrondi(mondeX.a * xr + mondeX.b);
    yi = arrondi(mondeY.a * yr + mondeY.b);
}

void TgrapheSon::MondeXY(int xi, int yi, double& xr, double& yr) const
{
    xr = (xi - mondeX.b) / mondeX.a;
    yr = (yi - mondeY.b) / mondeY.a;
}

int TgrapheSon::Xecran(double xr) const
{
    // Takes an absolute frame index, unlike WindowXY, which takes frames already counted from
    // debutS.
    return arrondi((xr - debutS) * mondeX.a + mondeX.b);
}

int TgrapheSon::indice(int xe) const
{
    // Inverse of Xecran, rounded to the nearest frame.
    return arrondi((xe - mondeX.b) / mondeX.a + debutS);
}

std::vector<TgrapheSon::Colonne> TgrapheSon::colonnesEnveloppe() const
{
    std::vector<Colonne> colonnes;
    if (!Son || Son->nombreTrames() == 0 || debutS >= finS)
        return colonnes;
    // finS may lie past the sound; columns stop at its last frame.
    const int dernier = std::min(finS, Son->nombreTrames() - 1);
    // Number of frames per column, at least 1. Example: a = 0.1 gives 10 frames per pixel.
    const qint64 n = std::max(1, arrondi(1.0 / mondeX.a));
    colonnes.reserve(std::size_t(std::max(0, LimiteCourbe.Right - LimiteCourbe.Left)));
    for (int x = LimiteCourbe.Left; x < LimiteCourbe.Right; ++x) {
        // Columns count from the rectangle's left edge, as Xecran and indice do.
        const qint64 debut = debutS + n * (x - LimiteCourbe.Left);
        // With a negative debutS, the columns before frame 0 are skipped rather than read.
        if (debut < 0)
            continue;
        if (debut > dernier)
            break;
        const int fin = int(std::min<qint64>(debut + n - 1, dernier));
        int lo, hi;
        // The summary gives each column's range directly, while the loop below reads every frame
        // of it.
        if (avecResume) {
            Son->minMaxGauche(int(debut), fin, lo, hi);
        } else {
            lo = hi = Son->gauche(int(debut));
            for (int i = int(debut) + 1; i <= fin; ++i) {
                const int v = Son->gauche(i);
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
        colonnes.push_back({x, lo, hi});
    }
    return colonnes;
}

void TgrapheSon::DrawG(QPainter& Canvas) const
{
    Canvas.setRenderHint(QPainter::Antialiasing, false);
    Canvas.setCompositionMode(QPainter::CompositionMode_SourceOver);
    // The background is cleared even when the early return below leaves it empty.
    Canvas.fillRect(LimiteCourbe.rect(), Qt::white);
    Canvas.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    Canvas.setPen(QPen(QColor(0, 0, 255), 1));
    if (debutS >= finS || !Son || Son->nombreTrames() == 0)
        return;
    if (!Enveloppe) {
        // pasS thins the polyline to one frame in pasS, never fewer than one.
        const int pas = std::max(1, pasS);
        const int dernier = std::min(finS, Son->nombreTrames() - 1);
        QPolygon points;
        points.reserve((dernier - debutS) / pas + 1);
        for (int i = std::max(debutS, 0); i <= dernier; i += pas) {
            int xi, yi;
            WindowXY(i - debutS, Son->gauche(i), xi, yi);
            points.append(QPoint(xi, yi));
        }
        if (points.size() == 1)
            Canvas.drawPoint(points.first());
        else if (!points.isEmpty())
            Canvas.drawPolyline(points);
        return;
    }
    const auto colonnes = colonnesEnveloppe();
    QVector<QLine> lignes;
    lignes.reserve(qsizetype(colonnes.size()));
    for (const Colonne& c : colonnes) {
        int x, yMin, yMax;
        // Only the y values of the column's minimum and maximum are mapped; the column's own x is
        // used as it is.
        WindowXY(0, c.mini, x, yMin);
        WindowXY(0, c.maxi, x, yMax);
        lignes.append(QLine(c.x, yMin, c.x, yMax));
    }
    Canvas.drawLines(lignes);
}
