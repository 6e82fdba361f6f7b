#pragma once
#include "SuiviCouleur.h"

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QVector>

#include <memory>

// Targets followed at once, each clicked once on the first image.
constexpr int kCiblesMax = 5;
// A point whose match quality is below this is lost.
constexpr double kSeuilPerteDefaut = 0.5;
// Share of the new picture blended into the appearance model at each good match.
constexpr double kRenouvellementDefaut = 0.1;

// How a target is recognised from image to image.
enum class ModeSuivi {
    Couleur,  // by its colour (the chronophotograph's colour search), refined to a fraction of a pixel
    Apparence // by its picture: a model taken at the click, compared by correlation, renewed slowly
};

// How the colour mode places the target inside the region its colour search found.
enum class Affinage {
    Centroide, // weighted centre of the colour likeness
    Modele     // correlation with the picture taken at the click, peak interpolated
};

struct ReglagesSuivi
{
    ModeSuivi mode = ModeSuivi::Couleur;
    Affinage affinage = Affinage::Centroide;
    double seuilPerte = kSeuilPerteDefaut;
    double renouvellement = kRenouvellementDefaut;
};

// One target in one image.
struct PointSuivi
{
    // Image coordinates in real pixels: the centre of pixel (i, j) is (i, j), as the pointing
    // model stores a click at zoom 1.
    QPointF position;
    // Match quality 0..1: 1 is the target as it was clicked.
    double score = 0;
    // Not found, or found with a score under the threshold; position is then the prediction.
    bool perdu = true;
    // Where the target was looked for and measured (image coordinates).
    QRectF boite;
};

// Follows 1..kCiblesMax targets through the images of a video, each image after the one before.
// Each target is predicted from its last two positions, so that targets that cross keep their
// own identity; its search box follows the size of its matched region. Works on decoded images,
// never on what a window shows; no window.
class SuiviCibles
{
public:
    SuiviCibles();
    ~SuiviCibles();
    SuiviCibles(SuiviCibles&&) noexcept;
    SuiviCibles& operator=(SuiviCibles&&) noexcept;

    // Starts on the image where the targets were clicked (image coordinates). False, and
    // nothing started, with no target, more than kCiblesMax, a null image or a click outside.
    bool commence(const QImage& premiere, const QVector<QPointF>& cibles, const ReglagesSuivi& reglages = {});
    bool enCours() const;
    void abandonne();
    int nombre() const;
    const ReglagesSuivi& reglages() const { return m_reglages; }

    // Every target in the next image, in the order of the clicks. An image of another size than
    // the first gives every target lost.
    QVector<PointSuivi> suit(const QImage& image);

    // The last result of target k (the click itself before the first suit()).
    PointSuivi dernier(int k) const;

private:
    struct Cible;
    QVector<PointSuivi> perdus() const;
    PointSuivi suitCouleur(const QImage& image, Cible& c) const;
    PointSuivi suitApparence(const QImage& image, Cible& c) const;
    ReglagesSuivi m_reglages;
    QSize m_taille;
    std::vector<std::unique_ptr<Cible>> m_cibles;
};
