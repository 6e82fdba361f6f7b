// The capture-component video tool in the failure table.
#include "PiloteCadre.h"
#include "optionsVideo.h"
#include "vidGrab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

namespace {

class PiloteCapture : public PiloteVideo<TvidGrabForm>
{
public:
    using PiloteVideo::PiloteVideo;

    void ouvre(const QString& chemin) override
    {
        f.OuvreFichier(chemin);
        // Goes on only when the player now names this exact path; otherwise the failed opening is
        // left as the form leaves it.
        if (f.VideoGrabber.PlayerFileName() != chemin)
            return;
        // The file plays once on opening; its first frame is then shown.
        f.StopPlayerBtn->click();
        attend();
        montreImage(0);
    }
    bool ouvert() const override { return f.fichierOuvert(); }
    void montreImage(int n) override
    {
        // The form counts frames from 1 while the driver counts from 0, so frame n is asked for as
        // n + 1; imageMontree and imageLigne subtract 1 back.
        f.demandeImage(n + 1);
        attend();
    }
    int imageMontree() const override { return f.framePosition - 1; }
    void clique(QPoint p) override
    {
        attend();
        const int z = f.zoomAffichage;
        // Maps an image point to the widget at zoom z, aiming at the last pixel of its z-by-z
        // block: with z = 2, point (10, 5) becomes (21, 11).
        const QPoint e = p * z + QPoint(z - 1, z - 1);
        QTest::mousePress(f.Image, Qt::LeftButton, {}, e);
        QTest::mouseRelease(f.Image, Qt::LeftButton, {}, e);
        // Pending events are flushed, then attend waits for any frame the click requested.
        QCoreApplication::processEvents();
        attend();
    }
    int imageLigne(int i) const override { return f.modele.NumFrame[size_t(i)] - 1; }
    bool refuseZoneEtroite() const override { return true; }
    void fixeLongueur(const QString& texte) override
    {
        f.EchelleEdit->setFocus();
        f.EchelleEdit->setText(texte);
        QTest::keyClick(f.EchelleEdit, Qt::Key_Return);
    }
    void tapeCadence(const QString& t) override
    {
        f.FrameRateEdit->setText(t);
        // setText alone does not emit editingFinished, so the signal is raised by hand to make the
        // form take the new rate.
        emit f.FrameRateEdit->editingFinished();
    }
    void lanceChrono() override
    {
        f.ChronoPhotoBtn->click();
        // "Mobile visible": the mobile is the disc.
        if (f.controleur.BorneSelect == bsCible)
            clique(chemin(imageMontree()));
    }
    QList<QWidget*> controlesModifiants() override
    {
        return controles({f.ResetBtn, f.UndoBtn, f.RazBtn, f.TabuloBtn, f.StartPlayerBtn, f.SuivantBtn, f.PrecedentBtn,
                          f.OrigineTempsBtn, f.Options->AngleCB});
    }
    QList<QWidget*> controlesAuRepos() override
    {
        return controles({f.ResetBtn, f.StartPlayerBtn, f.SuivantBtn, f.PrecedentBtn, f.OrigineTempsBtn, f.MesureBtn,
                          f.ChronoPhotoBtn});
    }

private:
    // Those always in either list: open, track bar, rate, scale, the dialog's choices.
    QList<QWidget*> controles(QList<QWidget*> l)
    {
        // These are appended to each caller's list, together with every radio button of the
        // options' origin and axes groups.
        l << f.OpenBtn << f.TrackBar << f.FrameRateEdit << f.EchelleEdit << f.MesureAutoCB << f.Options->NbreSE;
        for (QAbstractButton* b : f.Options->OrigineRG->buttons() + f.Options->AxesRG->buttons())
            l << b;
        return l;
    }
    // Until the frame asked for has come (10 s at most).
    void attend() const
    {
        QDeadlineTimer limite(10000);
        // Also waits while the player is still playing; events are processed in slices of up to 5
        // ms, and on timeout it returns without reporting.
        while ((f.imageAttendue() || f.VideoGrabber.PlayerState() == ps_Playing) && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
};

// Registers this driver as "capture" during static initialisation; unlike the player driver it
// lists ZoneEtroite, matching refuseZoneEtroite.
const EnregistrePilote enregistre("capture",
                                  {Cas::AnnulePage, Cas::ZoneEtroite, Cas::OuvertureRatee, Cas::ChronoGardeLignes,
                                   Cas::FermeChrono, Cas::OuvreChrono, Cas::FermeAuto, Cas::OuvreAuto,
                                   Cas::MesuresSurLignes, Cas::ParcoursVerrouille, Cas::CadenceTapee,
                                   Cas::LongueurIllisible},
                                  [](ToolHost& h) { return std::make_unique<PiloteCapture>(h); });

} // namespace
