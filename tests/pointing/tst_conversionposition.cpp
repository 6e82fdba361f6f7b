#include "ConversionPosition.h"
#include "NumberText.h"
#include "PlanIncline.h"

#include <QtTest>

namespace {

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

// 0.01 m per pixel by the two-point scale, origin at (300, 200).
PointageModel modele(TsensAxes sens)
{
    PointageModel m;
    m.mediaOuvert = true;
    m.sensAxes = sens;
    m.LongueurEchelle = 1;
    m.PointRepere[bsEchelle1] = QPoint(50, 50);
    m.PointRepere[bsEchelle2] = QPoint(150, 50);
    m.PointRepere[bsOrigine] = QPoint(300, 200);
    m.CalculEchelle();
    m.CalculEchelle();
    return m;
}

void enregistre(PointageModel& m, std::initializer_list<QPoint> points, double t)
{
    for (QPoint p : points) {
        m.PointRepere[bsMesure] = p;
        m.EnregistrePoint(t);
    }
}

} // namespace

class TestConversionPosition : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setSeparateurDecimal('.'); }

    void axesDuModele_data()
    {
        QTest::addColumn<int>("sens");
        QTest::addColumn<QPointF>("attendu");
        QTest::newRow("haut droite") << int(aHautDroite) << QPointF(0.2, 0.1);
        QTest::newRow("bas droite") << int(aBasDroite) << QPointF(0.2, -0.1);
        QTest::newRow("haut gauche") << int(aHautGauche) << QPointF(-0.2, 0.1);
        QTest::newRow("bas gauche") << int(aBasGauche) << QPointF(-0.2, -0.1);
    }
    // A plane seen square on at the model's own scale gives what the model gives, along the
    // axes its choice says: a point 20 pixels right of and 10 above the origin, at 0.01 m per
    // pixel, is at x = 0.2, y = 0.1 with the axes up and right.
    void axesDuModele()
    {
        QFETCH(int, sens);
        QFETCH(QPointF, attendu);
        PointageModel m = modele(TsensAxes(sens));
        m.DebutMesures();
        enregistre(m, {QPoint(320, 190)}, 0.0);
        enregistre(m, {QPoint(280, 260)}, 0.04);
        m.CalculEchelle();

        PlanPerspective plan;
        // A sheet of 2 m x 1.5 m seen square on over 200 x 150 pixels, clicked bottom first.
        QCOMPARE(plan.definit({QPointF(400, 250), QPointF(200, 250), QPointF(200, 100), QPointF(400, 100)}, 2.0, 1.5),
                 QString());
        const ConversionPlan parPlan(plan, TsensAxes(sens));
        const ConversionDeuxPoints deuxPoints = ConversionDeuxPoints::duModele(m);

        const QPointF p = *coordonneesPoint(m, parPlan, 1, 0);
        QVERIFY2(distance(p, attendu) < 1e-12, qPrintable(QStringLiteral("%1 %2").arg(p.x()).arg(p.y())));
        for (int i = 0; i < 2; ++i) {
            const QPointF d = *coordonneesPoint(m, deuxPoints, 1, i);
            QCOMPARE(d.x(), m.CoordX(1, i));
            QCOMPARE(d.y(), m.CoordY(1, i));
            const QPointF q = *coordonneesPoint(m, parPlan, 1, i);
            QVERIFY(distance(q, d) < 1e-12);
        }
        QCOMPARE(parPlan.arrondi(), m.Arrondi);
        QCOMPARE(deuxPoints.arrondi(), m.Arrondi);
    }

    // The uncertainty line: the two-point scale gives the model's own line; the plane gives
    // each point the scale where it is, larger on the far side.
    void incertitude()
    {
        PointageModel m = modele(aHautDroite);
        m.NbreSE = 2;
        m.DebutMesures();
        enregistre(m, {QPoint(250, 600), QPoint(1000, 500)}, 0.0);
        enregistre(m, {QPoint(260, 590), QPoint(1010, 490)}, 0.04);
        m.CalculEchelle();

        ExchangeText t;
        m.AjouteSections(t, false, 3, QString());
        QCOMPARE(t.lines().at(0), QStringList{QStringLiteral("&2 INCERT")});
        QCOMPARE(ligneIncertitude(m, ConversionDeuxPoints::duModele(m), 3, 0), t.lines().at(1));

        const SceneParabole scene(40);
        PlanPerspective plan;
        std::array<QPointF, 4> coins;
        for (int i = 0; i < 4; ++i)
            coins[i] = *scene.vue.image(scene.coinsTableau()[i]);
        QCOMPARE(plan.definit(coins, scene.largeurTableau, scene.hauteurTableau), QString());
        const QStringList ligne = ligneIncertitude(m, ConversionPlan(plan, m.sensAxes), 3, 0);
        QCOMPARE(ligne.size(), 5);
        QCOMPARE(ligne[0], TexteNombre(m.IncertitudeTemps()));
        const QPointF pres = 3 * scene.vue.echelle(QPointF(250, 600));
        const QPointF loin = 3 * scene.vue.echelle(QPointF(1000, 500));
        QVERIFY(std::fabs(LitNombre(ligne[1]).value() / pres.x() - 1) < 1e-5);
        QVERIFY(std::fabs(LitNombre(ligne[2]).value() / pres.y() - 1) < 1e-5);
        QVERIFY(std::fabs(LitNombre(ligne[3]).value() / loin.x() - 1) < 1e-5);
        QVERIFY(std::fabs(LitNombre(ligne[4]).value() / loin.y() - 1) < 1e-5);
        QVERIFY(loin.x() > 1.5 * pres.x());
    }

    void parabole_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("30°") << 30.0;
        QTest::newRow("40°") << 40.0;
        QTest::newRow("45°") << 45.0;
    }
    // A ball thrown along a wall filmed from the side: clicked on the photograph (the centre
    // of each red blob), measured from its first position. Through the plane of a board of
    // known size, every position is within 0.5 % of the truth; the two-point scale taken on
    // the board's bottom edge is off by more than 10 % at the far side.
    void parabole()
    {
        QFETCH(double, angle);
        const SceneParabole scene(angle);
        const QImage photo = scene.photo();

        std::vector<QPointF> clics;
        for (const QPointF& b : scene.balles) {
            const QPointF vu = *scene.vue.image(b);
            const auto c = centreTache(photo, vu, 20, rougeur);
            QVERIFY(c);
            // The picture shows the ball where the camera puts it.
            QVERIFY2(distance(*c, vu) < 0.2, qPrintable(QStringLiteral("%1").arg(distance(*c, vu))));
            QVERIFY(QRectF(QPointF(-0.5, -0.5), photo.size()).contains(*c));
            clics.push_back(*c);
        }
        std::array<QPointF, 4> coins;
        for (int i = 0; i < 4; ++i)
            coins[i] = clicAuZoom(*scene.vue.image(scene.coinsTableau()[i]), 2);
        PlanPerspective plan;
        QCOMPARE(plan.definit(coins, scene.largeurTableau, scene.hauteurTableau), QString());
        const ConversionPlan parPlan(plan, aHautDroite);
        // The teacher's ruler: the board's bottom edge.
        const double s = scene.largeurTableau / distance(coins[3], coins[2]);
        const ConversionDeuxPoints deuxPoints(s, -s);

        double pirePlan = 0, loinDeuxPoints = 0;
        qInfo("  ball   truth x, y (m)      through the plane     two-point scale");
        for (size_t i = 1; i < clics.size(); ++i) {
            const QPointF d = scene.balles[i] - scene.balles[0];
            const QPointF vrai(d.x(), -d.y());
            const QPointF p = *parPlan.coordonnees(clics[i], clics[0]);
            const QPointF e = *deuxPoints.coordonnees(clics[i], clics[0]);
            const double r = std::hypot(vrai.x(), vrai.y());
            const double errPlan = distance(p, vrai) / r, errDeux = distance(e, vrai) / r;
            qInfo("  %2zu   %7.4f %7.4f    %7.4f %7.4f %5.2f%%    %7.4f %7.4f %5.1f%%", i, vrai.x(), vrai.y(), p.x(),
                  p.y(), 100 * errPlan, e.x(), e.y(), 100 * errDeux);
            pirePlan = std::max(pirePlan, errPlan);
            if (i + 1 == clics.size())
                loinDeuxPoints = errDeux;
        }
        qInfo("worst through the plane %.3f %%, two-point scale at the far side %.1f %%", 100 * pirePlan,
              100 * loinDeuxPoints);
        QVERIFY(pirePlan <= 0.005);
        QVERIFY(loinDeuxPoints > 0.10);
    }

    // A point beyond the plane's horizon (or an origin there) has no coordinates.
    void horsPlan()
    {
        const VuePlan sol = VuePlan::incline(0, -70, 4.0, QPointF(0, 0), QSize(1280, 720), 900);
        std::array<QPointF, 4> coins;
        const QRectF r(-0.3, -0.3, 0.6, 0.6);
        for (int i = 0; i < 4; ++i)
            coins[i] = *sol.image(std::array{r.topLeft(), r.topRight(), r.bottomRight(), r.bottomLeft()}[i]);
        PlanPerspective plan;
        QCOMPARE(plan.definit(coins, 0.6, 0.6), QString());
        const ConversionPlan c(plan, aHautDroite);
        const QPointF ciel(640, 5), sol1(640, 600);
        QVERIFY(!plan.contient(ciel));
        QVERIFY(plan.contient(sol1));
        QVERIFY(!c.coordonnees(ciel, sol1));
        QVERIFY(!c.coordonnees(sol1, ciel));
        QVERIFY(c.coordonnees(sol1, QPointF(600, 500)));
        QCOMPARE(c.echelle(ciel), QPointF());
    }
};

QTEST_MAIN(TestConversionPosition)
#include "tst_conversionposition.moc"
