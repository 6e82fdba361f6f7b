#pragma once
#include <QImage>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QVector>

#include <algorithm>
#include <cmath>

// Encodes pictures drawn by a test into a clip with the ffmpeg program (rate 25).
inline bool fabriqueClipImages(const QString& chemin, const QVector<QImage>& images, const QStringList& codage,
                               const QStringList& avantSortie = {})
{
    if (images.isEmpty())
        return false;
    QTemporaryFile brut;
    if (!brut.open())
        return false;
    const QSize t = images[0].size();
    for (const QImage& i : images) {
        const QImage rgb = i.convertToFormat(QImage::Format_RGB888);
        for (int y = 0; y < rgb.height(); ++y)
            brut.write(reinterpret_cast<const char*>(rgb.constScanLine(y)), rgb.width() * 3);
    }
    brut.flush();
    QProcess p;
    p.start("ffmpeg", QStringList{"-y", "-v", "error", "-f", "rawvideo", "-pix_fmt", "rgb24", "-s",
                                  QStringLiteral("%1x%2").arg(t.width()).arg(t.height()), "-r", "25", "-i",
                                  brut.fileName()}
                          + codage + avantSortie + QStringList{chemin});
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// Textured grey background: checks of two greys and a gentle gradient.
inline QImage fondDamier(int w, int h)
{
    QImage i(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int g = 95 + ((x / 8 + y / 8) % 2) * 30 + x / 16;
            i.setPixel(x, y, qRgb(g, g, g + 10));
        }
    return i;
}

// A disc of radius r symmetric about pixel c, drawn pixel by pixel over `fond`.
inline QImage disqueSurFond(QImage fond, QPoint c, int r, QRgb couleur)
{
    for (int y = -r; y <= r; ++y)
        for (int x = -r; x <= r; ++x)
            if (x * x + y * y <= r * r + r && fond.rect().contains(c + QPoint(x, y)))
                fond.setPixel(c + QPoint(x, y), couleur);
    return fond;
}

// A disc of radius r centred on a point in real pixels (pixel (i, j) has its centre at (i, j)),
// its edge pixels blended by the share of their area it covers, over `fond`.
inline QImage disqueLisse(QImage fond, QPointF c, double r, QRgb couleur)
{
    constexpr int n = 8; // samples per pixel side
    const int x0 = std::max(0, int(std::floor(c.x() - r - 1))), x1 = std::min(fond.width() - 1, int(std::ceil(c.x() + r + 1)));
    const int y0 = std::max(0, int(std::floor(c.y() - r - 1))), y1 = std::min(fond.height() - 1, int(std::ceil(c.y() + r + 1)));
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            int dedans = 0;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const double dx = x - 0.5 + (i + 0.5) / n - c.x(), dy = y - 0.5 + (j + 0.5) / n - c.y();
                    dedans += dx * dx + dy * dy <= r * r;
                }
            if (!dedans)
                continue;
            const double a = double(dedans) / (n * n);
            const QRgb f = fond.pixel(x, y);
            auto melange = [a](int p, int q) { return int(std::lround(a * p + (1 - a) * q)); };
            fond.setPixel(x, y, qRgb(melange(qRed(couleur), qRed(f)), melange(qGreen(couleur), qGreen(f)),
                                     melange(qBlue(couleur), qBlue(f))));
        }
    return fond;
}
