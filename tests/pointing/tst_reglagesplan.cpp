/*
 * Tests the saving of ReglagesPlan, a flag together with a PlanPerspective, in two forms: keys of
 * a settings section through ecritReglagesPlan and litReglagesPlan, and a JSON object through
 * planVersJson and planDepuisJson. Each round trip must give back a value equal under
 * ReglagesPlan's operator==. Stored data that gives no valid plane must read back as a default
 * plane and an inactive flag.
 */
#include "ReglagesPlan.h"
#include "SectionReglages.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A plane clicked at zoom 3 on a photo of a wall seen at an angle: corners with every digit.
PlanPerspective planBiais()
{
    PlanPerspective p;
    const QString e = p.definit({QPointF(393.1666666666667, 199.5), QPointF(814.8333333333334, 246.1666666666667),
                                 QPointF(814.5, 502.8333333333333), QPointF(393.8333333333333, 561.1666666666666)},
                                1.6, 0.9);
    // Every slot that uses this plane assumes it is valid, so a refusal aborts the run.
    if (!e.isEmpty())
        qFatal("%s", qPrintable(e));
    return p;
}

ReglagesPlan reglagesDe(bool actif, bool avecPlan)
{
    ReglagesPlan r;
    r.actif = actif;
    // Without a plane the default one stays, so the last row stores an invalid plane.
    if (avecPlan)
        r.plan = planBiais();
    return r;
}

} // namespace

class TestReglagesPlan : public QObject
{
    Q_OBJECT
private slots:
    void reglages_data()
    {
        QTest::addColumn<bool>("actif");
        QTest::addColumn<bool>("avecPlan");
        QTest::newRow("plane in use") << true << true;
        QTest::newRow("two-point scale, the plane kept") << false << true;
        QTest::newRow("no plane ever set") << false << false;
    }
    // Written to the tool's section and read back, the plane is the same to the last bit;
    // two planes under different prefixes of one section stay apart.
    void reglages()
    {
        QFETCH(bool, actif);
        QFETCH(bool, avecPlan);
        const ReglagesPlan r = reglagesDe(actif, avecPlan);
        // A second valid plane, stored under the "Redresse" prefix of the same section, so reading
        // either prefix must not pick up the other's keys.
        ReglagesPlan autre;
        QCOMPARE(autre.plan.definit({QPointF(10, 10), QPointF(50, 10), QPointF(50, 40), QPointF(10, 40)}, 0.4, 0.3),
                 QString());
        autre.actif = true;

        QTemporaryDir dir;
        const QString ini = dir.filePath(QStringLiteral("kinexo.INI"));
        {
            SectionReglages s(ini, QStringLiteral("AVI"));
            ecritReglagesPlan(s, r);
            ecritReglagesPlan(s, autre, QStringLiteral("Redresse"));
            QVERIFY(s.enregistre());
        }
        SectionReglages s(ini, QStringLiteral("AVI"));
        QVERIFY(litReglagesPlan(s) == r);
        QVERIFY(litReglagesPlan(s, QStringLiteral("Redresse")) == autre);
        // The plane read back is valid exactly when one was written.
        QCOMPARE(litReglagesPlan(s).plan.valide(), avecPlan);
    }

    void json_data() { reglages_data(); }
    // Through the text of a project file and back.
    void json()
    {
        QFETCH(bool, actif);
        QFETCH(bool, avecPlan);
        const ReglagesPlan r = reglagesDe(actif, avecPlan);
        // Going through serialized text puts number formatting inside the round trip.
        const QByteArray texte = QJsonDocument(planVersJson(r)).toJson();
        const ReglagesPlan lu = planDepuisJson(QJsonDocument::fromJson(texte).object());
        QVERIFY(lu == r);
        // The "coins" key is written only when there is a plane.
        QCOMPARE(planVersJson(r).contains(QStringLiteral("coins")), avecPlan);
    }

    // A stored plane that does not hold (edited by hand, cut short) gives no plane and the
    // two-point scale, whatever "Actif" says.
    void illisible_data()
    {
        QTest::addColumn<QString>("ini");
        // Seven of the eight corner coordinates; each row adds the eighth, leaves it out or spoils
        // it, with or without the sizes.
        const QString coins = QStringLiteral("PlanCoin1X=100\nPlanCoin1Y=100\nPlanCoin2X=300\nPlanCoin2Y=100\n"
                                             "PlanCoin3X=300\nPlanCoin3Y=250\nPlanCoin4X=100\n");
        QTest::newRow("a corner missing") << QStringLiteral("[AVI]\nPlanActif=true\n") + coins +
                                                 QStringLiteral("PlanLargeur=2\nPlanHauteur=1.5\n");
        QTest::newRow("corners on a line") << QStringLiteral("[AVI]\nPlanActif=true\n") + coins +
                                                  QStringLiteral("PlanCoin4Y=100\nPlanLargeur=2\nPlanHauteur=1.5\n");
        QTest::newRow("no size") << QStringLiteral("[AVI]\nPlanActif=true\n") + coins + QStringLiteral("PlanCoin4Y=250\n");
        QTest::newRow("a word for a number") << QStringLiteral("[AVI]\nPlanActif=true\n") + coins +
                                                    QStringLiteral("PlanCoin4Y=abc\nPlanLargeur=2\nPlanHauteur=1.5\n");
    }
    void illisible()
    {
        QFETCH(QString, ini);
        QTemporaryDir dir;
        const QString f = dir.filePath(QStringLiteral("kinexo.INI"));
        QFile fichier(f);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(ini.toUtf8());
        fichier.close();
        // Every row sets PlanActif=true, and it must not survive an unusable plane.
        const ReglagesPlan r = litReglagesPlan(SectionReglages(f, QStringLiteral("AVI")));
        QVERIFY(!r.actif);
        QVERIFY(!r.plan.valide());
    }

    void jsonIllisible()
    {
        // Each spoiled object starts from this good one, so one bad field is to blame.
        const ReglagesPlan bon{true, planBiais()};
        QJsonObject o = planVersJson(bon);
        QJsonArray coins = o.value(QStringLiteral("coins")).toArray();
        coins.removeLast();
        o.insert(QStringLiteral("coins"), coins);
        QVERIFY(planDepuisJson(o) == ReglagesPlan());
        o = planVersJson(bon);
        // A height given as a JSON string is refused even though its text is a number.
        o.insert(QStringLiteral("hauteur"), QStringLiteral("0.9"));
        QVERIFY(planDepuisJson(o) == ReglagesPlan());
        // An empty object reads as the default settings.
        QVERIFY(planDepuisJson(QJsonObject()) == ReglagesPlan());
    }
};

QTEST_APPLESS_MAIN(TestReglagesPlan)
#include "tst_reglagesplan.moc"
