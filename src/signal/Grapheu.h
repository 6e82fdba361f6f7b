#pragma once
// Plotting kit shared by the light-intensity and sound tools.

#include "Arrondi.h"
#include "VecteurSon.h"

#include <QByteArray>
#include <QColor>
#include <QRect>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

class QPainter;

// Curve vectors indexed -8192..8192.
using IndiceVecteur = int;
constexpr int indiceMin = -8192;
constexpr int indiceMax = 8192;
class Tvecteur
{
public:
    Tvecteur() : m_v(indiceMax - indiceMin + 1, 0.0) {}
    double& operator[](int i) { return m_v[std::size_t(i - indiceMin)]; }
    double operator[](int i) const { return m_v[std::size_t(i - indiceMin)]; }
private:
    std::vector<double> m_v;
};

// Orientation of a measuring axis (curve digitiser, stroboscopic-photo tool).
enum Taxe { aVertical, aHorizontal, aOblique, aVertHoriz };

// A world coordinate equal to this is never drawn.
constexpr double valeurManquante = 1e-27;

// One axis: screen = a * world + b.
struct Tmonde
{
    double mini = 0, maxi = 1, a = 1, b = 0;
    void create() { mini = 0; maxi = 1; a = 1; b = 0; }
    void SetMinMax(double min, double max) { mini = min; maxi = max; }
};

// Plotting rectangle in surface pixels; Right and Bottom lie just outside it.
struct Trectangle
{
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    static Trectangle depuis(const QRect& r) { return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }
    QRect rect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
};

// Up to four curves on a common abscissa. The owner sets the rectangle, the index range and
// the world ranges, then calls coefficients(); painting only reads the mapping.
class Tgraphe
{
public:
    Tmonde mondeX, mondeY;
    int debutG = 0, finG = 0;
    int pasG = 1;
    Trectangle LimiteCourbe;
    Tvecteur ValeurY, vertY, rougeY, bleuY, ValeurX;
    bool avecLigne = true;
    bool withBlue = false, withRed = false, withGreen = false;

    // After a change of LimiteCourbe, debutG/finG or the world ranges: keeps debutG/finG on the
    // vectors and sets the mapping.
    void coefficients();
    // The frame and the curves, with the mapping of the last coefficients().
    void DrawG(QPainter& Canvas) const;
    void WindowXY(double xr, double yr, int& xi, int& yi) const;
    int Yecran(double yr) const;
    void MondeXY(int xi, int yi, double& xr, double& yr) const;

private:
    void dessineCourbe(QPainter& Canvas, const Tvecteur& y, const QColor& couleur) const;
};

// A sound signal between two sample indices. As for Tgraphe, the owner calls coefficients()
// when the view or the range changes; mouse handlers and painting read that mapping.
class TgrapheSon
{
public:
    Tmonde mondeX, mondeY;
    int debutS = 0, finS = 0;
    int pasS = 1;
    Trectangle LimiteCourbe;
    PvecteurSon Son = nullptr;
    bool Enveloppe = false;
    // Envelope columns from the summary (false: from every sample, for checking).
    bool avecResume = true;

    // Clears the rectangle and draws the signal with the mapping of the last coefficients().
    void DrawG(QPainter& Canvas) const;
    void WindowXY(double xr, double yr, int& xi, int& yi) const;
    void MondeXY(int xi, int yi, double& xr, double& yr) const;
    int Xecran(double xr) const;
    int indice(int xe) const;
    int valeur24bits(int j) const { return ::valeur24bits(Son->octets() + j); }
    double valeur24(int j) const { return ::valeur24(Son->octets() + j); }

    // Sets the mapping and Enveloppe for LimiteCourbe, debutS..finS and the sample format;
    // nothing when the range is empty.
    void coefficients();
    // Envelope columns drawn for the current coefficients: x, and the left-value range shown.
    struct Colonne { int x, mini, maxi; };
    std::vector<Colonne> colonnesEnveloppe() const;
};
