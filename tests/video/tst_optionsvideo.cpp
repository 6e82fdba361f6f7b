/*
 * Tests the video options dialog, TOptionsVideoForm, on its own, with QSignalSpy on its own
 * signals and on the LiensOptionsVideo singleton that passes changes on to the tools. The dialog's
 * creation flag is true after construction. chargementMuet shows that while it is set, the point
 * handlers emit nothing and only the origin choice is signalled. The other tests that check
 * emissions clear creation first. The singleton outlives each test, so every spy is made inside
 * its test and counts from zero.
 */
#include "BoiteCouleurs.h"
#include "optionsVideo.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

// The video options dialog on its own: the rules between its controls and what it says to the
// tools that follow it.
class TestOptionsVideo : public QObject
{
    Q_OBJECT

private slots:
    void zoomImageReleveLeMinimumDeLaLoupe_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<int>("loupeAvant");
        QTest::addColumn<int>("loupeApres");
        // The image zoom becomes the magnifier's minimum and raises a lower magnifier value: 2
        // over 1 gives 2. A higher one stays: 3 under 6 keeps 6.
        QTest::newRow("2 over 1") << 2 << 1 << 2;
        QTest::newRow("4 over 3") << 4 << 3 << 4;
        QTest::newRow("3 under 6") << 3 << 6 << 6;
    }
    void zoomImageReleveLeMinimumDeLaLoupe()
    {
        QFETCH(int, zoom);
        QFETCH(int, loupeAvant);
        QFETCH(int, loupeApres);
        TOptionsVideoForm o;
        o.creation = false;
        o.ZoomSE->setValue(loupeAvant);
        // Spies are made after the magnifier is preset, so they count only the image zoom change.
        QSignalSpy outil(&o, &TOptionsVideoForm::zoomImageChange);
        QSignalSpy lecteur(&LiensOptionsVideo::instance(), &LiensOptionsVideo::zoomImage);
        o.ZoomImageSE->setValue(zoom);
        QCOMPARE(o.ZoomSE->minimum(), zoom);
        QCOMPARE(o.ZoomSE->value(), loupeApres);
        QCOMPARE(outil.count(), 1);
        QCOMPARE(lecteur.count(), 1);
        // The dialog signals the change once to the tool and once, with the new zoom, to the
        // reader.
        QCOMPARE(lecteur.at(0).at(0).toInt(), zoom);
        QCOMPARE(o.ZoomImageSE->maximum(), 4);
    }

    // Checking "Angle" hides the points control and forces three, for the capture tool only: the
    // other tool keeps its point count; unchecking shows the control at 3.
    void angleForceTroisPoints()
    {
        TOptionsVideoForm o;
        o.show();
        o.creation = false;
        QSignalSpy points(&LiensOptionsVideo::instance(), &LiensOptionsVideo::nbrePoints);
        o.AngleCB->click();
        QVERIFY(o.AngleCB->isChecked());
        QVERIFY(!o.NbreSE->isVisible());
        QVERIFY(!o.LabelNbreSE->isVisible());
        QCOMPARE(o.NbreSE->value(), 3);
        // The forced three points go to the capture tool only, so the shared nbrePoints signal
        // stays silent.
        QCOMPARE(points.count(), 0);
        o.AngleCB->click();
        QVERIFY(o.NbreSE->isVisible());
        QVERIFY(o.LabelNbreSE->isVisible());
        QCOMPARE(o.NbreSE->value(), 3);
    }

    // While loading, the point handlers say nothing; the origin choice acts even then.
    void chargementMuet()
    {
        TOptionsVideoForm o;
        o.show();
        // A freshly built dialog is in its loading state.
        QVERIFY(o.creation);
        QSignalSpy points(&LiensOptionsVideo::instance(), &LiensOptionsVideo::nbrePoints);
        QSignalSpy couleur(&LiensOptionsVideo::instance(), &LiensOptionsVideo::couleurPoints);
        QSignalSpy dessin(&LiensOptionsVideo::instance(), &LiensOptionsVideo::redessiner);
        QSignalSpy origine(&o, &TOptionsVideoForm::origineChoisie);
        o.NbreSE->setValue(4);
        o.CouleurPointsCB->setCurrentIndex(3);
        // setCurrentIndex does not emit activated, so the test emits it as a user choice would.
        emit o.CouleurPointsCB->activated(3);
        o.EtiquetteCB->click();
        o.AngleCB->click();
        QVERIFY(o.NbreSE->isVisible());
        o.OrigineRG->button(1)->click();
        QCOMPARE(points.count(), 0);
        QCOMPARE(couleur.count(), 0);
        QCOMPARE(dessin.count(), 0);
        QCOMPARE(origine.count(), 1);
        // Button 1 of the origin group gives true.
        QCOMPARE(origine.at(0).at(0).toBool(), true);

        o.creation = false;
        // A colour shown from the settings says nothing; the user's choice does.
        o.setCouleurPoints(QColor(Qt::blue));
        QCOMPARE(couleur.count(), 0);
        o.CouleurPointsCB->setCurrentIndex(9);
        emit o.CouleurPointsCB->activated(9);
        QCOMPARE(couleur.count(), 1);
        // Index 9 of the shared colour box is red.
        QCOMPARE(couleur.at(0).at(0).value<QColor>(), QColor(Qt::red));
        o.TracePointsRG->button(2)->click();
        QCOMPARE(dessin.count(), 1);
        // Button 2 of the point-drawing group asks for one redraw and turns the points option off.
        QCOMPARE(o.options().points, false);
    }

    // The colour boxes are the tools' one box, with its names, and the dialog closes by "Fermer".
    void boitesEtFermeture()
    {
        TOptionsVideoForm o;
        o.show();
        BoiteCouleurs modele;
        for (QComboBox* cb : {static_cast<QComboBox*>(o.CouleurPointsCB), static_cast<QComboBox*>(o.CouleurAxeCB)}) {
            QCOMPARE(cb->count(), modele.count());
            for (int i = 0; i < cb->count(); ++i)
                QCOMPARE(cb->itemText(i), modele.itemText(i));
        }
        // The box has no "Turquoise" entry: the value 0x00FFFF is named "Cyan".
        QCOMPARE(o.CouleurPointsCB->findText("Turquoise"), -1);
        o.setCouleurAxe(QColor(0x00FFFF));
        QCOMPARE(o.CouleurAxeCB->currentText(), QString("Cyan"));
        QPushButton* fermer = nullptr;
        for (QPushButton* b : o.findChildren<QPushButton*>())
            if (b->text() == "Fermer")
                fermer = b;
        QVERIFY(fermer);
        fermer->click();
        QVERIFY(!o.isVisible());
    }

    void spinsBornes()
    {
        TOptionsVideoForm o;
        QCOMPARE(o.IncertitudeSE->minimum(), 1);
        QCOMPARE(o.IncertitudeSE->maximum(), 8);
        o.IncertitudeSE->setValue(0);
        // A value of 0 is clamped up to the minimum of 1.
        QCOMPARE(o.IncertitudeSE->value(), 1);
        // The typed text is read-only, so the value changes only by the arrows.
        QVERIFY(o.IncertitudeSE->findChild<QLineEdit*>()->isReadOnly());
        QCOMPARE(o.NbreSE->maximum(), 5);
        QCOMPARE(o.ZoomSE->maximum(), 8);
        QCOMPARE(o.windowTitle(), QString("Options lecture Video"));
    }

    // The device list shows only from two devices on; a single one is chosen.
    void peripheriques()
    {
        TOptionsVideoForm o;
        o.show();
        QSignalSpy choix(&o, &TOptionsVideoForm::peripheriqueChoisi);
        // An empty list hides the box and chooses nothing.
        o.remplitPeripheriques({}, -1);
        QVERIFY(!o.cboVideoDevices->isVisible());
        o.remplitPeripheriques({"Caméra USB"}, -1);
        QVERIFY(!o.cboVideoDevices->isVisible());
        // A single device is chosen at once as index 0, with the box still hidden.
        QCOMPARE(choix.count(), 1);
        QCOMPARE(choix.at(0).at(0).toInt(), 0);
        o.remplitPeripheriques({"Caméra USB", "Webcam intégrée"}, 1);
        QVERIFY(o.cboVideoDevices->isVisible());
        QCOMPARE(o.cboVideoDevices->currentText(), QString("Webcam intégrée"));
        // With two devices the box shows the given index, and no further choice is emitted.
        QCOMPARE(choix.count(), 1);
    }
};

QTEST_MAIN(TestOptionsVideo)
#include "tst_optionsvideo.moc"
