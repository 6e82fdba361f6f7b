#pragma once
#include "CadreVideo.h"
#include "LecteurAvi.h"
#include "OutilOuvrant.h"

#include <QTimer>

class QLabel;
class QLineEdit;
class TLoupeForm;
class QProgressBar;
class QSlider;
class QToolButton;

// "KINEXO : lecture de fichier AVI pour Tabulo": steps through a video file image by image
// and points on it. The video frame does the pointing, the chronophotograph and the automatic
// measurement; this window adds the player, its time base, its controls and the magnifier.
class TAviForm : public CadreVideo, public OutilOuvrant
{
    Q_OBJECT
public:
    explicit TAviForm(ToolHost& host, QWidget* parent = nullptr);
    ~TAviForm() override;

    // Opens a file as the open button does after its dialog.
    void OuvreFichier(QString nom);
    // OutilOuvrant: a video given from outside.
    bool ouvreFichierExterne(const QString& chemin) override
    {
        OuvreFichier(chemin);
        return nomFichier == chemin;
    }
    QString fichierOuvert() const override { return nomFichier; }
    void LitCodec(const QString& nom);
    void LitDureeImage();
    void InitLecture();
    double TempsPosition(qint64 p) const { return m_lecteur.TempsPosition(p, DureeImage); }

    // State (names of the tool).
    LecteurAvi& lecteur() { return m_lecteur; }
    const LecteurAvi& lecteur() const { return m_lecteur; }
    int NbreImagesParSec = 25;
    double DureeImage = 0.04;
    double dureeTotale = 0;
    double TempsCourant = 0;
    bool isMVC = false;
    int PositionV = 0, PositionH = 0;
    QTimer scrollTimer;
    QString nomFichier;

    // Controls.
    QToolButton *LectureBtn, *PauseBtn, *StopBtn; // the player's own buttons
    QToolButton *DebutBtn, *PrecedentBtn, *SuivantBtn, *FinBtn;
    QTimer lectureTimer;
    QLabel *TempsLabel, *CodecLabel;
    QProgressBar* ProgressBar;
    QToolButton *OpenBtn, *VidcapBtn, *RefreshBtn, *HelpBtn, *ExitBtn, *LoupeBtn;
    QSpinBox* NbreImagesSE;
    QLineEdit* DureeEdit;
    QLabel *DureeLabel, *NbreImagesLabel;
    QSlider* TrackBar;
    QAction *BitmapItem, *JpegItem;
    TLoupeForm* loupe() const { return m_loupe; }

public slots:
    void Rafraichir() override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void imageAffichee() override { Notification(); }
    void majBoutonsOutil() override;
    QList<QWidget*> commandesOutil() const override;
    void fermetureOutil() override;
    QString nomMedia() const override { return nomFichier; }
    void avantTransfert() override { scrollTimer.stop(); }

private:
    class Source;
    void construit();
    void Notification();
    void OpenBtnClick();
    void TrackBarChange(int v);
    void ScrollTimerTimer();
    void NbreImagesSEChange(int v);
    void DureeEditExit();
    void pas(int delta);
    void LoupeMontre(QPoint ecran);

    LecteurAvi m_lecteur;
    std::unique_ptr<Source> m_sourceLecteur;
    bool m_majTrack = false;
    QList<QAction*> m_actionsDuree, m_actionsDebit;
    TLoupeForm* m_loupe = nullptr;
};
