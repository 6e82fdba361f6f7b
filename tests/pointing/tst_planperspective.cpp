/*
 * Tests PlanPerspective against known camera views. A rectangle's corners are projected with
 * coinsVus and passed through clicAuZoom with auZoom, then given to definit. Afterwards versPlan,
 * versImage, echelleLocale and echelleMoyenne are compared with the view's own projection and
 * scale. scene returns one of four fixed view and rectangle pairs by index; the round-trip rows
 * use all four and the other slots use one each. Further slots check that the order of the clicks
 * leaves the plane unchanged, and that verifie and definit reject degenerate input with the same
 * message without touching a plane already set.
 */
#include "PlanIncline.h"
#include "PlanPerspective.h"

#include <QtTest>

#include <algorithm>

namespace {

// A rectangle of the plane (top-left corner, width, height) as the camera sees its corners.
std::array<QPointF, 4> coinsVus(const VuePlan& v, QRectF r)
{
    // Each optional is dereferenced, so every corner must be visible in the view.
    return {*v.image(r.topLeft()), *v.image(r.topRight()), *v.image(r.bottomRight()), *v.image(r.bottomLeft())};
}

std::array<QPointF, 4> auZoom(std::array<QPointF, 4> c, int z)
{
    // Each corner goes through clicAuZoom at zoom z before the plane is fitted.
    for (QPointF& p : c)
        p = clicAuZoom(p, z);
    return c;
}

// Distance in the points' own units: pixels for picture points, plane units for plane points.
double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// The scenes of the round trip: a wall at 30 and 45 degrees filmed at 720p, a floor seen from
// a standing height with its horizon in the picture, a sheet of paper photographed at 12 MP.
struct Scene
{
    VuePlan vue;
    QRectF rectangle;
};

Scene scene(int n)
{
    // Any n other than 0, 1 or 2 gives the sheet; the order matches the names in allerRetour_data.
    switch (n) {
    case 0:
        return {VuePlan::incline(30, 0, 3.0, QPointF(0, 0.6)), QRectF(-0.5, 0.2, 1.0, 0.6)};
    case 1:
        return {VuePlan::incline(45, 0, 3.0, QPointF(0, 0.6)), QRectF(-0.5, 0.2, 1.0, 0.6)};
    case 2:
        return {VuePlan::incline(0, -70, 4.0, QPointF(0, 0), QSize(1280, 720), 900), QRectF(-0.3, -0.3, 0.6, 0.6)};
    default:
        return {VuePlan::incline(20, -40, 0.5, QPointF(0.105, 0.1485), QSize(4000, 3000), 3200),
                QRectF(0, 0, 0.21, 0.297)};
    }
}

} // namespace

class TestPlanPerspective : public QObject
{
    Q_OBJECT
private slots:
    void allerRetour_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("zoom");
        const char* noms[] = {"wall 30°", "wall 45°", "floor with horizon", "sheet 12 MP"};
        // Sixteen rows: each scene at zooms 1 to 4.
        for (int n = 0; n < 4; ++n)
            for (int z = 1; z <= 4; ++z)
                QTest::addRow("%s, zoom %d", noms[n], z) << n << z;
    }
    // Corners clicked at zoom 1..4 (sub-pixel clicks): picture -> plane -> picture over the
    // whole picture stays within 1e-9 pixel, and the corners land on the rectangle.
    void allerRetour()
    {
        QFETCH(int, n);
        QFETCH(int, zoom);
        const Scene s = scene(n);
        const auto clics = auZoom(coinsVus(s.vue, s.rectangle), zoom);
        PlanPerspective plan;
        QCOMPARE(plan.definit(clics, s.rectangle.width(), s.rectangle.height()), QString());
        QVERIFY(plan.valide());

        // Plane coordinates start at the first corner, so the corners must map to (0, 0), (w, 0),
        // (w, h) and (0, h).
        const std::array<QPointF, 4> attendus{QPointF(0, 0), QPointF(s.rectangle.width(), 0),
                                              QPointF(s.rectangle.width(), s.rectangle.height()),
                                              QPointF(0, s.rectangle.height())};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(distance(*plan.versPlan(plan.coins()[i]), attendus[i]) < 1e-12, qPrintable(QString::number(i)));

        double pire = 0;
        int horsPlan = 0, essais = 0;
        const QSize t = s.vue.taille;
        // An 81 × 61 grid from the picture's origin to its full width and height, 4941 points in
        // all.
        for (int j = 0; j <= 60; ++j)
            for (int i = 0; i <= 80; ++i) {
                const QPointF p(t.width() * i / 80.0, t.height() * j / 60.0);
                ++essais;
                const auto q = plan.versPlan(p);
                // Points past the horizon have no plane position; they are counted, not failed.
                if (!q) {
                    ++horsPlan;
                    continue;
                }
                const auto retour = plan.versImage(*q);
                // Every point that reached the plane must come back to the picture.
                QVERIFY(retour);
                pire = std::max(pire, distance(*retour, p));
            }
        qInfo("worst round trip %.3g px over %d points (%d beyond the horizon)", pire, essais - horsPlan, horsPlan);
        QVERIFY2(pire <= 1e-9, qPrintable(QString::number(pire)));
        // Only the floor shows its horizon.
        QCOMPARE(horsPlan > 0, n == 2);
    }

    // The plane agrees with the camera: positions and the local scale, at the near and the far
    // side, and the scale does change across the picture.
    void echelleLocale()
    {
        // Scene 1 is the 45° wall, and its 1.0 × 0.6 rectangle matches the sizes given to definit.
        const Scene s = scene(1);
        PlanPerspective plan;
        QCOMPARE(plan.definit(coinsVus(s.vue, s.rectangle), 1.0, 0.6), QString());
        const QPointF coin = s.rectangle.topLeft();
        double mini = 1e9, maxi = 0;
        // Plane positions are measured from the rectangle's top-left corner, hence m - coin.
        for (QPointF m : {QPointF(-1.2, 1.0), QPointF(0, 0.5), QPointF(2.0, 0.0), QPointF(3.5, 1.5)}) {
            const QPointF img = *s.vue.image(m);
            QVERIFY(distance(*plan.versPlan(img), m - coin) < 1e-9);
            const QPointF attendu = s.vue.echelle(img);
            const QPointF e = plan.echelleLocale(img);
            // Only the ratio to the camera's scale is checked, to 1e-6, so the test holds whatever
            // the scale's size.
            QVERIFY2(std::fabs(e.x() / attendu.x() - 1) < 1e-6 && std::fabs(e.y() / attendu.y() - 1) < 1e-6,
                     qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(e.x()).arg(e.y()).arg(attendu.x()).arg(attendu.y())));
            mini = std::min(mini, e.x());
            maxi = std::max(maxi, e.x());
        }
        // The x scale must vary by more than a factor of two across these points.
        QVERIFY(maxi > 2 * mini);
        // The mean scale lies between the scales of the rectangle's near and far sides.
        const double moyenne = plan.echelleMoyenne();
        QVERIFY(moyenne > plan.echelleLocale(plan.coins()[0]).x());
        QVERIFY(moyenne < plan.echelleLocale(plan.coins()[1]).x());
    }

    // Whatever order the corners are clicked in, the plane is the same, and its top-left
    // corner is the rectangle's top-left as seen.
    void ordreDesClics()
    {
        const Scene s = scene(0);
        const auto vus = auZoom(coinsVus(s.vue, s.rectangle), 2);
        PlanPerspective reference;
        QCOMPARE(reference.definit(vus, 1.0, 0.6), QString());
        // With the corners in their natural order, coins() gives back the clicks as given.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(reference.coins()[i], vus[i]);
        // Starting from the sorted order, next_permutation visits all 24 orders once, and the
        // count is checked after the loop.
        std::array<int, 4> ordre{0, 1, 2, 3};
        int n = 0;
        do {
            std::array<QPointF, 4> c;
            for (int i = 0; i < 4; ++i)
                c[i] = vus[ordre[i]];
            PlanPerspective p;
            QCOMPARE(p.definit(c, 1.0, 0.6), QString());
            // Each permuted plane must equal the reference under PlanPerspective's operator==.
            QVERIFY(p == reference);
            ++n;
        } while (std::next_permutation(ordre.begin(), ordre.end()));
        QCOMPARE(n, 24);
    }

    void degenere_data()
    {
        QTest::addColumn<QPointF>("a");
        QTest::addColumn<QPointF>("b");
        QTest::addColumn<QPointF>("c");
        QTest::addColumn<QPointF>("d");
        QTest::addColumn<double>("largeur");
        QTest::addColumn<double>("hauteur");
        QTest::addColumn<QString>("message");
        const QString alignes =
            QStringLiteral("Trois coins du rectangle sont alignés : cliquer sur les quatre coins d'un rectangle.");
        const QString confondus =
            QStringLiteral("Deux coins du rectangle sont confondus : cliquer sur quatre coins distincts.");
        const QString taille = QStringLiteral("La largeur et la hauteur du rectangle doivent être des longueurs positives.");
        const QString concave = QStringLiteral("Les quatre points ne forment pas un quadrilatère convexe : "
                                               "cliquer sur les quatre coins d'un rectangle.");
        // A convex quadrilateral that each row spoils in one way.
        const QPointF a(100, 100), b(400, 110), c(420, 300), d(90, 280);
        // The line through a and b passes through (700, 120), so this third corner is 0.3 pixel
        // off it; on the next row, (250, 105.2) is 0.2 pixel off the line from a to (700, 120).
        QTest::newRow("three corners on a line") << a << b << QPointF(700, 120.3) << d << 1.0 << 1.0 << alignes;
        QTest::newRow("three on a line, the middle one last") << a << QPointF(700, 120) << c << QPointF(250, 105.2)
                                                              << 1.0 << 1.0 << alignes;
        // This point is about 0.56 pixel from a and counts as the same corner.
        QTest::newRow("two corners equal") << a << b << c << QPointF(100.5, 100.25) << 1.0 << 1.0 << confondus;
        QTest::newRow("the same corner twice") << a << b << b << d << 1.0 << 1.0 << confondus;
        QTest::newRow("zero width") << a << b << c << d << 0.0 << 1.0 << taille;
        QTest::newRow("negative height") << a << b << c << d << 1.0 << -0.5 << taille;
        // A NaN width is refused in the same way as a zero or a negative size.
        QTest::newRow("no size typed") << a << b << c << d << double(NAN) << 1.0 << taille;
        QTest::newRow("not convex") << a << b << QPointF(250, 150) << d << 1.0 << 1.0 << concave;
        QTest::newRow("a corner off the picture") << a << b << QPointF(NAN, 3) << d << 1.0 << 1.0
                                                  << QStringLiteral("Les coins du rectangle ne sont pas sur l'image.");
    }
    // Degenerate input says what is wrong in French and leaves the plane in force.
    void degenere()
    {
        QFETCH(QPointF, a);
        QFETCH(QPointF, b);
        QFETCH(QPointF, c);
        QFETCH(QPointF, d);
        QFETCH(double, largeur);
        QFETCH(double, hauteur);
        QFETCH(QString, message);
        // A valid plane is set first, so each row can check that a refusal leaves it as it was.
        const Scene s = scene(1);
        PlanPerspective plan;
        QCOMPARE(plan.definit(auZoom(coinsVus(s.vue, s.rectangle), 1), 1.0, 0.6), QString());
        const PlanPerspective avant = plan;
        const QPointF essai(800, 400);
        const QPointF avantEssai = *plan.versPlan(essai);

        // The static verifie must give the same message as definit.
        QCOMPARE(PlanPerspective::verifie({a, b, c, d}, largeur, hauteur), message);
        QCOMPARE(plan.definit({a, b, c, d}, largeur, hauteur), message);
        QVERIFY(plan == avant);
        QCOMPARE(*plan.versPlan(essai), avantEssai);

        // No plane before: still none after.
        PlanPerspective vide;
        QCOMPARE(vide.definit({a, b, c, d}, largeur, hauteur), message);
        QVERIFY(!vide.valide());
        QVERIFY(!vide.versPlan(essai));
    }
};

QTEST_APPLESS_MAIN(TestPlanPerspective)
#include "tst_planperspective.moc"
