/*
 * Builds the small comparison picture from two blocks of pixels. PixelsAutour copies a kCotePixels
 * square around a point of a screen image. ImageComparaison turns two such blocks into per-channel
 * absolute differences, inverted unless `complementaire`. ComparaisonWidget keeps the last two
 * blocks it was shown, so a left click can switch the background and rebuild the picture without
 * new input, then emits fondChange with the new choice.
 */
#include "Comparaison.h"

#include "PointageModel.h"

#include <QMouseEvent>
#include <QPainter>

#include <cstdlib>

QImage PixelsAutour(const QImage& ecran, QPoint centre)
{
    QImage r(kCotePixels, kCotePixels, QImage::Format_RGB32);
    r.fill(Qt::black);
    // pixel() then returns plain QRgb values whatever the screen's format, so setPixel copies them
    // unchanged.
    const QImage source = ecran.convertToFormat(QImage::Format_RGB32);
    // The square is centred on `centre`: with a side of 5, demi is 2 and source columns run from
    // centre.x()-2 to centre.x()+2.
    const int demi = kCotePixels / 2;
    for (int y = 0; y < kCotePixels; ++y) {
        const int sy = centre.y() - demi + y;
        // Rows or columns that fall outside the screen stay black instead of being read out of
        // range.
        if (sy < 0 || sy >= source.height())
            continue;
        for (int x = 0; x < kCotePixels; ++x) {
            const int sx = centre.x() - demi + x;
            if (sx >= 0 && sx < source.width())
                r.setPixel(x, y, source.pixel(sx, sy));
        }
    }
    return r;
}

QImage ImageComparaison(const QImage& pixels, const QImage& init, bool complementaire)
{
    QImage r(kLargeurComparaison, kHauteurComparaison, QImage::Format_RGB32);
    // The fill matches what identical pixels give below: white in the normal mode, black in the
    // complementary one.
    r.fill(complementaire ? Qt::black : Qt::white);
    if (pixels.isNull() || init.isNull())
        return r;
    const QImage a = pixels.convertToFormat(QImage::Format_RGB32);
    const QImage b = init.convertToFormat(QImage::Format_RGB32);
    const int w = std::min({kLargeurComparaison, a.width(), b.width()});
    // Height is bounded by the block's side, not by the widget's height, so rows below a block
    // keep the fill colour.
    const int h = std::min({kCotePixels, a.height(), b.height()});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            int dr = std::abs(qRed(p) - qRed(q));
            int dg = std::abs(qGreen(p) - qGreen(q));
            int db = std::abs(qBlue(p) - qBlue(q));
            // Normal mode inverts the difference: equal channels give 255 (white) and a full
            // difference gives 0.
            if (!complementaire) {
                dr = 255 - dr;
                dg = 255 - dg;
                db = 255 - db;
            }
            r.setPixel(x, y, qRgb(dr, dg, db));
        }
    }
    return r;
}

ComparaisonWidget::ComparaisonWidget(QWidget* parent) : QWidget(parent)
{
    setFixedSize(kLargeurComparaison, kHauteurComparaison);
    setToolTip(QStringLiteral("Comparaison de la première image et de l'image courante (clic=fond noir ou blanc)"));
    setAccessibleName(QStringLiteral("Comparaison"));
    efface();
}

void ComparaisonWidget::montre(const QImage& pixels, const QImage& init)
{
    m_pixels = pixels;
    m_init = init;
    m_image = ImageComparaison(pixels, init, m_complementaire);
    update();
}

void ComparaisonWidget::efface()
{
    m_pixels = QImage();
    m_init = QImage();
    m_image = QImage(kLargeurComparaison, kHauteurComparaison, QImage::Format_RGB32);
    m_image.fill(Qt::white);
    update();
}

void ComparaisonWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    // Until there is something to compare, the box says what it is for.
    if (m_pixels.isNull()) {
        QFont f = font();
        f.setPixelSize(10);
        p.setFont(f);
        p.setPen(Qt::darkGray);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Compa-\nraison"));
    }
    p.setPen(Qt::gray);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ComparaisonWidget::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    m_complementaire = !m_complementaire;
    // With nothing shown, m_image is still the plain white picture from efface(), so only the mode
    // flips.
    if (!m_pixels.isNull())
        m_image = ImageComparaison(m_pixels, m_init, m_complementaire);
    update();
    emit fondChange(m_complementaire);
}
