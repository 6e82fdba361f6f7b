// Cost of tracking on a 1080p clip, per image and per target, next to decoding the same images:
// the colour search of the chronophotograph, then the tracker in each mode with one and with
// five targets. Prints figures only.
#include "ClipsImages.h"
#include "SuiviCibles.h"
#include "TempsProcesseur.h"
#include "VideoSource.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <cstdio>
#include <functional>

namespace {

// Five discs, one colour each. Disc k starts at (150 + 250k, 250 + 120k) and moves 6.1 and 2.4 px
// per image. At image 99, disc 4 is at (1753.9, 967.6), still inside 1920x1080.
constexpr int kBoites = 5;
constexpr int kImages = 100;
const QRgb kCouleurs[kBoites] = {qRgb(230, 30, 40), qRgb(40, 80, 230), qRgb(240, 220, 30), qRgb(30, 200, 60),
                                 qRgb(220, 40, 220)};
// Disc k of radius 20 at image i: thrown across, each on its own line.
QPointF centreBoite(int k, int i = 0) { return QPointF(150 + 250 * k + 6.1 * i, 250 + 120 * k + 2.4 * i); }

// Five discs on the textured background, written straight into the encoder.
bool fabrique(const QString& chemin)
{
    // Raw BGRA images of 1920 × 1080 × 4 bytes go to ffmpeg through its standard input.
    QProcess p;
    p.start("ffmpeg", {"-y", "-v", "error", "-f", "rawvideo", "-pix_fmt", "bgra", "-s", "1920x1080", "-r", "25", "-i",
                       "-", "-c:v", "libx264", "-preset", "veryfast", "-crf", "23", "-pix_fmt", "yuv420p", chemin});
    if (!p.waitForStarted())
        return false;
    const QImage fond = fondDamier(1920, 1080);
    for (int i = 0; i < kImages; ++i) {
        QImage img = fond;
        for (int k = 0; k < kBoites; ++k)
            img = disqueLisse(img, centreBoite(k, i), 20, kCouleurs[k]);
        p.write(reinterpret_cast<const char*>(img.constBits()), img.sizeInBytes());
        // Waits until the whole image is handed over before building the next, so at most one
        // image is buffered.
        while (p.bytesToWrite() > 0)
            p.waitForBytesWritten(-1);
    }
    // Closing the input tells ffmpeg the stream has ended. Success needs both a finished process
    // and exit code 0.
    p.closeWriteChannel();
    return p.waitForFinished(-1) && p.exitCode() == 0;
}

struct Temps
{
    double mur = 0, cpu = 0;
};

// Runs `travail` on every image after the first and times it alone.
Temps mesure(VideoSource& v, const std::function<void(const QImage&)>& travail)
{
    // Decoding in next() stays outside the timed region, so only travail is measured. The averages
    // divide by frameCount() - 1, so the clip needs at least two images.
    Temps t;
    v.first();
    for (int i = 1; i < v.frameCount(); ++i) {
        const QImage img = v.next().image;
        QElapsedTimer e;
        e.start();
        // Thread processor time, which leaves out the decoder's own thread.
        const double c = cpuThreadMs();
        travail(img);
        t.mur += e.nsecsElapsed() / 1e6;
        t.cpu += cpuThreadMs() - c;
    }
    t.mur /= v.frameCount() - 1;
    t.cpu /= v.frameCount() - 1;
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString fichier = QDir::temp().filePath(QStringLiteral("kinexo-bench-1080p-cinq-disques.mp4"));
    if (!QFileInfo::exists(fichier)) {
        std::printf("Fabrication du clip de test %s...\n", qPrintable(fichier));
        if (!fabrique(fichier))
            return 1;

    }
    VideoSource v;
    if (!v.open(fichier)) {
        std::printf("%s\n", qPrintable(v.erreur()));
        return 1;
    }
    QElapsedTimer e;
    e.start();
    const double c = cpuMs();
    v.first();
    for (int i = 1; i < v.frameCount(); ++i)
        v.next();
    // Per-image figures, averaged over the images after the first.
    const double decodageMur = e.nsecsElapsed() / 1e6 / (v.frameCount() - 1);
    const double decodageCpu = (cpuMs() - c) / (v.frameCount() - 1);

    std::printf("Clip : %d images %dx%d, H.264 4:2:0\n", v.frameCount(), v.size().width(), v.size().height());
    std::printf("(temps mur, puis temps processeur : du programme pour le décodage, du fil qui suit pour le suivi)\n");
    std::printf("Décodage (VideoSource, image suivante)          %7.2f ms/image  (processeur %6.2f)\n", decodageMur,
                decodageCpu);

    {
        SuiviCouleur s;
        // The colour search starts at disc 0's first-image centre, (150, 250).
        QPoint p = centreBoite(0).toPoint();
        s.commence(v.first().image, p);
        int trouves = 0;
        const Temps t = mesure(v, [&](const QImage& img) {
            if (const auto r = s.suit(img, p)) {
                p = r->centre;
                ++trouves;
            }
        });
        std::printf("Recherche de couleur, pixel entier, 1 cible      %7.2f ms/image  (processeur %6.2f), %d images sur %d\n",
                    t.mur, t.cpu, trouves, v.frameCount() - 1);
    }
    const struct
    {
        const char* nom;
        ReglagesSuivi reglages;
    } modes[] = {{"couleur, centroïde", ReglagesSuivi{ModeSuivi::Couleur, Affinage::Centroide}},
                 {"couleur, modèle   ", ReglagesSuivi{ModeSuivi::Couleur, Affinage::Modele}},
                 {"apparence         ", ReglagesSuivi{ModeSuivi::Apparence}}};
    // Each mode runs with disc 0 alone and then with all five, starting a fresh tracker on the
    // first image. The per-target figures divide by n.
    for (const auto& m : modes)
        for (const int n : {1, kBoites}) {
            QVector<QPointF> cibles;
            for (int k = 0; k < n; ++k)
                cibles << centreBoite(k);
            SuiviCibles s;
            s.commence(v.first().image, cibles, m.reglages);
            int perdus = 0;
            const Temps t = mesure(v, [&](const QImage& img) {
                // perdu adds 1 for each point lost on each image, so a target lost for ten images
                // counts ten.
                for (const PointSuivi& p : s.suit(img))
                    perdus += p.perdu;
            });
            std::printf("Suivi %s, %d cible%s             %7.2f ms/image, %5.2f ms par cible (processeur %5.2f), %d points perdus\n",
                        m.nom, n, n > 1 ? "s" : " ", t.mur, t.mur / n, t.cpu / n, perdus);
        }
    // The per-target wall-clock figures above are read against this goal.
    std::printf("Objectif : 2 ms par cible et par image 1080p.\n");
    return 0;
}
