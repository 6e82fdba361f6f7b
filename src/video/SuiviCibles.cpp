#include "SuiviCibles.h"

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The likeness tolerance is this share of the colour distance from the target to what
// surrounds it at the click, and never less than the last tolerance of the colour search.
constexpr double kPartContraste = 0.7;
// Of the pixels around the clicked region, the distance this share of them reach or exceed
// less is the contrast (a low quantile: the background may be uneven).
constexpr double kQuantileContraste = 0.2;
// Around the click, the target's region is looked for within this fraction of the image height.
constexpr int kFractionRegion = 10;
// Smallest half-size of a target, and of an appearance model, in pixels.
constexpr double kDemiMin = 2;
constexpr int kDemiModeleMin = 6;
// The model holds the target and this much of its surroundings.
constexpr double kMargeModele = 1.4;
// The matched size follows the region measured in each image this fast.
constexpr double kSuiviTaille = 0.3;

// The likeness falls linearly from 1 at the target's colour to 0 at a tolerance: an edge pixel
// that the target covers in part then weighs about that part, which places the centre to a
// fraction of a pixel.
inline float ressemblance(QRgb c, QRgb cible, float tolerance)
{
    const int d = differenceCouleurs(c, cible);
    return d >= tolerance ? 0.f : 1.f - float(d) / tolerance;
}

QPoint arrondi(QPointF p) { return QPoint(int(std::lround(p.x())), int(std::lround(p.y()))); }

// First and second moments of the colour likeness over a box.
struct Moments
{
    double masse = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
    void ajoute(int x, int y, double w)
    {
        masse += w;
        sx += w * x;
        sy += w * y;
        sxx += w * x * x;
        syy += w * y * y;
    }
    QPointF centre() const { return QPointF(sx / masse, sy / masse); }
    // Half-size of a disc of the same spread (its radius is twice the standard deviation).
    QSizeF demi() const
    {
        const QPointF c = centre();
        return QSizeF(std::max(kDemiMin, 2 * std::sqrt(std::max(0.0, sxx / masse - c.x() * c.x()))),
                      std::max(kDemiMin, 2 * std::sqrt(std::max(0.0, syy / masse - c.y() * c.y()))));
    }
};

Moments momentsBoite(const QImage& image, QRgb couleur, float tolerance, QRect boite)
{
    Moments m;
    boite &= image.rect();
    for (int y = boite.top(); y <= boite.bottom(); ++y) {
        const QRgb* l = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        double ligne = 0, lx = 0, lxx = 0;
        for (int x = boite.left(); x <= boite.right(); ++x) {
            const float w = ressemblance(l[x], couleur, tolerance);
            if (w > 0) {
                ligne += w;
                lx += double(w) * x;
                lxx += double(w) * x * x;
            }
        }
        m.masse += ligne;
        m.sx += lx;
        m.sxx += lxx;
        m.sy += ligne * y;
        m.syy += ligne * y * y;
    }
    return m;
}

QRect boiteAutour(QPointF c, double dx, double dy)
{
    const QPoint p = arrondi(c);
    const int ax = int(std::ceil(dx)), ay = int(std::ceil(dy));
    return QRect(p.x() - ax, p.y() - ay, 2 * ax + 1, 2 * ay + 1);
}

// The target's region at the click: the pixels like its colour that touch the clicked one.
// `distincte` is false when that region reaches the edge of the box it is looked for in.
struct Region
{
    Moments moments;
    QRect etendue;
    bool distincte = false;
};

Region regionCliquee(const QImage& image, QRgb couleur, float tolerance, QPoint clic)
{
    const int demi = std::max(8, image.height() / kFractionRegion);
    const QRect boite = QRect(clic - QPoint(demi, demi), QSize(2 * demi + 1, 2 * demi + 1)) & image.rect();
    Region r;
    std::vector<uint8_t> vu(size_t(boite.width()) * boite.height(), 0);
    auto indice = [&](QPoint p) { return size_t(p.y() - boite.top()) * boite.width() + (p.x() - boite.left()); };
    std::vector<QPoint> pile{clic};
    vu[indice(clic)] = 1;
    int x0 = clic.x(), x1 = clic.x(), y0 = clic.y(), y1 = clic.y();
    bool bord = false;
    while (!pile.empty()) {
        const QPoint p = pile.back();
        pile.pop_back();
        const float w = ressemblance(image.pixel(p), couleur, tolerance);
        if (w <= 0 && p != clic)
            continue;
        r.moments.ajoute(p.x(), p.y(), w);
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
        for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
            const QPoint q = p + d;
            if (!boite.contains(q)) {
                bord = true;
                continue;
            }
            if (!vu[indice(q)]) {
                vu[indice(q)] = 1;
                pile.push_back(q);
            }
        }
    }
    r.etendue = QRect(QPoint(x0, y0), QPoint(x1, y1));
    r.distincte = !bord && r.moments.masse > 0;
    return r;
}

// The likeness tolerance for a target: from the colours just outside its region at the click.
float toleranceCible(const QImage& image, QRgb couleur, QRect region)
{
    const QRect dedans = region.adjusted(-1, -1, 1, 1);
    const QRect anneau = region.adjusted(-3, -3, 3, 3) & image.rect();
    std::vector<int> d;
    for (int y = anneau.top(); y <= anneau.bottom(); ++y)
        for (int x = anneau.left(); x <= anneau.right(); ++x)
            if (!dedans.contains(x, y))
                d.push_back(differenceCouleurs(image.pixel(x, y), couleur));
    if (d.empty())
        return kToleranceFin;
    const auto q = d.begin() + ptrdiff_t(kQuantileContraste * (d.size() - 1));
    std::nth_element(d.begin(), q, d.end());
    return float(std::max<double>(kToleranceFin, kPartContraste * *q));
}

// An RGB32 picture seen by OpenCV (blue, green, red, unused), without copy.
cv::Mat vue(const QImage& image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar*>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

// A square of side 2 demi + 1 centred on a point in real pixels, in floating point.
cv::Mat carre(const QImage& image, QPointF centre, int demi)
{
    const QRect r = boiteAutour(centre, demi + 2, demi + 2) & image.rect();
    cv::Mat bgr;
    cv::cvtColor(vue(image)(cv::Rect(r.x(), r.y(), r.width(), r.height())), bgr, cv::COLOR_BGRA2BGR);
    cv::Mat patch;
    cv::getRectSubPix(bgr, cv::Size(2 * demi + 1, 2 * demi + 1),
                      cv::Point2f(float(centre.x() - r.x()), float(centre.y() - r.y())), patch, CV_32F);
    return patch;
}

// Offset of a peak from its sample by the parabola through it and its two neighbours.
double sommetParabole(float a, float b, float c)
{
    const double den = double(a) - 2.0 * b + c;
    if (!(den < 0))
        return 0;
    return std::clamp(0.5 * (double(a) - c) / den, -0.5, 0.5);
}

struct Correlation
{
    QPointF position;
    double score = 0;
    QRect zone;
    bool bord = false; // the peak lies on the edge of the search
};

// Where the model's centre matches best within `marge` pixels of `centre`.
std::optional<Correlation> correle(const QImage& image, const cv::Mat& modele, const cv::Mat& masque,
                                   QPointF centre, double marge)
{
    const int a = modele.cols / 2;
    const QRect zone = boiteAutour(centre, a + marge, a + marge) & image.rect();
    if (zone.width() < modele.cols + 2 || zone.height() < modele.rows + 2)
        return std::nullopt;
    cv::Mat bgr, f;
    cv::cvtColor(vue(image)(cv::Rect(zone.x(), zone.y(), zone.width(), zone.height())), bgr, cv::COLOR_BGRA2BGR);
    bgr.convertTo(f, CV_32F);
    cv::Mat r;
    cv::matchTemplate(f, modele, r, cv::TM_CCOEFF_NORMED, masque.empty() ? cv::noArray() : cv::InputArray(masque));
    cv::patchNaNs(r, 0);
    double pic = 0;
    cv::Point p;
    cv::minMaxLoc(r, nullptr, &pic, nullptr, &p);
    double dx = 0, dy = 0;
    if (p.x > 0 && p.x < r.cols - 1)
        dx = sommetParabole(r.at<float>(p.y, p.x - 1), r.at<float>(p.y, p.x), r.at<float>(p.y, p.x + 1));
    if (p.y > 0 && p.y < r.rows - 1)
        dy = sommetParabole(r.at<float>(p.y - 1, p.x), r.at<float>(p.y, p.x), r.at<float>(p.y + 1, p.x));
    Correlation c;
    c.position = QPointF(zone.x() + p.x + dx + a, zone.y() + p.y + dy + a);
    c.score = std::clamp(pic, 0.0, 1.0);
    c.zone = zone;
    c.bord = p.x == 0 || p.y == 0 || p.x == r.cols - 1 || p.y == r.rows - 1;
    return c;
}

} // namespace

struct SuiviCibles::Cible
{
    SuiviCouleur couleur;
    QPointF position;
    QPointF vitesse;
    bool vitesseConnue = false;
    QSizeF demi;       // half-size of the matched region
    float tolerance = kToleranceFin; // colour distance where the likeness falls to 0
    double masse0 = 0; // colour likeness of the region at the click
    QRect exempt;      // the region at the click
    cv::Mat modele;    // picture around the click (CV_32FC3, odd side)
    cv::Mat masque;    // the colour likeness over the model (colour mode)
    PointSuivi dernier;

    QPointF prediction() const { return vitesseConnue ? position + vitesse : position; }
};

SuiviCibles::SuiviCibles() = default;
SuiviCibles::~SuiviCibles() = default;
SuiviCibles::SuiviCibles(SuiviCibles&&) noexcept = default;
SuiviCibles& SuiviCibles::operator=(SuiviCibles&&) noexcept = default;

bool SuiviCibles::enCours() const { return !m_cibles.empty(); }
void SuiviCibles::abandonne() { m_cibles.clear(); }
int SuiviCibles::nombre() const { return int(m_cibles.size()); }

PointSuivi SuiviCibles::dernier(int k) const
{
    return k >= 0 && k < nombre() ? m_cibles[size_t(k)]->dernier : PointSuivi{};
}

bool SuiviCibles::commence(const QImage& brute, const QVector<QPointF>& cibles, const ReglagesSuivi& reglages)
{
    if (brute.isNull() || cibles.isEmpty() || cibles.size() > kCiblesMax)
        return false;
    const QImage premiere = imageRgb32(brute);
    const QRectF dedans = QRectF(premiere.rect()).adjusted(-0.5, -0.5, -0.5, -0.5);
    for (const QPointF& c : cibles)
        if (!dedans.contains(c))
            return false;
    m_cibles.clear();
    m_reglages = reglages;
    m_taille = premiere.size();
    for (const QPointF& c : cibles) {
        auto cible = std::make_unique<Cible>();
        const QPoint clic = arrondi(c);
        cible->couleur.commence(premiere, clic);
        cible->position = c;
        // The region at the last tolerance of the colour search tells what surrounds the
        // target; the region again at the tolerance that contrast allows.
        const QRgb couleur = cible->couleur.couleur();
        const Region r0 = regionCliquee(premiere, couleur, kToleranceFin, clic);
        cible->tolerance = r0.distincte ? toleranceCible(premiere, couleur, r0.etendue) : kToleranceFin;
        const Region r = regionCliquee(premiere, couleur, cible->tolerance, clic);
        const double demiDefaut = std::max(kDemiMin, premiere.height() / 40.0);
        cible->demi = r.distincte ? r.moments.demi() : QSizeF(demiDefaut, demiDefaut);
        cible->masse0 = r.moments.masse;
        cible->exempt = r.etendue;
        const int cote = std::clamp(int(std::ceil(kMargeModele * std::max(cible->demi.width(), cible->demi.height()))) + 2,
                                    kDemiModeleMin, std::max(kDemiModeleMin, premiere.height() / kFractionRegion));
        if (reglages.mode == ModeSuivi::Apparence || reglages.affinage == Affinage::Modele)
            cible->modele = carre(premiere, c, cote);
        if (reglages.mode == ModeSuivi::Couleur && reglages.affinage == Affinage::Modele) {
            cible->masque = cv::Mat(cible->modele.size(), CV_32F);
            for (int y = 0; y < cible->modele.rows; ++y)
                for (int x = 0; x < cible->modele.cols; ++x) {
                    const cv::Vec3f v = cible->modele.at<cv::Vec3f>(y, x);
                    cible->masque.at<float>(y, x) = ressemblance(
                        qRgb(int(std::lround(v[2])), int(std::lround(v[1])), int(std::lround(v[0]))), couleur,
                        cible->tolerance);
                }
            // The target and a ring of its edge: a uniform target alone gives the correlation
            // nothing to place.
            cv::dilate(cible->masque > 0, cible->masque, cv::getStructuringElement(cv::MORPH_ELLIPSE, cv::Size(5, 5)));
        }
        cible->dernier.position = c;
        cible->dernier.score = 1;
        cible->dernier.perdu = false;
        cible->dernier.boite = QRectF(c - QPointF(cible->demi.width(), cible->demi.height()), 2 * cible->demi);
        m_cibles.push_back(std::move(cible));
    }
    return true;
}

QVector<PointSuivi> SuiviCibles::perdus() const
{
    QVector<PointSuivi> r;
    for (const auto& c : m_cibles) {
        PointSuivi p;
        p.position = c->prediction();
        r << p;
    }
    return r;
}

PointSuivi SuiviCibles::suitCouleur(const QImage& image, Cible& c) const
{
    PointSuivi p;
    const QPointF prevue = c.prediction();
    p.position = prevue;
    const QPointF v = c.vitesseConnue ? c.vitesse : QPointF();
    // Near the prediction first, then in the whole window of the colour search.
    const QSize proche(int(std::ceil(2 * c.demi.width() + 4 + std::abs(v.x()))),
                       int(std::ceil(2 * c.demi.height() + 4 + std::abs(v.y()))));
    std::optional<SuiviCouleur::Meilleur> m = c.couleur.cherche(image, arrondi(prevue), proche, c.exempt);
    if (!m)
        m = c.couleur.cherche(image, arrondi(prevue), {}, c.exempt);
    if (!m)
        return p;
    // The best pixel may lie on the target's edge: the first box reaches across the target.
    QPointF centre = m->pixel;
    Moments mo;
    for (int i = 0; i < 4; ++i) {
        const double k = i == 0 ? 2.0 : 1.5;
        const QRect b = boiteAutour(centre, k * c.demi.width() + 2, k * c.demi.height() + 2);
        const Moments n = momentsBoite(image, c.couleur.couleur(), c.tolerance, b);
        if (n.masse <= 0)
            break;
        mo = n;
        p.boite = QRectF(b & image.rect());
        const QPointF suivant = n.centre();
        const bool stable = std::abs(suivant.x() - centre.x()) + std::abs(suivant.y() - centre.y()) < 0.01;
        centre = suivant;
        if (stable)
            break;
    }
    if (mo.masse <= 0)
        return p;
    p.position = centre;
    p.score = c.masse0 > 0 ? std::min(1.0, mo.masse / c.masse0) : 0;
    const QSizeF d = mo.demi();
    c.demi = QSizeF(c.demi.width() + kSuiviTaille * (d.width() - c.demi.width()),
                    c.demi.height() + kSuiviTaille * (d.height() - c.demi.height()));
    if (m_reglages.affinage == Affinage::Modele)
        if (const auto r = correle(image, c.modele, c.masque, centre, 3)) {
            p.position = r->position;
            p.score = r->score;
        }
    return p;
}

PointSuivi SuiviCibles::suitApparence(const QImage& image, Cible& c) const
{
    PointSuivi p;
    const QPointF prevue = c.prediction();
    p.position = prevue;
    // Until its speed is known the target may be anywhere within a few of its sizes.
    const int a = c.modele.cols / 2;
    const double vitesse = c.vitesseConnue ? std::max(std::abs(c.vitesse.x()), std::abs(c.vitesse.y())) : 0;
    const double marge = c.vitesseConnue ? std::max(6.0, 0.5 * a + 0.5 * vitesse) : 3.0 * a + 6;
    auto r = correle(image, c.modele, {}, prevue, marge);
    // A peak on the edge of the search may lie beyond it.
    if (r && r->bord)
        r = correle(image, c.modele, {}, prevue, 2 * marge);
    if (!r)
        return p;
    p.position = r->position;
    p.score = r->score;
    p.boite = QRectF(r->zone);
    if (p.score >= m_reglages.seuilPerte) {
        const cv::Mat neuf = carre(image, p.position, a);
        cv::addWeighted(c.modele, 1 - m_reglages.renouvellement, neuf, m_reglages.renouvellement, 0, c.modele);
    }
    return p;
}

QVector<PointSuivi> SuiviCibles::suit(const QImage& brute)
{
    if (!enCours() || brute.size() != m_taille)
        return perdus();
    const QImage image = imageRgb32(brute);
    QVector<PointSuivi> resultats;
    for (const auto& c : m_cibles) {
        PointSuivi p = m_reglages.mode == ModeSuivi::Couleur ? suitCouleur(image, *c) : suitApparence(image, *c);
        p.perdu = p.score < m_reglages.seuilPerte;
        if (p.perdu) {
            // It goes on along its path, so that it is looked for where it should be next.
            p.position = c->prediction();
        } else {
            c->vitesse = p.position - c->position;
            c->vitesseConnue = true;
        }
        c->position = p.position;
        c->dernier = p;
        resultats << p;
    }
    return resultats;
}
