// The media-player video tool in the failure table.
#include "PiloteCadre.h"
#include "aviMain.h"

#include <QCheckBox>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

class PiloteLecteur : public PiloteVideo<TAviForm>
{
public:
    using PiloteVideo::PiloteVideo;

    void ouvre(const QString& chemin) override { f.OuvreFichier(chemin); }
    bool ouvert() const override { return f.lecteur().ouvert(); }
    // This form numbers frames from 0 like the driver, so no shift is needed, unlike the capture
    // driver.
    void montreImage(int n) override { f.allerImage(n); }
    int imageMontree() const override { return f.lecteur().image(); }
    void clique(QPoint p) override
    {
        // The point is only scaled by the zoom step, so it hits the top-left pixel of the zoomed
        // block, and no frame wait follows the click.
        const QPoint e = p * f.pasZoom;
        QTest::mousePress(f.Image, Qt::LeftButton, {}, e);
        QTest::mouseRelease(f.Image, Qt::LeftButton, {}, e);
        QCoreApplication::processEvents();
    }
    int imageLigne(int i) const override { return f.modele.NumFrame[size_t(i)]; }
    // Reports 4 as the number of rows this tool needs for the transfer case.
    int lignesPourTransfert() const override { return 4; }
    void fixeLongueur(const QString& texte) override
    {
        // The length is not typed into the form: the current responder, if one exists, is handed
        // the text to answer the prompt raised by the scale tool.
        if (Repondeur* r = Repondeur::courant())
            r->longueur = texte;
        f.EchelleBtn->click();
        // Two clicks 100 image pixels apart on the same row mark the two ends of the scale.
        clique({20, 20});
        clique({120, 20});
        QCoreApplication::processEvents();
    }
    // Text that is not an integer becomes 0 through toInt.
    void tapeCadence(const QString& t) override { f.NbreImagesSE->setValue(t.toInt()); }
    void lanceChrono() override { f.ChronoPhotoBtn->click(); }
    QList<QWidget*> controlesModifiants() override
    {
        return {f.OpenBtn,    f.NbreSE,       f.EchelleBtn, f.OrigineBtn,      f.UndoBtn,     f.RazBtn,
                f.TabuloBtn,  f.DebutBtn,     f.PrecedentBtn, f.SuivantBtn,    f.FinBtn,      f.LectureBtn,
                f.TrackBar,   f.NbreImagesSE, f.DureeEdit,  f.OrigineTempsBtn, f.EchelleEdit, f.MesureAutoCB};
    }
    QList<QWidget*> controlesAuRepos() override
    {
        return {f.OpenBtn,    f.NbreSE,   f.EchelleBtn, f.OrigineBtn,   f.DebutBtn,     f.PrecedentBtn,
                f.SuivantBtn, f.FinBtn,   f.LectureBtn, f.TrackBar,     f.NbreImagesSE, f.OrigineTempsBtn,
                f.EchelleEdit, f.MesureAutoCB, f.MesureBtn, f.ChronoPhotoBtn};
    }
};

// Registered as "lecteur"; ZoneEtroite is absent from its cases.
const EnregistrePilote enregistre("lecteur",
                                  {Cas::AnnulePage, Cas::OuvertureRatee, Cas::ChronoGardeLignes, Cas::FermeChrono,
                                   Cas::OuvreChrono, Cas::FermeAuto, Cas::OuvreAuto, Cas::MesuresSurLignes,
                                   Cas::ParcoursVerrouille, Cas::CadenceTapee, Cas::LongueurIllisible},
                                  [](ToolHost& h) { return std::make_unique<PiloteLecteur>(h); });

} // namespace
