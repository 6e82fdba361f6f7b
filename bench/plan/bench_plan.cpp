// The plane of the motion: the time to straighten a 12-megapixel phone photo of a sheet taken
// at an angle, and the cost of converting points through the plane beside the two-point scale,
// per 1,000 rows. Prints figures.
#include "ConversionPosition.h"
#include "PlanIncline.h"
#include "Redressement.h"

#include <opencv2/imgproc.hpp>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

double mediane(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void imprime(const char* quoi, const std::vector<double>& v, const char* unite)
{
    std::printf("%-58s median %9.2f %s   min %9.2f %s   (n=%zu)\n", quoi, mediane(v), unite,
                v.empty() ? 0 : *std::min_element(v.begin(), v.end()), unite, v.size());
}

// Processor time of the whole process (every thread), in ms.
double cpuMs()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A photo-like 4000 x 3000 picture: gradients and sensor noise.
QImage photo()
{
    QImage img(4000, 3000, QImage::Format_RGB888);
    QRandomGenerator g(7);
    for (int y = 0; y < img.height(); ++y) {
        uchar* l = img.scanLine(y);
        for (int x = 0; x < img.width(); ++x) {
            const int b = int(g.bounded(24));
            l[3 * x] = uchar(std::min(255, 80 + x / 40 + b));
            l[3 * x + 1] = uchar(std::min(255, 90 + y / 30 + b));
            l[3 * x + 2] = uchar(std::min(255, 140 + b));
        }
    }
    return img;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QImage source = photo();
    // An A4 sheet on a table, photographed 20° to the side and 40° from above.
    const VuePlan vue = VuePlan::incline(20, -40, 0.5, QPointF(0.105, 0.1485), QSize(4000, 3000), 3200);
    const QRectF feuille(0, 0, 0.21, 0.297);
    const std::array<QPointF, 4> coins{*vue.image(feuille.topLeft()), *vue.image(feuille.topRight()),
                                       *vue.image(feuille.bottomRight()), *vue.image(feuille.bottomLeft())};
    Redressement r;
    if (!r.definit(source.size(), coins).isEmpty())
        return 1;
    std::printf("source %dx%d (%.1f MP), straight %dx%d (%.1f MP), sheet %.0fx%.0f px\n", source.width(),
                source.height(), source.width() * source.height() / 1e6, r.taille().width(), r.taille().height(),
                r.taille().width() * double(r.taille().height()) / 1e6, r.rectangle().width(), r.rectangle().height());

    std::vector<double> mur, cpu;
    for (int i = 0; i < 9; ++i) {
        QElapsedTimer t;
        t.start();
        const double c0 = cpuMs();
        const QImage droit = r.redresse(source);
        mur.push_back(t.nsecsElapsed() / 1e6);
        cpu.push_back(cpuMs() - c0);
        if (droit.isNull())
            return 1;
    }
    imprime("straightening a 12 MP photo, wall clock", mur, "ms");
    imprime("straightening a 12 MP photo, processor time (all threads)", cpu, "ms");

    // For comparison on this machine as it is now: one plain pass over the photo, and Qt's
    // painter drawing it through the same map (smooth), one thread each.
    std::vector<double> passe, peintre;
    for (int i = 0; i < 5; ++i) {
        const double c0 = cpuMs();
        const QImage c = source.convertToFormat(QImage::Format_RGB32);
        passe.push_back(cpuMs() - c0);
        if (c.isNull())
            return 1;
    }
    imprime("for comparison: Qt converting the photo to 32 bits", passe, "ms");
    {
        const auto& k = r.plan().imageVersPlan().coefficients();
        const QPointF o = r.rectangle().topLeft();
        // Original pixels to straight ones: the plane's map, then the rectangle's place.
        const QTransform t = QTransform(k[0], k[3], k[6], k[1], k[4], k[7], k[2], k[5], k[8]) *
                             QTransform::fromTranslate(o.x(), o.y());
        for (int i = 0; i < 3; ++i) {
            QImage droit(r.taille(), QImage::Format_RGB32);
            droit.fill(Qt::white);
            const double c0 = cpuMs();
            QPainter p(&droit);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.setTransform(t);
            p.drawImage(0, 0, source);
            p.end();
            peintre.push_back(cpuMs() - c0);
        }
        imprime("for comparison: Qt's painter through the same map", peintre, "ms");
    }
    {
        // OpenCV's warp of the same map, straight pixels to original ones.
        const auto& k = r.plan().planVersImage().coefficients();
        const QPointF o = r.rectangle().topLeft();
        const cv::Matx33d vers(k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8]);
        const cv::Matx33d decale(1, 0, -o.x(), 0, 1, -o.y(), 0, 0, 1);
        const cv::Mat m(vers * decale);
        const cv::Mat src(source.height(), source.width(), CV_8UC3, const_cast<uchar*>(source.constBits()),
                          size_t(source.bytesPerLine()));
        std::vector<double> ocv, ocvMur;
        for (int i = 0; i < 5; ++i) {
            cv::Mat dst;
            QElapsedTimer t;
            t.start();
            const double c0 = cpuMs();
            cv::warpPerspective(src, dst, m, cv::Size(r.taille().width(), r.taille().height()),
                                cv::INTER_LINEAR | cv::WARP_INVERSE_MAP, cv::BORDER_CONSTANT, cv::Scalar(255, 255, 255));
            ocv.push_back(cpuMs() - c0);
            ocvMur.push_back(t.nsecsElapsed() / 1e6);
        }
        imprime("for comparison: OpenCV's warpPerspective, processor time", ocv, "ms");
        imprime("for comparison: OpenCV's warpPerspective, wall clock", ocvMur, "ms");
    }

    // 1,000 rows of one point each across a wall filmed at 40°, converted as the grid and the
    // export do: coordinates, then the uncertainty line.
    const SceneParabole scene(40);
    PlanPerspective plan;
    std::array<QPointF, 4> tableau;
    for (int i = 0; i < 4; ++i)
        tableau[i] = *scene.vue.image(scene.coinsTableau()[i]);
    if (!plan.definit(tableau, scene.largeurTableau, scene.hauteurTableau).isEmpty())
        return 1;
    PointageModel m;
    m.mediaOuvert = true;
    m.PointRepere[bsOrigine] = QPoint(180, 640);
    m.CalculEchelle();
    m.CalculEchelle();
    m.DebutMesures();
    for (int i = 0; i < 1000; ++i) {
        m.PointRepere[bsMesure] = QPoint(180 + (i * 83) % 900, 100 + (i * 37) % 560);
        m.EnregistrePoint(i * 0.04);
    }
    const ConversionPlan parPlan(plan, m.sensAxes);
    const ConversionDeuxPoints deuxPoints = ConversionDeuxPoints::duModele(m);
    double somme = 0;
    auto mesure = [&](const char* quoi, auto&& une) {
        std::vector<double> us;
        for (int tour = 0; tour < 200; ++tour) {
            QElapsedTimer t;
            t.start();
            for (int i = 0; i < 1000; ++i)
                somme += une(i);
            us.push_back(t.nsecsElapsed() / 1e3);
        }
        imprime(quoi, us, "us");
    };
    mesure("1,000 rows, the model's own CoordX/CoordY", [&](int i) { return m.CoordX(1, i) + m.CoordY(1, i); });
    mesure("1,000 rows, two-point scale through the conversion", [&](int i) {
        const QPointF p = *coordonneesPoint(m, deuxPoints, 1, i);
        return p.x() + p.y();
    });
    mesure("1,000 rows, through the plane", [&](int i) {
        const QPointF p = *coordonneesPoint(m, parPlan, 1, i);
        return p.x() + p.y();
    });
    mesure("1,000 rows, uncertainty line through the plane (with texts)",
           [&](int i) { return double(ligneIncertitude(m, parPlan, 1, i).size()); });
    std::printf("(checksum %g)\n", somme);
    return 0;
}
