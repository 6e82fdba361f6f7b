#pragma once
#include "CompositeChrono.h"
#include "PointageModel.h"
#include "SuiviCouleur.h"

#include <QImage>
#include <QPoint>

#include <optional>
#include <vector>

// Images in a row without the target after which an automatic run stops: the target is lost.
constexpr int kManquesMax = 10;

// One automatic run over the images of a video, from the image shown to the end of a range:
// every image goes into the chronophotograph, and, when targets are tracked, each image where
// they are all found gives a row of the pointing store (point k the k-th target, with the
// image's time); an image where one is missing gives no row and counts as a miss. The run ends
// at the range's end, when the store is full, or when a target has been missed kManquesMax
// images in a row. No window: the tool steps, shows and reports; this decides.
class ParcoursAuto
{
public:
    struct Reglages
    {
        // Last image of the range (index, included).
        int derniere = 0;
        // The chronophotograph takes only the changed pixels near this colour.
        std::optional<QRgb> objet;
        // Targets tracked from the first image, where they were clicked (image pixels); none
        // for a plain chronophotograph.
        std::vector<QPoint> cibles;
        // The tracker also keeps only the changed pixels near the colour under the click.
        bool suiviFiltreObjet = false;
        int manquesMax = kManquesMax;
    };

    enum class Suite {
        Continue,    // ask for the next image
        FinPlage,    // the range's last image has been taken
        Plein,       // the store refused a row
        CiblePerdue, // a target missed manquesMax images in a row
    };

    // What an image gave.
    struct Image
    {
        int index = -1;
        double temps = 0;
        int numero = -1; // frame number stored with the row
    };

    // The image shown is the background of the picture and, when tracking, the targets' first
    // row (the store is emptied first). The caller has set the time origin.
    Suite commence(PointageModel& modele, const QImage& fond, const Image& image, const Reglages& r);
    // The next image; a null image (it could not be read) gives no row and no miss.
    Suite ajoute(const QImage& image, const Image& i);
    void abandonne();

    bool enCours() const { return m_modele != nullptr; }
    bool suit() const { return !m_suivis.empty(); }
    const Reglages& reglages() const { return m_reglages; }
    const CompositeChrono& composite() const { return m_composite; }
    // Index of the last image taken, and the next one to ask for.
    int index() const { return m_index; }
    int suivante() const { return m_index + 1; }
    // Misses: in a row now, and in all; the first image of the current streak.
    int manquesDeSuite() const { return m_manques; }
    int manquesTotal() const { return m_manquesTotal; }
    int premierManque() const { return m_premierManque; }
    // Image of the last row recorded.
    int indexDerniereLigne() const { return m_derniereLigne; }

private:
    Suite enregistre(const std::vector<QPoint>& points, const Image& i);
    Suite apres() const;

    PointageModel* m_modele = nullptr;
    Reglages m_reglages;
    CompositeChrono m_composite;
    std::vector<SuiviCouleur> m_suivis;
    int m_index = -1;
    int m_manques = 0;
    int m_manquesTotal = 0;
    int m_premierManque = -1;
    int m_derniereLigne = -1;
};
