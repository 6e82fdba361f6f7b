/*
 * Drives the pointing frame through a minimal subclass fed by a stand-alone source of three white
 * pictures of different sizes, with picture i at i seconds. The subclass builds its options and
 * main zone, reads saved settings, then sets a model with an origin and a 100-pixel scale. One
 * test clicks each picture in measure mode at zoom 1 and 2 and checks the recorded pixels, times
 * and metre values. One checks that the comparison box draws something and carries a name. One
 * writes settings from one frame and reads them in a second frame on the same host.
 */
#include "CadrePointage.h"
#include "NumberText.h"
#include "TestHost.h"
#include "TransferButton.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QScrollArea>
#include <QSplitter>
#include <QSpinBox>
#include <QToolButton>
#include <QtTest>

namespace {

// Three still pictures of their own sizes, one second apart: no player, no video.
class ImagesFixes : public SourcePointage
{
public:
    std::vector<QImage> images;
    int courante = 0;
    bool ouverte() const override { return !images.empty(); }
    int nombreImages() const override { return int(images.size()); }
    int numeroImage() const override { return courante; }
    // Any index is accepted and only recorded, so the tests read courante to see which picture the
    // frame asked for.
    bool allerImage(int i) override
    {
        courante = i;
        return true;
    }
    QImage image() const override { return images[std::size_t(courante)]; }
    // The argument is ignored: the time is the current picture's index, so the three clicks record
    // 0, 1 and 2 seconds.
    double tempsImage(int) const override { return courante * 1.0; }
    double tempsMontre() const override { return courante * 1.0; }
};

// The smallest tool on the frame: its source, its layout, nothing else.
class OutilImages : public CadrePointage
{
public:
    // "Essai" is the settings section the last test reads back.
    explicit OutilImages(ToolHost& host) : CadrePointage(host, ReglesPointage::serie(), QStringLiteral("Essai"))
    {
        for (QSize s : {QSize(160, 120), QSize(200, 100), QSize(120, 160)}) {
            QImage img(s, QImage::Format_RGB32);
            img.fill(Qt::white);
            source.images.push_back(img);
        }
        setSource(&source);
        auto* central = new QWidget(this);
        auto* l = new QVBoxLayout(central);
        auto* options = new QHBoxLayout;
        ajouteOptions(options);
        l->addLayout(options);
        l->addWidget(zonePrincipale(), 1);
        setCentralWidget(central);
        // Settings are read before the model is filled, so a second frame on the same host starts
        // with what the first one wrote.
        lisReglages();
        modele.mediaOuvert = true;
        modele.Largeur = 160;
        modele.Hauteur = 120;
        modele.deltat = 1;
        // 1 m over 100 pixels, origin at (20, 100).
        modele.PointRepere[bsOrigine] = QPoint(20, 100);
        modele.PointRepere[bsEchelle1] = QPoint(10, 110);
        modele.PointRepere[bsEchelle2] = QPoint(110, 110);
        modele.CalculEchelle();
        MajBoutons();
        Rafraichir();
    }
    ImagesFixes source;
};

} // namespace

class TestCadrePointage : public QObject
{
    Q_OBJECT
private slots:
    // A dot separator makes the model's strings compare equal to "0.5".
    void initTestCase() { setSeparateurDecimal('.'); }

    void troisImagesMesureesEnPixelsImage_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::newRow("zoom 1") << 1;
        QTest::newRow("zoom 2") << 2;
    }
    void troisImagesMesureesEnPixelsImage()
    {
        QFETCH(int, zoom);
        TestHost host;
        OutilImages f(host);
        f.resize(900, 600);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.ZoomSE->setValue(zoom);
        QTRY_COMPARE(f.Image->size(), QSize(160, 120) * zoom);

        const QPoint clics[] = {QPoint(70, 50), QPoint(120, 40), QPoint(60, 150)};
        f.MesureBtn->click();
        QVERIFY(f.MesureBtn->isChecked());
        for (int i = 0; i < 3; ++i) {
            // Each picture is shown at its own size before it is clicked.
            QTRY_COMPARE(f.source.courante, i);
            QTRY_COMPARE(f.Image->size(), f.source.images[std::size_t(i)].size() * zoom);
            // At zoom 2 the first click lands on (141, 101), the lower-right screen pixel of image
            // pixel (70, 50), which divided by the zoom still gives (70, 50).
            QTest::mouseClick(f.Image, Qt::LeftButton, {}, clics[i] * zoom + QPoint(zoom - 1, zoom - 1));
            QTRY_COMPARE(f.modele.Nmes, i + 1);
        }
        // The last picture ends the measurements.
        QTRY_VERIFY(!f.MesureBtn->isChecked());
        QCOMPARE(f.source.courante, 2);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(f.modele.XY[1][i], clics[i]);
            QCOMPARE(f.modele.Temps[std::size_t(i)], double(i));
        }
        // x = (70 - 20) / 100, y = (100 - 50) / 100 with the y axis up.
        QCOMPARE(f.modele.ValeurX(1, 0), QString("0.5"));
        QCOMPARE(f.modele.ValeurY(1, 0), QString("0.5"));
        // The third click is 50 pixels below the origin: (100 - 150) / 100 = -0.5.
        QCOMPARE(f.modele.ValeurY(1, 2), QString("-0.5"));
        QCOMPARE(f.grille->data(f.grille->index(2, 1), Qt::DisplayRole).toString(), f.modele.ValeurX(1, 2));
        // Three measures are not enough, so the button must be disabled here.
        QVERIFY(f.TabuloBtn->isEnabled() == (f.modele.Nmes > 3));
    }

    // The comparison box is never a blank button: until it compares, it says what it is.
    void comparaisonNommee()
    {
        TestHost host;
        OutilImages f(host);
        f.show();
        QCOMPARE(f.PaintBox->accessibleName(), QString("Comparaison"));
        const QImage vue = f.PaintBox->grab().toImage();
        int sombres = 0;
        // The one-pixel border is skipped so the frame's outline does not count; more than 20
        // darker pixels inside means text is drawn.
        for (int y = 1; y < vue.height() - 1; ++y)
            for (int x = 1; x < vue.width() - 1; ++x)
                sombres += qGray(vue.pixel(x, y)) < 160;
        QVERIFY2(sombres > 20, qPrintable(QString::number(sombres)));
    }

    void reglagesDeLaSection()
    {
        TestHost host;
        {
            OutilImages f(host);
            f.GrilleCB->setChecked(true);
            f.IncertitudeSE->setValue(4);
            f.Axeverslebasgauche->trigger();
            f.ecritReglages();
        }
        OutilImages g(host);
        QVERIFY(g.GrilleCB->isChecked());
        QCOMPARE(g.IncertitudeSE->value(), 4);
        QVERIFY(g.Axeverslebasgauche->isChecked());
        QCOMPARE(g.modele.sensAxes, aBasGauche);
        // The uncertainty is stored under PixelIncert in the frame's own section of the host's
        // file.
        QCOMPARE(SectionReglages(host.fichierIni(), "Essai").entier("PixelIncert", 0), 4);
    }
};

QTEST_MAIN(TestCadrePointage)
#include "tst_cadrepointage.moc"
