/*
 * A window that loads a sound file, after decoding compressed formats, or records one, then shows
 * it, plays the selected part, saves it as WAV or text and sends it or its spectrum to Tabulo. The
 * sound and its selection live in `document`; its `sonChange` and `selectionChangee` signals drive
 * the labels, the view mappings (`placeGraphes`) and the analyses (`metsAJourAnalyses`), so the
 * paint handlers only read state already computed. The whole-sound view carries a draggable band
 * whose pixel edges become the document's selection when the mouse is released. `Timer1` serves
 * two jobs: moving the play cursor while a sound plays, and delaying the end of a recording when
 * `stopEnCours` is set. Recording rate, bits and mode are read from the settings file in the
 * constructor and written back in `closeEvent`.
 */
#include "WavMain.h"

#include "ActionClavier.h"
#include "BarreEtat.h"
#include "AtomicFile.h"
#include "LectureWav.h"
#include "NumberText.h"
#include "SoundRecorder.h"
#include "TFormDDE.h"
#include "ToolHost.h"
#include "TransferButton.h"
#include "Transfert.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPainter>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Period in milliseconds of `Timer1`, used both for the play cursor and for counting the ticks of
// a pending recording stop.
constexpr int intervalleTimer = 110;
const QString titreFenetre = QStringLiteral("KINEXO : lecture de fichier .Wav pour Tabulo");
}

// Builds the tool bar, the panel of labels and the three views in a vertical splitter, then
// connects every control. `message`, `question` and `nomSauvegarde` are held as callables that the
// rest of the class calls instead of opening dialogs itself.
TWaveForm::TWaveForm(ToolHost& host, QWidget* parent) : QMainWindow(parent, Qt::Window), m_host(host)
{
    setWindowTitle(titreFenetre);
    message = [this](const QString& t) { QMessageBox::warning(this, QStringLiteral("Kinexo"), t); };
    question = [this](const QString& t) {
        return QMessageBox::question(this, QStringLiteral("Kinexo"), t, QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    };
    nomSauvegarde = [this](const QString& filtre) {
        QFileDialog fd(this, QString(), repertoire, filtre);
        fd.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without extension takes that of the type picked (the first one is
        // added by the caller).
        Transfert::suffixeSelonFiltre(fd);
        // The native dialog is used except on the "offscreen" platform, where only Qt's own dialog
        // can run.
        fd.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
        // An empty string means the user gave up; every caller returns on it.
        return fd.exec() == QDialog::Accepted && !fd.selectedFiles().isEmpty() ? fd.selectedFiles().constFirst()
                                                                                : QString();
    };
    // Player and recorder made here may be replaced later by `setSoundDevices`; `m_capture` is a
    // factory, so `ModeBtnClick` gets a fresh capture each time.
    m_player = creeSoundPlayer();
    m_recorder = creeSoundRecorder();
    m_capture = [] { return creeSoundCapture(); };
    // The player's end signal drives loop play and the return to idle buttons through
    // `finLecture`.
    connect(m_player.get(), &SoundPlayer::termine, this, &TWaveForm::finLecture);

    // Both graphs read the document's own sound, so they always draw what is loaded without any
    // copy.
    graphe.Son = &document.son();
    grapheZoom.Son = &document.son();
    connect(&document, &TdocumentSon::sonChange, this, &TWaveForm::sonChange);
    connect(&document, &TdocumentSon::selectionChangee, this, &TWaveForm::selectionChangee);
    // The scratch file of recordings; `fichierEstEnregistrement` compares the loaded file against
    // this path.
    nomFichierWav = m_host.tamponDir() + QStringLiteral("kinexo.wav");
    {
        // `ReglagesWav::lit` replaces impossible values with defaults, so these three members
        // start valid.
        const ReglagesWav r = ReglagesWav::lit(SectionReglages(m_host.fichierIni(), ReglagesWav::section));
        FreqEch = r.freq;
        NBits = r.bits;
        IndexMode = r.mode;
    }

    // Tool bar.
    auto* barre = addToolBar(QStringLiteral("Outils"));
    barre->setMovable(false);
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The tooltip falls back to the button text when no help is given; the status tip stays empty
    // then, as for "Quitter".
    auto bouton = [barre](const QString& texte, const QString& aide) {
        QAction* a = barre->addAction(texte);
        a->setToolTip(aide.isEmpty() ? texte : aide);
        a->setStatusTip(aide);
        return a;
    };
    OuvrirBtn = bouton(QStringLiteral("Ouvrir"), QStringLiteral("Ouverture d'un fichier son .WAV"));
    JouerBtn = bouton(QStringLiteral("Jouer"), QStringLiteral("Ecouter la partie sélectionnée"));
    StopBtn = bouton(QStringLiteral("Stop"), QStringLiteral("Arrêt de l'enregistrement"));
    EnregistrerBtn = bouton(QStringLiteral("Enregistrer"), QStringLiteral("Début de l'enregistrement"));
    ModeBtn = bouton(QStringLiteral("Mode"), QStringLiteral("Configuration de l'enregistrement"));
    TabuloBtn = new TransferButton(barre);
    TabuloBtn->setToolTip(QStringLiteral("Envoi de données vers Tabulo"));
    TabuloBtn->lisReglages(m_host.fichierIni());
    barre->addWidget(TabuloBtn);
    SauverWavBtn = bouton(QStringLiteral("Sauver (wav)"), QStringLiteral("Sauver dans un fichier son .WAV"));
    SauverTxtBtn = bouton(QStringLiteral("Sauver (txt)"), QStringLiteral("Sauver dans un fichier texte"));
    FFTBtn = bouton(QStringLiteral("FFT"), QStringLiteral("Spectre de la partie écoutée, ou de la sélection"));
    SonagrammeBtn = bouton(QStringLiteral("Sonagramme"), QStringLiteral("Sonagramme de la sélection"));
    QuitterBtn = bouton(QStringLiteral("Quitter"), QString());
    DivBtn = bouton(QStringLiteral("/2"), QStringLiteral("Diviser la fréquence d'échantillonnage par 2"));
    sonagrammeCB = new QComboBox(this);
    sonagrammeCB->addItems({QStringLiteral("linéaire"), QStringLiteral("en dB deux décades"),
                            QStringLiteral("en dB trois décades")});
    sonagrammeCB->setCurrentIndex(1);
    sonagrammeAction = barre->addWidget(sonagrammeCB);
    // Shown only while "Sonagramme" is down, by `FFTSonagrammeClick`.
    sonagrammeAction->setVisible(false);
    // The spectrum's own transfer, beside the views' buttons while "FFT" is down.
    auto* spectreBoite = new QWidget(barre);
    auto* sl = new QHBoxLayout(spectreBoite);
    sl->setContentsMargins(6, 0, 0, 0);
    sl->addWidget(new QLabel(QStringLiteral("Spectre :"), spectreBoite));
    SpectreBtn = new TransferButton(spectreBoite);
    SpectreBtn->setObjectName(QStringLiteral("SpectreBtn"));
    SpectreBtn->setToolTip(QStringLiteral("Envoi du spectre (f, amplitude) vers Tabulo"));
    SpectreBtn->lisReglages(m_host.fichierIni());
    // Enabled only when a valid spectrum exists, by `metsAJourAnalyses` and `Timer1Timer`.
    SpectreBtn->setEnabled(false);
    sl->addWidget(SpectreBtn);
    spectreAction = barre->addWidget(spectreBoite);
    spectreAction->setVisible(false);
    FFTBtn->setCheckable(true);
    SonagrammeBtn->setCheckable(true);
    // Nothing can be played, sent or saved until a sound is loaded; `sonChange` enables Tabulo and
    // text saving, and WAV saving follows only a recording, in `arretEnregistrement`.
    JouerBtn->setEnabled(false);
    StopBtn->setEnabled(false);
    TabuloBtn->setEnabled(false);
    SauverWavBtn->setEnabled(false);
    SauverTxtBtn->setEnabled(false);

    // Panel.
    auto* centre = new QWidget(this);
    auto* vertical = new QVBoxLayout(centre);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);
    auto* panneau = new QWidget(centre);
    panneau->setAutoFillBackground(true);
    panneau->setBackgroundRole(QPalette::Button);
    auto* ligne = new QHBoxLayout(panneau);
    ligne->setContentsMargins(6, 3, 6, 3);
    BoucleCB = new QCheckBox(QStringLiteral("Lecture en boucle"), panneau);
    StereoCB = new QCheckBox(QStringLiteral("Stéréo"), panneau);
    StereoCB->setToolTip(QStringLiteral("Envoie les voies gauches et droites à Tabulo"));
    // Shown only for a stereo sound, by `sonChange`.
    StereoCB->setVisible(false);
    LabelDuree = new QLabel(panneau);
    LabelFreq = new QLabel(panneau);
    LabelSelection = new QLabel(panneau);
    LabelFreqReg = new QLabel(panneau);
    LabelPosition = new QLabel(panneau);
    // Visible only during play, showing the time reached.
    LabelPosition->setVisible(false);
    LabelPosition->setMinimumWidth(50);
    EnveloppeCB = new QCheckBox(QStringLiteral("Enveloppe"), panneau);
    auto* taille = new QWidget(panneau);
    auto* tl = new QHBoxLayout(taille);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->setSpacing(1);
    tl->addWidget(new QLabel(QStringLiteral("Taille"), taille));
    TailleMoinsBtn = new QToolButton(taille);
    TailleMoinsBtn->setArrowType(Qt::LeftArrow);
    TaillePlusBtn = new QToolButton(taille);
    TaillePlusBtn->setArrowType(Qt::RightArrow);
    for (auto* b : {TailleMoinsBtn, TaillePlusBtn}) {
        b->setToolTip(QStringLiteral("Taille de la sélection / Zoom"));
        // Holding an arrow down repeats `TailleClick`, so the selection keeps growing or
        // shrinking.
        b->setAutoRepeat(true);
        tl->addWidget(b);
    }
    ligne->addWidget(BoucleCB);
    ligne->addWidget(StereoCB);
    ligne->addSpacing(12);
    ligne->addWidget(new QLabel(QStringLiteral("Fichier :"), panneau));
    ligne->addWidget(LabelDuree);
    ligne->addWidget(LabelFreq);
    ligne->addSpacing(12);
    ligne->addWidget(new QLabel(QStringLiteral("Transfert :"), panneau));
    ligne->addWidget(LabelSelection);
    ligne->addWidget(LabelFreqReg);
    ligne->addWidget(LabelPosition);
    ligne->addStretch();
    ligne->addWidget(EnveloppeCB);
    ligne->addWidget(taille);
    vertical->addWidget(panneau);

    PaintBox = new ZoneDessin(centre);
    PaintBoxZoom = new ZoneDessin(centre);
    PaintBoxFFT = new ZoneDessin(centre);
    PaintBox->setMinimumHeight(40);
    PaintBox->setMouseTracking(true);
    PaintBoxZoom->setMinimumHeight(40);
    PaintBoxFFT->setMinimumHeight(40);
    PaintBoxFFT->setVisible(false);
    Splitter = new QSplitter(Qt::Vertical, centre);
    Splitter->addWidget(PaintBox);
    Splitter->addWidget(PaintBoxZoom);
    Splitter->addWidget(PaintBoxFFT);
    // No view can be collapsed, so each keeps at least its minimum height of 40 pixels.
    Splitter->setChildrenCollapsible(false);
    vertical->addWidget(Splitter, 1);
    setCentralWidget(centre);

    // The views are plain drawing areas; all their painting and mouse work is routed back here.
    PaintBox->peint = [this](QPainter& p) { PaintBoxPaint(p); };
    PaintBox->presse = [this](QMouseEvent* e) { PaintBoxMouseDown(e); };
    PaintBox->bouge = [this](QMouseEvent* e) { PaintBoxMouseMove(e); };
    PaintBox->relache = [this](QMouseEvent* e) { PaintBoxMouseUp(e); };
    PaintBoxZoom->peint = [this](QPainter& p) { PaintBoxZoomPaint(p); };
    PaintBoxFFT->peint = [this](QPainter& p) { PaintBoxFFTPaint(p); };
    // Resizing either view recomputes both mappings, because the band and the cursors are in
    // pixels.
    PaintBox->redimension = [this] { placeGraphes(); };
    PaintBoxZoom->redimension = [this] { placeGraphes(); };

    connect(OuvrirBtn, &QAction::triggered, this, &TWaveForm::OuvrirBtnClick);
    connect(JouerBtn, &QAction::triggered, this, &TWaveForm::JouerBtnClick);
    connect(StopBtn, &QAction::triggered, this, &TWaveForm::StopBtnClick);
    connect(EnregistrerBtn, &QAction::triggered, this, &TWaveForm::EnregistrerBtnClick);
    connect(ModeBtn, &QAction::triggered, this, &TWaveForm::ModeBtnClick);
    connect(TabuloBtn, &TransferButton::transfert, this, &TWaveForm::TabuloBtnClick);
    connect(SpectreBtn, &TransferButton::transfert, this, &TWaveForm::SpectreBtnClick);
    connect(SauverWavBtn, &QAction::triggered, this, &TWaveForm::SauverWavBtnClick);
    connect(SauverTxtBtn, &QAction::triggered, this, &TWaveForm::SauverTxtBtnClick);
    connect(QuitterBtn, &QAction::triggered, this, &TWaveForm::QuitterBtnClick);
    connect(DivBtn, &QAction::triggered, this, &TWaveForm::DivBtnClick);
    // Both toggles go to one handler that is told which was pressed, so it can release the other.
    connect(FFTBtn, &QAction::triggered, this, [this] { FFTSonagrammeClick(FFTBtn); });
    connect(SonagrammeBtn, &QAction::triggered, this, [this] { FFTSonagrammeClick(SonagrammeBtn); });
    connect(sonagrammeCB, &QComboBox::currentIndexChanged, this, &TWaveForm::sonagrammeCBChange);
    connect(TailleMoinsBtn, &QToolButton::clicked, this, [this] { TailleClick(false); });
    connect(TaillePlusBtn, &QToolButton::clicked, this, [this] { TailleClick(true); });
    // Stereo changes what is sent, so the transfer labels are refreshed.
    connect(StereoCB, &QCheckBox::toggled, this, [this] { miseAJourSelection(); });

    Timer1.setInterval(intervalleTimer);
    connect(&Timer1, &QTimer::timeout, this, &TWaveForm::Timer1Timer);
    setStatusBar(new BarreEtat(this));
    Progression = new QProgressBar(this);
    Progression->setRange(0, 100);
    Progression->setMaximumWidth(200);
    Progression->setVisible(false);
    statusBar()->addPermanentWidget(Progression);   // beside the buttons' hints
    setFocusPolicy(Qt::StrongFocus);
    resize(1000, 640);
}

// The player is disconnected because it is destroyed with the members, before the base class would
// drop the connection, and a `termine` sent then must not reach `finLecture` on a window already
// half torn down.
TWaveForm::~TWaveForm()
{
    Timer1.stop();
    if (m_player)
        disconnect(m_player.get(), nullptr, this, nullptr);
}

// A null argument keeps the current device. A new player is connected in place of the old one, so
// only one player can reach `finLecture`.
void TWaveForm::setSoundDevices(std::unique_ptr<SoundPlayer> player, std::unique_ptr<SoundRecorder> recorder,
                                std::function<std::unique_ptr<SoundCapture>()> capture)
{
    if (player) {
        disconnect(m_player.get(), nullptr, this, nullptr);
        m_player = std::move(player);
        connect(m_player.get(), &SoundPlayer::termine, this, &TWaveForm::finLecture);
    }
    if (recorder)
        m_recorder = std::move(recorder);
    if (capture)
        m_capture = std::move(capture);
}

bool TWaveForm::enLecture() const { return m_player && m_player->enLecture(); }

// Play uses 8 or 16 bits only; 24-bit sounds never reach the player because `m_jouable` is false
// for them.
FormatSon TWaveForm::formatLecture() const
{
    FormatSon f;
    f.frequence = int(document.FreqEch());
    f.voies = estStereo(document.format()) ? 2 : 1;
    f.bits = est8Bits(document.format()) ? 8 : 16;
    return f;
}

DescriptionTable TWaveForm::descriptionSon(int pasReg) const
{
    // The recording file is a scratch file: its name tells nothing.
    return descriptionEchantillons(fichierEstEnregistrement() ? QString() : document.NomFichier(), document.format(),
                                   document.FreqEch(), document.debut(), document.fin(), pasReg);
}

bool TWaveForm::fichierEstEnregistrement() const
{
    // Compared through `QFileInfo` rather than as text, and an empty document is never the
    // recording.
    return !document.vide() && QFileInfo(document.NomFichier()) == QFileInfo(nomFichierWav);
}

// ---------------------------------------------------------------- loading

void TWaveForm::OuvrirBtnClick()
{
    const QString chemin = QFileDialog::getOpenFileName(this, QString(), repertoire, filtreSons());
    if (chemin.isEmpty())
        return;
    ouvreFichier(chemin);
}

// Returns whether a sound was loaded. The folder is remembered even on failure, and WAV saving is
// disabled after any open, because only a fresh recording can be saved as WAV.
bool TWaveForm::ouvreFichier(const QString& chemin)
{
    bool lu = false;
    repertoire = QFileInfo(chemin).absolutePath();
    // A compressed sound is first converted to a WAV file, which is then read while the title
    // shows the user's original file name.
    if (estSonCompresse(chemin)) {
        // Decoded into the temporary folder: a file of the user's beside it is never replaced.
        const QString titre = windowTitle();
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QElapsedTimer duree;
        duree.start();
        QString erreur;
        // One folder per user: the temporary folder may be shared by every account of a school machine.
        const QString dossier = m_host.tamponDir() + QStringLiteral("kinexo-sons-")
                                + qEnvironmentVariable("USER", QStringLiteral("kinexo")) + QLatin1Char('/');
        // The callback receives each progress text of the conversion and mirrors it into the title
        // and the progress bar.
        const QString wav = convertitSon(chemin, dossier, [&](const QString& t) {
            setWindowTitle(t);
            if (t.startsWith(QStringLiteral("Conversion : "))) {
                // Drops the 13-character prefix and the last character, then reads the number; a
                // text that is not a number gives 0.
                Progression->setValue(t.mid(13).chopped(1).toInt());
                // Progress only for work that lasts.
                if (duree.elapsed() > delaiProgressionMs)
                    Progression->setVisible(true);
            }
            // Keeps the window repainting during the conversion while the user's clicks and keys
            // wait.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }, &erreur);
        Progression->setVisible(false);
        QApplication::restoreOverrideCursor();
        setWindowTitle(titre);
        // An empty path means the conversion failed; the user sees its error text or "son
        // illisible" when there is none.
        if (wav.isEmpty()) {
            if (message) {
                TresultatWav r;
                r.detail = erreur.isEmpty() ? QStringLiteral("son illisible") : erreur;
                message(texteRefus(chemin, r));
            }
        } else {
            lu = litWav(wav, chemin);
        }
    } else {
        lu = litWav(chemin);
    }
    SauverWavBtn->setEnabled(false);
    return lu;
}

// `nom`, when given, is the name shown instead of `chemin`. A missing file returns false without
// any message; on a read error the current sound is kept.
bool TWaveForm::litWav(const QString& chemin, const QString& nom)
{
    if (!QFileInfo::exists(chemin))
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TvecteurSon lu;
    const TresultatWav r = litFichierWav(chemin, lu);
    QApplication::restoreOverrideCursor();
    const QString montre = nom.isEmpty() ? chemin : nom;
    if (r.etat != TresultatWav::Lu) {
        // The sound already loaded stays, and the user is told why.
        if (message)
            message(texteRefus(montre, r));
        return false;
    }
    // Play is stopped before the sound it uses is replaced.
    arreteLecture();
    // `m_tronque` and `m_jouable` are set before `charge`, because `sonChange` reads them for the
    // title and the Play button.
    m_tronque = r.tronque;
    m_jouable = !est24Bits(r.format);
    LabelFreq->setText(r.labelFrequence);
    // `FreqEch` is also the recording rate written to the settings, so loading a file changes the
    // rate of the next recording.
    FreqEch = r.FreqEch;
    document.charge(montre, r.FreqEch, std::move(lu));
    // A warning, if any, comes after the sound is shown, since the load itself succeeded.
    if (!r.avertissement.isEmpty() && message)
        message(r.avertissement);
    return true;
}

// ---------------------------------------------------------------- document changes

void TWaveForm::sonChange()
{
    const bool charge = !document.vide();
    TabuloBtn->setEnabled(charge);
    SauverTxtBtn->setEnabled(charge);
    StereoCB->setVisible(charge && estStereo(document.format()));
    // A hidden stereo box is also unchecked, so a mono sound is never sent or saved as stereo.
    if (!StereoCB->isVisible())
        StereoCB->setChecked(false);
    if (charge) {
        QString titre = titreLectureSon + QStringLiteral(" [") + QFileInfo(document.NomFichier()).fileName()
                        + QStringLiteral("]");
        if (m_tronque)
            titre += QStringLiteral(" (trop long donc tronqué)");
        setWindowTitle(titre);
        pasTrace = pasTracePour(document.NbrePoints(), PaintBox->width());
        LabelDuree->setText(QStringLiteral("Durée=")
                            + texteDuree(document.duree(document.NbrePoints()), document.FreqEch()));
        // Play is hidden, not just disabled, for a sound that cannot be played.
        JouerBtn->setVisible(m_jouable);
        JouerBtn->setEnabled(m_jouable);
    } else {
        JouerBtn->setEnabled(false);
        m_jouable = false;
        setWindowTitle(titreLectureSon);
        LabelDuree->clear();
        LabelSelection->clear();
        LabelFreqReg->clear();
    }
    PaintBox->update();
    PaintBoxZoom->update();
}

// `changeDF` marks the sonagram as stale. The mappings are placed first so the band, labels and
// analyses all follow the new selection.
void TWaveForm::selectionChangee()
{
    changeDF = true;
    placeGraphes();
    miseAJourSelection();
    metsAJourAnalyses();
    PaintBox->update();
    PaintBoxZoom->update();
}

// The spectrum of the selection while nothing plays, and the sonagram when it is shown: both
// computed here, so that painting only reads them.
void TWaveForm::metsAJourAnalyses()
{
    // While `timerLecture()` holds, the spectrum is left to `Timer1Timer`, which follows the
    // frames being heard.
    if (!timerLecture())
        spectre = AnalyseSon::spectreSelection(document);
    SpectreBtn->setEnabled(spectre.valide);
    // The sonagram is recomputed only when shown, stale and a sound exists, and `changeDF` is then
    // cleared, so repeated calls do not redo the work.
    if (SonagrammeBtn->isChecked() && changeDF && !document.vide()) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        sonagramme.Calcul(document.debut(), document.fin(), &document.son());
        QApplication::restoreOverrideCursor();
        changeDF = false;
    }
    if (PaintBoxFFT->isVisible())
        PaintBoxFFT->update();
}

// ---------------------------------------------------------------- selection

void TWaveForm::miseAJourSelection()
{
    if (document.vide())
        return;
    // Duration of `fin - debut` frames, at the sound's rate.
    LabelSelection->setText(QStringLiteral("Durée=")
                            + texteDuree(document.duree(document.fin() - document.debut()), document.FreqEch()));
    // The export step depends on the selection length, so it is recomputed with it.
    pas.calcule(document.debut(), document.fin(), document.FreqEch());
    LabelFreqReg->setText(pas.texte());
}

// The mappings of both views, for their sizes, the sound and the selection: the mouse
// handlers, the play cursor and the sonagram read them, painting only uses them.
void TWaveForm::placeGraphes()
{
    // A 2-pixel margin on each side; mouse moves are bounded by this rectangle.
    graphe.LimiteCourbe = Trectangle{2, 0, PaintBox->width() - 2, PaintBox->height()};
    graphe.debutS = 0;
    graphe.finS = document.vide() ? 0 : document.NbrePoints() - 1;
    graphe.coefficients();
    grapheZoom.LimiteCourbe = Trectangle::depuis(PaintBoxZoom->rect());
    grapheZoom.debutS = document.vide() ? 0 : document.debut();
    grapheZoom.finS = document.vide() ? 0 : document.fin();
    // One point drawn every `pasS` frames keeps the zoom near 8192 points at most: a selection of
    // 20000 frames gives 20000 / 8192 + 1 = 3, one of 8000 frames gives 1.
    grapheZoom.pasS = (grapheZoom.finS - grapheZoom.debutS) / 8192 + 1;
    grapheZoom.coefficients();
    // A band being dragged keeps where the mouse put it.
    if (curseurT == curNormal && !document.vide() && graphe.finS > graphe.debutS) {
        debutPB = graphe.Xecran(document.debut());
        finPB = graphe.Xecran(document.fin());
    }
}

void TWaveForm::PaintBoxPaint(QPainter& p) const
{
    p.fillRect(PaintBox->rect(), Qt::white);
    if (document.vide())
        return;
    graphe.DrawG(p);
    // Time ticks drawn over the waveform, before the band is laid over them.
    peintGraduationsX(p, PaintBox->rect(), graduationsTemps(false), QColor(0, 0, 0));
    // The band inverts what lies under it, as an XOR pen would.
    p.save();
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(QColor(0, 128, 128), 3));
    p.setBrush(QColor(192, 192, 192));
    // The rectangle starts 2 pixels above the view and ends at its height, so its top and bottom
    // edges lie mostly outside and only the sides show as borders.
    p.drawRect(QRect(QPoint(debutPB, -2), QPoint(finPB, PaintBox->height())));
    p.restore();
    // The play cursor is drawn last, so it stays visible over the band.
    if (enLecture())
        dessineCurseur(p, PaintBox->height());
}

// Drawn with the same inverting mode as the band, so the red line stays visible over dark and
// light pixels alike.
void TWaveForm::dessineCurseur(QPainter& p, int hauteur) const
{
    p.save();
    p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.drawLine(positionPB, 0, positionPB, hauteur);
    p.restore();
}

void TWaveForm::PaintBoxZoomPaint(QPainter& p) const
{
    p.fillRect(PaintBoxZoom->rect(), Qt::white);
    if (document.vide())
        return;
    grapheZoom.DrawG(p);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(PaintBoxZoom->rect().adjusted(1, 1, -1, -1));
    const QRect dedans = PaintBoxZoom->rect().adjusted(2, 2, -2, -2);
    // Ticks sit 2 pixels inside the frame, so they do not overlap its 2-pixel border.
    peintGraduationsX(p, dedans, graduationsTemps(true), QColor(0, 0, 0));
    peintGraduationsY(p, dedans, graduationsAmplitude(), QColor(0, 0, 0));
}

std::vector<Tgraduation> TWaveForm::graduationsTemps(bool zoom) const
{
    // Works for either view: the graph and width of the one asked for.
    const TgrapheSon& g = zoom ? grapheZoom : graphe;
    const QWidget* vue = zoom ? static_cast<QWidget*>(PaintBoxZoom) : static_cast<QWidget*>(PaintBox);
    if (document.vide() || g.finS <= g.debutS)
        return {};
    // About one time tick every 110 pixels, at least 2: a view 660 pixels wide asks for 6.
    return ::graduationsTemps(g, document.FreqEch(), g.debutS, std::max(2, vue->width() / 110));
}

std::vector<Tgraduation> TWaveForm::graduationsAmplitude() const
{
    if (document.vide() || grapheZoom.finS <= grapheZoom.debutS)
        return {};
    // About one amplitude tick every 40 pixels of height, at least 4.
    return ::graduationsAmplitude(grapheZoom, document.format(), std::max(4, PaintBoxZoom->height() / 40));
}

std::vector<Tgraduation> TWaveForm::graduationsSonagramme() const
{
    if (document.vide())
        return {};
    // The frequency scale covers at most 256 bins, with one tick per 40 pixels of height and at
    // least 2.
    return graduationsFrequence(PaintBoxFFT->height(), document.FreqEch(),
                                std::min(TvueSonagramme::binsAffiches(document.FreqEch()), 256),
                                std::max(2, PaintBoxFFT->height() / 40));
}

// Picks what the press grabs: inside a band narrower than 50 pixels always moves it, so a thin
// band can still be dragged; otherwise within 4 pixels of an edge resizes. With the band at
// 100..300 a press at 102 grabs the start; with it at 100..130 the same press moves the band.
void TWaveForm::PaintBoxMouseDown(QMouseEvent* e)
{
    if (document.vide() || e->button() != Qt::LeftButton)
        return;
    const int x = int(e->position().x());
    const bool etroite = finPB - debutPB < 50;
    const bool dedans = x > debutPB && x < finPB;
    if (etroite && dedans)
        curseurT = curDeplace;
    else if (std::abs(x - debutPB) <= 4)
        curseurT = curDebut;
    else if (std::abs(x - finPB) < 5)
        curseurT = curFin;
    else if (dedans)
        curseurT = curDeplace;
    else
        curseurT = curNormal;
    switch (curseurT) {
    case curDeplace: PaintBox->setCursor(Qt::OpenHandCursor); break;
    case curDebut:
    case curFin: PaintBox->setCursor(Qt::SplitHCursor); break;
    case curNormal: PaintBox->unsetCursor(); break;
    }
    // Anchor of a move, advanced by `PaintBoxMouseMove` as the band follows.
    Xdeplace = x;
}

// While a handle is held, only the band's pixels change; the document's selection changes on
// release. Without a handle, the cursor shape shows what a press would grab, using the same rules
// as `PaintBoxMouseDown`.
void TWaveForm::PaintBoxMouseMove(QMouseEvent* e)
{
    if (document.vide())
        return;
    const int x = int(e->position().x());
    const int gauche = graphe.LimiteCourbe.Left, droite = graphe.LimiteCourbe.Right;
    switch (curseurT) {
    case curDebut:
        // The start stays inside the curve and left of the end.
        if (x > gauche && x < finPB) {
            debutPB = x;
            PaintBox->update();
        }
        return;
    case curFin:
        if (x > debutPB && x < droite) {
            finPB = x;
            PaintBox->update();
        }
        return;
    case curDeplace: {
        // Measured from the last accepted position; a refused step leaves `Xdeplace` as it was, so
        // the next move is judged from there.
        const int d = x - Xdeplace;
        if (debutPB + d > gauche && finPB + d < droite) {
            debutPB += d;
            finPB += d;
            Xdeplace = x;
            PaintBox->update();
        }
        return;
    }
    case curNormal:
        break;
    }
    const bool etroite = finPB - debutPB < 50;
    const bool dedans = x > debutPB && x < finPB;
    // Cursor shapes follow the same priority as a press: a narrow band's inside means moving.
    if ((std::abs(x - debutPB) < 5 || std::abs(x - finPB) < 5) && !(etroite && dedans))
        PaintBox->setCursor(Qt::SplitHCursor);
    else if (dedans)
        PaintBox->setCursor(Qt::OpenHandCursor);
    else
        PaintBox->unsetCursor();
}

// Turns the band's pixel edges into frames through the whole-sound mapping and sets them as the
// selection. A release without a grabbed handle does nothing.
void TWaveForm::PaintBoxMouseUp(QMouseEvent* e)
{
    if (document.vide() || curseurT == curNormal)
        return;
    const int x = int(e->position().x());
    PaintBox->unsetCursor();
    double xr, yr;
    auto monde = [&](int xe) {
        graphe.MondeXY(xe, 0, xr, yr);
        // `debutS` is 0 for the whole-sound view, so the rounded world x is already a frame index.
        return arrondi(xr) + graphe.debutS;
    };
    int debut = document.debut(), fin = document.fin();
    switch (curseurT) {
    case curDebut:
        // A release past the other edge keeps the band where the last accepted move left it.
        if (x < finPB)
            debutPB = x;
        debut = monde(debutPB);
        break;
    case curFin:
        if (x > debutPB)
            finPB = x;
        fin = monde(finPB);
        break;
    case curDeplace:
        fin = monde(finPB);
        debut = monde(debutPB);
        break;
    case curNormal:
        break;
    }
    // The end cannot pass the last frame the drawing step covers across the view's width.
    fin = std::min(fin, PaintBox->width() * pasTrace - 1);
    curseurT = curNormal;
    document.setSelection(debut, fin);
    // The band goes back to the selection, changed or not.
    placeGraphes();
    PaintBox->update();
}

// Both helpers refuse by returning false, and the selection is then left as it was.
void TWaveForm::TailleClick(bool agrandir)
{
    if (document.vide())
        return;
    int debut = document.debut(), fin = document.fin();
    const bool ok = agrandir ? agranditSelection(debut, fin, document.NbrePoints()) : reduitSelection(debut, fin);
    if (ok)
        document.setSelection(debut, fin);
}

// ---------------------------------------------------------------- play

bool TWaveForm::lancePlayer()
{
    const int t = tailleTrame(document.format());
    const int debut = document.debut();
    // The selected frames, both ends included: with 4-byte frames, `debut` 1000 and `fin` 1999
    // give 4000 bytes from byte 4000. `qsizetype` keeps offsets of long sounds from overflowing
    // `int`.
    const QByteArray pcm = document.son().donnees().mid(qsizetype(debut) * t, qsizetype(document.fin() - debut + 1) * t);
    // `debut` is passed because `Timer1Timer` maps `position()` as a frame of the whole sound.
    if (!m_player->joue(pcm, formatLecture(), debut)) {
        if (message)
            message(m_player->erreur());
        return false;
    }
    return true;
}

void TWaveForm::JouerBtnClick()
{
    // Does nothing with no sound, an unplayable one, or while already playing.
    if (document.vide() || !m_jouable || enLecture())
        return;
    miseAJourSelection();
    // A non-empty text is the reason no sound output can be used.
    if (const QString r = m_player->indisponible(); !r.isEmpty()) {
        if (message)
            message(r);
        return;
    }
    if (!lancePlayer())
        return;
    // A short selection ends before the cursor would visibly move, so no timer runs for it.
    if (lectureAvecTimer(document.debut(), document.fin(), document.FreqEch()))
        Timer1.start();
    LabelPosition->setVisible(true);
    // The cursor starts at the band's left edge until the first tick.
    positionPB = debutPB;
    JouerBtn->setEnabled(false);
    EnregistrerBtn->setEnabled(false);
    StopBtn->setEnabled(true);
    PaintBox->update();
    if (FFTBtn->isChecked() || SonagrammeBtn->isChecked())
        PaintBoxFFT->update();
}

// Either counts the ticks of a pending recording stop, or moves the play cursor and, with "FFT"
// down, recomputes the spectrum of what is heard.
void TWaveForm::Timer1Timer()
{
    if (stopEnCours) {
        // With `compteurMax` at 1, the first tick brings `compteur` to 1 and the second to 2, so
        // the file is written about 220 ms after Stop.
        if (++compteur > compteurMax)
            arretEnregistrement();
        return;
    }
    if (!enLecture())
        return;
    const qint64 position = m_player->position();
    positionPB = graphe.Xecran(double(position));
    // The time reached, in seconds, formatted by `texteFixe`.
    LabelPosition->setText(texteFixe(document.duree(double(position)), 5, 1) + QStringLiteral(" s"));
    PaintBox->update();
    // The spectrum of what is heard now, computed here and only painted by the view.
    if (FFTBtn->isChecked()) {
        spectre = AnalyseSon::spectreEnLecture(document, position);
        SpectreBtn->setEnabled(spectre.valide);
    }
    if (FFTBtn->isChecked() || SonagrammeBtn->isChecked())
        PaintBoxFFT->update();
}

// In loop mode the selection is played again; if that restart fails, the window goes back to idle
// as at a normal end.
void TWaveForm::finLecture()
{
    if (BoucleCB->isChecked() && !document.vide()) {
        miseAJourSelection();
        if (lancePlayer())
            return;
    }
    lectureFichierTerminee();
}

// Returns the buttons and views to idle and puts the selection's spectrum back.
void TWaveForm::lectureFichierTerminee()
{
    JouerBtn->setEnabled(m_jouable && !document.vide());
    EnregistrerBtn->setEnabled(true);
    StopBtn->setEnabled(false);
    Timer1.stop();
    LabelPosition->setVisible(false);
    PaintBox->update();
    // Back to the spectrum of the selection.
    metsAJourAnalyses();
}

// Can be called at any time; nothing happens when nothing plays.
void TWaveForm::arreteLecture()
{
    if (enLecture()) {
        m_player->arrete();
        lectureFichierTerminee();
    }
}

// Ends a recording in progress, else stops play when a sound is loaded, else resets the buttons
// after a recording that never began.
void TWaveForm::StopBtnClick()
{
    if (m_recorder && m_recorder->enregistre()) {
        // The wait cursor is restored by `arretEnregistrement`, or by `closeEvent` if the window
        // closes first.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        StopBtn->setEnabled(false);
        EnregistrerBtn->setEnabled(false);
        stopEnCours = true;
        compteur = 0;
        // One tick more lets the last captured buffers arrive before the file is written.
        compteurMax = 1;
        Timer1.start();
        return;
    }
    // With a sound loaded, Stop only ends play.
    if (!document.vide()) {
        arreteLecture();
        return;
    }
    // A recording that never started: back to the idle buttons.
    StopBtn->setEnabled(false);
    EnregistrerBtn->setEnabled(true);
    setWindowTitle(titreLectureSon);
}

// ---------------------------------------------------------------- record

void TWaveForm::EnregistrerBtnClick()
{
    // The recorder is checked before anything is cleared, so a refusal keeps the current sound.
    if (const QString r = m_recorder->indisponible(); !r.isEmpty()) {
        if (message)
            message(r);
        return;
    }
    arreteLecture();
    // The loaded sound is dropped; the recording will replace it.
    document.efface();
    JouerBtn->setEnabled(false);
    EnregistrerBtn->setEnabled(false);
    StopBtn->setEnabled(true);
    // If the start fails, Stop later finds no recording and an empty document and takes its last
    // branch back to the idle buttons.
    if (!m_recorder->demarre(int(FreqEch), NBits)) {
        if (message)
            message(m_recorder->erreur());
    }
    startRecord = QDateTime::currentDateTime();
    setWindowTitle(QStringLiteral("Enregistrement en cours (%1 Hz, %2 bits)").arg(FreqEch).arg(NBits));
}

// Runs from `Timer1Timer` after the delay started by Stop: it clears the pending stop, writes the
// recording to `nomFichierWav` and loads it.
void TWaveForm::arretEnregistrement()
{
    stopEnCours = false;
    StopBtn->setEnabled(false);
    EnregistrerBtn->setEnabled(true);
    Timer1.stop();
    if (FFTBtn->isChecked())
        PaintBoxFFT->update();
    QApplication::restoreOverrideCursor();
    // A recorder that is no longer recording leaves nothing to write.
    if (!m_recorder->enregistre())
        return;
    if (!m_recorder->arrete(nomFichierWav)) {
        setWindowTitle(titreLectureSon);
        if (message)
            message(m_recorder->erreur());
        return;
    }
    litWav(nomFichierWav);
    // A WAV copy can be saved only of a recording that was loaded.
    SauverWavBtn->setEnabled(!document.vide());
}

void TWaveForm::ModeBtnClick()
{
    // A new capture for the dialog each time; the settings change only when the dialog is
    // accepted.
    auto capture = m_capture();
    TTestWavDlg dlg(*capture, int(FreqEch), NBits, IndexMode, this);
    if (dlg.exec() == QDialog::Accepted) {
        FreqEch = std::uint32_t(dlg.FreqEch());
        NBits = dlg.NBits();
        IndexMode = dlg.IndexMode();
    }
}

// ---------------------------------------------------------------- saving and transfer

bool TWaveForm::copieEnregistrement(const QString& cible)
{
    // Copies the recording file byte for byte; a failure to read or to write gives the same single
    // message.
    QFile f(nomFichierWav);
    if (!f.open(QIODevice::ReadOnly) || !writeFileAtomically(cible, f.readAll())) {
        if (message)
            message(QStringLiteral("Erreur d'écriture"));
        return false;
    }
    return true;
}

void TWaveForm::SauverWavBtnClick()
{
    QString nom = nomSauvegarde(QStringLiteral("Fichier son (*.wav)"));
    if (nom.isEmpty())
        return;
    // A name typed without extension gets ".wav".
    if (QFileInfo(nom).suffix().isEmpty())
        nom += QStringLiteral(".wav");
    if (copieEnregistrement(nom))
        SauverWavBtn->setEnabled(false);
}

void TWaveForm::SauverTxtBtnClick()
{
    if (document.vide())
        return;
    QString nom = nomSauvegarde(QStringLiteral("Fichier texte (*.txt);;") + Transfert::filtreClasseur());
    if (nom.isEmpty())
        return;
    // A name without extension becomes a text file.
    if (QFileInfo(nom).suffix().isEmpty())
        nom += QStringLiteral(".txt");
    ecritTexte(nom);
}

// Writes the selection as a table to `chemin`. The description uses a step of 1 because the text
// table has one row per frame.
bool TWaveForm::ecritTexte(const QString& chemin)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erreur;
    const bool ok = Transfert::ecritTable(
        chemin, tableTexte(document.son(), document.debut(), document.fin(), document.FreqEch(), StereoCB->isChecked()),
        descriptionSon(1), &erreur);
    QApplication::restoreOverrideCursor();
    if (!ok && message)
        message(erreur);
    return ok;
}

void TWaveForm::TabuloBtnClick(Destination destination)
{
    if (document.vide())
        return;
    // For a transfer other than to a file, a recording held only in the scratch file can first be
    // saved as WAV.
    if (destination != Destination::Fichier && fichierEstEnregistrement()
        && question(QStringLiteral("Sauvegarde préliminaire des données dans un fichier Wav ?"))) {
        QString nom = nomSauvegarde(QStringLiteral("Fichier son (*.wav)"));
        if (!nom.isEmpty()) {
            if (QFileInfo(nom).suffix().isEmpty())
                nom += QStringLiteral(".wav");
            copieEnregistrement(nom);
        }
    }
    // Stereo only when the box is checked and the sound really has two channels.
    const bool stereo = StereoCB->isChecked() && estStereo(document.format());
    TableSource source;
    // `Transfert` calls these parts itself; play stops first.
    source.avant = [this] { arreteLecture(); };
    source.table = [this, stereo](ExchangeText& t) {
        // The step is recomputed when the table is built, so rows and sent rate agree.
        pas.calcule(document.debut(), document.fin(), document.FreqEch());
        tableTabulo(t, document.son(), document.debut(), document.fin(), document.FreqEch(), pas.pasReg, stereo,
                    EnveloppeCB->isChecked());
    };
    source.sections = [this, stereo](ExchangeText& t, bool) {
        sectionsTabulo(t, stereo, fichierEstEnregistrement() ? QString() : document.NomFichier());
    };
    source.description = [this] {
        // The envelope is described with a step of 1; normal mode uses the export step.
        DescriptionTable d = descriptionSon(EnveloppeCB->isChecked() ? 1 : pas.pasReg);
        if (EnveloppeCB->isChecked())
            d.ajoute(QStringLiteral("Enveloppe"), QStringLiteral("amplitude crête à crête par bloc de 40 ms"));
        return d;
    };
    // A new Tabulo file is titled with the rate actually sent.
    pas.calcule(document.debut(), document.fin(), document.FreqEch());
    source.titre = titreAcquisition(document.FreqEch(), pas.pasReg);
    m_host.transfert().envoie(this, destination, source);
}

// Sends the spectrum through the same `Transfert` path as the samples, frozen at the press.
void TWaveForm::SpectreBtnClick(Destination destination)
{
    if (!spectre.valide)
        return;
    // The spectrum shown when the button is pressed, even if the sound goes on.
    const TspectreSon envoye = spectre;
    TableSource source;
    source.avant = [this] { arreteLecture(); };
    source.table = [envoye](ExchangeText& t) { AnalyseSon::tableSpectre(t, envoye); };
    source.sections = [](ExchangeText& t, bool) { AnalyseSon::sectionsSpectre(t); };
    source.description = [this, envoye] {
        DescriptionTable d = descriptionSon(1);
        // `debutFFT + 1` shows the first frame counted from 1.
        d.ajoute(QStringLiteral("Spectre"), QStringLiteral("2048 trames à partir de la trame %1").arg(envoye.debutFFT + 1));
        return d;
    };
    source.titre = envoye.titre();
    m_host.transfert().envoie(this, destination, source);
}

// ---------------------------------------------------------------- halving, views

void TWaveForm::DivBtnClick()
{
    // A rate under 2 would halve to 0, so it is refused.
    if (document.vide() || document.FreqEch() < 2)
        return;
    arreteLecture();
    document.diviseParDeux();
    // The recording rate and the saved settings follow the halved rate too.
    FreqEch = document.FreqEch();
    LabelFreq->setText(QStringLiteral("Fech=%1 Hz").arg(document.FreqEch()));
}

void TWaveForm::FFTSonagrammeClick(QAction* a)
{
    // Two toggles of one group: at most one down, both may be up.
    if (a->isChecked())
        (a == FFTBtn ? SonagrammeBtn : FFTBtn)->setChecked(false);
    // The third view is shown while either toggle is down.
    const bool visible = FFTBtn->isChecked() || SonagrammeBtn->isChecked();
    PaintBoxFFT->setVisible(visible);
    sonagrammeAction->setVisible(SonagrammeBtn->isChecked());
    spectreAction->setVisible(FFTBtn->isChecked());
    // Sizes are set before the analyses, so the view paints at its new height.
    placeVues();
    metsAJourAnalyses();
}

void TWaveForm::sonagrammeCBChange(int index)
{
    // Index 0 is linear; 1 and 2 give 2 and 3 decades of dB. Any other index, such as -1, leaves
    // the scale as it was.
    static constexpr int decades[3] = {0, 2, 3};
    if (index >= 0 && index < 3)
        sonagramme.decadedB = decades[index];
    PaintBoxFFT->update();
}

// Paints the sonagram when its toggle is down, otherwise the spectrum, or an invitation when no
// spectrum is valid.
void TWaveForm::PaintBoxFFTPaint(QPainter& p) const
{
    const QRect vue = PaintBoxFFT->rect();
    if (SonagrammeBtn->isChecked()) {
        p.fillRect(vue, palette().color(QPalette::Base));
        if (document.vide())
            return;
        // The selection view's mapping lines the columns up with the waveform above.
        m_vueSonagramme.peint(p, vue, sonagramme, document.FreqEch(), grapheZoom.mondeX.a, grapheZoom.mondeX.b,
                              palette());
        // White ticks, so they show over the sonagram's colours.
        peintGraduationsY(p, vue, graduationsSonagramme(), QColor(255, 255, 255));
        if (enLecture()) {
            // The sonagram follows the selection view, so the cursor uses that view's mapping.
            p.save();
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            p.setPen(QPen(QColor(255, 0, 0), 1));
            const int x = grapheZoom.Xecran(double(m_player->position()));
            p.drawLine(x, 0, x, vue.height());
            p.restore();
        }
        return;
    }
    if (!spectre.valide) {
        TvueFFT::peintInvite(p, vue, palette());
        return;
    }
    TvueFFT::peint(p, vue, spectre.spectre, spectre.maxi, spectre.freqEch, palette(), spectre.lignes);
    // The peak text, when there is one, goes bold in the top right corner.
    const QString pic = spectre.textePic();
    if (!pic.isEmpty()) {
        QFont f = p.font();
        f.setBold(true);
        p.setFont(f);
        p.setPen(palette().color(QPalette::Text));
        p.drawText(vue.adjusted(0, 4, -8, 0), Qt::AlignRight | Qt::AlignTop, pic);
    }
}

// Gives the whole-sound view half the window's height, measured from the splitter's top, and the
// third view a third of it when shown; the zoom takes the rest. Window 640 high, splitter top at
// 60 and 540 high, third view shown: 260, 540 - 260 - 213 = 67, and 213.
void TWaveForm::placeVues()
{
    const int h = Splitter->height();
    // Before the first layout the splitter has no height, and sizes would be meaningless.
    if (h <= 0)
        return;
    const int haut = std::max(40, height() / 2 - (Splitter->mapTo(this, QPoint(0, 0)).y()));
    const int fft = PaintBoxFFT->isVisible() ? height() / 3 : 0;
    Splitter->setSizes({haut, std::max(40, h - haut - fft), fft});
}

// ---------------------------------------------------------------- window

void TWaveForm::keyPressEvent(QKeyEvent* e)
{
    // Keys that `actionClavier` maps to a displacement move the mouse pointer; all others go to
    // the base window.
    const ActionClavier a = actionClavier(e->key(), e->modifiers());
    if (a.deplacement.isNull()) {
        QMainWindow::keyPressEvent(e);
        return;
    }
    QCursor::setPos(QCursor::pos() + a.deplacement);
}

// The drawing step depends on the view's width, so it follows every resize.
void TWaveForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    placeVues();
    if (!document.vide())
        pasTrace = pasTracePour(document.NbrePoints(), PaintBox->width());
}

void TWaveForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    placeVues();
}

// Stops play when the window loses activation, unless a modal dialog is active.
void TWaveForm::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
    // Leaving the window stops the sound, as closing the player did.
    if (e->type() == QEvent::ActivationChange && !isActiveWindow() && enLecture()
        && !QApplication::activeModalWidget())
        arreteLecture();
}

// Defaults are 11025 Hz, 8 bits and mode 0. A rate of 0 or above 192000 becomes 11025, so 96000 is
// kept and 250000 is not; bits other than 8 or 16 become 8.
ReglagesWav ReglagesWav::lit(const SectionReglages& s)
{
    ReglagesWav r;
    r.freq = quint32(s.valeur(QStringLiteral("freq"), 11025).toUInt());
    r.bits = s.entier(QStringLiteral("bits"), 8);
    r.mode = s.entier(QStringLiteral("Mode"), 0);
    // A damaged settings file must not give an impossible recording rate.
    if (r.freq == 0 || r.freq > 192000)
        r.freq = 11025;
    if (r.bits != 8 && r.bits != 16)
        r.bits = 8;
    return r;
}

void ReglagesWav::ecrit(SectionReglages& s) const
{
    s.ecrit(QStringLiteral("bits"), bits);
    s.ecrit(QStringLiteral("freq"), freq);
    s.ecrit(QStringLiteral("Mode"), mode);
}

// Saves the current rate, which may come from the last sound loaded or halved, not only from the
// Mode dialog.
void TWaveForm::ecritIni()
{
    SectionReglages s(m_host.fichierIni(), ReglagesWav::section);
    ReglagesWav{FreqEch, NBits, IndexMode}.ecrit(s);
}

void TWaveForm::QuitterBtnClick()
{
    changeDF = true;
    close();
}

// Stops play, discards a recording in progress, cancels a pending stop, then saves the settings
// and hands the host back to no mode.
void TWaveForm::closeEvent(QCloseEvent* e)
{
    arreteLecture();
    if (m_recorder && m_recorder->enregistre())
        m_recorder->abandonne();
    // The pending stop will never run now that the timer stops, so its wait cursor and buttons are
    // undone here; the recording was already discarded just above.
    if (stopEnCours) {
        stopEnCours = false;
        Timer1.stop();
        QApplication::restoreOverrideCursor();
        StopBtn->setEnabled(false);
        EnregistrerBtn->setEnabled(true);
    }
    ecritIni();
    TabuloBtn->ecritReglages(m_host.fichierIni());
    m_host.setMode(mNone);
    e->accept();
}
