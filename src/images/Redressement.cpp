#include "Redressement.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Rows handed to a thread at a time, and the picture size below which one thread does it all.
constexpr int kLignesParBloc = 32;
constexpr qint64 kPixelsUnFil = 1 << 18;

double longueur(QPointF a, QPointF b) { return std::hypot(b.x() - a.x(), b.y() - a.y()); }

// The source in the program's 24-bit format; transparent parts over the background.
QImage enRgb888(const QImage& source, QColor fond)
{
    if (source.format() == QImage::Format_RGB888)
        return source;
    if (!source.hasAlphaChannel())
        return source.convertToFormat(QImage::Format_RGB888);
    QImage r(source.size(), QImage::Format_RGB888);
    r.fill(fond);
    QPainter p(&r);
    p.drawImage(0, 0, source);
    return r;
}

// One output row at a time, from values copied here: the loop then reads nothing through
// pointers that its stores could alias.
struct Echantillonnage
{
    const uchar* base = nullptr;
    qsizetype pasSource = 0;
    int largeur = 0, hauteur = 0;
    std::array<double, 9> h{};
    double cx = 0, cy = 0;
    std::array<uchar, 3> fond{};

    // tx, ty: room for Wo positions each.
    void ligne(int v, int Wo, uchar* o, int* tx, int* ty) const
    {
        const uchar* const src = base;
        const qsizetype pas = pasSource;
        const int W = largeur, H = hauteur;
        const double h0 = h[0], h3 = h[3], h6 = h[6];
        const double py = v + cy;
        const double bx = h0 * cx + h[1] * py + h[2];
        const double by = h3 * cx + h[4] * py + h[5];
        const double bw = h6 * cx + h[7] * py + h[8];
        const double xMax = W - 0.5, yMax = H - 0.5;
        const uchar fr = fond[0], fg = fond[1], fb = fond[2];
        // First the sample positions of the whole row (a loop the compiler can run several
        // pixels at a time), in 256ths of a pixel, rounded (a position a hair off a pixel
        // centre takes that pixel) and shifted by one pixel so that truncation is the floor;
        // -1 where the source shows nothing. Source pixels are centred on whole numbers.
        for (int u = 0; u < Wo; ++u) {
            const double w = h6 * u + bw;
            const double sx = (h0 * u + bx) / w;
            const double sy = (h3 * u + by) / w;
            const bool dedans = w > 0 && sx >= -0.5 && sx <= xMax && sy >= -0.5 && sy <= yMax;
            tx[u] = dedans ? int(sx * 256 + 256.5) : -1;
            ty[u] = dedans ? int(sy * 256 + 256.5) : 0;
        }
        for (int u = 0; u < Wo; ++u, o += 3) {
            if (tx[u] < 0) {
                o[0] = fr;
                o[1] = fg;
                o[2] = fb;
                continue;
            }
            const int ix = (tx[u] >> 8) - 1, iy = (ty[u] >> 8) - 1, ax = tx[u] & 255, ay = ty[u] & 255;
            const uchar *p00, *p01, *p10, *p11;
            if (ix >= 0 && iy >= 0 && ix < W - 1 && iy < H - 1) {
                p00 = src + iy * pas + 3 * ix;
                p01 = p00 + 3;
                p10 = p00 + pas;
                p11 = p10 + 3;
            } else {
                // The source's outer half pixel repeats its edge.
                const int x0 = std::max(ix, 0), x1 = std::min(ix + 1, W - 1);
                const int y0 = std::max(iy, 0), y1 = std::min(iy + 1, H - 1);
                p00 = src + y0 * pas + 3 * x0;
                p01 = src + y0 * pas + 3 * x1;
                p10 = src + y1 * pas + 3 * x0;
                p11 = src + y1 * pas + 3 * x1;
            }
            const int bx0 = 256 - ax, by0 = 256 - ay;
            for (int c = 0; c < 3; ++c) {
                const int haut = p00[c] * bx0 + p01[c] * ax;
                const int bas = p10[c] * bx0 + p11[c] * ax;
                o[c] = uchar((haut * by0 + bas * ay + 32768) >> 16);
            }
        }
    }
};

} // namespace

QString Redressement::definit(QSize source, const std::array<QPointF, 4>& coins, double rapport, double marge)
{
    QString erreur = PlanPerspective::verifie(coins, 1, 1);
    if (!erreur.isEmpty())
        return erreur;
    if (source.isEmpty())
        return QStringLiteral("Aucune image à redresser.");
    const std::array<QPointF, 4> q = *ordonneCoins(coins);
    double l = std::max(longueur(q[0], q[1]), longueur(q[3], q[2]));
    double h = std::max(longueur(q[0], q[3]), longueur(q[1], q[2]));
    if (rapport > 0 && std::isfinite(rapport)) {
        h = std::max(h, l / rapport);
        l = h * rapport;
    }
    // The rectangle keeps the resolution of its nearest sides, unless it alone would hold more
    // pixels than the source.
    const double maxi = double(source.width()) * source.height();
    const double f = std::min(1.0, std::sqrt(maxi / (l * h)));
    const double H = std::max(1.0, std::round(h * f));
    const double L = std::max(1.0, std::round(rapport > 0 && std::isfinite(rapport) ? H * rapport : l * f));
    PlanPerspective plan;
    erreur = plan.definit(q, L, H);
    if (!erreur.isEmpty())
        return erreur;
    if (!(marge >= 0) || !std::isfinite(marge))
        marge = 0;

    // What the picture shows of the plane, with the rectangle; without bounds past the horizon.
    const double inf = std::numeric_limits<double>::infinity();
    double vx0 = -inf, vx1 = inf, vy0 = -inf, vy1 = inf;
    if (const auto vue = plan.partieVue(source)) {
        vx0 = std::min(0.0, vue->left());
        vx1 = std::max(L, vue->right());
        vy0 = std::min(0.0, vue->top());
        vy1 = std::max(H, vue->bottom());
    }
    // The surroundings, as wide as the margin asks and no more than the source's pixels allow.
    // Its pixels: those whose square [k - 1/2, k + 1/2[ meets the part shown.
    auto cadre = [&](double m) {
        const double gauche = std::floor(std::max(-m * L, vx0) - 0.5) + 1;
        const double haut = std::floor(std::max(-m * H, vy0) - 0.5) + 1;
        const double droite = std::ceil(std::min((1 + m) * L, vx1) + 0.5);
        const double bas = std::ceil(std::min((1 + m) * H, vy1) + 0.5);
        return QRectF(gauche, haut, droite - gauche, bas - haut);
    };
    auto pixels = [&](double m) { return cadre(m).width() * cadre(m).height(); };
    double m = marge;
    if (pixels(m) > maxi) {
        double bas = 0, haut = marge;
        for (int i = 0; i < 40; ++i) {
            const double milieu = (bas + haut) / 2;
            (pixels(milieu) > maxi ? haut : bas) = milieu;
        }
        m = bas;
    }
    const QRectF c = cadre(m);
    m_plan = plan;
    m_source = source;
    m_taille = QSize(std::max(1, int(c.width())), std::max(1, int(c.height())));
    m_rectangle = QRectF(-c.left(), -c.top(), L, H);
    return {};
}

std::optional<QPointF> Redressement::versOriginal(QPointF droit) const
{
    return m_plan.versImage(droit - m_rectangle.topLeft());
}

std::optional<QPointF> Redressement::versDroit(QPointF original) const
{
    const auto p = m_plan.versPlan(original);
    if (!p)
        return std::nullopt;
    return *p + m_rectangle.topLeft();
}

QImage Redressement::redresse(const QImage& image, QColor fond, const std::function<void(int)>& progression) const
{
    if (!valide() || image.size() != m_source)
        return QImage();
    const QImage src = enRgb888(image, fond);
    QImage out(m_taille, QImage::Format_RGB888);
    if (out.isNull())
        return QImage();
    Echantillonnage e;
    e.base = src.constBits();
    e.pasSource = src.bytesPerLine();
    e.largeur = src.width();
    e.hauteur = src.height();
    // Taken once here: scanLine() from several threads would race in QImage's detach().
    uchar* const sortie = out.bits();
    const qsizetype pasSortie = out.bytesPerLine();
    const int Wo = out.width(), Ho = out.height();
    e.h = m_plan.planVersImage().coefficients();
    // Output pixel (u, v) is centred on (u, v); the plane is about the rectangle's corner.
    e.cx = -m_rectangle.left();
    e.cy = -m_rectangle.top();
    e.fond = {uchar(fond.red()), uchar(fond.green()), uchar(fond.blue())};

    std::atomic<int> prochain{0}, faites{0};
    auto travail = [&](bool rapporte) {
        std::vector<int> tx(Wo), ty(Wo);
        for (;;) {
            const int debut = prochain.fetch_add(kLignesParBloc);
            if (debut >= Ho)
                return;
            const int fin = std::min(Ho, debut + kLignesParBloc);
            for (int v = debut; v < fin; ++v)
                e.ligne(v, Wo, sortie + v * pasSortie, tx.data(), ty.data());
            const int n = faites.fetch_add(fin - debut) + (fin - debut);
            if (rapporte && progression)
                progression(int(qint64(n) * 100 / Ho));
        }
    };
    const int fils = qint64(Wo) * Ho < kPixelsUnFil ? 1 : int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    std::vector<std::thread> aides;
    for (int i = 1; i < fils; ++i) {
        // Without a thread to spare, the calling thread does the rest.
        try {
            aides.emplace_back(travail, false);
        } catch (const std::system_error&) {
            break;
        }
    }
    travail(true);
    for (std::thread& t : aides)
        t.join();
    if (progression)
        progression(100);
    return out;
}
