// The failures any pointing tool can meet, written once and run against every tool that has a
// driver (tests/support/Pilote*.cpp): one row per case and tool.
#include "NumberText.h"
#include "PiloteOutil.h"
#include "TestHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

// Lets Cas be used as a QTest data column.
Q_DECLARE_METATYPE(Cas)

namespace {

// Each case with the French name used in row titles; a case runs only for tools whose driver
// reports piloteGere for it.
const std::pair<Cas, const char*> kCas[] = {
    {Cas::AnnulePage, "page annulée"},
    {Cas::ZoneEtroite, "zone trop étroite"},
    {Cas::OuvertureRatee, "ouverture ratée"},
    {Cas::ChronoGardeLignes, "chronophotographie sur des lignes"},
    {Cas::FermeChrono, "fermeture pendant une chronophotographie"},
    {Cas::OuvreChrono, "ouverture pendant une chronophotographie"},
    {Cas::FermeAuto, "fermeture pendant des mesures automatiques"},
    {Cas::OuvreAuto, "ouverture pendant des mesures automatiques"},
    {Cas::MesuresSurLignes, "mesures sur des lignes"},
    {Cas::ParcoursVerrouille, "commandes verrouillées pendant un parcours"},
    {Cas::CadenceTapee, "cadence tapée"},
    {Cas::LongueurIllisible, "longueur illisible"},
};

} // namespace

// m_dir lasts as long as the test object, so the media and output files stay in one folder across
// rows; output names built here carry the tool's name.
class TestTableEchecs : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // `n` rows from image `depart`, the tool stepping by itself after each row.
    static void mesure(PiloteOutil& p, int n, QPoint pas = {})
    {
        // Pressing the button must start measuring; new rows are counted from what the grid
        // already holds.
        p.boutonMesures()->click();
        QVERIFY(p.mesureEnCours());
        const int debut = p.lignes();
        for (int i = 0; i < n; ++i) {
            const int image = p.imageMontree();
            // Without a step the click follows the driver's path for the shown image; with a step,
            // clicks go from (40, 30) onward, so (1, 1) puts them one pixel apart.
            p.clique(pas.isNull() ? PiloteOutil::chemin(image) : QPoint(40, 30) + i * pas);
            // Waits up to QTRY's default timeout for the row to appear.
            QTRY_COMPARE(p.lignes(), debut + i + 1);
        }
    }

    // Lets the run take `n` more images; fails if it ends first.
    static void laisseCourir(PiloteOutil& p, int n)
    {
        // The run gets 15 seconds to show n more images; a QVERIFY here returns only from the
        // helper, but the row still fails.
        const int fin = p.imageMontree() + n;
        QDeadlineTimer limite(15000);
        while (p.imageMontree() < fin && !limite.hasExpired()) {
            QVERIFY2(p.enParcours(), "le parcours s'est terminé trop tôt");
            // Events are handled in 5 ms slices so the run can move on while the loop polls.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        // If the deadline passed, the run must still be going.
        QVERIFY(p.enParcours());
    }

    // A run abandoned: no hourglass, no picture, its toggles up, the picture still there and
    // every control a user needs next enabled.
    static void auRepos(PiloteOutil& p, const QString& fichier)
    {
        // A short wait lets queued work finish before the state is read.
        QTest::qWait(100);
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!p.enParcours());
        // An abandoned run must leave no output file.
        QVERIFY2(!QFile::exists(fichier), qPrintable(fichier));
        QVERIFY(p.ouvert());
        for (QAbstractButton* b : p.basculesParcours())
            QVERIFY2(!b->isChecked(), qPrintable(b->text()));
        for (QWidget* w : p.controlesAuRepos())
            QVERIFY2(w->isEnabled(), qPrintable(w->objectName() + w->metaObject()->className()
                                                + (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text() : QString())));
    }

private slots:
    // The decimal separator is set to a point once, for all rows.
    void initTestCase() { setSeparateurDecimal('.'); }
    // A row that failed may leave the hourglass on: the next row starts without it.
    void cleanup()
    {
        // Each restoreOverrideCursor pops one level, so the loop empties the whole stack.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    void echecs_data()
    {
        QTest::addColumn<QString>("outil");
        QTest::addColumn<Cas>("cas");
        // One row per case and tool, titled "case / tool".
        for (const auto& [cas, nom] : kCas)
            for (const QString& outil : nomsPilotes())
                if (piloteGere(outil, cas))
                    QTest::newRow(qPrintable(QString::fromUtf8(nom) + QStringLiteral(" / ") + outil)) << outil << cas;
    }

    void echecs()
    {
        QFETCH(QString, outil);
        QFETCH(Cas, cas);
        TestHost host;
        // The row owns its driver through this pointer, built for the named tool on this row's
        // host.
        std::unique_ptr<PiloteOutil> pilote = creePilote(outil, host);
        PiloteOutil& p = *pilote;
        QWidget* f = p.fenetre();
        f->resize(1000, 700);
        f->show();
        const QString media = p.media(m_dir.path());
        QVERIFY(!media.isEmpty());
        // Its fields are set before the step that opens a dialog and are read after it.
        Repondeur rep;
        p.ouvre(media);
        QVERIFY(p.ouvert());

        switch (cas) {
        case Cas::AnnulePage:
        case Cas::ZoneEtroite: {
            const bool etroite = cas == Cas::ZoneEtroite;
            // The narrow case makes two rows one pixel apart; the cancelled page needs at least
            // four rows, or as many as the driver needs for a transfer.
            const int n = etroite ? 2 : std::max(4, p.lignesPourTransfert());
            mesure(p, n, etroite ? QPoint(1, 1) : QPoint());
            // The narrow-zone dialog is accepted and its warning must follow; the other page is
            // refused.
            rep.accepteDialogue = etroite;
            QVERIFY(p.boutonTransfert()->isEnabled());
            p.boutonTransfert()->click();
            QCOMPARE(rep.dialoguesPage, 1);
            if (etroite)
                QCOMPARE(rep.textes, QStringList{"Mesures sur zone trop étroite !"});
            // Either way measuring is still on and no row is lost.
            QVERIFY(p.mesureEnCours());
            QCOMPARE(p.lignes(), n);
            // Carrying on adds a row to those kept.
            p.clique(QPoint(100, 100));
            QTRY_COMPARE(p.lignes(), n + 1);
            break;
        }
        case Cas::OuvertureRatee: {
            // The length is typed with a comma.
            p.fixeLongueur(QStringLiteral("0,5"));
            mesure(p, 3);
            // A failed open, after an error message, must leave the visible state, the scale
            // length and the three rows as they were.
            const QStringList avant = etatVisible(f);
            const double longueur = p.longueurEchelle();
            p.ouvre(p.mediaIllisible(m_dir.path()));
            QVERIFY(!rep.textes.isEmpty());
            QCOMPARE(etatVisible(f), avant);
            QCOMPARE(p.longueurEchelle(), longueur);
            QCOMPARE(p.lignes(), 3);
            QVERIFY(p.ouvert());
            break;
        }
        case Cas::ChronoGardeLignes: {
            mesure(p, 3);
            // This second click stops measuring; the three times are kept to compare after the
            // chronophotography.
            p.boutonMesures()->click();
            QStringList temps;
            for (int i = 0; i < 3; ++i)
                temps << p.tempsGrille(i);
            rep.fichier = m_dir.filePath(QStringLiteral("lignes-%1.bmp").arg(outil));
            p.lanceChrono();
            // The run has up to 20 seconds to end by itself.
            QTRY_VERIFY_WITH_TIMEOUT(!p.enParcours(), 20000);
            // One picture is shown and its file written, and the rows and their times survive.
            QCOMPARE(rep.vues, 1);
            QVERIFY(QFile::exists(rep.fichier));
            QCOMPARE(p.lignes(), 3);
            for (int i = 0; i < 3; ++i)
                QCOMPARE(p.tempsGrille(i), temps[i]);
            break;
        }
        case Cas::FermeChrono:
        case Cas::OuvreChrono:
        case Cas::FermeAuto:
        case Cas::OuvreAuto: {
            // Chronophotography writes a file named by tool, while automatic measures use the
            // driver's file; either is removed first so its absence at the end means the run wrote
            // nothing.
            const bool chrono = cas == Cas::FermeChrono || cas == Cas::OuvreChrono;
            const QString fichier = chrono ? m_dir.filePath(QStringLiteral("chrono-%1.bmp").arg(outil))
                                           : p.fichierMesureAuto();
            QFile::remove(fichier);
            rep.fichier = fichier;
            // Both runs start from image 2.
            p.montreImage(2);
            chrono ? p.lanceChrono() : p.lanceMesureAuto();
            QVERIFY(p.enParcours());
            laisseCourir(p, 3);
            // Closing mid-run must hide the window and drop the hourglass at once; the window is
            // shown again for auRepos.
            if (cas == Cas::FermeChrono || cas == Cas::FermeAuto) {
                f->close();
                QVERIFY(f->isHidden());
                QVERIFY(!QApplication::overrideCursor());
                f->show();
            } else {
                // The other two cases reopen the same media mid-run.
                p.ouvre(media);
            }
            auRepos(p, fichier);
            break;
        }
        case Cas::MesuresSurLignes: {
            mesure(p, 3);
            p.boutonMesures()->click();
            QVERIFY(!p.mesureEnCours());
            // The question is answered no, so the three rows stay and measuring stays off.
            rep.oui = false;
            rep.textes.clear();
            p.boutonMesures()->click();
            QCOMPARE(rep.textes, QStringList{"Effacer les 3 mesures ?"});
            QVERIFY(!p.mesureEnCours());
            QCOMPARE(p.lignes(), 3);
            break;
        }
        case Cas::ParcoursVerrouille: {
            rep.fichier = p.fichierMesureAuto();
            p.lanceMesureAuto();
            QVERIFY(p.enParcours());
            // After each of three more images, every control that could change the data must be
            // disabled.
            for (int i = 0; i < 3; ++i) {
                laisseCourir(p, 1);
                for (QWidget* w : p.controlesModifiants())
                    QVERIFY2(!w->isEnabled(),
                             qPrintable(QString::fromUtf8(w->metaObject()->className()) + QChar(' ')
                                        + (qobject_cast<QAbstractButton*>(w) ? qobject_cast<QAbstractButton*>(w)->text()
                                                                            : w->toolTip())));
            }
            // Once the run ends by itself, the hourglass must be gone and the controls needed next
            // enabled again.
            QTRY_VERIFY_WITH_TIMEOUT(!p.enParcours(), 20000);
            QVERIFY(!QApplication::overrideCursor());
            for (QWidget* w : p.controlesAuRepos())
                QVERIFY(w->isEnabled());
            break;
        }
        case Cas::CadenceTapee: {
            // Time origin on image 3, rows on images 3, 4, 5, then 30 images per second.
            p.montreImage(3);
            p.boutonOrigineTemps()->click();
            mesure(p, 3);
            p.tapeCadence(QStringLiteral("30"));
            // Two more rows after the rate is typed, one click on each image shown.
            const int suite = p.lignes() + 2;
            for (int i = p.lignes(); i < suite; ++i) {
                p.clique(PiloteOutil::chemin(p.imageMontree()));
                QTRY_COMPARE(p.lignes(), i + 1);
            }
            for (int i = 0; i < p.lignes(); ++i) {
                const std::optional<double> t = LitNombre(p.tempsGrille(i));
                QVERIFY(t);
                // The expected time is the row's image less 3, over 30: image 5 gives 0.0667 s;
                // 6e-4 s covers the rounding of the shown time.
                const double attendu = (p.imageLigne(i) - 3) / 30.0;
                QVERIFY2(std::abs(*t - attendu) < 6e-4,
                         qPrintable(QStringLiteral("ligne %1, image %2 : %3 au lieu de %4")
                                        .arg(i)
                                        .arg(p.imageLigne(i))
                                        .arg(p.tempsGrille(i))
                                        .arg(attendu)));
            }
            break;
        }
        case Cas::LongueurIllisible: {
            p.fixeLongueur(QStringLiteral("0,5"));
            QCOMPARE(p.longueurEchelle(), 0.5);
            rep.textes.clear();
            QLineEdit* champ = p.champEchelle();
            champ->setFocus();
            // "m" is not a number: Return must give the error and keep 0.5.
            champ->setText(QStringLiteral("m"));
            QTest::keyClick(champ, Qt::Key_Return);
            QTRY_COMPARE(rep.textes, QStringList{"Echelle incorrecte"});
            QCOMPARE(p.longueurEchelle(), 0.5);
            // Leaving the field reads it again: still the length in force.
            f->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(p.longueurEchelle(), 0.5);
            break;
        }
        }
    }
};

QTEST_MAIN(TestTableEchecs)
#include "tst_tableechecs.moc"
