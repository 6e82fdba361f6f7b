#pragma once
#include "CadenceCapture.h"
#include "CadreVideo.h"
#include "VideoGrabber.h"

#include <QImage>

class QLabel;
class QLineEdit;
class QSlider;
class TOptionsVideoForm;

// "Lecture de fichier video pour Tabulo": the second video tool, on the video frame. Frames
// come one at a time from the capture component, each with its number and its own time (a
// declared rate rescales them); origin and scale are placed by dragging their handles; one to
// five points, or an angle, per frame; its options live in the shared options dialog; its
// table goes to Tabulo only.
class TvidGrabForm : public CadreVideo
{
    Q_OBJECT
public:
    explicit TvidGrabForm(ToolHost& host, QWidget* parent = nullptr);
    ~TvidGrabForm() override;

    // Opens a file as the open button does once its dialog has given a name.
    void OuvreFichier(const QString& nom);
    bool fichierOuvert() const { return !VideoGrabber.PlayerFileName().isEmpty(); }
    // Display zoom 1..4: picture size, clicks, grab distance.
    void ZoomAffichage(int z);
    // First activation ends the options' loading state; each fills the device list.
    void Activation();
    // A frame is awaited: stepping and clicks wait for it.
    bool imageAttendue() const { return m_attente; }
    // Asks the component for a frame (1..count), as the track bar does.
    void demandeImage(int position);
    // What the transfer to Tabulo sends.
    TableSource sourceTabulo();

    TVideoGrabber VideoGrabber;
    CadenceCapture cadence;
    TOptionsVideoForm* Options = nullptr;
    double timePosition = 0;
    int framePosition = 0;
    QString videoCodec;
    int zoomAffichage = 1;
    int magnet = 6;
    QImage bitmapCourant;
    QImage bitmapZoom;
    // The track bar's selection end: last frame of a chronophotograph (0: none).
    int finSelection = 0;

    QToolButton *OpenBtn, *OptionsBtn, *ResetBtn, *HelpBtn, *CibleBtn, *AcquireBtn, *ConnectBtn;
    QLabel *DurationLabel, *FrameCountLabel, *CodecLabel, *TimePositionLabel;
    QLineEdit* FrameRateEdit;
    QToolButton *StartPlayerBtn, *StopPlayerBtn, *SuivantBtn, *PrecedentBtn, *FinPhotoBtn;
    QSlider* TrackBar;
    QWidget* PanelPlayer;
    QLabel* ImageZoom;

protected:
    OptionsDessin options() const override;
    bool cleAxes() const override { return true; }
    QString nomMedia() const override { return VideoGrabber.PlayerFileName(); }
    void prepareTransfert(TableSource& s) override;
    void lisReglagesOutil(const SectionReglages& s, const ReglagesPointage& r) override;
    void majBoutonsOutil() override;
    QList<QWidget*> commandesOutil() const override;
    int derniereImage() const override;
    void unSeulPoint() override;
    void fermetureOutil() override;
    void apresRaz() override { allerImage(0); }
    void MesureBtnClick(bool enfonce) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    class Source;
    void construit();
    void relieOptions();
    void OpenBtnClick();
    void FrameCaptureCompleted(const QImage& image, int largeur, int hauteur, qint64 numero, qint64 temps);
    void PlayerStateChanged(TPlayerState ancien, TPlayerState nouveau);
    void FrameRateEditExit();
    void CibleBtnClick();

    std::unique_ptr<Source> m_sourceCapture;
    bool m_attente = false;
    bool m_imageLue = true;
    bool m_recoitImages = true;
    bool m_lectureOuverture = false;
    bool m_lectureCadence = false;
    bool m_premiereActivation = true;
};
