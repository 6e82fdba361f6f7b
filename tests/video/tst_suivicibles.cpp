#include "ClipsImages.h"
#include "SuiviCibles.h"
#include "VideoSource.h"

#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(ModeSuivi)

namespace {

const QRgb kRouge = qRgb(230, 30, 40);
const QRgb kBleu = qRgb(40, 80, 230);

// A throw at the scale of a picture s times 240 pixels high: steady across, a parabola
// upwards, by steps that are no whole number of pixels.
QPointF lancer(int n, double s) { return QPointF((40 + 9.37 * n) * s, (190 - 8.13 * n + 0.273 * n * n) * s); }

double distance(QPointF a, QPointF b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

QImage assombrie(QImage i, double f)
{
    if (f == 1)
        return i;
    for (int y = 0; y < i.height(); ++y) {
        QRgb* l = reinterpret_cast<QRgb*>(i.scanLine(y));
        for (int x = 0; x < i.width(); ++x)
            l[x] = qRgb(int(qRed(l[x]) * f), int(qGreen(l[x]) * f), int(qBlue(l[x]) * f));
    }
    return i;
}

constexpr int kImages = 24;
const QStringList kH264_420{"-c:v", "libx264", "-crf", "23", "-pix_fmt", "yuv420p"};

// Errors of a tracked path against the true one, image 0 (the click) left out.
struct Ecarts
{
    double somme2 = 0;
    QPointF somme;
    int n = 0;
    int perdus = 0;
    double scoreMin = 1;
    void ajoute(QPointF mesure, QPointF vrai)
    {
        const QPointF e = mesure - vrai;
        somme2 += e.x() * e.x() + e.y() * e.y();
        somme += e;
        ++n;
    }
    void ajoute(const PointSuivi& p, QPointF vrai)
    {
        perdus += p.perdu;
        scoreMin = std::min(scoreMin, p.score);
        if (!p.perdu)
            ajoute(p.position, vrai);
    }
    double rms() const { return n ? std::sqrt(somme2 / n) : qInf(); }
    double biais() const { return n ? std::hypot(somme.x() / n, somme.y() / n) : qInf(); }
};

// One tracker on a clip, from the click on the true first position.
Ecarts suitClip(VideoSource& v, const QVector<QPointF>& vrai, const ReglagesSuivi& r = {})
{
    Ecarts e;
    SuiviCibles s;
    if (!s.commence(v.frame(0).image, {vrai[0]}, r))
        return e;
    for (int i = 1; i < vrai.size(); ++i)
        e.ajoute(s.suit(v.frame(i).image).at(0), vrai[i]);
    return e;
}

// The colour search alone: the middle of its box, in whole pixels.
Ecarts suitBoite(VideoSource& v, const QVector<QPointF>& vrai)
{
    Ecarts e;
    SuiviCouleur s;
    QPoint precedent(int(std::lround(vrai[0].x())), int(std::lround(vrai[0].y())));
    s.commence(v.frame(0).image, precedent);
    for (int i = 1; i < vrai.size(); ++i)
        if (const auto t = s.suit(v.frame(i).image, precedent)) {
            e.ajoute(QPointF(t->centre), vrai[i]);
            precedent = t->centre;
        }
    return e;
}

} // namespace

class TestSuiviCibles : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    QStringList m_tableau;

    QString clip(const QVector<QImage>& images, const QStringList& codage, const QString& extension)
    {
        const QString f = m_dir.filePath(QStringLiteral("clip-%1.%2").arg(QTest::currentDataTag()).arg(extension))
                              .replace(' ', '_');
        return fabriqueClipImages(f, images, codage) ? f : QString();
    }

    // The red disc thrown over the textured background of a picture of that size, scaled to
    // its height, its light falling by `baisse` over the clip; `vrai` receives its path.
    QString lancerFilme(QSize taille, double rayon, const QStringList& codage, const QString& extension,
                        QVector<QPointF>& vrai, double baisse = 0)
    {
        const QImage fond = fondDamier(taille.width(), taille.height());
        QVector<QImage> images;
        for (int i = 0; i < kImages; ++i) {
            vrai << lancer(i, taille.height() / 240.0);
            images << assombrie(disqueLisse(fond, vrai[i], rayon, kRouge), 1 - baisse * i / (kImages - 1));
        }
        return clip(images, codage, extension);
    }

private slots:
    void cleanupTestCase()
    {
        if (m_tableau.isEmpty())
            return;
        qInfo("Écart quadratique moyen au chemin vrai (pixels), %d images par clip :", kImages);
        qInfo("%-32s %10s %10s %10s", "clip", "centroïde", "modèle", "boîte");
        for (const QString& l : m_tableau)
            qInfo("%s", qPrintable(l));
    }

    // A red disc thrown over the textured background, encoded as a camera or a phone would and
    // read back through VideoSource: the colour mode follows it to a fraction of a pixel. Both
    // placements inside the colour region are measured, and the integer box of the colour
    // search beside them; the default placement is held to the bound.
    void precision_data()
    {
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<QStringList>("codage");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<double>("rmsMax");
        const QStringList mjpeg{"-c:v", "mjpeg", "-q:v", "3", "-pix_fmt", "yuvj420p"};
        const QStringList h264_444{"-c:v", "libx264", "-crf", "23", "-pix_fmt", "yuv444p"};
        const QStringList ffv1{"-c:v", "ffv1", "-pix_fmt", "bgr0"};
        QTest::newRow("720p H.264 4:2:0 crf 23") << 720 << kH264_420 << "mp4" << 0.25;
        QTest::newRow("720p MJPEG 4:2:0") << 720 << mjpeg << "avi" << 0.25;
        QTest::newRow("720p H.264 4:4:4 crf 23") << 720 << h264_444 << "mkv" << 0.25;
        QTest::newRow("720p sans perte (FFV1)") << 720 << ffv1 << "mkv" << 0.1;
        // The phone's case and the exact one at full size.
        QTest::newRow("1080p H.264 4:2:0 crf 23") << 1080 << kH264_420 << "mp4" << 0.25;
        QTest::newRow("1080p sans perte (FFV1)") << 1080 << ffv1 << "mkv" << 0.1;
    }
    void precision()
    {
        QFETCH(int, hauteur);
        QFETCH(QStringList, codage);
        QFETCH(QString, extension);
        QFETCH(double, rmsMax);
        QVector<QPointF> vrai;
        const QString f = lancerFilme(QSize(hauteur * 16 / 9, hauteur), 3.3 * hauteur / 240.0, codage, extension, vrai);
        QVERIFY(!f.isEmpty());
        VideoSource v;
        QVERIFY2(v.open(f), qPrintable(v.erreur()));
        QCOMPARE(v.frameCount(), kImages);
        const Ecarts ec = suitClip(v, vrai);
        const Ecarts em = suitClip(v, vrai, ReglagesSuivi{ModeSuivi::Couleur, Affinage::Modele});
        const Ecarts ee = suitBoite(v, vrai);
        m_tableau << QStringLiteral("%1 %2 %3 %4")
                         .arg(QString::fromUtf8(QTest::currentDataTag()), -32)
                         .arg(ec.rms(), 10, 'f', 3)
                         .arg(em.rms(), 10, 'f', 3)
                         .arg(ee.rms(), 10, 'f', 3);
        QCOMPARE(ec.perdus, 0);
        QVERIFY2(ec.rms() <= rmsMax, qPrintable(QString::number(ec.rms())));
        QVERIFY2(ec.scoreMin > kSeuilPerteDefaut, qPrintable(QString::number(ec.scoreMin)));
    }

    // Two discs of different colours whose paths cross, the blue one passing over the red one:
    // each is followed to the end and never takes the other's path. Where one hides the other
    // the hidden one's score falls; elsewhere each point is within the mode's accuracy.
    void croisement_data()
    {
        QTest::addColumn<ModeSuivi>("mode");
        QTest::addColumn<double>("ecartMax");
        QTest::newRow("couleur") << ModeSuivi::Couleur << 0.5;
        QTest::newRow("apparence") << ModeSuivi::Apparence << 1.5;
    }
    void croisement()
    {
        QFETCH(ModeSuivi, mode);
        QFETCH(double, ecartMax);
        constexpr int n = 30;
        constexpr double r = 8;
        const QPointF centre(320, 180);
        auto rouge = [&](int i) { return centre + (i - 14.5) * QPointF(15.2, 5.53); };
        auto bleu = [&](int i) { return centre + (i - 14.1) * QPointF(-15.2, 5.53); };
        const QImage fond = fondDamier(640, 360);
        QVector<QImage> images;
        for (int i = 0; i < n; ++i)
            images << disqueLisse(disqueLisse(fond, rouge(i), r, kRouge), bleu(i), r, kBleu);
        const QString f = clip(images, kH264_420, "mp4");
        QVERIFY(!f.isEmpty());
        VideoSource v;
        QVERIFY2(v.open(f), qPrintable(v.erreur()));
        SuiviCibles s;
        QVERIFY(s.commence(v.frame(0).image, {rouge(0), bleu(0)}, ReglagesSuivi{mode}));
        QCOMPARE(s.nombre(), 2);
        int cachees = 0;
        for (int i = 1; i < n; ++i) {
            const QVector<PointSuivi> p = s.suit(v.frame(i).image);
            QCOMPARE(p.size(), 2);
            const QPointF vrai[2] = {rouge(i), bleu(i)};
            const bool recouvre = distance(vrai[0], vrai[1]) < 2 * r;
            for (int k = 0; k < 2; ++k) {
                const double propre = distance(p[k].position, vrai[k]), autre = distance(p[k].position, vrai[1 - k]);
                const QString dit = QStringLiteral("image %1, cible %2 : %3 pixels de son chemin, score %4")
                                        .arg(i).arg(k + 1).arg(propre).arg(p[k].score);
                QVERIFY2(propre < autre, qPrintable(dit));
                if (!recouvre)
                    QVERIFY2(!p[k].perdu && propre < ecartMax, qPrintable(dit));
            }
            if (recouvre) {
                ++cachees;
                QVERIFY2(p[0].score < 0.8, qPrintable(QString::number(p[0].score)));
            }
        }
        QCOMPARE(cachees, 1);
    }

    // The light falls to 0.6 over the clip: the appearance mode, which compares shapes whatever
    // their brightness, follows the disc to the end; the colour mode loses it once its colour
    // has drifted past the last tolerance.
    void rampe()
    {
        constexpr int n = kImages;
        QVector<QPointF> vrai;
        const QString f = lancerFilme(QSize(320, 240), 7, kH264_420, "mp4", vrai, 0.4);
        QVERIFY(!f.isEmpty());
        VideoSource v;
        QVERIFY2(v.open(f), qPrintable(v.erreur()));
        SuiviCibles apparence, couleur;
        QVERIFY(apparence.commence(v.frame(0).image, {vrai[0]}, ReglagesSuivi{ModeSuivi::Apparence}));
        QVERIFY(couleur.commence(v.frame(0).image, {vrai[0]}));
        Ecarts ea, ec;
        for (int i = 1; i < n; ++i) {
            const QImage img = v.frame(i).image;
            ea.ajoute(apparence.suit(img).at(0), vrai[i]);
            const PointSuivi c = couleur.suit(img).at(0);
            ec.ajoute(c, vrai[i]);
            if (i == n - 1)
                QVERIFY(c.perdu && c.score < kSeuilPerteDefaut);
        }
        qInfo("apparence : écart quadratique %.3f pixel, score minimal %.2f ; couleur : %d images perdues sur %d",
              ea.rms(), ea.scoreMin, ec.perdus, n - 1);
        QCOMPARE(ea.perdus, 0);
        QVERIFY2(ea.rms() < 0.6, qPrintable(QString::number(ea.rms())));
        QVERIFY(ec.perdus >= 5);
    }

    // A ball 10 pixels wide on a clip 120 pixels high: the box follows the ball's size, so
    // nothing cuts it and its centre is not pulled aside.
    void petiteBalle()
    {
        QVector<QPointF> vrai;
        const QString f = lancerFilme(QSize(160, 120), 5, kH264_420, "mp4", vrai);
        QVERIFY(!f.isEmpty());
        VideoSource v;
        QVERIFY2(v.open(f), qPrintable(v.erreur()));
        const Ecarts e = suitClip(v, vrai), eb = suitBoite(v, vrai);
        qInfo("biais %.3f pixel, écart quadratique %.3f pixel (boîte d'un vingtième : biais %.3f, écart %.3f)", e.biais(),
              e.rms(), eb.biais(), eb.rms());
        QCOMPARE(e.perdus, 0);
        QVERIFY2(e.biais() <= 0.3, qPrintable(QString::number(e.biais())));
    }

    // A target at rest when clicked has not changed from the first image, yet it is there.
    void departImmobile()
    {
        const QImage fond = fondDamier(320, 240);
        auto chemin = [](int i) { return i < 6 ? lancer(0, 1) : lancer(i - 5, 1); };
        SuiviCibles s;
        QVERIFY(s.commence(disqueLisse(fond, chemin(0), 7, kRouge), {chemin(0)}));
        for (int i = 1; i < 14; ++i) {
            const PointSuivi p = s.suit(disqueLisse(fond, chemin(i), 7, kRouge)).at(0);
            QVERIFY2(!p.perdu && distance(p.position, chemin(i)) < 0.1,
                     qPrintable(QStringLiteral("image %1 : %2").arg(i).arg(distance(p.position, chemin(i)))));
        }
    }

    // A target that leaves the picture is lost, with a score under the threshold, and its point
    // goes on along its path; it is found again when it comes back there.
    void disparition_data()
    {
        QTest::addColumn<ModeSuivi>("mode");
        QTest::newRow("couleur") << ModeSuivi::Couleur;
        QTest::newRow("apparence") << ModeSuivi::Apparence;
    }
    void disparition()
    {
        QFETCH(ModeSuivi, mode);
        const QImage fond = fondDamier(320, 240);
        auto image = [&](int i) { return i >= 8 && i < 11 ? fond : disqueLisse(fond, lancer(i, 1), 7, kRouge); };
        SuiviCibles s;
        QVERIFY(s.commence(image(0), {lancer(0, 1)}, ReglagesSuivi{mode}));
        for (int i = 1; i < 14; ++i) {
            const PointSuivi p = s.suit(image(i)).at(0);
            const bool absente = i >= 8 && i < 11;
            QVERIFY2(p.perdu == absente, qPrintable(QStringLiteral("image %1, score %2").arg(i).arg(p.score)));
            QVERIFY(p.score < kSeuilPerteDefaut || !absente);
            QVERIFY2(distance(p.position, lancer(i, 1)) < (absente ? 2 * i : 0.5),
                     qPrintable(QStringLiteral("image %1 : %2").arg(i).arg(distance(p.position, lancer(i, 1)))));
        }
    }

    // What cannot be tracked is refused and leaves the tracking under way as it was.
    void refus_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QVector<QPointF>>("cibles");
        const QImage i = fondDamier(320, 240);
        QTest::newRow("aucune cible") << i << QVector<QPointF>{};
        QTest::newRow("six cibles") << i << QVector<QPointF>(6, QPointF(50, 50));
        QTest::newRow("image nulle") << QImage() << QVector<QPointF>{QPointF(50, 50)};
        QTest::newRow("clic hors de l'image") << i << QVector<QPointF>{QPointF(50, 50), QPointF(320, 10)};
    }
    void refus()
    {
        QFETCH(QImage, image);
        QFETCH(QVector<QPointF>, cibles);
        const QImage premiere = disqueLisse(fondDamier(320, 240), {100, 100}, 7, kRouge);
        SuiviCibles s;
        QVERIFY(s.commence(premiere, {{100, 100}}));
        QVERIFY(!s.commence(image, cibles));
        QCOMPARE(s.nombre(), 1);
        const PointSuivi p = s.suit(disqueLisse(fondDamier(320, 240), {104.5, 98.25}, 7, kRouge)).at(0);
        QVERIFY(!p.perdu);
        QVERIFY(distance(p.position, {104.5, 98.25}) < 0.05);
    }

    // An image of another size than the first: every target lost, where it was predicted.
    void autreTaille()
    {
        const QImage fond = fondDamier(320, 240);
        SuiviCibles s;
        QVERIFY(s.commence(disqueLisse(disqueLisse(fond, {60, 60}, 7, kRouge), {200, 100}, 7, kBleu), {{60, 60}, {200, 100}}));
        const QVector<PointSuivi> p = s.suit(fondDamier(160, 120));
        QCOMPARE(p.size(), 2);
        QVERIFY(p[0].perdu && p[1].perdu);
        QCOMPARE(p[0].position, QPointF(60, 60));
        QCOMPARE(p[1].position, QPointF(200, 100));
    }
};

QTEST_MAIN(TestSuiviCibles)
#include "tst_suivicibles.moc"
