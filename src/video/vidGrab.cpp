/*
 * Opens a video file through TVideoGrabber and lets the CadreVideo base point on its frames, which
 * arrive asynchronously. demandeImage marks a frame as awaited and asks the player for a position.
 * FrameCaptureCompleted later stores the image, time and frame number, then calls imageRecue. The
 * nested Source reports that state to the base. PlayerStateChanged swaps the component's display
 * and the pointing view between playing and stopped, and m_recoitImages decides whether captured
 * frames are used. The shared TOptionsVideoForm holds most drawing and measuring options.
 * relieOptions wires it to the model, and the first activation ends its creation phase.
 */
#include "vidGrab.h"

#include "BoiteCouleurs.h"
#include "LoupeCapture.h"
#include "NumberText.h"
#include "TransferButton.h"
#include "TransfertPointage.h"
#include "optionsVideo.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Split on ";;" into single entries. OpenBtnClick puts an all-videos filter in front of them.
const char* const kFiltre = "video  AVI (*.avi);;video MPEG (*.mpg *.mpeg);;video DivX (*.divx);;"
                            "Windows media (*.asf *.wmv);;DVD (*.vob);;QuickTime (*.mov);;Tous (*);;"
                            "Autres (*.m4v *.mp4)";
// Used when the component reports a width or height of zero or less.
constexpr int kLargeurDefaut = 640;
constexpr int kHauteurDefaut = 480;

const CadreVideo::ReglesVideo kReglesCapture{
    .titre = QStringLiteral("lecture de fichier video pour Tabulo"),
    .filtreChrono = QStringLiteral("JPEG (*.jpg);;Bitmap (*.bmp);;PNG (*.png)"),
    .suffixeChrono = QStringLiteral("jpg"),
    .demandeMobile = true,
    .suiviFiltreObjet = true,
    .origineAuDebut = true,
    .texteArret = QStringLiteral("&Stop"),
};

} // namespace

// The frame's images come from the capture component, later: asking for a frame returns at
// once, and its arrival is handed to the frame.
class TvidGrabForm::Source : public SourcePointage
{
public:
    // Converts between the base's 0-based frame indices and the component's 1-based positions.
    // Image 0 asks for position 1, and framePosition 1 is reported as image 0.
    explicit Source(TvidGrabForm& f) : m_f(f) {}
    bool ouverte() const override { return m_f.fichierOuvert(); }
    int nombreImages() const override { return int(m_f.VideoGrabber.PlayerFrameCount()); }
    int numeroImage() const override { return m_f.framePosition - 1; }
    bool allerImage(int i) override
    {
        // Returns at once. The image arrives later through FrameCaptureCompleted, and enAttente()
        // stays true until then.
        m_f.demandeImage(i + 1);
        return true;
    }
    QImage image() const override { return m_f.bitmapCourant; }
    // Whatever index is asked for, the time returned is that of the frame last received.
    double tempsImage(int) const override { return m_f.timePosition; }
    double tempsMontre() const override { return m_f.timePosition; }
    int numeroTrame() const override { return m_f.framePosition; }
    bool enAttente() const override { return m_f.m_attente; }
    bool imageLue() const override { return m_f.m_imageLue; }
    QString erreur() const override { return m_f.VideoGrabber.erreur(); }

private:
    TvidGrabForm& m_f;
};

TvidGrabForm::TvidGrabForm(ToolHost& host, QWidget* parent)
    : CadreVideo(host, ReglesPointage::capture(6), QStringLiteral("AVI"), kReglesCapture, parent),
      m_sourceCapture(std::make_unique<Source>(*this))
{
    // The source is set first because the base reads frames through it.
    setSource(m_sourceCapture.get());
    // Reuses the dialog if one exists; otherwise creates one owned by this tool. creation is set
    // true in both cases so loading the settings broadcasts nothing.
    Options = TOptionsVideoForm::existant();
    if (!Options)
        Options = new TOptionsVideoForm(this);
    Options->creation = true;
    construit();
    transfertTabuloSeul();
    TabuloBtn->setToolTip(QStringLiteral("Traitement des données"));

    // Creation values, then the settings.
    Options->ZoomSE->setValue(2);
    Options->NbreSE->setValue(1);
    // The settings are read before relieOptions connects the handlers, so the setValue and
    // setChecked calls made while loading do not run them.
    lisReglages();
    relieOptions();
    connect(&VideoGrabber, &TVideoGrabber::OnFrameCaptureCompleted, this, &TvidGrabForm::FrameCaptureCompleted);
    connect(&VideoGrabber, &TVideoGrabber::OnPlayerStateChanged, this, &TvidGrabForm::PlayerStateChanged);
    MajBoutons();
}

TvidGrabForm::~TvidGrabForm() = default;

void TvidGrabForm::construit()
{
    // The options dialog holds the drawing options, the point count and the zooms: the frame's
    // own controls for them are not shown.
    for (QWidget* w : std::initializer_list<QWidget*>{OrigineBtn, EchelleBtn, TraceEchCB, CouleurAxeCB, TracePointsCB,
                                                      CouleurPointsCB, GrilleCB, EtiquetteCB, NbreSE, IncertitudeSE,
                                                      ZoomSE, PaintBox})
        w->hide();

    auto* MesureToolBar = addToolBar(QStringLiteral("Mesures"));
    MesureToolBar->setMovable(false);
    OpenBtn = bouton(QStringLiteral("Ouvrir"));
    OptionsBtn = bouton(QStringLiteral("Options"));
    ResetBtn = bouton(QStringLiteral("Rafraichir"));
    HelpBtn = bouton(QStringLiteral("&Aide"));
    CibleBtn = bouton(QStringLiteral("Cible"), QStringLiteral("Curseur suivant"));
    AcquireBtn = bouton(QStringLiteral("Enregistrer"));
    ConnectBtn = bouton(QStringLiteral("Connect."));
    // The order matters: AcquireBtn and ConnectBtn are actions 11 and 12, which the mid(11) loop
    // hides. Inside a toolbar, a widget's visibility has to go through its action.
    for (QWidget* b : std::initializer_list<QWidget*>{OpenBtn, OptionsBtn, ResetBtn, MesureBtn, UndoBtn, RazBtn,
                                                      ChronoPhotoBtn, OrigineTempsBtn, HelpBtn, CibleBtn, TabuloBtn,
                                                      AcquireBtn, ConnectBtn})
        MesureToolBar->addWidget(b);
    // The tool never records: these two stay hidden.
    for (QAction* a : MesureToolBar->actions().mid(11))
        a->setVisible(false);

    addToolBarBreak();
    auto* PanelInfo = addToolBar(QStringLiteral("Informations"));
    PanelInfo->setMovable(false);
    DurationLabel = new QLabel(this);
    FrameCountLabel = new QLabel(this);
    CodecLabel = new QLabel(this);
    FrameRateEdit = new QLineEdit(QStringLiteral("25"), this);
    FrameRateEdit->setMaximumWidth(70);
    FrameRateEdit->setValidator(new FiltreCaracteres(QString::fromUtf8(kCaracteresCadence), FrameRateEdit));
    TimePositionLabel = new QLabel(this);
    TimePositionLabel->setMinimumWidth(130);
    MesureAutoCB->setText(QStringLiteral("Mesures auto"));
    for (QLabel* l : {DurationLabel, FrameCountLabel, CodecLabel}) {
        l->setMinimumWidth(120);
        l->setContentsMargins(0, 0, 12, 0);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{DurationLabel, FrameCountLabel, CodecLabel,
                                                      new QLabel(QStringLiteral("Echantillonnage (trame/s): "), this),
                                                      FrameRateEdit, TimePositionLabel, MesureAutoCB})
        PanelInfo->addWidget(w);

    // The picture, and the component's own display in its place while it plays.
    QWidget* vue = ScrollBox->takeWidget();
    // The pointing view and the component's display share one container. PlayerStateChanged shows
    // only one of them at a time.
    auto* porteur = new QWidget;
    auto* lp = new QVBoxLayout(porteur);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(vue);
    lp->addWidget(VideoGrabber.Display(porteur));
    lp->addStretch();
    ScrollBox->setWidget(porteur);
    ScrollBox->setWidgetResizable(true);
    // Lets eventFilter hold back clicks and keys while a frame is awaited.
    Image->installEventFilter(this);

    auto* sousImage = new QWidget(this);
    auto* vs = new QVBoxLayout(sousImage);
    vs->setContentsMargins(0, 0, 0, 0);
    PanelPlayer = new QWidget(sousImage);
    auto* hp = new QHBoxLayout(PanelPlayer);
    hp->setContentsMargins(0, 0, 0, 0);
    StartPlayerBtn = bouton(QStringLiteral("▶"), QStringLiteral("Lecture"));
    StopPlayerBtn = bouton(QStringLiteral("■"), QStringLiteral("Stop"));
    PrecedentBtn = bouton(QStringLiteral("<"), QStringLiteral("Image précédente"));
    SuivantBtn = bouton(QStringLiteral(">"), QStringLiteral("Image suivante"));
    FinPhotoBtn = bouton(QStringLiteral("Fin"), QStringLiteral("Dernière image pour la chronophotographie"));
    TrackBar = new QSlider(Qt::Horizontal, PanelPlayer);
    // The bar counts frames from 1. It stays at 1..1 until a file is opened.
    TrackBar->setRange(1, 1);
    TrackBar->setTickPosition(QSlider::TicksAbove);
    for (QWidget* w : std::initializer_list<QWidget*>{StartPlayerBtn, StopPlayerBtn, PrecedentBtn, SuivantBtn, FinPhotoBtn})
        hp->addWidget(w);
    hp->addWidget(TrackBar, 1);
    // Shown by OuvreFichier once a file is open.
    PanelPlayer->hide();
    vs->addWidget(PanelPlayer);
    vs->addWidget(PhotoPB);

    auto* sousPage = new QWidget(this);
    auto* vd = new QVBoxLayout(sousPage);
    vd->setContentsMargins(0, 0, 0, 0);
    auto* boiteEchelle = new QGroupBox(QStringLiteral("Echelle"), sousPage);
    auto* he = new QHBoxLayout(boiteEchelle);
    EchelleEdit->setFixedHeight(22);
    he->addWidget(EchelleEdit);
    he->addWidget(new QLabel(QStringLiteral("m"), boiteEchelle));
    vd->addWidget(boiteEchelle);
    ImageZoom = new QLabel(sousPage);
    ImageZoom->setFixedSize(200, 200);
    ImageZoom->setScaledContents(true);
    ImageZoom->hide();
    vd->addWidget(ImageZoom, 0, Qt::AlignHCenter);
    QSplitter* zone = zonePrincipale(sousImage, sousPage);
    // The picture takes the room; the table, scale and magnifier keep a column at the right.
    zone->widget(1)->setMaximumWidth(360);
    zone->setStretchFactor(0, 4);
    setCentralWidget(zone);

    ImageMenu->addSeparator();
    connect(ImageMenu->addAction(QStringLiteral("Bitmap")), &QAction::triggered, this,
            [this] { SauveImage(QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("bmp")); });
    connect(ImageMenu->addAction(QStringLiteral("Jpeg")), &QAction::triggered, this,
            [this] { SauveImage(QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg")); });
    connect(ImageMenu->addAction(QStringLiteral("Ping")), &QAction::triggered, this,
            [this] { SauveImage(QStringLiteral("Ping (*.png)"), QStringLiteral("png")); });

    connect(OpenBtn, &QToolButton::clicked, this, &TvidGrabForm::OpenBtnClick);
    connect(OptionsBtn, &QToolButton::clicked, this, [this] {
        Options->show();
        Options->raise();
        // Centres the dialog over this tool each time it is shown.
        Options->move(frameGeometry().center() - Options->rect().center());
    });
    connect(HelpBtn, &QToolButton::clicked, this, &TvidGrabForm::aideCodec);
    connect(CibleBtn, &QToolButton::clicked, this, &TvidGrabForm::CibleBtnClick);
    connect(StartPlayerBtn, &QToolButton::clicked, this, [this] { VideoGrabber.RunPlayer(); });
    connect(StopPlayerBtn, &QToolButton::clicked, this, [this] { VideoGrabber.StopPlayer(); });
    // The step is posted to the event loop and runs after the click handler returns.
    connect(SuivantBtn, &QToolButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &TvidGrabForm::ImageSuivante, Qt::QueuedConnection); });
    connect(PrecedentBtn, &QToolButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &TvidGrabForm::ImagePrecedente, Qt::QueuedConnection); });
    // Programmatic moves of the bar are wrapped in QSignalBlocker elsewhere, so only user moves
    // request a frame here.
    connect(TrackBar, &QSlider::valueChanged, this, &TvidGrabForm::demandeImage);
    connect(ResetBtn, &QToolButton::clicked, this, [this] {
        const int p = TrackBar->value();
        // Requests a neighbouring frame: one back past the middle, one forward otherwise. With 100
        // frames, position 90 asks for 89 and position 10 asks for 11.
        demandeImage(p > VideoGrabber.PlayerFrameCount() / 2 ? p - 1 : p + 1);
    });
    connect(FinPhotoBtn, &QToolButton::clicked, this, [this] {
        if (!fichierOuvert())
            return;
        // Stored as the bar's 1-based number; derniereImage subtracts 1.
        finSelection = TrackBar->value();
        statusBar()->showMessage(QStringLiteral("Dernière image pour la chronophotographie : n° %1").arg(finSelection));
    });
    connect(FrameRateEdit, &QLineEdit::editingFinished, this, &TvidGrabForm::FrameRateEditExit);
    // The magnifier follows the pointer while a command is in progress.
    connect(Image, &VuePointage::positionEcran, this, [this](const QPoint& e) {
        if (controleur.BorneSelect == bsNone || !fichierOuvert())
            return;
        // The screen point is divided by the display zoom to reach image pixels. The magnifier's
        // 200×200 size is divided by the cursor zoom, so zoom 4 takes a 50×50 area. max(1, …)
        // guards against dividing by zero.
        const int z = std::max(1, Options->ZoomSE->value());
        bitmapZoom = imageLoupeCapture(bitmapCourant, e / zoomAffichage, ImageZoom->size() / z);
        ImageZoom->setPixmap(QPixmap::fromImage(bitmapZoom));
    });
    resize(1100, 750);
}

// The options dialog's changes reach the model when they are made; drawing only reads them.
void TvidGrabForm::relieOptions()
{
    LiensOptionsVideo& liens = LiensOptionsVideo::instance();
    // The pointing view receives the keys that the magnifier's power slider passes on.
    liens.recepteurTouches = Image;
    connect(&liens, &LiensOptionsVideo::couleurPoints, this, [this](const QColor& c) {
        // The current point index is clamped to 0..kPointsMax before it indexes the colour table.
        modele.Couleur[size_t(std::clamp(modele.PointCourant, 0, kPointsMax))] = c;
        Rafraichir();
    });
    connect(&liens, &LiensOptionsVideo::redessiner, this, [this] {
        if (fichierOuvert())
            Rafraichir();
    });
    connect(&liens, &LiensOptionsVideo::nbrePoints, this, [this](int n) {
        // A point count coming from the other tool is applied only outside a measurement and
        // outside a run.
        if (!MesureBtn->isChecked() && !enParcours())
            NbreSE->setValue(n);
    });
    // toggled also fires on programmatic changes, so unSeulPoint blocks it. Angle mode forces 3
    // points and rebuilds the table's columns.
    connect(Options->AngleCB, &QCheckBox::toggled, this, [this](bool a) {
        modele.angle = a;
        if (a)
            NbreSE->setValue(3);
        grille->reconstruit();
        MajBoutons();
        Rafraichir();
    });
    connect(Options, &TOptionsVideoForm::origineChoisie, this, [this](bool mobile) {
        ChoisitOrigine(mobile);
        // Shows the model's resulting origin mode back in the dialog, so a change that was not
        // applied is undone there.
        Options->setOrigineMobile(modele.origineMobile);
    });
    connect(Options->AxesRG, &QButtonGroup::idClicked, this, [this](int id) {
        QAction* axes[] = {Axeverslehautdroite, Axeverslebasdroite, Axeverslehautgauche, Axeverslebasgauche};
        // The ids follow the dialog's order of directions, and each one triggers the matching axis
        // menu action.
        axes[std::clamp(id, 0, 3)]->trigger();
    });
    // The frame's hidden spin box mirrors the dialog's; sourceTabulo reads the hidden one.
    connect(Options->IncertitudeSE, &QSpinBox::valueChanged, IncertitudeSE, &QSpinBox::setValue);
    connect(Options, &TOptionsVideoForm::zoomImageChange, this, &TvidGrabForm::ZoomAffichage);
    connect(Options, &TOptionsVideoForm::peripheriqueChoisi, this, [this](int i) {
        // Recording stops before the device changes.
        VideoGrabber.StopRecording();
        VideoGrabber.setVideoDevice(i);
    });
}

OptionsDessin TvidGrabForm::options() const { return Options->options(); }

void TvidGrabForm::lisReglagesOutil(const SectionReglages&, const ReglagesPointage& r)
{
    Options->TraceEchCB->setChecked(r.dessin.axes);
    // The reverse of TOptionsVideoForm::options(): no points gives Sans, and otherwise the
    // reticule flag picks Réticule or Croix.
    Options->setTracePoints(!r.dessin.points   ? TOptionsVideoForm::tpSans
                            : r.dessin.reticule ? TOptionsVideoForm::tpReticule
                                                : TOptionsVideoForm::tpCroix);
    Options->EtiquetteCB->setChecked(r.dessin.etiquette);
    Options->setCouleurAxe(r.dessin.couleurAxe);
    // The dialog shows the colour of the model's point 1.
    Options->setCouleurPoints(modele.Couleur[1]);
    Options->setAxes(int(modele.sensAxes));
    Options->IncertitudeSE->setValue(r.incertitude);
}

void TvidGrabForm::OpenBtnClick()
{
    // Playback stops before the dialog opens.
    if (fichierOuvert())
        VideoGrabber.StopPlayer();
    QStringList filtres = QString::fromUtf8(kFiltre).split(QStringLiteral(";;"));
    filtres.prepend(QString::fromUtf8(kFiltreToutesVideos));
    // The stored index is 1-based over the list that includes the prepended filter. Index 0 gives
    // value(-1), which falls back to the first entry.
    QString filtre = filtres.value(filterIndex() - 1, filtres[0]);
    const QString nom =
        QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir"), dossier(), filtres.join(QStringLiteral(";;")), &filtre);
    if (nom.isEmpty())
        return;
    // A filter not found in the list gives indexOf -1 and is stored as 0, so the next dialog
    // starts on the first filter.
    setFilterIndex(int(filtres.indexOf(filtre)) + 1);
    OuvreFichier(nom);
}

void TvidGrabForm::OuvreFichier(const QString& nom)
{
    avantOuverture();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    VideoGrabber.setPlayerFileName(nom);
    // On failure, the model, table and track bar stay as they were.
    if (!VideoGrabber.OpenPlayer()) {
        // Nothing changes: the file open before (if any) stays, with its rows and its scale.
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Problème avec Codec ?"));
        return;
    }
    // As RazBtn: no measurements, frame 1.
    modele.Raz();
    finSelection = 0;
    // A measurement in progress is ended through the controller, with the button's signal blocked
    // so its click handler does not run.
    if (MesureBtn->isChecked()) {
        const QSignalBlocker b(MesureBtn);
        MesureBtn->setChecked(false);
        controleur.MesureBtnClick(false);
    }
    controleur.BorneSelect = bsNone;
    modele.Largeur = VideoGrabber.VideoWidth() > 0 ? VideoGrabber.VideoWidth() : kLargeurDefaut;
    modele.Hauteur = VideoGrabber.VideoHeight() > 0 ? VideoGrabber.VideoHeight() : kHauteurDefaut;
    modele.mediaOuvert = true;
    const QSize zone = ScrollBox->viewport()->size();
    // The display zoom is chosen to fit the viewport. ZoomImageSE is set with signals blocked, and
    // its effects are applied here instead: zoom 2 puts the magnifier's minimum at 2 and its value
    // at 4.
    const int z = zoomAffichagePour(zone.width(), zone.height(), modele.Largeur, modele.Hauteur);
    {
        const QSignalBlocker b(Options->ZoomImageSE);
        Options->ZoomImageSE->setValue(z);
    }
    Options->ZoomSE->setMinimum(z);
    Options->ZoomSE->setValue(2 * z);
    ZoomAffichage(z);
    modele.PlaceReperesDefaut();
    // The time-independent origin starts at the default origin mark.
    modele.OrigineX = modele.PointRepere[bsOrigine].x();
    modele.OrigineY = modele.PointRepere[bsOrigine].y();
    setEchelleDefinie(false);

    TAVIInfo info;
    // Blocked for the rest of the function, so the range and value set below request no frame.
    const QSignalBlocker b(TrackBar);
    if (VideoGrabber.AVIInfo(nom, info)) {
        DurationLabel->setText(QStringLiteral("Durée : ") + texteFixe(info.Duration / 1e7, 2) + QStringLiteral(" s"));
        FrameCountLabel->setText(QStringLiteral("Nombre de trames : %1").arg(info.FrameCount));
        CodecLabel->setText(QStringLiteral("video codec : ") + info.VideoCodec);
        videoCodec = info.VideoCodec;
        cadence.ouvre(info.FrameRate);
        // At least 1, so an empty or unreadable count still gives a valid 1..1 range.
        TrackBar->setMaximum(int(std::max<qint64>(1, info.FrameCount)));
    } else {
        DurationLabel->clear();
        FrameCountLabel->clear();
        CodecLabel->clear();
        videoCodec.clear();
        cadence.ouvre(1);
        TrackBar->setMaximum(int(std::max<qint64>(1, VideoGrabber.PlayerFrameCount())));
    }
    FrameRateEdit->setText(cadence.texteFichier());
    modele.EchelleT = cadence.EchelleT;
    TrackBar->setValue(1);
    // With 1000 frames, the arrows step 31 frames and the page keys step 125.
    TrackBar->setSingleStep(std::max(1, TrackBar->maximum() / 32));
    TrackBar->setPageStep(std::max(1, TrackBar->maximum() / 8));
    PanelPlayer->show();
    titreFichier(nom, videoCodec.isEmpty() ? QString() : QChar(' ') + videoCodec);
    modele.torigine = 0;
    // Stays -1 until starting a measurement sets it to the frame then shown.
    modele.fOrigine = -1;
    VideoGrabber.setDisplay_Visible(false);
    grille->reconstruit();
    MajBoutons();
    QApplication::restoreOverrideCursor();
    // The file plays once, then its first frame is shown, ready for measuring.
    m_lectureOuverture = true;
    // When playback stops or pauses, PlayerStateChanged sees m_lectureOuverture and requests frame
    // 1.
    VideoGrabber.RunPlayer();
}

void TvidGrabForm::ZoomAffichage(int z)
{
    // Clamped to 1..4, the range of ZoomImageSE. The component's display takes the same scaled
    // size: 640×480 at zoom 2 gives 1280×960.
    zoomAffichage = std::clamp(z, 1, 4);
    EffectuerZoom(zoomAffichage);
    if (AffichageLecteur* d = VideoGrabber.Display())
        d->setFixedSize(modele.Largeur * zoomAffichage, modele.Hauteur * zoomAffichage);
    magnet = magnetPour(zoomAffichage);
    modele.regles().setMagnet(magnet);
}

// Without a file, nothing happens. Otherwise the frame is marked as awaited, which disables
// stepping and makes eventFilter swallow left clicks and keys, and received frames are accepted
// again.
void TvidGrabForm::demandeImage(int position)
{
    if (!fichierOuvert())
        return;
    m_attente = true;
    SuivantBtn->setEnabled(false);
    PrecedentBtn->setEnabled(false);
    m_recoitImages = true;
    {
        const QSignalBlocker b(TrackBar);
        // Blocked because valueChanged is connected back to demandeImage.
        TrackBar->setValue(position);
    }
    // The reply comes later in FrameCaptureCompleted, which clears m_attente.
    VideoGrabber.setPlayerFramePosition(position);
}

void TvidGrabForm::FrameCaptureCompleted(const QImage& image, int, int, qint64 numero, qint64 temps)
{
    // Frames captured while playing are ignored.
    if (!m_recoitImages)
        return;
    const PositionTrame p =
        positionTrame(numero, temps, TrackBar->maximum(), TrackBar->value(), cadence.VideoFrameRateFps);
    timePosition = p.timePosition;
    framePosition = p.framePosition;
    TimePositionLabel->setText(texteTimePosition(p));
    {
        // The track bar follows the frame shown (after playing, too).
        const QSignalBlocker b(TrackBar);
        // Also moves the bar to follow a frame reached by playing.
        TrackBar->setValue(framePosition);
    }
    m_attente = false;
    // A null image keeps the previous bitmap and shows the component's error; the base learns this
    // through imageLue().
    m_imageLue = !image.isNull();
    if (m_imageLue)
        bitmapCourant = image;
    else
        statusBar()->showMessage(VideoGrabber.erreur());
    // Stepping becomes possible again unless a run is in progress.
    SuivantBtn->setEnabled(!enParcours());
    PrecedentBtn->setEnabled(!enParcours());
    imageRecue();
}

void TvidGrabForm::PlayerStateChanged(TPlayerState, TPlayerState nouveau)
{
    // On stop or pause the pointing view comes back. After the opening play, frame 1 is requested.
    // After any other pause, frame 2 is requested if the bar is on 1, and frame 1 otherwise.
    switch (nouveau) {
    case ps_Stopped:
    case ps_Paused:
        VideoGrabber.setDisplay_Visible(false);
        m_recoitImages = true;
        Image->show();
        MajBoutons();
        if (m_lectureOuverture && fichierOuvert()) {
            m_lectureOuverture = false;
            demandeImage(1);
        } else if (nouveau == ps_Paused && fichierOuvert()) {
            demandeImage(TrackBar->value() == 1 ? 2 : 1);
        }
        break;
    // While playing, the component draws the video itself and captured frames are ignored.
    case ps_Playing:
    case ps_PlayingBackward:
        VideoGrabber.setDisplay_Visible(true);
        m_recoitImages = false;
        Image->hide();
        break;
    case ps_Closed:
        break;
    }
}

void TvidGrabForm::FrameRateEditExit()
{
    // Guards against re-entry, since editingFinished can fire again while the warning box holds
    // focus.
    if (m_lectureCadence)
        return;
    m_lectureCadence = true;
    // Rejected text is replaced with the file's own rate, and the time scale is applied either
    // way.
    if (!cadence.declare(FrameRateEdit->text())) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Nombre de trames par seconde incorrecte"));
        FrameRateEdit->setText(cadence.texteFichier());
    }
    modele.EchelleT = cadence.EchelleT;
    // The table is refilled so its times use the new scale.
    RemplitGrille();
    m_lectureCadence = false;
}

void TvidGrabForm::MesureBtnClick(bool enfonce)
{
    CadreVideo::MesureBtnClick(enfonce);
    // Continues only for a measurement actually started: the button is still checked after the
    // base handled it, and no run is in progress.
    if (!enfonce || !MesureBtn->isChecked() || enParcours())
        return;
    // The frame shown is the origin of time.
    modele.torigine = timePosition;
    // The frame shown becomes the origin of time and frames for the table.
    modele.fOrigine = framePosition;
    RemplitGrille();
    if (modele.angle) {
        // Said where the pointer is, so that the order is known before the first click.
        const QString ordre =
            QStringLiteral("Trois points par image : point sur la base, sommet de l'angle, point final (dans cet ordre)")
            + QChar(' ') + PointageControleur::hintLong(controleur.hintPremierPoint(0));
        Image->setStatusTip(ordre);
        statusBar()->showMessage(ordre);
    }
}

TableSource TvidGrabForm::sourceTabulo()
{
    // The uncertainty comes from the hidden spin box, which mirrors the dialog's.
    TableSource s = sourcePointage(modele, {}, IncertitudeSE->value(), nomMedia());
    prepareTransfert(s);
    return s;
}

void TvidGrabForm::prepareTransfert(TableSource& s)
{
    s.titre = QStringLiteral("Lecture de fichier video pour Tabulo");
    s.accepte = [this] {
        const Etendue e = modele.etendue();
        // The transfer is refused when the measured extent is zero in both x and y.
        if (!e.x && !e.y) {
            QMessageBox::warning(this, windowTitle(), QStringLiteral("Mesures sur zone trop étroite !"));
            return false;
        }
        return true;
    };
}

void TvidGrabForm::CibleBtnClick()
{
    // 6 -> 7 -> 8 -> 9 (the double target) -> 6.
    int& c = controleur.CurseurPointage;
    // Any value outside the cycle, including the double target, restarts at crCibleNoire. The new
    // cursor is shown at once only during a measurement.
    c = (c >= crCibleNoire && c < crCibleDouble) ? c + 1 : crCibleNoire;
    if (controleur.mesure())
        Image->setCursor(curseurDe(c));
}

bool TvidGrabForm::eventFilter(QObject* o, QEvent* e)
{
    // Nothing happens while a frame is awaited (the right button's menu aside).
    if (o == Image && m_attente) {
        // Left-button events and keys are dropped. Other buttons, such as the right one that opens
        // the menu, go through to the base.
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
                return true;
            break;
        case QEvent::KeyPress:
            return true;
        default:
            break;
        }
    }
    return CadreVideo::eventFilter(o, e);
}

void TvidGrabForm::majBoutonsOutil()
{
    const bool f = fichierOuvert();
    const bool m = MesureBtn->isChecked();
    // Everything is enabled first, then restricted below.
    for (QWidget* w : commandesOutil())
        w->setEnabled(true);
    ResetBtn->setEnabled(f);
    SuivantBtn->setEnabled(!m_attente);
    PrecedentBtn->setEnabled(!m_attente);
    // The point count can change only with a file open, outside a measurement and outside angle
    // mode. Angle mode also hides it.
    Options->NbreSE->setEnabled(f && !m && !modele.angle);
    Options->NbreSE->setVisible(!modele.angle);
    Options->LabelNbreSE->setVisible(!modele.angle);
    for (QAbstractButton* b : Options->OrigineRG->buttons())
        b->setEnabled(f && !m);
    // The magnifier is shown only while measuring on an open file.
    ImageZoom->setVisible(f && m);
    // Clears the point-order hint that MesureBtnClick puts on the view in angle mode.
    if (!m)
        Image->setStatusTip(QString());
}

QList<QWidget*> TvidGrabForm::commandesOutil() const
{
    // The list includes the dialog's controls, so majBoutonsOutil enables them along with the
    // tool's own.
    QList<QWidget*> l{OpenBtn,     ResetBtn,      StartPlayerBtn, StopPlayerBtn,   SuivantBtn, PrecedentBtn,
                      FinPhotoBtn, TrackBar,      FrameRateEdit,  Options->NbreSE, Options->AngleCB};
    for (QAbstractButton* b : Options->OrigineRG->buttons() + Options->AxesRG->buttons())
        l << b;
    return l;
}

int TvidGrabForm::derniereImage() const
{
    // Returns a 0-based index: a chosen end of 40 gives 39; otherwise the last frame of the file.
    return (finSelection > 0 ? finSelection : int(VideoGrabber.PlayerFrameCount())) - 1;
}

void TvidGrabForm::unSeulPoint()
{
    {
        // Signals are blocked so the Angle toggle handler and the shared point-count signal do not
        // run. The base's unSeulPoint then updates the model.
        const QSignalBlocker a(Options->AngleCB), n(Options->NbreSE);
        Options->AngleCB->setChecked(false);
        Options->NbreSE->setValue(1);
    }
    // Checking a button from code emits no idClicked, so origineChoisie is not sent.
    Options->setOrigineMobile(false);
    CadreVideo::unSeulPoint();
}

void TvidGrabForm::Activation()
{
    // The first activation ends the dialog's creation phase, so from then on its handlers relay
    // changes.
    if (m_premiereActivation) {
        m_premiereActivation = false;
        Options->creation = false;
    }
    // The device list is refreshed on each activation.
    Options->remplitPeripheriques(VideoGrabber.VideoDevices(), VideoGrabber.VideoDevice());
}

void TvidGrabForm::showEvent(QShowEvent* e)
{
    CadreVideo::showEvent(e);
    // The window is maximised on every show, which also runs the first activation.
    setWindowState(windowState() | Qt::WindowMaximized);
    Activation();
}

void TvidGrabForm::changeEvent(QEvent* e)
{
    CadreVideo::changeEvent(e);
    // The first activation comes from showEvent; later ones come from here.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !m_premiereActivation)
        Activation();
}

void TvidGrabForm::fermetureOutil()
{
    // Stops the player on close only when it is playing.
    if (VideoGrabber.PlayerState() == ps_Playing)
        VideoGrabber.StopPlayer();
}
