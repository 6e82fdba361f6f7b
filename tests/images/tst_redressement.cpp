#include "ImagesTest.h"
#include "PlanIncline.h"
#include "Redressement.h"

#include <QtTest>

namespace {

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// A graph as a printer makes it: a frame of 720 x 540 pixels for x in 0..12 and y in 0..9
// (60 pixels a unit both ways), a grid every unit, and a curve marked by blue dots.
struct Graphe
{
    QRectF cadre{120, 60, 720, 540};
    double xMax = 12, yMax = 9;
    std::vector<QPointF> valeurs;

    Graphe()
    {
        for (int i = 1; i <= 11; ++i)
            valeurs.push_back(QPointF(i, 0.05 * i * i + 0.15 * i + 1));
    }
    QPointF pixel(QPointF v) const
    {
        return {cadre.left() + v.x() / xMax * cadre.width(), cadre.bottom() - v.y() / yMax * cadre.height()};
    }
    QPointF valeur(QPointF p, QRectF c) const
    {
        return {(p.x() - c.left()) / c.width() * xMax, (c.bottom() - p.y()) / c.height() * yMax};
    }
    QImage image() const
    {
        QImage img(900, 700, QImage::Format_RGB32);
        img.fill(Qt::white);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Drawn where the program's coordinates put it (pixel i centred on i).
        p.translate(0.5, 0.5);
        p.setPen(QPen(QColor(200, 200, 200), 1));
        for (int i = 1; i < 12; ++i)
            p.drawLine(pixel(QPointF(i, 0)), pixel(QPointF(i, yMax)));
        for (int j = 1; j < 9; ++j)
            p.drawLine(pixel(QPointF(0, j)), pixel(QPointF(xMax, j)));
        p.setPen(QPen(Qt::black, 2));
        p.drawRect(cadre);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 60, 230));
        for (const QPointF& v : valeurs)
            p.drawEllipse(pixel(v), 6, 6);
        p.end();
        return img.convertToFormat(QImage::Format_RGB888);
    }
};

} // namespace

class TestRedressement : public QObject
{
    Q_OBJECT
private slots:
    // A graph photographed about 40° off square, its frame's corners clicked at zoom 2, then
    // straightened: each dot reads within one pixel's worth of what it reads on the same graph
    // photographed square on, and the straight picture looks like the square one.
    void grapheDeBiais()
    {
        const Graphe g;
        const QImage carre = g.image();
        const VuePlan vue = VuePlan::incline(25, 32, 1100, QPointF(450, 350), QSize(1200, 900), 1000);
        const QImage biais = vue.photo(carre, QPointF(0, 0), 1.0);

        std::array<QPointF, 4> clics;
        const QRectF c = g.cadre;
        for (int i = 0; i < 4; ++i)
            clics[i] = clicAuZoom(*vue.image(std::array{c.bottomLeft(), c.topLeft(), c.bottomRight(), c.topRight()}[i]), 2);
        Redressement r;
        QCOMPARE(r.definit(biais.size(), clics), QString());
        std::vector<int> etapes;
        const QImage droit = r.redresse(biais, Qt::white, [&](int p) { etapes.push_back(p); });
        QCOMPARE(droit.size(), r.taille());
        QVERIFY(qint64(droit.width()) * droit.height() <= qint64(biais.width()) * biais.height());
        QVERIFY(!etapes.empty() && etapes.back() == 100 && std::is_sorted(etapes.begin(), etapes.end()));
        // The frame keeps the resolution of its nearest sides as the photo shows them.
        const std::array<QPointF, 4> vus{*vue.image(c.topLeft()), *vue.image(c.topRight()), *vue.image(c.bottomRight()),
                                         *vue.image(c.bottomLeft())};
        QVERIFY(r.rectangle().width() >= std::max(distance(vus[0], vus[1]), distance(vus[3], vus[2])) - 1);
        QVERIFY(r.rectangle().height() >= std::max(distance(vus[0], vus[3]), distance(vus[1], vus[2])) - 1);

        const double unPixelX = g.xMax / c.width(), unPixelY = g.yMax / c.height();
        double pire = 0;
        for (const QPointF& v : g.valeurs) {
            const auto surCarre = centreTache(carre, g.pixel(v), 10, bleuite);
            const auto pres = r.versDroit(*vue.image(g.pixel(v)));
            QVERIFY(surCarre && pres);
            const auto surDroit = centreTache(droit, *pres, 14, bleuite);
            QVERIFY(surDroit);
            const QPointF a = g.valeur(*surCarre, c), b = g.valeur(*surDroit, r.rectangle());
            // The square photo reads its own truth.
            QVERIFY(std::fabs(a.x() - v.x()) < 0.05 * unPixelX && std::fabs(a.y() - v.y()) < 0.05 * unPixelY);
            const double ex = std::fabs(a.x() - b.x()) / unPixelX, ey = std::fabs(a.y() - b.y()) / unPixelY;
            pire = std::max({pire, ex, ey});
            QVERIFY2(ex <= 1 && ey <= 1, qPrintable(QStringLiteral("(%1, %2): %3 %4 px").arg(v.x()).arg(v.y()).arg(ex).arg(ey)));
        }
        qInfo("straight picture %dx%d, frame %.0fx%.0f; worst difference with the square photo %.2f pixel",
              droit.width(), droit.height(), r.rectangle().width(), r.rectangle().height(), pire);

        // The frame of the straight picture, brought to the square one's size.
        const QRect rc = r.rectangle().toRect();
        const QImage cadreDroit = droit.copy(rc).scaled(c.size().toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double db = psnr(carre.copy(c.toRect()), cadreDroit);
        qInfo("frame against the square photo: %.1f dB", db);
        QVERIFY(db > 22);
    }

    // A rectangle seen square on, straightened over the whole picture, gives the picture back
    // pixel for pixel: the straight and original pixels share their centres.
    void carreDeFace()
    {
        QImage source(400, 200, QImage::Format_RGB888);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 400; ++x)
                source.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
        Redressement r;
        QCOMPARE(r.definit(source.size(), {QPointF(300, 150), QPointF(100, 50), QPointF(300, 50), QPointF(100, 150)}),
                 QString());
        QCOMPARE(r.taille(), QSize(400, 200));
        QCOMPARE(r.rectangle(), QRectF(100, 50, 200, 100));
        QCOMPARE(r.redresse(source), source);
        QCOMPARE(*r.versOriginal(QPointF(12.5, 7.25)), QPointF(12.5, 7.25));

        // Without the surroundings: the rectangle alone.
        QCOMPARE(r.definit(source.size(), {QPointF(300, 150), QPointF(100, 50), QPointF(300, 50), QPointF(100, 150)}, 0, 0),
                 QString());
        QCOMPARE(r.taille(), QSize(201, 101));
        QCOMPARE(r.redresse(source), source.copy(100, 50, 201, 101));

        // A transparent picture comes out on the background, not black.
        QImage transparent(400, 200, QImage::Format_ARGB32);
        transparent.fill(Qt::transparent);
        const QImage fond = r.redresse(transparent, QColor(250, 240, 230));
        QCOMPARE(fond.pixel(10, 10), qRgb(250, 240, 230));
        // Another picture than the one set up for gives nothing.
        QVERIFY(r.redresse(source.copy(0, 0, 300, 200)).isNull());
    }

    // The clicked corners are the rectangle's corners in the straight picture, both ways; a
    // known width over height is kept; a steep view never makes more pixels than the photo.
    void correspondance()
    {
        const VuePlan vue = VuePlan::incline(35, 40, 1100, QPointF(450, 350), QSize(1200, 900), 1000);
        const QRectF c(120, 60, 720, 540);
        const std::array<QPointF, 4> coins{*vue.image(c.topLeft()), *vue.image(c.topRight()),
                                           *vue.image(c.bottomRight()), *vue.image(c.bottomLeft())};
        Redressement r;
        QCOMPARE(r.definit(QSize(1200, 900), coins, 4.0 / 3.0, 10), QString());
        const QRectF R = r.rectangle();
        QVERIFY(std::fabs(R.width() / R.height() - 4.0 / 3.0) <= 0.5 / R.height());
        const std::array<QPointF, 4> droits{R.topLeft(), R.topRight(), R.bottomRight(), R.bottomLeft()};
        for (int i = 0; i < 4; ++i) {
            QVERIFY(distance(*r.versDroit(coins[i]), droits[i]) < 1e-9);
            QVERIFY(distance(*r.versOriginal(droits[i]), coins[i]) < 1e-9);
        }
        QVERIFY(qint64(r.taille().width()) * r.taille().height() <= 1200 * 900);
        QVERIFY(QRectF(QPointF(0, 0), r.taille()).contains(R));
    }

    // Corners that make no rectangle say so, and the straightening in force stays.
    void degenere()
    {
        Redressement r;
        QCOMPARE(r.definit(QSize(400, 200), {QPointF(100, 50), QPointF(300, 50), QPointF(300, 150), QPointF(100, 150)}),
                 QString());
        const QSize avant = r.taille();
        const QRectF rect = r.rectangle();
        QCOMPARE(r.definit(QSize(400, 200), {QPointF(100, 50), QPointF(200, 50), QPointF(300, 50), QPointF(100, 150)}),
                 QStringLiteral("Trois coins du rectangle sont alignés : cliquer sur les quatre coins d'un rectangle."));
        QCOMPARE(r.definit(QSize(), {QPointF(100, 50), QPointF(300, 50), QPointF(300, 150), QPointF(100, 150)}),
                 QStringLiteral("Aucune image à redresser."));
        QVERIFY(r.valide());
        QCOMPARE(r.taille(), avant);
        QCOMPARE(r.rectangle(), rect);
        QVERIFY(!Redressement().valide());
        QVERIFY(Redressement().redresse(QImage(10, 10, QImage::Format_RGB888)).isNull());
    }
};

QTEST_MAIN(TestRedressement)
#include "tst_redressement.moc"
