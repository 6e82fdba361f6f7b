/*
 * A video-reading window built on CadreVideo. Its nested Source passes the player m_lecteur to the
 * shared pointing frame, which reads images and times through it. Opening a file resets the frame
 * rate, reads the codec or the extension and the image duration, then InitLecture resets the
 * model, zoom and track bar. Every player move (stepping, playing, the track bar) ends in
 * Notification, which updates the track bar, progress bar and time label and then redraws. A
 * scroll timer polls the image's scroll bars and queues a redraw when they move; Rafraichir pauses
 * it during each redraw.
 */
#include "aviMain.h"

#include "AttenteVideo.h"
#include "LoupeForm.h"
#include "NumberText.h"
#include "TransferButton.h"
#include "optionsVideo.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Scroll-bar polling period of scrollTimer; ScrollTimerTimer runs at this rate while a file is
// open.
constexpr int kPeriodeDefilement = 300; // ms, scroll timer
// DureeEditExit rewrites the duration field in its own format when the typed value lies within
// 1e-30 of this one.
constexpr double kValeurManquante = 1e-27;
// After every video, the tool's own filters.
const char* const kFiltre = "video  AVI (*.avi);;video MPEG (*.mpg *.mpeg);;video DivX (*.divx);;autres (*.m4v *.mp4);;"
                            "MP4, MOV, MKV, WebM (*.mp4 *.mov *.mkv *.webm)";

// Rules handed to the CadreVideo base by the constructor: window title, and a chronophotograph
// saved as a bitmap with suffix bmp.
const CadreVideo::ReglesVideo kReglesLecteur{
    .titre = QStringLiteral("lecture de fichier AVI pour Tabulo"),
    .filtreChrono = QStringLiteral("Bitmap (*.bmp)"),
    .suffixeChrono = QStringLiteral("bmp"),
    .chronoSuit = true,
};

} // namespace

// The frame's images come from the player; a row's time is the image's (or i * DureeImage).
class TAviForm::Source : public SourcePointage
{
public:
    // Holds a reference to its form; the form owns it through m_sourceLecteur, so the form always
    // outlives it.
    explicit Source(TAviForm& f) : m_f(f) {}
    bool ouverte() const override { return m_f.m_lecteur.ouvert(); }
    int nombreImages() const override { return m_f.m_lecteur.longueurImages(); }
    int numeroImage() const override { return m_f.m_lecteur.image(); }
    bool allerImage(int i) override { return m_f.m_lecteur.allerImage(i); }
    QImage image() const override { return m_f.m_lecteur.imageCourante(); }
    double tempsImage(int ligne) const override
    {
        // A row's time is derived from the current time and the image duration by
        // PointageModel::tempsLecteur.
        return PointageModel::tempsLecteur(ligne, m_f.TempsCourant, m_f.DureeImage);
    }
    // Converts the player's position, in its current unit, to seconds.
    double tempsMontre() const override { return m_f.TempsPosition(m_f.m_lecteur.position()); }
    bool imageLue() const override { return m_f.m_lecteur.imageLue(); }
    QString erreur() const override { return m_f.m_lecteur.erreur(); }

private:
    TAviForm& m_f;
};

TAviForm::TAviForm(ToolHost& host, QWidget* parent)
    : CadreVideo(host, ReglesPointage::lecteur(), QStringLiteral("AVI"), kReglesLecteur, parent),
      m_sourceLecteur(std::make_unique<Source>(*this))
{
    setSource(m_sourceLecteur.get());
    construit();
    lisReglages();
    scrollTimer.setInterval(kPeriodeDefilement);
    connect(&scrollTimer, &QTimer::timeout, this, &TAviForm::ScrollTimerTimer);

    // The second video tool's options dialog speaks to this tool too.
    LiensOptionsVideo& liens = LiensOptionsVideo::instance();
    connect(&liens, &LiensOptionsVideo::couleurPoints, this, [this](const QColor& c) {
        // The index is clamped to 0..kPointsMax, so a current point outside that range recolours
        // the nearest end slot instead.
        modele.Couleur[size_t(std::clamp(modele.PointCourant, 0, kPointsMax))] = c;
        Rafraichir();
    });
    connect(&liens, &LiensOptionsVideo::redessiner, this, [this] {
        // Redraws only when a file is open; otherwise there is nothing to draw.
        if (m_lecteur.ouvert())
            Rafraichir();
    });
    // A tool that is measuring keeps its point count.
    connect(&liens, &LiensOptionsVideo::nbrePoints, this, [this](int n) {
        if (!MesureBtn->isChecked() && !enParcours())
            NbreSE->setValue(n);
    });
    connect(&liens, &LiensOptionsVideo::zoomImage, this, &TAviForm::EffectuerZoom);
    // Sets the controls for the initial state, with no file open.
    MajBoutons();
}

TAviForm::~TAviForm() = default;

void TAviForm::construit()
{
    auto* central = new QWidget(this);
    auto* vbox = new QVBoxLayout(central);
    vbox->setContentsMargins(2, 2, 2, 2);

    // Stepping strip and drawing options.
    auto* bande = new QHBoxLayout;
    LectureBtn = bouton(QStringLiteral("Lecture"));
    PauseBtn = bouton(QStringLiteral("Pause"));
    StopBtn = bouton(QStringLiteral("Stop"));
    DebutBtn = bouton(QStringLiteral("Début"));
    PrecedentBtn = bouton(QStringLiteral("Recul d'une image"));
    SuivantBtn = bouton(QStringLiteral("Avance d'une image"));
    FinBtn = bouton(QStringLiteral("Fin"));
    TempsLabel = new QLabel(this);
    TempsLabel->setMinimumWidth(170);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumWidth(160);
    CodecLabel = new QLabel(this);
    CodecLabel->setMinimumWidth(120);
    // The order of this list is the order of the stepping strip, from left to right.
    for (QWidget* w : std::initializer_list<QWidget*>{LectureBtn, PauseBtn, StopBtn, DebutBtn, PrecedentBtn,
                                                      SuivantBtn, FinBtn, TempsLabel, ProgressBar, CodecLabel})
        bande->addWidget(w);
    // The base frame's drawing options follow the stepping buttons.
    ajouteOptions(bande);
    bande->addStretch();
    vbox->addLayout(bande);
    // Playing shows the images at the file's pace and stops on the last one.
    connect(&lectureTimer, &QTimer::timeout, this, [this] {
        // Each tick advances one image. Playing stops on the last image, or as soon as the player
        // is closed.
        if (m_lecteur.ouvert())
            pas(1);
        if (!m_lecteur.ouvert() || m_lecteur.image() >= m_lecteur.longueurImages() - 1)
            lectureTimer.stop();
    });
    connect(LectureBtn, &QToolButton::clicked, this, [this] {
        if (!m_lecteur.ouvert())
            return;
        // Pressing play on the last image starts again from the first one.
        if (m_lecteur.image() >= m_lecteur.longueurImages() - 1)
            pas(INT_MIN);
        // The tick is the image duration in milliseconds, rounded and at least 1. For example,
        // 0.04 s gives 40 ms, and 0.0004 s rounds to 0 and so becomes 1.
        lectureTimer.start(std::max(1, arrondi(1000 * DureeImage)));
    });
    // Pause only stops the ticks and keeps the position; Stop also returns to the first image.
    connect(PauseBtn, &QToolButton::clicked, &lectureTimer, &QTimer::stop);
    connect(StopBtn, &QToolButton::clicked, this, [this] {
        lectureTimer.stop();
        pas(INT_MIN);
    });
    // INT_MIN and INT_MAX are the values that pas reads as "first image" and "last image".
    connect(DebutBtn, &QToolButton::clicked, this, [this] { pas(INT_MIN); });
    connect(PrecedentBtn, &QToolButton::clicked, this, [this] { pas(-1); });
    connect(SuivantBtn, &QToolButton::clicked, this, [this] { pas(1); });
    connect(FinBtn, &QToolButton::clicked, this, [this] { pas(INT_MAX); });

    // First tool bar.
    auto* barre1 = addToolBar(QStringLiteral("Outils"));
    barre1->setMovable(false);
    OpenBtn = bouton(QStringLiteral("Ouvrir"));
    VidcapBtn = bouton(QStringLiteral("&Vidcap"));
    RefreshBtn = bouton(QStringLiteral("&Rafraichir"));
    HelpBtn = bouton(QStringLiteral("&Aide"), QStringLiteral("en cas de problème de lecture des fichiers AVI"));
    ExitBtn = bouton(QStringLiteral("&Quitter"));
    LoupeBtn = bouton(QStringLiteral("Loupe"), QStringLiteral("Loupe autour de la souris pendant les mesures"));
    LoupeBtn->setCheckable(true);
    for (QWidget* w : std::initializer_list<QWidget*>{OpenBtn, VidcapBtn, OrigineBtn, EchelleBtn, MesureBtn, LoupeBtn,
                                                      PaintBox, UndoBtn, RazBtn, TabuloBtn, RefreshBtn, ChronoPhotoBtn,
                                                      OrigineTempsBtn, HelpBtn, ExitBtn})
        barre1->addWidget(w);
    // Unchecking hides an open magnifier; checking it shows nothing until LoupeMontre receives the
    // next mouse position.
    connect(LoupeBtn, &QToolButton::toggled, this, [this](bool enfonce) {
        if (!enfonce && m_loupe)
            m_loupe->hide();
    });
    // Every screen position reported by the image view goes to the magnifier.
    connect(Image, &VuePointage::positionEcran, this, &TAviForm::LoupeMontre);
    // No capture program of that kind exists on Linux: the shortcut stays hidden.
    barre1->actions()[1]->setVisible(false);
    connect(OpenBtn, &QToolButton::clicked, this, &TAviForm::OpenBtnClick);
    connect(RefreshBtn, &QToolButton::clicked, this, &TAviForm::Rafraichir);
    connect(HelpBtn, &QToolButton::clicked, this, &TAviForm::aideCodec);
    connect(ExitBtn, &QToolButton::clicked, this, &QWidget::close);

    // Second tool bar.
    addToolBarBreak();
    auto* barre2 = addToolBar(QStringLiteral("Réglages"));
    barre2->setMovable(false);
    auto etiquette = [this](const QString& t) { return new QLabel(t, this); };
    DureeLabel = etiquette(QStringLiteral("Δt= "));
    DureeEdit = new QLineEdit(this);
    DureeEdit->setMaximumWidth(90);
    NbreImagesSE = new QSpinBox(this);
    // From 1 to 1000 images per second, 25 by default, the same value OuvreFichier resets to.
    NbreImagesSE->setRange(1, 1000);
    NbreImagesSE->setValue(25);
    NbreImagesLabel = etiquette(QStringLiteral("images/s"));
    barre2->addWidget(NbreSE);
    barre2->addWidget(etiquette(QStringLiteral(" points/image ")));
    // Widgets of a tool bar are shown and hidden through their actions.
    m_actionsDuree = {barre2->addWidget(DureeLabel), barre2->addWidget(DureeEdit)};
    m_actionsDebit = {barre2->addWidget(NbreImagesSE), barre2->addWidget(NbreImagesLabel)};
    barre2->addWidget(IncertitudeSE);
    barre2->addWidget(etiquette(QStringLiteral(" pixels ")));
    barre2->addWidget(etiquette(QStringLiteral("Zoom x")));
    barre2->addWidget(ZoomSE);
    barre2->addWidget(etiquette(QStringLiteral(" Echelle(m)")));
    barre2->addWidget(EchelleEdit);
    barre2->addWidget(MesureAutoCB);
    // The duration field starts hidden; LitDureeImage shows either it or the images-per-second
    // box, depending on the file.
    for (QAction* a : m_actionsDuree)
        a->setVisible(false);
    // Limits what can be typed in the duration field to the characters allowed for a length.
    DureeEdit->setValidator(new FiltreCaracteres(QString::fromUtf8(kCaracteresLongueur), DureeEdit));
    connect(NbreImagesSE, &QSpinBox::valueChanged, this, &TAviForm::NbreImagesSEChange);
    connect(DureeEdit, &QLineEdit::editingFinished, this, &TAviForm::DureeEditExit);

    // Progress of a chronophotograph, above the image.
    vbox->addWidget(PhotoPB);

    // Saving the picture shown, from its menu.
    ImageMenu->addSeparator();
    BitmapItem = ImageMenu->addAction(QStringLiteral("Bitmap"));
    JpegItem = ImageMenu->addAction(QStringLiteral("JPEG"));
    connect(BitmapItem, &QAction::triggered, this,
            [this] { SauveImage(QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("bmp")); });
    connect(JpegItem, &QAction::triggered, this, [this] { SauveImage(QStringLiteral("JPEG (*.jpg)"), QStringLiteral("jpg")); });

    // Image area with its track bar; grid or drawing page at the right.
    TrackBar = new QSlider(Qt::Horizontal, this);
    // The stretch factor 1 gives the image area all the height the strip and the progress bar
    // leave.
    vbox->addWidget(zonePrincipale(TrackBar), 1);
    setCentralWidget(central);
    connect(TrackBar, &QSlider::valueChanged, this, &TAviForm::TrackBarChange);
    resize(1100, 700);
    setWindowState(Qt::WindowMaximized);
}

void TAviForm::OpenBtnClick()
{
    // The list is the all-videos filter followed by the entries of kFiltre.
    QStringList filtres = QString::fromUtf8(kFiltre).split(QStringLiteral(";;"));
    filtres.prepend(QString::fromUtf8(kFiltreToutesVideos));
    // The stored index counts from 1. Index 1 selects the all-videos filter, and an index of 0 or
    // an out-of-range index falls back to it as well.
    QString filtre = filtres.value(filterIndex() - 1, filtres[0]);
    const QString nom = QFileDialog::getOpenFileName(this, QStringLiteral("Ouvrir"), dossier(), filtres.join(";;"), &filtre);
    if (nom.isEmpty())
        return;
    // A filter that cannot be found gives indexOf -1, so 0 is stored, which the next opening reads
    // as the first filter.
    setFilterIndex(int(filtres.indexOf(filtre)) + 1);
    OuvreFichier(nom);
}

void TAviForm::OuvreFichier(QString nom)
{
    // Linux names are case-sensitive: the name is kept as typed, only the test is upper-case.
    if (QFileInfo(nom).suffix().isEmpty() && !QFileInfo::exists(nom))
        nom += QStringLiteral(".avi");
    bool ouvert;
    {
        // The block ends the wait display as soon as the opening attempt returns, before any
        // message box appears.
        AttenteVideo attente(this, &m_lecteur.source(), QStringLiteral("Lecture de « %1 »...").arg(QFileInfo(nom).fileName()));
        ouvert = m_lecteur.ouvre(nom);
    }
    if (!ouvert) {
        // Nothing changes: the file open before (if any) stays, with its rows and settings.
        QMessageBox::warning(this, windowTitle(), m_lecteur.erreur());
        return;
    }
    // The wait cursor is restored at the end of this method; no return lies between the two calls.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Rate and duration are reset to 25 images/s and 0.04 s, then replaced by the file's own
    // values in LitDureeImage.
    NbreImagesParSec = 25;
    {
        const QSignalBlocker b(NbreImagesSE);
        // Blocking the signal keeps NbreImagesSEChange from running, since it would switch the
        // player to the image unit.
        NbreImagesSE->setValue(25);
    }
    DureeImage = 0.04;
    const QString ext = QFileInfo(nom).suffix().toUpper();
    // Cleared for every file; only LitCodec, for AVI files, can set it again.
    isMVC = false;
    if (ext == QLatin1String("AVI")) {
        LitCodec(nom);
        PageDroite->setCurrentWidget(Grid);
    } else {
        CodecLabel->setText(QChar('.') + ext);
        PageDroite->setCurrentWidget(DessinPB);
    }
    // A chronophotograph of the previous file ends with it, without a file.
    avantOuverture();
    nomFichier = nom;
    modele.mediaOuvert = true;
    // LitDureeImage sets the player's unit to milliseconds before InitLecture sizes the track bar
    // from longueur().
    LitDureeImage();
    InitLecture();
    MajBoutons();
    // Each new file starts with its time origin at zero.
    modele.torigine = 0;
    OrigineTempsBtn->setCheckable(false);
    OrigineTempsBtn->setToolTip(QStringLiteral("L'image courante sera l'origine des temps"));
    QApplication::restoreOverrideCursor();
    // Any warning from the source comes after the normal cursor is back.
    if (!m_lecteur.source().avertissement().isEmpty())
        QMessageBox::information(this, windowTitle(), m_lecteur.source().avertissement());
}

void TAviForm::LitCodec(const QString& nom)
{
    // LitCodecFichier returns the label text and sets isMVC through the pointer.
    CodecLabel->setText(LitCodecFichier(nom, &isMVC));
}

void TAviForm::LitDureeImage()
{
    // Positions are counted in milliseconds until the user sets a rate or a duration by hand.
    m_lecteur.format = LecteurAvi::ftMillisecondes;
    const DureeImageAvi d = ::LitDureeImage(m_lecteur.longueurImages(), double(m_lecteur.longueurMs()));
    NbreImagesParSec = d.NbreImagesParSec;
    DureeImage = d.DureeImage;
    dureeTotale = d.dureeTotale;
    // A rate of 0 means the file gives no usable images per second: the duration field is shown
    // and filled instead, and the two sets of actions swap visibility below.
    if (NbreImagesParSec != 0) {
        const QSignalBlocker b(NbreImagesSE);
        NbreImagesSE->setValue(NbreImagesParSec);
    } else {
        DureeEdit->setText(TexteNombreUnite(DureeImage, QStringLiteral("s")));
    }
    for (QAction* a : m_actionsDuree)
        a->setVisible(NbreImagesParSec == 0);
    for (QAction* a : m_actionsDebit)
        a->setVisible(NbreImagesParSec > 0);
}

void TAviForm::InitLecture()
{
    // Polling starts with the file, so that scrolling the new image redraws it.
    scrollTimer.start();
    modele.Nmes = 0;
    modele.Largeur = m_lecteur.source().size().width();
    modele.Hauteur = m_lecteur.source().size().height();
    pasZoom = 1;
    Image->setZoom(1);
    {
        const QSignalBlocker b(ZoomSE);
        ZoomSE->setValue(1);
    }
    Image->resize(modele.Largeur + 2, modele.Hauteur + 2);
    modele.PlaceReperesDefaut();
    setEchelleDefinie(false);
    // No selection mode is active after opening.
    controleur.BorneSelect = bsNone;
    {
        const QSignalBlocker b(TrackBar);
        // m_majTrack also makes TrackBarChange ignore these changes, in addition to the blocked
        // signals.
        m_majTrack = true;
        TrackBar->setRange(0, int(m_lecteur.longueur()));
        TrackBar->setValue(0);
        ProgressBar->setRange(0, int(m_lecteur.longueur()));
        ProgressBar->setValue(0);
        m_majTrack = false;
    }
    // Measuring stops. The button's signal is blocked, so the controller is told once and
    // directly.
    if (MesureBtn->isChecked()) {
        const QSignalBlocker b(MesureBtn);
        MesureBtn->setChecked(false);
        controleur.MesureBtnClick(false);
    }
    titreFichier(nomFichier);
    Image->setFocus();
    // The player goes to the first image; Notification then shows it and its time.
    m_lecteur.debut();
    RemplitGrille();
    Notification();
}

// After each player command: position, time, and the overlay on the image.
void TAviForm::Notification()
{
    if (!m_lecteur.ouvert())
        return;
    // The position is in the player's current unit, milliseconds or images, and so is the track
    // bar's range.
    const qint64 p = m_lecteur.position();
    {
        const QSignalBlocker b(TrackBar);
        TrackBar->setValue(int(p));
    }
    ProgressBar->setValue(int(p));
    TempsCourant = TempsPosition(p);
    TempsLabel->setText(QStringLiteral("t=") + texteFixe(TempsCourant, 5, 3) + QStringLiteral(" s /")
                        + texteFixe(dureeTotale, 5, 3) + QStringLiteral(" s"));
    if (isActiveWindow())
        scrollTimer.start();
    Rafraichir();
}

void TAviForm::Rafraichir()
{
    // The poll is paused during the base frame's redraw. Restarting it resets the period, so the
    // next poll comes one full period after the redraw.
    scrollTimer.stop();
    CadrePointage::Rafraichir();
    if (m_lecteur.ouvert())
        scrollTimer.start();
}

void TAviForm::pas(int delta)
{
    if (!m_lecteur.ouvert())
        return;
    // A jump far from a keyframe may decode many images: wait cursor, progress past a second.
    AttenteVideo attente(this, &m_lecteur.source(), QStringLiteral("Recherche de l'image..."));
    bool ok;
    // Any value other than INT_MIN and INT_MAX is a relative step from the current image.
    if (delta == INT_MIN)
        ok = m_lecteur.debut();
    else if (delta == INT_MAX)
        ok = m_lecteur.fin();
    else
        ok = m_lecteur.allerImage(m_lecteur.image() + delta);
    // A failed move is shown in the status bar. Notification still runs and shows whatever
    // position the player ended on.
    if (!ok)
        statusBar()->showMessage(m_lecteur.erreur());
    Notification();
}

void TAviForm::TrackBarChange(int v)
{
    // The track bar is ignored while InitLecture sets it, with no file open, and when its value is
    // already the player's position, so the player never seeks to where it already is.
    if (m_majTrack || !m_lecteur.ouvert() || v == m_lecteur.position())
        return;
    AttenteVideo attente(this, &m_lecteur.source(), QStringLiteral("Recherche de l'image..."));
    m_lecteur.setPosition(v);
    Notification();
}

void TAviForm::ScrollTimerTimer()
{
    if (!m_lecteur.ouvert())
        return;
    const int v = ScrollBox->verticalScrollBar()->value(), h = ScrollBox->horizontalScrollBar()->value();
    // Only a change since the last poll queues a redraw; the queued call runs once control returns
    // to the event loop.
    if (v != PositionV || h != PositionH) {
        PositionV = v;
        PositionH = h;
        QMetaObject::invokeMethod(this, &TAviForm::Rafraichir, Qt::QueuedConnection);
    }
}

void TAviForm::NbreImagesSEChange(int v)
{
    // Any rate other than the file's own switches the player to the image unit. In the millisecond
    // unit only the image duration changes, for example 1/30 ≈ 0.0333 s for 30 images/s.
    if (v != NbreImagesParSec)
        m_lecteur.format = LecteurAvi::ftImages;
    DureeImage = 1.0 / v;
    if (m_lecteur.format == LecteurAvi::ftImages) {
        // Renumbers the rows' times with the new duration and returns the current image's time.
        TempsCourant = RenumeroteTemps(modele, DureeImage, m_lecteur.image());
        // The track bar follows the player's position in its new unit.
        const QSignalBlocker b(TrackBar);
        TrackBar->setRange(0, int(m_lecteur.longueur()));
        TrackBar->setValue(int(m_lecteur.position()));
        ProgressBar->setRange(0, int(m_lecteur.longueur()));
        RemplitGrille();
    }
}

void TAviForm::DureeEditExit()
{
    const std::optional<double> v = LitNombre(DureeEdit->text());
    // An unreadable or non-positive value restores the text of the current duration and changes
    // nothing.
    if (!v || *v <= 0) {
        DureeEdit->setText(TexteNombreUnite(DureeImage, QStringLiteral("s")));
        return;
    }
    DureeImage = *v;
    if (std::abs(DureeImage - kValeurManquante) < 1e-30)
        DureeEdit->setText(TexteNombreUnite(DureeImage, QStringLiteral("s")));
    // A duration typed by hand always switches the player to the image unit.
    m_lecteur.format = LecteurAvi::ftImages;
    TempsCourant = RenumeroteTemps(modele, DureeImage, m_lecteur.image());
    const QSignalBlocker b(TrackBar);
    TrackBar->setRange(0, int(m_lecteur.longueur()));
    TrackBar->setValue(int(m_lecteur.position()));
    RemplitGrille();
}

void TAviForm::majBoutonsOutil()
{
    const bool f = m_lecteur.ouvert();
    // Every tool command is enabled here, with or without a file; only the stepping buttons'
    // visibility depends on a file being open.
    for (QWidget* w : commandesOutil())
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{LectureBtn, PauseBtn, StopBtn, DebutBtn, PrecedentBtn,
                                                      SuivantBtn, FinBtn})
        w->setVisible(f);
    RefreshBtn->setEnabled(f);
    LoupeBtn->setEnabled(f);
    for (QAction* a : {BitmapItem, JpegItem})
        a->setEnabled(f);
}

QList<QWidget*> TAviForm::commandesOutil() const
{
    return {OpenBtn, LectureBtn, PauseBtn, StopBtn, DebutBtn, PrecedentBtn, SuivantBtn, FinBtn, TrackBar,
            NbreImagesSE, DureeEdit};
}

void TAviForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Queued, so that the redraw runs after the resize event has been handled.
    QMetaObject::invokeMethod(this, &TAviForm::Rafraichir, Qt::QueuedConnection);
}

void TAviForm::fermetureOutil()
{
    // Closing the tool closes the magnifier and stops both timers.
    if (m_loupe)
        m_loupe->close();
    scrollTimer.stop();
    lectureTimer.stop();
}

void TAviForm::LoupeMontre(QPoint ecran)
{
    // The magnifier follows the mouse only when its button is checked, measuring is selected and a
    // file is open.
    if (!LoupeBtn->isChecked() || controleur.BorneSelect != bsMesure || !m_lecteur.ouvert())
        return;
    if (!m_loupe) {
        // Created on first use and then reused; its parent is this window.
        m_loupe = new TLoupeForm(this);
        // Closing the magnifier unchecks its button, so the two stay in step.
        connect(m_loupe, &TLoupeForm::fermee, this, [this] { LoupeBtn->setChecked(false); });
        // Keys typed on the power slider are the capture tool's, when it exists.
        m_loupe->toucheTransmise = [](QKeyEvent* e) {
            QWidget* w = LiensOptionsVideo::instance().recepteurTouches;
            if (!w)
                return false;
            // A copy of the key event goes to the registered receiver and true is returned; with
            // no receiver, false is returned.
            QKeyEvent copie(e->type(), e->key(), e->modifiers(), e->text(), e->isAutoRepeat(), ushort(e->count()));
            QCoreApplication::sendEvent(w, &copie);
            return true;
        };
    }
    // Shows the rendered image around the screen position at the current zoom step.
    m_loupe->montre(Image->rendu(), ecran, pasZoom);
}
