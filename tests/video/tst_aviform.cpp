/*
 * Qt Test suite for TAviForm, the window that reads a video clip frame by frame for Tabulo.
 * initTestCase builds three clips in a temporary folder, and each test opens one with its own
 * TestHost and form. Tests drive the form through buttons, spin boxes and mouse clicks on Image,
 * then check the shown texts, the current image, the model rows and the saved settings.
 * Data-driven tests call descriptionCodec and LitDureeImage directly, with no window. cleanup sets
 * the decimal separator back to '.' after each test, because the expected texts such as "0.04"
 * depend on it.
 */
#include "ClipsTest.h"
#include "LecteurAvi.h"
#include "NumberText.h"
#include "TestHost.h"
#include "aviMain.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QTabWidget>
#include <QStatusBar>

#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestAviForm : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Every clip lives in m_dir, so the clips are removed with the suite's temporary folder.
    QString clip(const QString& nom) const { return m_dir.filePath(nom); }

    // A click in screen pixels on the image widget; with zoom 2 the form halves it, as zoom
    // checks.
    static void clic(TAviForm& f, QPoint ecran)
    {
        QTest::mousePress(f.Image, Qt::LeftButton, {}, ecran);
        QTest::mouseRelease(f.Image, Qt::LeftButton, {}, ecran);
        // Lets the form finish handling the click before the caller checks anything. In
        // renumerotation each click adds a row and moves on one image, so three clicks give Nmes 3
        // and image 3.
        QCoreApplication::processEvents();
    }

private slots:
    void initTestCase()
    {
        setSeparateurDecimal('.');
        // 12 images at 25 per second give the "/0.480 s" total checked in ouverture.
        QVERIFY(fabriqueClip(clip("clip.avi"), 12, "25", {"-c:v", "mjpeg", "-q:v", "2"}));
        // 3 images at 1/5 per second means 5 s per image. The rounded rate is 0, so dureeAffichee
        // expects the duration field in place of the rate spin box.
        QVERIFY(fabriqueClip(clip("lent.avi"), 3, "1/5", {"-c:v", "mjpeg", "-q:v", "2"}));
        QVERIFY(fabriqueClip(clip("clip.mp4"), 12, "25", {"-c:v", "libx264", "-qp", "10", "-g", "5"}));
    }

    void cleanup() { setSeparateurDecimal('.'); }

    void codec_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("mvc");
        // The code match ignores case ("iv41", "msvc", "cvid"). An unknown code comes back in
        // upper case ("xvid" gives "XVID"). Only msvc sets the flag.
        QTest::newRow("IV50") << "IV50" << "Intel Video 5.0" << false;
        QTest::newRow("iv41 minuscules") << "iv41" << "Intel Video 4.1" << false;
        QTest::newRow("MPG4") << "MPG4" << "MPEG 4" << false;
        QTest::newRow("MSVC") << "msvc" << "Microsoft Virtual Camera" << true;
        QTest::newRow("CVID") << "cvid" << "Cinepack" << false;
        QTest::newRow("I420") << "I420" << "Intel Video 4:2:0" << false;
        QTest::newRow("autre") << "xvid" << "XVID" << false;
    }
    void codec()
    {
        QFETCH(QString, code);
        QFETCH(QString, texte);
        QFETCH(bool, mvc);
        // Starts the flag at the opposite of the expected value, so the compare below proves
        // descriptionCodec wrote it.
        bool m = !mvc;
        QCOMPARE(descriptionCodec(code, &m), texte);
        QCOMPARE(m, mvc);
    }

    void dureeImage_data()
    {
        QTest::addColumn<qint64>("n");
        QTest::addColumn<double>("ms");
        QTest::addColumn<int>("parSec");
        QTest::addColumn<double>("duree");
        // The rate is n over the seconds, rounded half to even; the image duration is ms / 1000 /
        // n. For example, 25 in 10 s gives 2.5 and rounds to 2, with 0.4 s per image. 3 in 15 s
        // gives 0.2 and rounds to 0, with 5 s per image.
        QTest::newRow("250 en 10 s") << qint64(250) << 10000.0 << 25 << 0.04;
        QTest::newRow("3 en 15 s : arrondi à 0") << qint64(3) << 15000.0 << 0 << 5.0;
        QTest::newRow("moitié paire vers le bas") << qint64(25) << 10000.0 << 2 << 0.4;   // 2.5 -> 2
        QTest::newRow("moitié paire vers le haut") << qint64(35) << 10000.0 << 4 << 1 / 3.5; // 3.5 -> 4
    }
    void dureeImage()
    {
        QFETCH(qint64, n);
        QFETCH(double, ms);
        QFETCH(int, parSec);
        QFETCH(double, duree);
        const DureeImageAvi d = LitDureeImage(n, ms);
        QCOMPARE(d.NbreImagesParSec, parSec);
        QCOMPARE(d.DureeImage, duree);
        QCOMPARE(d.dureeTotale, ms / 1000);
    }

    // Opening: codec, rate, caption, first image shown; stepping buttons and track bar.
    void ouverture()
    {
        TestHost host;
        TAviForm f(host);
        f.show();
        QCOMPARE(f.windowTitle(), QString("KINEXO : lecture de fichier AVI pour Tabulo"));
        f.OuvreFichier(clip("clip.avi"));
        QVERIFY(f.lecteur().ouvert());
        QCOMPARE(f.CodecLabel->text(), QString("MJPG"));
        QCOMPARE(f.NbreImagesParSec, 25);
        QCOMPARE(f.NbreImagesSE->value(), 25);
        QVERIFY(!f.DureeEdit->isVisibleTo(&f));
        // Its own caption: the capture tool's says "video".
        QCOMPARE(f.windowTitle(), QString("Lecture de fichier AVI pour Tabulo [clip.avi]"));
        QCOMPARE(f.modele.Largeur, 160);
        QCOMPARE(f.PageDroite->currentWidget(), f.Grid);
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 0);
        QCOMPARE(f.TempsLabel->text(), QString("t=0.000 s /0.480 s"));
        f.SuivantBtn->click();
        f.SuivantBtn->click();
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 2);
        QCOMPARE(f.TempsLabel->text(), QString("t=0.080 s /0.480 s"));
        f.PrecedentBtn->click();
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 1);
        f.FinBtn->click();
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 11);
        // The track bar counts in milliseconds: image 11 at 40 ms per image is 440, and 200 lands
        // on image 5.
        QCOMPARE(f.TrackBar->value(), 440);
        f.TrackBar->setValue(200);
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 5);
        f.DebutBtn->click();
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 0);
        // Playing runs to the last image and stops there.
        f.LectureBtn->click();
        QTRY_COMPARE(numeroImage(f.lecteur().imageCourante()), 11);
        // Playing stops its timer at the last image instead of wrapping.
        QVERIFY(!f.lectureTimer.isActive());
        f.StopBtn->click();
        // Stop also rewinds to image 0.
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 0);

        // Not AVI: the extension as codec, the drawing page at the right.
        f.OuvreFichier(clip("clip.mp4"));
        QCOMPARE(f.CodecLabel->text(), QString(".MP4"));
        QCOMPARE(f.PageDroite->currentWidget(), static_cast<QWidget*>(f.DessinPB));

        // A file that cannot be read: message, the file open before stays.
        quandModal<QMessageBox>([](QMessageBox* m) { m->accept(); });
        f.OuvreFichier(clip("absent.avi"));
        // A failed open keeps the file opened before.
        QCOMPARE(f.lecteur().fichier(), clip("clip.mp4"));
    }

    void dureeAffichee()
    {
        TestHost host;
        TAviForm f(host);
        f.show();
        f.OuvreFichier(clip("lent.avi"));
        // The 0.2 images per second rounds to 0, so the form shows a duration per image instead.
        QCOMPARE(f.NbreImagesParSec, 0);
        QVERIFY(f.DureeEdit->isVisibleTo(&f));
        QVERIFY(!f.NbreImagesSE->isVisibleTo(&f));
        QCOMPARE(f.DureeEdit->text(), QString("5.0000 s"));
        // A duration typed renumbers in images; an unreadable one restores the field.
        f.DureeEdit->setText("2s");
        // Emits the signal directly, so the test needs no focus change.
        QMetaObject::invokeMethod(f.DureeEdit, "editingFinished");
        QCOMPARE(f.DureeImage, 2.0);
        f.SuivantBtn->click();
        // One step forward at 2 s per image puts the current time at 2 s.
        QCOMPARE(f.TempsCourant, 2.0);
        f.DureeEdit->setText("s");
        QMetaObject::invokeMethod(f.DureeEdit, "editingFinished");
        QCOMPARE(f.DureeImage, 2.0);
        // An unreadable entry leaves the duration at 2 s and rewrites the field from it.
        QCOMPARE(f.DureeEdit->text(), QString("2.0000 s"));
    }

    // Scale by two clicks and a length, three rows, then the rate changed to 30.
    void renumerotation()
    {
        TestHost host;
        TAviForm f(host);
        f.show();
        f.OuvreFichier(clip("clip.avi"));
        f.MesureBtn->click();
        for (int i = 0; i < 3; ++i)
            clic(f, QPoint(20 + 10 * i, 60));
        QCOMPARE(f.modele.Nmes, 3);
        QCOMPARE(numeroImage(f.lecteur().imageCourante()), 3);
        // Row 1 was clicked on image 1: 1 / 25 = 0.04 s.
        QCOMPARE(f.Grid->model()->index(1, 0).data().toString(), QString("0.04"));
        f.NbreImagesSE->setValue(30);
        QStringList t;
        for (int i = 0; i < 3; ++i)
            t << f.Grid->model()->index(i, 0).data().toString();
        // Changing the rate retimes the existing rows as image / 30.
        QCOMPARE(t, QStringList({"0", "0.0333333", "0.0666667"}));
        // The form stands on image 3 after three clicks: 3 / 30 = 0.1 s.
        QCOMPARE(f.TempsCourant, 0.1);
    }

    // Zoom 2: clicks and handles stay in image pixels; only the drawing is scaled.
    void zoom()
    {
        TestHost host;
        TAviForm f(host);
        f.show();
        f.OuvreFichier(clip("clip.avi"));
        const QPoint origine = f.modele.PointRepere[bsOrigine];
        f.ZoomSE->setValue(2);
        QCOMPARE(f.pasZoom, 2);
        // The 160x120 clip is drawn at twice its size.
        QCOMPARE(f.Image->size(), QSize(320, 240));
        QCOMPARE(f.modele.PointRepere[bsOrigine], origine);
        f.MesureBtn->click();
        clic(f, QPoint(81, 61));
        // Screen (81, 61) is divided by the zoom and rounded down, giving image pixel (40, 30).
        QCOMPARE(f.modele.XY[1][0], QPoint(40, 30));
        const QImage vue = f.Image->grab().toImage();
        // The first image's index blocks drawn twice as large: block 0 spans 16 screen pixels.
        QCOMPARE(qGray(vue.pixel(20, 5)), qGray(vue.pixel(20, 14)));
    }

    // Closing hides, writes section "AVI" and gives the mode back; the file and its picture stay
    // for the next time the tool is shown.
    void fermeture()
    {
        TestHost host;
        host.setMode(mAVIMediaPlayer);
        {
            TAviForm f(host);
            f.show();
            f.OuvreFichier(clip("clip.avi"));
            f.GrilleCB->setChecked(true);
            f.IncertitudeSE->setValue(3);
            f.Axeverslebasgauche->trigger();
            // close is refused: the form hides, and the open clip survives for the next show.
            QVERIFY(!f.close());
            QVERIFY(f.isHidden());
            QCOMPARE(host.mode(), mNone);
            f.show();
            QVERIFY(f.lecteur().ouvert());
            QVERIFY(f.SuivantBtn->isVisible());
            QVERIFY(f.MesureBtn->isEnabled());
        }
        // Read after the form goes out of scope, so the settings file holds what the form wrote.
        QSettings s(host.fichierIni(), QSettings::IniFormat);
        QCOMPARE(s.value("AVI/Grille").toBool(), true);
        QCOMPARE(s.value("AVI/PixelIncert").toInt(), 3);
        QCOMPARE(s.value("AVI/Altitude").toBool(), false);
        QCOMPARE(s.value("AVI/Droite").toBool(), false);
        QCOMPARE(s.value("Save/Tabulo").toBool(), true);
        // A new form reads the same settings back into its controls.
        TAviForm g(host);
        QVERIFY(g.GrilleCB->isChecked());
        QCOMPARE(g.IncertitudeSE->value(), 3);
        QVERIFY(g.Axeverslebasgauche->isChecked());
    }

    // The sample shipped with the program opens as the guide says.
    void exemple()
    {
        TestHost host;
        TAviForm f(host);
        // The sample's path is built into the test as a macro.
        QVERIFY(QFile::exists(QStringLiteral(KX_SAMPLE_VIDEO)));
        f.OuvreFichier(QStringLiteral(KX_SAMPLE_VIDEO));
        QVERIFY(f.lecteur().ouvert());
        QCOMPARE(f.lecteur().longueurImages(), qint64(30));
        QCOMPARE(f.NbreImagesParSec, 25);
        QCOMPARE(f.CodecLabel->text(), QString("MJPG"));
        QCOMPARE(f.modele.Largeur, 640);
    }

    // The window with a clip, scale, axes and a few points, saved for a look.
    void capture()
    {
        // A larger 480x360 clip so the window has something worth viewing. Only the save is
        // checked: the picture is left for a person to look at.
        QVERIFY(fabriqueClip(clip("grand.avi"), 30, "25", {"-c:v", "mjpeg", "-q:v", "2"}, "480x360"));
        TestHost host;
        TAviForm f(host);
        f.resize(1100, 650);
        f.show();
        f.OuvreFichier(clip("grand.avi"));
        f.MesureBtn->click();
        for (int i = 0; i < 5; ++i)
            clic(f, QPoint(100 + 40 * i, 200 - 20 * i));
        const QString png = QDir::temp().filePath("kinexo-aviform.png");
        QVERIFY(f.grab().save(png));
        // Prints the path of the saved picture to the test log.
        qInfo() << "capture" << png;
    }
};

QTEST_MAIN(TestAviForm)
#include "tst_aviform.moc"
