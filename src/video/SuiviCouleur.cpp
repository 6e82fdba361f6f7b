/*
 * Implements the colour follower declared in SuiviCouleur.h. commence keeps the first image,
 * converted to RGB32, as the background and takes the target colour from the 3 x 3 pixels around
 * the click. cherche scans a window for pixels that changed from that background and are closest
 * to the target colour, widening the tolerance pass by pass. suit converts its image, calls
 * cherche with the default window, then bounds the nearby pixels of similar colour and returns
 * that box's centre. cherche does no conversion itself, so a caller that skips suit must hand it
 * an RGB32 image.
 */
#include "SuiviCouleur.h"

#include <algorithm>

namespace {

// Reads a pixel straight from its scan line with no bounds check: the image must hold 32 bits per
// pixel and (x, y) must lie inside it.
inline QRgb px(const QImage& i, int x, int y) { return reinterpret_cast<const QRgb*>(i.constScanLine(y))[x]; }

} // namespace

QRgb SuiviCouleur::couleurMoyenne(const QImage& brute, QPoint p)
{
    // Converted first so that px reads 32-bit pixels whatever the source format is.
    const QImage image = imageRgb32(brute);
    int r = 0, g = 0, b = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            // Clamping repeats edge pixels instead of skipping them. At the corner (0, 0), pixel
            // (0, 0) counts four times, (1, 0) and (0, 1) twice each and (1, 1) once, so there are
            // always nine samples.
            const QRgb c = px(image, std::clamp(p.x() + dx, 0, image.width() - 1),
                              std::clamp(p.y() + dy, 0, image.height() - 1));
            r += qRed(c);
            g += qGreen(c);
            b += qBlue(c);
        }
    // Each sum is at most 9 × 255, so it fits easily; the division truncates, so an average of
    // 200.9 gives 200.
    return qRgb(r / 9, g / 9, b / 9);
}

void SuiviCouleur::commence(const QImage& premiere, QPoint cible, std::optional<QRgb> objet)
{
    m_fond = imageRgb32(premiere);
    // A null first image leaves the colour at 0 and enCours() false, so later calls to cherche and
    // suit return nothing.
    m_couleur = m_fond.isNull() ? 0 : couleurMoyenne(m_fond, cible);
    m_objet = objet;
}

std::optional<SuiviCouleur::Meilleur> SuiviCouleur::cherche(const QImage& image, QPoint p, QSize demi,
                                                            QRect exempt) const
{
    // Format and size are only checked here, not converted: an image in any other format gives
    // nothing.
    if (!enCours() || image.size() != m_fond.size() || image.format() != QImage::Format_RGB32)
        return std::nullopt;
    const int w = image.width(), h = image.height();
    // Pixels strictly inside the window around the position.
    const int fx = demi.isEmpty() ? w / kFractionFenetre : demi.width();
    const int fy = demi.isEmpty() ? h / kFractionFenetre : demi.height();
    const int x0 = std::max(0, p.x() - fx + 1), x1 = std::min(w - 1, p.x() + fx - 1);
    const int y0 = std::max(0, p.y() - fy + 1), y1 = std::min(h - 1, p.y() + fy - 1);
    std::optional<QPoint> meilleur;
    int best = 0;
    // Passes use tolerances 32, 48 and 64, and the loop stops after the first pass that finds a
    // pixel. Because best starts at t, a pixel must be strictly closer than t. Within a pass, a
    // tie keeps the earlier pixel in top-to-bottom, left-to-right order.
    for (int t = kToleranceDebut; t < kToleranceFin && !meilleur; t += kPasTolerance) {
        best = t;
        for (int y = y0; y <= y1; ++y) {
            const QRgb* l = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            const QRgb* f = reinterpret_cast<const QRgb*>(m_fond.constScanLine(y));
            const bool ligneExempte = y >= exempt.top() && y <= exempt.bottom();
            for (int x = x0; x <= x1; ++x) {
                // An unchanged pixel is skipped unless it lies in `exempt`. A default QRect has
                // bottom -1 and right -1, so by default no row and no pixel is exempt.
                if (differenceCouleurs(f[x], l[x]) <= kSeuilChangement
                    && !(ligneExempte && x >= exempt.left() && x <= exempt.right()))
                    continue;
                // With an object colour set, a pixel at kDistanceObjetMax or more from it is
                // rejected even if it changed.
                if (m_objet && differenceCouleurs(*m_objet, l[x]) >= kDistanceObjetMax)
                    continue;
                const int r = differenceCouleurs(l[x], m_couleur);
                if (r < best) {
                    best = r;
                    meilleur = QPoint(x, y);
                }
            }
        }
    }
    if (!meilleur)
        return std::nullopt;
    return Meilleur{*meilleur, best};
}

std::optional<SuiviCouleur::Trouve> SuiviCouleur::suit(const QImage& brute, QPoint p) const
{
    if (!enCours() || brute.size() != m_fond.size())
        return std::nullopt;
    const QImage image = imageRgb32(brute);
    const int w = image.width(), h = image.height();
    // The same changed-and-object test as in cherche, but without the exempt rectangle.
    auto change = [&](int x, int y, QRgb c) {
        return differenceCouleurs(px(m_fond, x, y), c) > kSeuilChangement
               && (!m_objet || differenceCouleurs(*m_objet, c) < kDistanceObjetMax);
    };
    // No half-size and no exempt rectangle: the window is a fifth of the image and every candidate
    // must have changed.
    const std::optional<Meilleur> m = cherche(image, p);
    if (!m)
        return std::nullopt;
    const QPoint meilleur = m->pixel;
    const int best = m->distance;

    // Extent of the target around the best pixel.
    const int tolerance = best + kPasTolerance;
    const int bx = w / kFractionBoite, by = h / kFractionBoite;
    const int bx0 = std::max(0, meilleur.x() - bx), bx1 = std::min(w - 1, meilleur.x() + bx);
    const int by0 = std::max(0, meilleur.y() - by), by1 = std::min(h - 1, meilleur.y() + by);
    // Bounds start inverted, so the first qualifying pixel sets all four of them.
    int xmin = bx1, xmax = bx0, ymin = by1, ymax = by0;
    for (int y = by0; y <= by1; ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = bx0; x <= bx1; ++x) {
            if (!change(x, y, l[x]) || differenceCouleurs(l[x], m_couleur) >= tolerance)
                continue;
            xmin = std::min(xmin, x);
            xmax = std::max(xmax, x);
            ymin = std::min(ymin, y);
            ymax = std::max(ymax, y);
        }
    }
    Trouve t;
    t.meilleur = meilleur;
    t.distance = best;
    // The best pixel itself always qualifies, so the box is never empty.
    t.centre = QPoint((xmin + xmax) / 2, (ymin + ymax) / 2);
    return t;
}
