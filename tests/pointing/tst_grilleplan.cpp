/*
 * Checks that grillePlan, given a PlanPerspective and a picture size, returns line families whose
 * every segment is the picture of one plane line at a whole multiple of the grid step. planDe
 * builds a plane from the images of a rectangle's corners in a camera view. surLeBord tests
 * whether a point is on the picture frame. indices turns each family into a set of step indices,
 * and contigus then requires that set to be an unbroken run. The slots cover an oblique wall, the
 * step and line count for several rectangle sizes, a floor with its horizon in view, and a default
 * plane.
 */
#include "GrillePlan.h"
#include "PlanIncline.h"

#include <QtTest>

#include <set>

namespace {

// Corners are taken top-left, top-right, bottom-right, bottom-left, and each optional from image
// is dereferenced, so the whole rectangle must be in view; a refused plane stops the whole run
// through qFatal, not just one slot.
PlanPerspective planDe(const VuePlan& v, QRectF r)
{
    PlanPerspective p;
    const std::array<QPointF, 4> c{*v.image(r.topLeft()), *v.image(r.topRight()), *v.image(r.bottomRight()),
                                   *v.image(r.bottomLeft())};
    if (!p.definit(c, r.width(), r.height()).isEmpty())
        qFatal("plane refused");
    return p;
}

// The picture's pixels cover [-1/2, size - 1/2[.
QRectF cadreImage(QSizeF t) { return QRectF(QPointF(-0.5, -0.5), t); }

// True when p is within 1e-5 pixel of any side of the frame; for 1280x720 the sides are x = -0.5,
// x = 1279.5, y = -0.5 and y = 719.5.
bool surLeBord(QPointF p, QSizeF t)
{
    const double e = 1e-5;
    const QRectF c = cadreImage(t);
    return std::fabs(p.x() - c.left()) < e || std::fabs(p.y() - c.top()) < e || std::fabs(p.x() - c.right()) < e ||
           std::fabs(p.y() - c.bottom()) < e;
}

// The step indices of a family of lines, each checked to be the picture of one plane line.
std::set<long> indices(const PlanPerspective& plan, const QList<QPolygonF>& lignes, bool constanteX, double pas,
                       QSizeF taille, bool bordsAttendus)
{
    std::set<long> k;
    // The frame is widened by 1e-5 so ends computed exactly on an edge are not lost to rounding.
    const QRectF cadre = cadreImage(taille).adjusted(-1e-5, -1e-5, 1e-5, 1e-5);
    for (const QPolygonF& l : lignes) {
        if (l.size() != 2)
            qFatal("a grid line has %d points", int(l.size()));
        // Holds the first end's plane coordinate so the second end can be compared with it.
        double valeur = 0;
        for (int i = 0; i < 2; ++i) {
            const auto q = plan.versPlan(l[i]);
            // Any failing end (beyond the horizon, off the picture, or off the edge when edges are
            // expected) empties the whole result, which contigus then rejects.
            if (!q || !cadre.contains(l[i]) || (bordsAttendus && !surLeBord(l[i], taille)))
                return {};
            const double v = constanteX ? q->x() : q->y();
            // Both ends must share the constant coordinate (x for lignesX, y for lignesY) within
            // 1e-9.
            if (i == 1 && std::fabs(v - valeur) > 1e-9)
                return {};
            valeur = v;
        }
        // With pas 0.1, a coordinate of 0.7 gives index 7, while 0.75 gives 7.5 and is refused.
        const double n = valeur / pas;
        if (std::fabs(n - std::round(n)) > 1e-6)
            return {};
        k.insert(std::lround(n));
    }
    return k;
}

// {3, 4, 5} passes because its size 3 equals 5 - 3 + 1; {3, 5} has size 2 against 3 and fails.
bool contigus(const std::set<long>& k) { return !k.empty() && long(k.size()) == *k.rbegin() - *k.begin() + 1; }

} // namespace

class TestGrillePlan : public QObject
{
    Q_OBJECT
private slots:
    // A board on a wall seen at 40°: lines every 10 cm across the whole picture, each the
    // picture of a line of the plane, reaching the picture's edges, through the board's edges.
    void murVuDeBiais()
    {
        const SceneParabole scene(40);
        const PlanPerspective plan = planDe(scene.vue, QRectF(scene.coinTableau, QSizeF(1.6, 0.9)));
        const QSizeF taille = scene.vue.taille;
        const GrillePlan g = grillePlan(plan, taille);
        QCOMPARE(g.pasX, 0.1);
        QCOMPARE(g.pasY, 0.1);
        // The frame is closed: five points, the last repeating the first.
        QCOMPARE(g.cadre.size(), 5);
        QCOMPARE(g.cadre.first(), g.cadre.last());

        const std::set<long> kx = indices(plan, g.lignesX, true, g.pasX, taille, true);
        const std::set<long> ky = indices(plan, g.lignesY, false, g.pasY, taille, true);
        QVERIFY(contigus(kx));
        QVERIFY(contigus(ky));
        // Indices 16 × 0.1 = 1.6 and 9 × 0.1 = 0.9 are the board's far edges, so lines fall on all
        // four sides of the rectangle.
        QVERIFY(kx.count(0) && kx.count(16));
        QVERIFY(ky.count(0) && ky.count(9));
        // From the picture's left edge to its right edge, top to bottom.
        double xmin = 1e9, xmax = -1e9, ymin = 1e9, ymax = -1e9;
        const QRectF ci = cadreImage(taille);
        // Every picture corner must lie on the wall's plane for this dereference.
        for (QPointF c : {ci.topLeft(), ci.topRight(), ci.bottomRight(), ci.bottomLeft()}) {
            const QPointF q = *plan.versPlan(c);
            xmin = std::min(xmin, q.x());
            xmax = std::max(xmax, q.x());
            ymin = std::min(ymin, q.y());
            ymax = std::max(ymax, q.y());
        }
        // With xmin = -0.43 the first index is ceil(-4.3) = -4; with xmax = 2.17 the last is
        // floor(21.7) = 21.
        QCOMPARE(*kx.begin(), long(std::ceil(xmin / 0.1)));
        QCOMPARE(*kx.rbegin(), long(std::floor(xmax / 0.1)));
        QCOMPARE(*ky.begin(), long(std::ceil(ymin / 0.1)));
        QCOMPARE(*ky.rbegin(), long(std::floor(ymax / 0.1)));
    }

    void pas_data()
    {
        QTest::addColumn<double>("largeur");
        QTest::addColumn<double>("hauteur");
        QTest::addColumn<double>("pasX");
        QTest::addColumn<double>("pasY");
        QTest::addColumn<int>("nx");
        QTest::addColumn<int>("ny");
        // The picture spans pixels -0.5 to 300.5, which is -1.005 to 2.005 rectangle widths. For
        // 1.6 m that is -1.608 to 3.208 m, so 10 cm steps give indices -16 to 32, 49 lines; 0.9 m
        // gives -9 to 18, 28 lines.
        QTest::newRow("board, 10 cm") << 1.6 << 0.9 << 0.1 << 0.1 << 49 << 28;
        QTest::newRow("A4 sheet, 10 cm") << 0.21 << 0.297 << 0.1 << 0.1 << 7 << 8;
        // Here the expected step is a tenth of each side; 0.015 over -10.05 to 20.05 steps gives
        // indices -10 to 20, 31 lines.
        QTest::newRow("small card, a tenth") << 0.15 << 0.1 << 0.015 << 0.01 << 31 << 31;
        QTest::newRow("floor of 8 m, a tenth") << 8.0 << 6.0 << 0.8 << 0.6 << 31 << 31;
    }
    void pas()
    {
        QFETCH(double, largeur);
        QFETCH(double, hauteur);
        QFETCH(double, pasX);
        QFETCH(double, pasY);
        QFETCH(int, nx);
        QFETCH(int, ny);
        // Seen square on, 100 pixels per side, on a picture that shows one more rectangle all round.
        PlanPerspective plan;
        // A 100-pixel square with its top-left corner at (100, 100); an empty message means
        // definit accepted it.
        QCOMPARE(plan.definit({QPointF(100, 100), QPointF(200, 100), QPointF(200, 200), QPointF(100, 200)}, largeur,
                              hauteur),
                 QString());
        const GrillePlan g = grillePlan(plan, QSizeF(301, 301));
        QCOMPARE(g.pasX, pasX);
        QCOMPARE(g.pasY, pasY);
        QCOMPARE(g.lignesX.size(), nx);
        QCOMPARE(g.lignesY.size(), ny);
    }

    // A floor whose horizon is in the picture: the lines stop before it, none reaches the
    // sky, and there are not more of them than the overlay can draw.
    void horizon()
    {
        const VuePlan sol = VuePlan::incline(15, -75, 1.6, QPointF(0, 0), QSize(1280, 720), 900);
        const PlanPerspective plan = planDe(sol, QRectF(-0.3, -0.2, 0.6, 0.4));
        // The top-centre pixel is off the plane, so the horizon crosses the picture.
        QVERIFY(!plan.contient(QPointF(640, 0)));
        const GrillePlan g = grillePlan(plan, QSizeF(1280, 720));
        QCOMPARE(g.pasX, 0.1);
        // Edges are not required here, since lines that stop short of the horizon do not end on
        // the frame.
        QVERIFY(contigus(indices(plan, g.lignesX, true, g.pasX, QSizeF(1280, 720), false)));
        QVERIFY(contigus(indices(plan, g.lignesY, false, g.pasY, QSizeF(1280, 720), false)));
        QVERIFY(g.lignesX.size() <= kLignesMaxGrillePlan + 1);
        QVERIFY(g.lignesY.size() <= kLignesMaxGrillePlan + 1);
        // Twenty-one evenly spaced points on each segment, both ends included, must all lie on the
        // plane.
        for (const auto* famille : {&g.lignesX, &g.lignesY})
            for (const QPolygonF& l : *famille)
                for (int i = 0; i <= 20; ++i)
                    QVERIFY(plan.contient(l[0] + (l[1] - l[0]) * (i / 20.0)));
    }

    void sansPlan() { QVERIFY(grillePlan(PlanPerspective(), QSizeF(640, 480)).lignesX.isEmpty()); }
};

QTEST_APPLESS_MAIN(TestGrillePlan)
#include "tst_grilleplan.moc"
