#pragma once
// Pictures of a flat scene taken at an angle, with their truth: a pinhole camera looking at a
// plane (a wall, a table, a sheet). The camera's map is written here from its geometry, apart
// from the program's own projective code, so that tests can hold that code to it. Positions
// are the program's real pixel coordinates (CoordonneesImage.h: pixel (i, j) is centred on
// (i, j)), in the photos and in the textures alike.
#include "CoordonneesImage.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QSize>
#include <QTransform>

#include <array>
#include <cmath>
#include <optional>
#include <vector>

struct Vec3
{
    double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(double k, Vec3 a) { return {k * a.x, k * a.y, k * a.z}; }

// Camera at the world's origin looking along +z, picture x right and y down; the plane holds
// the points origine + X ex + Y ey.
struct VuePlan
{
    Vec3 origine, ex, ey;
    double focale = 1000;
    QSize taille{1280, 720};

    double cx() const { return taille.width() / 2.0; }
    double cy() const { return taille.height() / 2.0; }

    // The plane turned by `lacet` degrees about the vertical (X goes away from the camera when
    // positive) and `tangage` about the horizontal (Y goes away when positive); the plane
    // point `centre` is seen at the picture's centre, `distance` away.
    static VuePlan incline(double lacet, double tangage, double distance, QPointF centre = {},
                           QSize taille = {1280, 720}, double focale = 1000)
    {
        const double a = lacet * M_PI / 180, p = tangage * M_PI / 180;
        VuePlan v;
        v.focale = focale;
        v.taille = taille;
        v.ex = {std::cos(a), -std::sin(a) * std::sin(p), std::sin(a) * std::cos(p)};
        v.ey = {0, std::cos(p), std::sin(p)};
        v.origine = Vec3{0, 0, distance} + (-centre.x()) * v.ex + (-centre.y()) * v.ey;
        return v;
    }

    Vec3 monde(QPointF p) const { return origine + p.x() * ex + p.y() * ey; }

    // Where a plane point is seen; empty behind the camera.
    std::optional<QPointF> image(QPointF p) const
    {
        const Vec3 m = monde(p);
        if (m.z <= 0)
            return std::nullopt;
        return QPointF(cx() + focale * m.x / m.z, cy() + focale * m.y / m.z);
    }

    // The plane point seen at a picture point: its ray meets the plane (Cramer's rule on
    // origine + X ex + Y ey = t r); empty when it does not, in front of the camera.
    std::optional<QPointF> plan(QPointF i) const
    {
        const Vec3 r{(i.x() - cx()) / focale, (i.y() - cy()) / focale, 1};
        const Vec3 c{-r.x, -r.y, -r.z};
        auto det = [](Vec3 a, Vec3 b, Vec3 d) {
            return a.x * (b.y * d.z - b.z * d.y) - b.x * (a.y * d.z - a.z * d.y) + d.x * (a.y * b.z - a.z * b.y);
        };
        const Vec3 s{-origine.x, -origine.y, -origine.z};
        const double D = det(ex, ey, c);
        if (std::fabs(D) < 1e-15)
            return std::nullopt;
        const double X = det(s, ey, c) / D, Y = det(ex, s, c) / D, t = det(ex, ey, s) / D;
        if (t <= 0)
            return std::nullopt;
        return QPointF(X, Y);
    }

    // Metres of X (and of Y) per picture pixel at a picture point, in the direction that moves
    // them most, by central differences of plan().
    QPointF echelle(QPointF i, double h = 1e-3) const
    {
        const auto px = plan(i + QPointF(h, 0)), mx = plan(i - QPointF(h, 0));
        const auto py = plan(i + QPointF(0, h)), my = plan(i - QPointF(0, h));
        if (!px || !mx || !py || !my)
            return {};
        const QPointF dx = (*px - *mx) / (2 * h), dy = (*py - *my) / (2 * h);
        return {std::hypot(dx.x(), dy.x()), std::hypot(dx.y(), dy.y())};
    }

    // Texture pixels to picture pixels, for a texture whose pixel (0, 0) corner is the plane
    // point `coin`, at `parUnite` pixels per plane unit.
    QTransform transform(QPointF coin, double parUnite) const
    {
        const double f = focale, u = cx(), w = cy();
        const double H[3][3] = {{f * ex.x + u * ex.z, f * ey.x + u * ey.z, f * origine.x + u * origine.z},
                                {f * ex.y + w * ex.z, f * ey.y + w * ey.z, f * origine.y + w * origine.z},
                                {ex.z, ey.z, origine.z}};
        const double S[3][3] = {{1 / parUnite, 0, coin.x()}, {0, 1 / parUnite, coin.y()}, {0, 0, 1}};
        double M[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                M[i][j] = H[i][0] * S[0][j] + H[i][1] * S[1][j] + H[i][2] * S[2][j];
        return QTransform(M[0][0], M[1][0], M[2][0], M[0][1], M[1][1], M[2][1], M[0][2], M[1][2], M[2][2]);
    }

    // The photograph: the texture drawn through the camera by Qt's painter, smoothly. Qt's
    // painter puts pixel (i, j) on [i, i+1[: half a pixel each side of the map.
    QImage photo(const QImage& texture, QPointF coin, double parUnite, QColor fond = QColor(90, 90, 90)) const
    {
        QImage img(taille, QImage::Format_RGB32);
        img.fill(fond);
        QPainter p(&img);
        p.setRenderHints(QPainter::SmoothPixmapTransform | QPainter::Antialiasing);
        p.setTransform(QTransform::fromTranslate(-0.5, -0.5) * transform(coin, parUnite) *
                       QTransform::fromTranslate(0.5, 0.5));
        p.drawImage(0, 0, texture);
        p.end();
        return img.convertToFormat(QImage::Format_RGB888);
    }
};

// Where a click lands at zoom z: the centre of the screen pixel holding p, in picture pixels.
inline QPointF clicAuZoom(QPointF p, int z) { return pointImage(pixelImage(pointEcran(p, z)), z); }

// Centre of the blob of one colour near a picture point: the mean of the pixel centres within
// `rayon`, each weighted by how much of the colour it holds (0 for the background).
template <typename Poids>
std::optional<QPointF> centreTache(const QImage& img, QPointF pres, int rayon, Poids poids)
{
    double sx = 0, sy = 0, s = 0;
    const QPoint c = pixelImage(pres);
    const int x0 = c.x(), y0 = c.y();
    for (int y = y0 - rayon; y <= y0 + rayon; ++y)
        for (int x = x0 - rayon; x <= x0 + rayon; ++x) {
            if (x < 0 || y < 0 || x >= img.width() || y >= img.height())
                continue;
            const double w = poids(img.pixel(x, y));
            if (w <= 0)
                continue;
            sx += w * x;
            sy += w * y;
            s += w;
        }
    if (s <= 0)
        return std::nullopt;
    return QPointF(sx / s, sy / s);
}

// How red a pixel is: about proportional to how much of it a red blob covers, 0 for grey, white
// or black (a weight that is not proportional would pull the centre towards a darker side).
inline double rougeur(QRgb c) { return std::max(0, qRed(c) - qGreen(c) - 10); }
// How blue a pixel is, likewise.
inline double bleuite(QRgb c) { return std::max(0, qBlue(c) - qRed(c) - 10); }

// A ball thrown along a wall seen at an angle from the side of the room: its positions on the
// wall in metres (X right, Y down), a black board of known size hung on the wall, and the
// camera that films it. The wall's texture is a faint pattern, so nothing but the board and
// the balls stands out.
struct SceneParabole
{
    VuePlan vue;
    // The board: top-left corner and size in metres.
    QPointF coinTableau{-0.8, 0.2};
    double largeurTableau = 1.6, hauteurTableau = 0.9;
    std::vector<QPointF> balles;
    double rayonBalle = 0.025;
    // The texture covers the wall from coinTexture, at parMetre pixels per metre.
    QPointF coinTexture{-2.5, -0.8};
    double parMetre = 300;

    explicit SceneParabole(double lacet = 40) : vue(VuePlan::incline(lacet, 0, 3.0, QPointF(0, 0.6)))
    {
        // Launched from the near left, caught at the far right: 21 flashes 0.05 s apart.
        const double vx = 3.4, vy = -4.2, g = 9.81;
        for (int i = 0; i <= 20; ++i) {
            const double t = 0.05 * i;
            balles.push_back(QPointF(-1.3 + vx * t, 1.2 + vy * t + g * t * t / 2));
        }
    }

    std::array<QPointF, 4> coinsTableau() const
    {
        const QPointF c = coinTableau;
        return {c, c + QPointF(largeurTableau, 0), c + QPointF(largeurTableau, hauteurTableau),
                c + QPointF(0, hauteurTableau)};
    }

    QImage texture() const
    {
        QImage t(int(7.0 * parMetre), int(3.2 * parMetre), QImage::Format_RGB32);
        t.fill(QColor(205, 200, 190));
        QPainter p(&t);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn where the program's coordinates put it.
        p.translate(0.5, 0.5);
        auto px = [this](QPointF m) { return (m - coinTexture) * parMetre; };
        // Wallpaper: faint dots every 10 cm, nothing a detector would take for a ball.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(190, 186, 176));
        for (double x = coinTexture.x(); x < coinTexture.x() + 7; x += 0.1)
            for (double y = coinTexture.y(); y < coinTexture.y() + 3.2; y += 0.1)
                p.drawEllipse(px(QPointF(x, y)), 3, 3);
        p.setBrush(QColor(25, 25, 25));
        p.drawRect(QRectF(px(coinTableau), px(coinTableau + QPointF(largeurTableau, hauteurTableau))));
        p.setBrush(QColor(220, 30, 25));
        for (const QPointF& b : balles)
            p.drawEllipse(px(b), rayonBalle * parMetre, rayonBalle * parMetre);
        return t;
    }

    QImage photo() const { return vue.photo(texture(), coinTexture, parMetre); }
};
