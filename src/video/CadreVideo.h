#pragma once
#include "CadrePointage.h"
#include "ParcoursAuto.h"

class QCheckBox;
class QProgressBar;
class TChronoForm;

// What the two video tools add to the pointing frame, written once: the chronophotograph and
// the automatic measurement (one ParcoursAuto from the image shown), their buttons and their
// progress bar, the picture viewer, the saving of the picture shown, the caption with the
// file's name and the closing of the window. A tool gives its own Part's differences as
// ReglesVideo and through the hooks below; the run's images come through imageMontree().
class CadreVideo : public CadrePointage
{
    Q_OBJECT
public:
    struct ReglesVideo
    {
        // The tool's words in its caption: "KINEXO : " + titre, then "Titre [fichier]".
        QString titre;
        // Save dialog of "&Chrono": filters, the first one's extension.
        QString filtreChrono;
        QString suffixeChrono;
        // "&Chrono" with "Mesures automatiques" checked tracks the target too.
        bool chronoSuit = false;
        // "Mobile visible": the chronophotograph then takes only the mobile's colour.
        bool demandeMobile = false;
        // The tracker and the picture of an automatic measurement keep only the changed
        // pixels near the colour under the click.
        bool suiviFiltreObjet = false;
        // The image the target is clicked on is the time origin.
        bool origineAuDebut = false;
        // "&Mesures" reads this while measuring (empty: it keeps its caption).
        QString texteArret;
    };

    CadreVideo(ToolHost& host, const ReglesPointage& regles, const QString& section, const ReglesVideo& video,
               QWidget* parent = nullptr);
    ~CadreVideo() override;

    QToolButton* ChronoPhotoBtn;
    QCheckBox* MesureAutoCB;
    // Progress of a run (hidden otherwise).
    QProgressBar* PhotoPB;
    // The picture file of the run; where the target (or the mobile) was clicked, image pixels.
    QString nomFichierBmp;
    int xCibleChrono = 0, yCibleChrono = 0;

    const ParcoursAuto& parcours() const { return m_parcours; }
    // A chronophotograph or an automatic measurement is set up or running.
    bool enParcours() const { return controleur.enParcours(); }
    TChronoForm* chronoForm() const { return m_chronoForm; }

    // Saves the picture shown, overlay included (the picture menu's items); ".bmp" is shown.
    void SauveImage(const QString& filtre, const QString& suffixe);
    // The run ends: its picture written and shown; or abandoned, nothing written.
    void FinChrono();
    void AbandonChrono();

public slots:
    void MajBoutons() final;

protected:
    // The image shown changed: the tool's labels, then the run's next image.
    void imageMontree() final;
    // The tool updates what follows the image shown, then redraws.
    virtual void imageAffichee() { Rafraichir(); }
    // The tool's own buttons at rest (before a run disables what it must).
    virtual void majBoutonsOutil() {}
    // Controls of the tool that change the rows, the scale or the image: disabled during a run.
    virtual QList<QWidget*> commandesOutil() const { return {}; }
    // Last image of a run's range (index).
    virtual int derniereImage() const;
    // "Un seul mobile possible": one point per image from a single origin.
    virtual void unSeulPoint();
    // Closing: the tool stops its player and timers; the file and the rows stay.
    virtual void fermetureOutil() {}
    void MesureBtnClick(bool enfonce) override;
    void closeEvent(QCloseEvent* e) override;
    // Caption once a file is open: "Titre [nom]" + complement.
    void titreFichier(const QString& nom, const QString& complement = {});
    // Opening another file ends a run without its picture.
    void avantOuverture();
    void aideCodec();
    void montreChrono(const QString& fichier);

private:
    void ChronoPhotoBtnClick(bool enfonce);
    void DebutMesureAuto();
    void CibleChoisie(QPoint p);
    void commenceParcours();
    void etape();
    void termine(ParcoursAuto::Suite s);
    void finRun();
    ParcoursAuto::Image imageCourante() const;

    ReglesVideo m_video;
    ParcoursAuto m_parcours;
    bool m_auto = false;   // the run tracks its target
    bool m_mobile = false; // the chronophotograph takes the mobile's colour only
    bool m_attente = false; // the hourglass of a run is on
    TChronoForm* m_chronoForm = nullptr;
};

// Every video first (a phone's MP4 must not hide at the end of the list).
extern const char* const kFiltreToutesVideos;
