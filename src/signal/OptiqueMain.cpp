/*
 * Main window of the light-intensity tool. It loads a picture from a file or a webcam frame into
 * ProfilIntensite, lets the user drag the origin, direction and scale marks over it, and plots the
 * intensity profile along that line under the picture with a Tgraphe. Side-panel edits, drags and
 * keyboard moves all lead to CalculeProfil, which reads the fields into m_profil, recomputes,
 * copies the curves into the graph and repaints; m_calcul stops nested calls. NomFichier is shared
 * state: empty means no picture, and "Webcam" means the preview is live, and CalculeProfil does
 * nothing in either case. Settings come from the host's ini file before the widgets are built and
 * are written back on close.
 */
#include "OptiqueMain.h"

#include "AtomicFile.h"
#include "BarreEtat.h"
#include "Curseurs.h"
#include "ExportOptique.h"
#include "FichierIni.h"
#include "ImageLoader.h"
#include "NumberText.h"
#include "ToolHost.h"
#include "ZoneDessin.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QScrollBar>
#include "SectionReglages.h"
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>
#include <functional>
#include <stdexcept>

using enum ProfilIntensite::TstyleDrag;

namespace {

// Gamma is kept between 1 and 3 by the arrow buttons, a tenth per click.
constexpr double kGammaMin = 1.0, kGammaMax = 3.0, kGammaPas = 0.1;
constexpr int kLargeurPanneau = 210;

// Indexed like CameraSource::Reglage, since branche casts the row number to that type.
const char* const kNomsReglages[3] = {"Gain", "Exposition", "Luminosité"};
// Index i is the power of 1000 that divides the typed value in litChamps, so "µm" (2) divides it
// by one million.
const char* const kUnites[4] = {"m", "mm", "µm", "nm"};

// Text before "|" is the tip, after it the status line; without "|" both.
void indice(QAction* a, const QString& hint)
{
    // Example: "|Direction" gives an empty tooltip and "Direction" on the status line.
    const int i = hint.indexOf(QLatin1Char('|'));
    a->setToolTip(i < 0 ? hint : hint.left(i));
    a->setStatusTip(i < 0 ? hint : hint.mid(i + 1));
}
void indice(QWidget* w, const QString& hint)
{
    const int i = hint.indexOf(QLatin1Char('|'));
    w->setToolTip(i < 0 ? hint : hint.left(i));
    w->setStatusTip(i < 0 ? hint : hint.mid(i + 1));
}

QString extensionMajuscule(const QString& nom)
{
    return QFileInfo(nom).suffix().toUpper();
}

} // namespace

// Delegates with the platform's camera source from creeCameraSource.
TOptiqueForm::TOptiqueForm(ToolHost& h, QWidget* parent) : TOptiqueForm(h, creeCameraSource(), parent) {}

TOptiqueForm::TOptiqueForm(ToolHost& h, std::unique_ptr<CameraSource> camera, QWidget* parent)
    : QMainWindow(parent), host(h), m_camera(std::move(camera))
{
    setWindowTitle(QStringLiteral("KINEXO : lecture d'intensité lumineuse pour Tabulo"));
    // Closing only hides the window, so the same form, and its settings, is used again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Reset reports the reset scale through informe.
    informe = [this](const QString& t) { QMessageBox::information(this, windowTitle(), t); };
    chargeCurseurs();
    repertoire = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation) + QChar('/');
    fichierImage = host.appDataDir() + QStringLiteral("interf.bmp");
    // The abscissa of each profile point is its own index.
    for (int i = indiceMin; i <= indiceMax; ++i)
        graphe.ValeurX[i] = i;
    // A 5 % margin above 1 and below 0 keeps extreme values off the frame.
    graphe.mondeY.SetMinMax(-0.05, 1.05);
    // Must run before construit, which takes initial widget values from m_profil and largeurTrait.
    litReglages();
    construit();
    branche();
    AfficheChamps();
    // Shows the camera controls only when a device exists.
    RafraichitCamera();
    resize(1100, 760);
    setWindowState(windowState() | Qt::WindowMaximized);
}

TOptiqueForm::~TOptiqueForm()
{
    // Stops the camera preview before the camera source goes.
    if (m_camera)
        m_camera->arreteApercu();
}

void TOptiqueForm::construit()
{
    auto* barre = addToolBar(QStringLiteral("Outils"));
    barre->setMovable(false);
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ChargerBtn = barre->addAction(QStringLiteral("Charger"), this, &TOptiqueForm::ChargerBtnClick);
    indice(ChargerBtn, QStringLiteral("Ouverture d'un fichier image"));
    OptionsBtn = barre->addAction(QStringLiteral("Options"));
    // The video device's own settings dialog does not exist on this system.
    OptionsBtn->setEnabled(false);
    DeviceCB = new QComboBox(this);
    DeviceCB->setObjectName(QStringLiteral("DeviceCB"));
    DeviceCB->setMinimumContentsLength(16);
    // The action is kept so that RafraichitCamera can hide the device list when there is only one
    // device.
    DeviceAct = barre->addWidget(DeviceCB);
    WebcamBtn = barre->addAction(QStringLiteral("Webcam"));
    WebcamBtn->setCheckable(true);
    indice(WebcamBtn, QStringLiteral("Connecter une webcam"));
    AcquisitionBtn = barre->addAction(QStringLiteral("Acquisition"), this, &TOptiqueForm::AcquisitionBtnClick);
    // Enabled only while the preview runs, by WebcamBtnClick.
    AcquisitionBtn->setEnabled(false);
    barre->addSeparator();
    TabuloBtn = barre->addAction(QStringLiteral("Tabulo"), this, &TOptiqueForm::TabuloBtnClick);
    indice(TabuloBtn, QStringLiteral("|Envoi de données vers Tabulo"));
    SauverBtn = barre->addAction(QStringLiteral("Sauver"), this, &TOptiqueForm::SauverBtnClick);
    indice(SauverBtn, QStringLiteral("Sauvegarde de la courbe dans un fichier texte"));
    EnregistrerBtn = barre->addAction(QStringLiteral("Enregistrer"), this, &TOptiqueForm::EnregistrerBtnClick);
    indice(EnregistrerBtn, QStringLiteral("Enregistrer l'image"));
    barre->addSeparator();
    QuitterBtn = barre->addAction(QStringLiteral("Quitter"), this, &QWidget::close);
    // Exports stay disabled until Reset sees a loaded picture.
    for (QAction* a : {TabuloBtn, SauverBtn, EnregistrerBtn})
        a->setEnabled(false);

    auto* centre = new QWidget(this);
    auto* hl = new QHBoxLayout(centre);
    hl->setContentsMargins(2, 2, 2, 2);
    auto* panneau = new QWidget(centre);
    panneau->setFixedWidth(kLargeurPanneau);
    auto* vl = new QVBoxLayout(panneau);
    vl->setContentsMargins(0, 0, 0, 0);

    // One hidden row per camera setting; RafraichitCamera shows a row only during the preview and
    // when the camera gives a range for it.
    for (int r = 0; r < 3; ++r) {
        auto* ligne = new QGroupBox(QString::fromUtf8(kNomsReglages[r]), panneau);
        ligne->setObjectName(QStringLiteral("Reglage%1").arg(r));
        auto* l = new QHBoxLayout(ligne);
        auto* barreR = new QSlider(Qt::Horizontal, ligne);
        barreR->setAccessibleName(QString::fromUtf8(kNomsReglages[r]));
        auto* raz = new QPushButton(QStringLiteral("RàZ"), ligne);
        raz->setAccessibleName(QStringLiteral("RàZ ") + QString::fromUtf8(kNomsReglages[r]));
        l->addWidget(barreR, 1);
        l->addWidget(raz);
        ligne->setVisible(false);
        vl->addWidget(ligne);
        Reglages[std::size_t(r)] = {ligne, barreR, raz};
    }
    TailleBox = new QGroupBox(QStringLiteral("Taille"), panneau);
    TailleCB = new QComboBox(TailleBox);
    TailleCB->setObjectName(QStringLiteral("TailleCB"));
    (new QVBoxLayout(TailleBox))->addWidget(TailleCB);
    vl->addWidget(TailleBox);

    auto* lissage = new QGroupBox(QStringLiteral("Lissage"), panneau);
    MoyenneSE = new QSpinBox(lissage);
    MoyenneSE->setObjectName(QStringLiteral("MoyenneSE"));
    MoyenneSE->setRange(0, ProfilIntensite::kMoyenneMax);
    MoyenneSE->setValue(m_profil.MoyenneSE);
    indice(MoyenneSE, QStringLiteral("Lissage entre prenant la moyenne sur x lignes au-dessus et en-dessous"));
    (new QVBoxLayout(lissage))->addWidget(MoyenneSE);
    vl->addWidget(lissage);

    auto* echelle = new QGroupBox(panneau);
    auto* el = new QVBoxLayout(echelle);
    EchelleLabel = new QLabel(echelle);
    EchelleEdit = new QLineEdit(echelle);
    EchelleEdit->setObjectName(QStringLiteral("EchelleEdit"));
    // Accepts only digits and the characters , . % and '; the number itself is parsed by
    // LitNombre.
    EchelleEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.%']*")), EchelleEdit));
    EchelleLabel->setBuddy(EchelleEdit);
    UniteCB = new QComboBox(echelle);
    UniteCB->setObjectName(QStringLiteral("UniteCB"));
    for (const char* u : kUnites)
        UniteCB->addItem(QString::fromUtf8(u));
    indice(UniteCB, QStringLiteral("Unité de l'échelle"));
    auto* champ = new QHBoxLayout;
    champ->addWidget(EchelleEdit, 1);
    champ->addWidget(UniteCB);
    el->addWidget(EchelleLabel);
    el->addLayout(champ);
    vl->addWidget(echelle);

    auto* dimension = new QGroupBox(QStringLiteral("Dimension"), panneau);
    auto* dl = new QVBoxLayout(dimension);
    EchelleRG = new QButtonGroup(this);
    const char* const choix[3] = {"Echelle", "Pixel", "Index"};
    for (int k = 0; k < 3; ++k) {
        auto* b = new QRadioButton(QString::fromUtf8(choix[k]), dimension);
        // Button ids 0..2 are cast to TypeEchelle when clicked.
        EchelleRG->addButton(b, k);
        dl->addWidget(b);
    }
    // litReglages clamps the dimension to 0..2, so this button always exists.
    EchelleRG->button(int(m_profil.dimension))->setChecked(true);
    vl->addWidget(dimension);

    auto* largeur = new QGroupBox(QStringLiteral("Largeur du tracé"), panneau);
    LargeurSE = new QSpinBox(largeur);
    LargeurSE->setObjectName(QStringLiteral("LargeurSE"));
    LargeurSE->setRange(1, 5);
    LargeurSE->setValue(largeurTrait);
    indice(LargeurSE, QStringLiteral("|Largeur du tracé de l'échelle sur l'image (en pixel original)"));
    (new QVBoxLayout(largeur))->addWidget(LargeurSE);
    vl->addWidget(largeur);

    auto* couleurs = new QGroupBox(QStringLiteral("Couleurs exploitées"), panneau);
    auto* cl = new QHBoxLayout(couleurs);
    auto bouton = [couleurs, cl](const QString& texte, const QString& nom) {
        auto* b = new QToolButton(couleurs);
        b->setText(texte);
        b->setAccessibleName(nom);
        b->setCheckable(true);
        // Every colour starts selected.
        b->setChecked(true);
        b->setMinimumWidth(36);
        cl->addWidget(b);
        return b;
    };
    BBtn = bouton(QStringLiteral("B"), QStringLiteral("bleu"));
    RBtn = bouton(QStringLiteral("R"), QStringLiteral("rouge"));
    VBtn = bouton(QStringLiteral("V"), QStringLiteral("vert"));
    couleursBoutons();
    vl->addWidget(couleurs);

    auto* gamma = new QGroupBox(QStringLiteral("Gamma"), panneau);
    auto* gl = new QHBoxLayout(gamma);
    GammaEdit = new QLineEdit(gamma);
    GammaEdit->setObjectName(QStringLiteral("GammaEdit"));
    GammaEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,.%']*")), GammaEdit));
    auto* plus = new QToolButton(gamma);
    plus->setArrowType(Qt::UpArrow);
    plus->setAccessibleName(QStringLiteral("Gamma plus"));
    plus->setObjectName(QStringLiteral("GammaPlus"));
    auto* moins = new QToolButton(gamma);
    moins->setArrowType(Qt::DownArrow);
    moins->setAccessibleName(QStringLiteral("Gamma moins"));
    moins->setObjectName(QStringLiteral("GammaMoins"));
    gl->addWidget(GammaEdit, 1);
    gl->addWidget(plus);
    gl->addWidget(moins);
    connect(plus, &QToolButton::clicked, this, [this] { gammaPas(kGammaPas); });
    connect(moins, &QToolButton::clicked, this, [this] { gammaPas(-kGammaPas); });
    vl->addWidget(gamma);

    // Takes the keyboard while points are handled: keys move the mouse pointer.
    EditBidon = new QLineEdit(panneau);
    EditBidon->setObjectName(QStringLiteral("EditBidon"));
    // A one-pixel field that holds the keyboard focus, so that eventFilter can turn keys into
    // pointer moves.
    EditBidon->setFixedSize(1, 1);
    EditBidon->setFrame(false);
    EditBidon->installEventFilter(this);
    vl->addWidget(EditBidon);
    vl->addStretch(1);
    hl->addWidget(panneau);

    auto* droite = new QWidget(centre);
    auto* dr = new QVBoxLayout(droite);
    dr->setContentsMargins(0, 0, 0, 0);
    dr->setSpacing(2);
    Pages = new QStackedWidget(droite);
    Defilement = new QScrollArea(Pages);
    auto* vue = new ZoneDessin;
    vue->setObjectName(QStringLiteral("Image"));
    vue->setMouseTracking(true);
    // Size 0 until Reset sets it to the picture's size, which the scroll area then scrolls.
    vue->setFixedSize(0, 0);
    vue->peint = [this](QPainter& p) { peintImage(p); };
    vue->presse = [this](QMouseEvent* e) { ImageMouseDown(e); };
    vue->bouge = [this](QMouseEvent* e) { ImageMouseMove(e); };
    vue->relache = [this](QMouseEvent* e) { ImageMouseUp(e); };
    ImageVue = vue;
    Defilement->setWidget(vue);
    Pages->addWidget(Defilement);
    // The second page shows the webcam preview instead of the picture.
    ApercuDefilement = new QScrollArea(Pages);
    ApercuLabel = new QLabel;
    ApercuLabel->setObjectName(QStringLiteral("Apercu"));
    ApercuDefilement->setWidget(ApercuLabel);
    Pages->addWidget(ApercuDefilement);
    dr->addWidget(Pages, 1);
    auto* graphique = new ZoneDessin(droite);
    graphique->setObjectName(QStringLiteral("IntensitePB"));
    graphique->peint = [this](QPainter& p) { peintIntensite(p); };
    // A new height changes the mapping, so the graph is placed again.
    graphique->redimension = [this] { placeGraphe(); };
    IntensitePB = graphique;
    dr->addWidget(IntensitePB);
    hl->addWidget(droite, 1);
    setCentralWidget(centre);

    setStatusBar(new BarreEtat(this));
    // A permanent widget, so the saturation count is not replaced by status tips.
    SaturesLabel = new QLabel(this);
    SaturesLabel->setObjectName(QStringLiteral("SaturesLabel"));
    statusBar()->addPermanentWidget(SaturesLabel);
}

void TOptiqueForm::branche()
{
    connect(MoyenneSE, &QSpinBox::valueChanged, this, [this](int v) {
        m_profil.MoyenneSE = v;
        CalculeProfil();
    });
    // Runs on Enter or loss of focus, not on each keystroke.
    connect(EchelleEdit, &QLineEdit::editingFinished, this, [this] { CalculeProfil(); });
    connect(GammaEdit, &QLineEdit::editingFinished, this, [this] { CalculeProfil(); });
    connect(UniteCB, &QComboBox::currentIndexChanged, this, [this] { CalculeProfil(); });
    connect(EchelleRG, &QButtonGroup::idClicked, this, [this](int id) {
        // The value typed for the old dimension is stored first; AfficheChamps then shows the
        // stored value of the new one.
        litChamps();
        m_profil.dimension = TypeEchelle(id);
        AfficheChamps();
        ImageVue->update();
        CalculeProfil();
    });
    connect(LargeurSE, &QSpinBox::valueChanged, this, [this](int v) {
        // The width only changes the marks drawn on the picture, so no recomputation is needed.
        largeurTrait = v;
        ImageVue->update();
    });
    for (QToolButton* b : {BBtn, RBtn, VBtn})
        connect(b, &QToolButton::toggled, this, [this] {
            couleursBoutons();
            CalculeProfil();
        });
    // The graph follows the horizontal scrolling of the picture.
    connect(Defilement->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeGraphe(); });
    connect(WebcamBtn, &QAction::toggled, this, &TOptiqueForm::WebcamBtnClick);
    connect(DeviceCB, &QComboBox::currentIndexChanged, this, &TOptiqueForm::DeviceCBChange);
    connect(TailleCB, &QComboBox::currentIndexChanged, this, &TOptiqueForm::TailleCBChange);
    for (int r = 0; r < 3; ++r) {
        const auto reglage = CameraSource::Reglage(r);
        connect(Reglages[std::size_t(r)].barre, &QSlider::valueChanged, this,
                [this, reglage](int v) { reglageChange(reglage, v); });
        connect(Reglages[std::size_t(r)].raz, &QPushButton::clicked, this, [this, reglage] { razReglage(reglage); });
    }
    if (m_camera) {
        connect(m_camera.get(), &CameraSource::peripheriquesChanges, this, &TOptiqueForm::RafraichitCamera);
        // The latest preview frame is kept in m_apercu and shown at its own size.
        connect(m_camera.get(), &CameraSource::imageApercu, this, [this](const QImage& im) {
            m_apercu = im;
            ApercuLabel->setPixmap(QPixmap::fromImage(im));
            ApercuLabel->resize(im.size());
        });
        connect(m_camera.get(), &CameraSource::imageCapturee, this, &TOptiqueForm::imageWebcam);
        connect(m_camera.get(), &CameraSource::erreur, this, [this](const QString& m) {
            // Undoes the wait cursor that AcquisitionBtnClick may have set, stops the preview and
            // shows the message.
            QApplication::restoreOverrideCursor();
            arreteWebcam();
            QMessageBox::warning(this, windowTitle(), m);
            RafraichitCamera();
        });
    }
}

// ---- settings ----

void TOptiqueForm::litReglages()
{
    const SectionReglages ini(host.fichierIni(), QStringLiteral("Optique"));
    // An unreadable value gives the default, and an out-of-range one is clamped. Example: Largeur
    // "9" becomes 5.
    auto entier = [&ini](const char* cle, int defaut, int mini, int maxi) {
        bool ok = false;
        const int v = ini.texte(QLatin1String(cle)).toInt(&ok);
        return ok ? std::clamp(v, mini, maxi) : defaut;
    };
    // A zero, negative or non-finite value gives the default.
    auto reel = [&ini](const char* cle, double defaut) {
        bool ok = false;
        const double v = ini.texte(QLatin1String(cle)).toDouble(&ok);
        return ok && std::isfinite(v) && v > 0 ? v : defaut;
    };
    largeurTrait = entier("Largeur", 1, 1, 5);
    // The save dialog offers two filters and the open dialog five, hence these ranges.
    FilterSave = entier("FilterSave", 0, 0, 1);
    FilterOpen = entier("FilterOpen", 0, 0, 4);
    m_profil.longueurEchelle = reel("Echelle", ProfilIntensite::kLongueurDefaut);
    m_profil.Gamma = reel("Gamma", 1.0);
    m_profil.dimPixel = reel("Pixel", 1.4e-05);
    m_profil.dimension = TypeEchelle(entier("TypeEchelle", 0, 0, 2));
    m_profil.MoyenneSE = entier("Moyenne", 0, 0, ProfilIntensite::kMoyenneMax);
}

void TOptiqueForm::ecritReglages() const
{
    SectionReglages ini(host.fichierIni(), QStringLiteral("Optique"));
    ini.ecrit(QStringLiteral("Largeur"), largeurTrait);
    ini.ecrit(QStringLiteral("FilterSave"), FilterSave);
    ini.ecrit(QStringLiteral("FilterOpen"), FilterOpen);
    // 17 significant digits bring a double back exactly when it is read.
    ini.ecrit(QStringLiteral("Echelle"), QString::number(m_profil.longueurEchelle, 'g', 17));
    ini.ecrit(QStringLiteral("Gamma"), QString::number(m_profil.Gamma, 'g', 17));
    ini.ecrit(QStringLiteral("Pixel"), QString::number(m_profil.dimPixel, 'g', 17));
    ini.ecrit(QStringLiteral("TypeEchelle"), int(m_profil.dimension));
    ini.ecrit(QStringLiteral("Moyenne"), MoyenneSE->value());
    ini.enregistre();
}

// ---- window events ----

void TOptiqueForm::closeEvent(QCloseEvent* e)
{
    arreteWebcam();
    // The webcam is stopped before the settings are written, then the host is told that no tool is
    // active.
    ecritReglages();
    host.setMode(mNone);
    e->accept();
}

void TOptiqueForm::hideEvent(QHideEvent* e)
{
    // A hidden window does not keep the camera running.
    arreteWebcam();
    QMainWindow::hideEvent(e);
}

void TOptiqueForm::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Devices may have appeared or gone while the window was hidden.
    RafraichitCamera();
}

void TOptiqueForm::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // The profile box takes a quarter of the client height; the points do not move.
    IntensitePB->setFixedHeight(std::max(40, centralWidget()->height() / 4));
}

// ---- loading ----

void TOptiqueForm::ChargerBtnClick()
{
    // Every picture first: a folder of JPEG photos must not look empty.
    QFileDialog fd(this, QStringLiteral("Ouverture d'un fichier image"), repertoire,
                   filtreToutesImages()
                       + QStringLiteral(";;Bitmap (*.bmp *.BMP);;Jpeg (*.jpg *.jpeg *.JPG *.JPEG);;Gif (*.gif *.GIF);;"
                                        "Png (*.png *.PNG)"));
    fd.setObjectName(QStringLiteral("ChargerDialog"));
    fd.setAcceptMode(QFileDialog::AcceptOpen);
    fd.setFileMode(QFileDialog::ExistingFile);
    fd.setDefaultSuffix(QStringLiteral("jpg"));
    const QStringList filtres = fd.nameFilters();
    // Reopens on the filter used last time.
    fd.selectNameFilter(filtres.value(FilterOpen));
    // The non-native dialog is used only under the offscreen platform.
    fd.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return;
    // A filter not in the list counts as the first one.
    FilterOpen = std::max(0, int(filtres.indexOf(fd.selectedNameFilter())));
    ChargeFichier(fd.selectedFiles().constFirst());
}

bool TOptiqueForm::ChargeFichier(const QString& nom)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString chemin = nom;
    QString erreur, avertissement;
    QImage im;
    try {
        // A GIF is converted by the host first, and the converted path becomes NomFichier.
        if (extensionMajuscule(nom) == QLatin1String("GIF"))
            chemin = host.ConvertitGifBmp(nom);
        im = chargeImage(chemin, &erreur, &avertissement);
    } catch (const std::exception& ex) {
        erreur = QString::fromStdString(ex.what());
    }
    QApplication::restoreOverrideCursor();
    if (im.isNull()) {
        QMessageBox::warning(this, windowTitle(),
                             erreur.isEmpty() ? QStringLiteral("Impossible de lire l'image %1").arg(QFileInfo(nom).fileName())
                                              : erreur);
        return false;
    }
    // A picture cut short is shown as far as it could be read, and the user is told.
    if (!avertissement.isEmpty())
        QMessageBox::warning(this, QStringLiteral("Image incomplète"), avertissement);
    // A JPEG or PNG is decoded in memory: no copy is written beside the user's file.
    arreteWebcam();
    // Tells placePoints whether there were marks to keep from an earlier picture.
    const bool precedente = m_profil.aImage();
    m_profil.setImage(im);
    NomFichier = chemin;
    Reset(precedente);
    return true;
}

void TOptiqueForm::Reset(bool imagePrecedente)
{
    ImageVue->setFixedSize(m_profil.LargeurI, m_profil.HauteurI);
    // When the marks had to be reset, the fields are shown again with the reset values.
    if (!m_profil.placePoints(imagePrecedente)) {
        AfficheChamps();
        // Said only where the scale is in use; the pair is consistent again in any case.
        if (m_profil.dimension == teEchelle && !NomFichier.isEmpty())
            informe(texteEchelleRemise());
    }
    // No mark is being dragged on the new picture.
    BorneSelect = BorneSelectUp = bsNone;
    m_profil.vide();
    setWindowTitle(QStringLiteral("Lecture d'images pour Tabulo") + QStringLiteral(" [")
                   + QFileInfo(NomFichier).fileName() + QChar(']'));
    const bool fichier = !NomFichier.isEmpty();
    // Exports are enabled only when a picture has a name.
    for (QAction* a : {TabuloBtn, EnregistrerBtn, SauverBtn})
        a->setEnabled(fichier);
    if (!fichier)
        return;
    Pages->setCurrentWidget(Defilement);
    ImageVue->update();
    CalculeProfil();
    // Gives the focus to EditBidon, so the keys move the pointer straight away.
    EditBidon->setFocus();
}

QString TOptiqueForm::texteEchelleRemise()
{
    return QStringLiteral("L'échelle placée sur l'image précédente sort de celle-ci : elle revient à sa place "
                          "par défaut, avec la longueur ")
           + TexteNombreUnite(ProfilIntensite::kLongueurDefaut, QStringLiteral("m"))
           + QStringLiteral(". Placez-la sur une longueur connue et indiquez cette longueur.");
}

// ---- the profile ----

void TOptiqueForm::litChamps()
{
    const std::optional<double> g = LitNombre(GammaEdit->text());
    // An unreadable or non-positive gamma becomes 1 without a warning.
    m_profil.Gamma = g && std::isfinite(*g) && *g > 0 ? *g : 1.0;
    // In index mode there is no length to read.
    if (m_profil.dimension == teIndex)
        return;
    const std::optional<double> v = LitNombre(EchelleEdit->text());
    // A bad length is refused with a warning, and the field shows the stored value again.
    if (!v || !std::isfinite(*v) || *v <= 0) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Echelle incorrecte"));
        AfficheChamps();
        return;
    }
    // Converted to metres. Example: 5 in "mm" (index 1) gives 0.005.
    const double metres = *v / std::pow(1000.0, UniteCB->currentIndex());
    (m_profil.dimension == teEchelle ? m_profil.longueurEchelle : m_profil.dimPixel) = metres;
}

void TOptiqueForm::CalculeProfil()
{
    // Skipped while a computation runs, without a picture, or during the webcam preview.
    if (m_calcul || NomFichier.isEmpty() || !m_profil.aImage() || NomFichier == QLatin1String("Webcam"))
        return;
    m_calcul = true;
    // A few milliseconds: no hourglass flickering at every move of a drag.
    const bool sablier = BorneSelect == bsNone;
    if (sablier)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    m_profil.rouge = RBtn->isChecked();
    m_profil.vert = VBtn->isChecked();
    m_profil.bleu = BBtn->isChecked();
    litChamps();
    m_profil.MoyenneSE = MoyenneSE->value();
    m_profil.calcule();
    // If calcule() changed vert, V is checked again with its signal blocked, so no second
    // computation starts.
    if (m_profil.vert != VBtn->isChecked()) {
        const QSignalBlocker b(VBtn);
        VBtn->setChecked(true);
        couleursBoutons();
    }
    // Copies the four curves over Debut..Fin only; the graph draws only that range.
    for (Tvecteur* v : {&graphe.ValeurY, &graphe.rougeY, &graphe.vertY, &graphe.bleuY}) {
        const Tvecteur& source = v == &graphe.ValeurY ? m_profil.ValeurY
                                 : v == &graphe.rougeY ? m_profil.rougeY
                                 : v == &graphe.vertY  ? m_profil.vertY
                                                       : m_profil.bleuY;
        for (int i = m_profil.Debut; i <= m_profil.Fin; ++i)
            (*v)[i] = source[i];
    }
    ImageVue->update();
    // Sets the graph's mapping for the new range, then repaints it.
    placeGraphe();
    montreSatures();
    if (sablier)
        QApplication::restoreOverrideCursor();
    m_calcul = false;
}

QString TOptiqueForm::texteSatures() const
{
    const int n = m_profil.nombreSatures();
    // Says nothing without a picture or without a saturated point.
    if (n == 0 || NomFichier.isEmpty())
        return QString();
    return n == 1 ? QStringLiteral("1 point saturé") : QStringLiteral("%1 points saturés").arg(n);
}

void TOptiqueForm::montreSatures()
{
    SaturesLabel->setText(texteSatures());
    // Magenta, like the circles that peintIntensite draws around saturated points.
    SaturesLabel->setStyleSheet(m_profil.nombreSatures() ? QStringLiteral("color: rgb(200, 0, 200)") : QString());
}

void TOptiqueForm::AfficheChamps()
{
    const TypeEchelle t = m_profil.dimension;
    const bool champ = t != teIndex;
    const QString label = t == teEchelle ? QStringLiteral("Longueur de l'échelle")
                          : t == tePixel ? QStringLiteral("Dimension du pixel")
                                         : QString();
    EchelleLabel->setText(label);
    EchelleEdit->setVisible(champ);
    UniteCB->setVisible(champ);
    indice(EchelleEdit, label + QChar(' ') + QStringLiteral("(validez avec Entrée)"));
    {
        // Blocked because setting the unit index would otherwise start CalculeProfil.
        const QSignalBlocker b(UniteCB);
        if (champ) {
            int code = 0;
            EchelleEdit->setText(TexteMantisse(t == teEchelle ? m_profil.longueurEchelle : m_profil.dimPixel, code));
            UniteCB->setCurrentIndex(code);
        } else {
            EchelleEdit->clear();
        }
    }
    GammaEdit->setText(TexteNombre(m_profil.Gamma));
}

void TOptiqueForm::couleursBoutons()
{
    BBtn->setStyleSheet(QStringLiteral("color: rgb(0, 0, 255); font-weight: bold"));
    RBtn->setStyleSheet(QStringLiteral("color: rgb(255, 0, 0); font-weight: bold"));
    VBtn->setStyleSheet(QStringLiteral("color: rgb(0, 128, 0); font-weight: bold"));
}

void TOptiqueForm::gammaPas(double pas)
{
    const std::optional<double> g = LitNombre(GammaEdit->text());
    // An unreadable gamma counts as 1 before the step.
    double v = g && std::isfinite(*g) ? *g : 1.0;
    // Tenths kept exact: 1.2 + 0.1 shows 1.3, not 1.3000000000000003.
    v = std::clamp(std::round((v + pas) * 10) / 10, kGammaMin, kGammaMax);
    m_profil.Gamma = v;
    GammaEdit->setText(TexteNombre(v));
    CalculeProfil();
}

// ---- painting ----

void TOptiqueForm::peintDessin(QPainter& p) const
{
    const DessinProfil d = m_profil.dessin();
    // Inverted colours: the marks show on dark fringes and bright ones alike.
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setBrush(Qt::NoBrush);
    // FlatCap makes the lines end exactly at their points, whatever the width.
    p.setPen(QPen(Qt::white, largeurTrait, Qt::SolidLine, Qt::FlatCap));
    for (const QLine& l : d.lignes)
        p.drawLine(l);
    p.drawEllipse(d.cercle);
    p.setPen(QPen(Qt::white, 1));
    for (const QLine& l : d.lignesFines)
        p.drawLine(l);
    // Restores normal drawing for whatever is painted next.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void TOptiqueForm::peintImage(QPainter& p) const
{
    if (!m_profil.aImage())
        return;
    p.drawImage(0, 0, m_profil.image());
    // The marks are drawn only on a named picture.
    if (!NomFichier.isEmpty())
        peintDessin(p);
}

QImage TOptiqueForm::imageAffichee() const
{
    // The marks are drawn on a 32-bit copy, which is then converted to 24 bits for the writers.
    QImage im = m_profil.image().convertToFormat(QImage::Format_RGB32);
    QPainter p(&im);
    peintDessin(p);
    p.end();
    return im.convertToFormat(QImage::Format_RGB888);
}

// Under the image: the plot spans the picture's width and follows its scrolling. Set when
// the profile, the scrolling or the box's size changes.
void TOptiqueForm::placeGraphe()
{
    const int decalage = Defilement->horizontalScrollBar()->value();
    // Spans the picture's width, moved left by the scroll offset, so the plot scrolls with the
    // picture.
    graphe.LimiteCourbe = {-decalage, 0, m_profil.LargeurI - decalage, IntensitePB->height()};
    graphe.debutG = m_profil.Debut;
    graphe.finG = m_profil.Fin;
    graphe.mondeX.SetMinMax(m_profil.Debut, m_profil.Fin);
    graphe.withBlue = m_profil.bleu;
    graphe.withRed = m_profil.rouge;
    graphe.withGreen = m_profil.vert;
    // Skipped for a single-point range, where the x mapping would divide by zero.
    if (m_profil.Debut != m_profil.Fin)
        graphe.coefficients();
    IntensitePB->update();
}

void TOptiqueForm::peintIntensite(QPainter& p) const
{
    p.fillRect(IntensitePB->rect(), Qt::white);
    // The same condition as in placeGraphe, so an unset mapping is never used.
    if (m_profil.Debut == m_profil.Fin || NomFichier.isEmpty())
        return;
    graphe.DrawG(p);
    if (m_profil.nombreSatures()) {
        // Saturated samples: their ratios are false.
        p.setPen(QPen(QColor(200, 0, 200), 1));
        p.setBrush(QColor(255, 0, 255));
        // Each saturated point is circled on the main curve.
        for (int i = m_profil.Debut; i <= m_profil.Fin; ++i) {
            if (!m_profil.sature(i))
                continue;
            int x, y;
            graphe.WindowXY(graphe.ValeurX[i], m_profil.ValeurY[i], x, y);
            p.drawEllipse(QPoint(x, y), 2, 2);
        }
    }
}

// ---- mouse and keyboard ----

void TOptiqueForm::ImageMouseDown(QMouseEvent* e)
{
    // Ignored without a picture or while the preview page is shown.
    if (NomFichier.isEmpty() || Pages->currentWidget() != Defilement)
        return;
    // Which mark, if any, lies under the click.
    BorneSelect = m_profil.repereSous(e->position().toPoint());
    if (BorneSelect != bsNone)
        EditBidon->setFocus();
    else
        BorneSelectUp = bsNone;
}

void TOptiqueForm::ImageMouseMove(QMouseEvent* e)
{
    if (NomFichier.isEmpty() || Pages->currentWidget() != Defilement)
        return;
    const QPoint p = e->position().toPoint();
    // With a button held this is a drag, and Shift asks deplace to align.
    if (e->buttons() & (Qt::LeftButton | Qt::RightButton)) {
        Glisse(p, e->modifiers() & Qt::ShiftModifier);
        return;
    }
    const ProfilIntensite::TstyleDrag r = m_profil.repereSous(p);
    QString hint;
    switch (r) {
    case bsOrigine:
        ImageVue->setCursor(curseur(crCibleMove));
        hint = QStringLiteral("|Origine des coordonnées");
        break;
    case bsDirection:
        ImageVue->setCursor(Qt::PointingHandCursor);
        hint = QStringLiteral("|Direction");
        break;
    case bsEchelle1:
    case bsEchelle2:
        ImageVue->setCursor(curseur(crCibleMove));
        hint = QStringLiteral("|Echelle");
        break;
    case bsNone:
        ImageVue->unsetCursor();
        break;
    }
    // Each hint starts with "|", so the tooltip is empty and the text goes to the status line
    // only.
    indice(ImageVue, hint);
    afficheConseil(hint.mid(1));
}

bool TOptiqueForm::afficheConseil(const QString& conseil)
{
    if (conseil.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(conseil);
    return true;
}

void TOptiqueForm::ImageMouseUp(QMouseEvent* e)
{
    if (NomFichier.isEmpty() || Pages->currentWidget() != Defilement)
        return;
    // Takes the final position, recomputes, then records which mark was dragged last.
    Glisse(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier);
    CalculeProfil();
    BorneSelectUp = BorneSelect;
    BorneSelect = bsNone;
}

void TOptiqueForm::Glisse(QPoint p, bool aligne)
{
    if (BorneSelect == bsNone)
        return;
    // Nothing is repainted when deplace reports no move.
    if (!m_profil.deplace(BorneSelect, p, aligne))
        return;
    ImageVue->setCursor(BorneSelect == bsDirection ? QCursor(Qt::PointingHandCursor) : curseur(crCibleMove));
    // The profile follows the line while it is dragged.
    CalculeProfil();
}

std::optional<QPoint> TOptiqueForm::deplacementTouche(int touche, const QString& texte, bool boutonEnfonce)
{
    // Arrows move the pointer only while a mouse button is held; the digits 4, 8, 6 and 2 always
    // do.
    if (boutonEnfonce) {
        switch (touche) {
        case Qt::Key_Left: return QPoint(-1, 0);
        case Qt::Key_Up: return QPoint(0, -1);
        case Qt::Key_Right: return QPoint(1, 0);
        case Qt::Key_Down: return QPoint(0, 1);
        default: break;
        }
    }
    if (texte == QLatin1String("4"))
        return QPoint(-1, 0);
    if (texte == QLatin1String("8"))
        return QPoint(0, -1);
    if (texte == QLatin1String("6"))
        return QPoint(1, 0);
    if (texte == QLatin1String("2"))
        return QPoint(0, 1);
    return std::nullopt;
}

bool TOptiqueForm::eventFilter(QObject* objet, QEvent* e)
{
    if (objet == EditBidon && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool bouton = QGuiApplication::mouseButtons() & (Qt::LeftButton | Qt::RightButton);
        // Moves the screen pointer by one pixel in the chosen direction.
        if (const auto d = deplacementTouche(k->key(), k->text(), bouton))
            QCursor::setPos(QCursor::pos() + *d);
        // Every key with a button held, and every typed character, stays here.
        if (bouton || !k->text().isEmpty())
            return true;
    }
    return QMainWindow::eventFilter(objet, e);
}

// ---- exports ----

TableSource TOptiqueForm::sourceTabulo()
{
    TableSource source;
    source.titre = titreTabulo();
    // Runs before the table is built: stops the preview and recomputes from the fields.
    source.avant = [this] {
        arreteWebcam();
        CalculeProfil();
    };
    source.table = [this](ExchangeText& t) { tableOptique(m_profil, t); };
    source.description = [this] { return descriptionOptique(m_profil, NomFichier); };
    source.sections = [this](ExchangeText& t, bool) {
        // A FICHIER section is added only when there is a picture name.
        if (!NomFichier.isEmpty())
            t.addSection(QStringLiteral("FICHIER"), {NomFichier});
    };
    return source;
}

QString TOptiqueForm::titreTabulo()
{
    return QStringLiteral("Lecture d'intensité lumineuse pour Tabulo");
}

void TOptiqueForm::TabuloBtnClick()
{
    if (NomFichier.isEmpty())
        return;
    host.transfert().envoie(this, Destination::Tabulo, sourceTabulo());
}

void TOptiqueForm::SauverBtnClick()
{
    if (NomFichier.isEmpty())
        return;
    QFileDialog fd(this, QStringLiteral("Sauvegarde de la courbe dans un fichier texte"), repertoire,
                   QStringLiteral("Fichier texte (*.txt);;") + Transfert::filtreClasseur());
    fd.setObjectName(QStringLiteral("SauverDialog"));
    fd.setAcceptMode(QFileDialog::AcceptSave);
    fd.setDefaultSuffix(QStringLiteral("txt"));
    Transfert::suffixeSelonFiltre(fd);
    fd.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return;
    // Recomputes first, so that values typed but not yet validated are saved.
    CalculeProfil();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString erreur;
    const bool ok = Transfert::ecritTable(fd.selectedFiles().constFirst(), fichierOptique(m_profil),
                                          descriptionOptique(m_profil, NomFichier), &erreur);
    QApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::critical(this, windowTitle(), erreur);
}

void TOptiqueForm::EnregistrerBtnClick()
{
    if (NomFichier.isEmpty() || !m_profil.aImage())
        return;
    const QFileInfo fi(NomFichier);
    QFileDialog fd(this, QStringLiteral("Enregistrer l'image"), repertoire + fi.completeBaseName(),
                   QStringLiteral("Bitmap (*.bmp);;Jpeg (*.jpg)"));
    fd.setObjectName(QStringLiteral("EnregistrerDialog"));
    fd.setAcceptMode(QFileDialog::AcceptSave);
    const QStringList filtres = fd.nameFilters();
    // Falls back to the JPEG filter when the stored index is not in the list.
    fd.selectNameFilter(filtres.value(FilterSave, filtres.value(1)));
    fd.setDefaultSuffix(FilterSave == 0 ? QStringLiteral("bmp") : QStringLiteral("jpg"));
    connect(&fd, &QFileDialog::filterSelected, &fd, [&fd](const QString& f) {
        // The default suffix follows the filter chosen in the dialog.
        fd.setDefaultSuffix(f.contains(QLatin1String("*.bmp")) ? QStringLiteral("bmp") : QStringLiteral("jpg"));
    });
    fd.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return;
    FilterSave = std::max(0, int(filtres.indexOf(fd.selectedNameFilter())));
    const QString chemin = fd.selectedFiles().constFirst();
    QString erreur;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The saved picture carries the marks, as they are shown on screen.
    const QImage im = imageAffichee();
    // JPEG when its filter was chosen, or when the extension starts with "JP", as in JPG or JPEG.
    const bool jpeg = FilterSave == 1 || extensionMajuscule(chemin).startsWith(QLatin1String("JP"));
    const bool ok = jpeg ? sauveJpeg(im, chemin, &erreur) : sauveBmp(im, chemin, &erreur);
    QApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::critical(this, windowTitle(), erreur.isEmpty() ? QStringLiteral("Erreur d'écriture") : erreur);
}

// ---- webcam ----

void TOptiqueForm::RafraichitCamera()
{
    if (!m_camera)
        return;
    // Makes reglageChange ignore the slider changes made while the controls are filled.
    FInitializing = true;
    const QList<CameraSource::Peripherique> liste = m_camera->peripheriques();
    // When no device is chosen yet, the first one is taken.
    if (m_camera->peripherique() < 0 && !liste.isEmpty())
        m_camera->choisit(0);
    {
        const QSignalBlocker b(DeviceCB);
        DeviceCB->clear();
        for (const auto& d : liste)
            DeviceCB->addItem(d.nom, d.id);
        // Blocked so that filling the list does not call DeviceCBChange.
        DeviceCB->setCurrentIndex(m_camera->peripherique());
    }
    DeviceAct->setVisible(liste.size() > 1);
    {
        const QSignalBlocker b(TailleCB);
        TailleCB->clear();
        for (const QSize& s : m_camera->tailles())
            TailleCB->addItem(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()), s);
        // Gives -1, with no size selected, when the current size is not in the list.
        TailleCB->setCurrentIndex(TailleCB->findData(m_camera->taille()));
    }
    const bool camera = !liste.isEmpty();
    WebcamBtn->setVisible(camera);
    AcquisitionBtn->setVisible(camera);
    TailleBox->setVisible(camera);
    // Unchecking emits toggled, which stops the preview through WebcamBtnClick.
    if (!camera && WebcamBtn->isChecked())
        WebcamBtn->setChecked(false);
    const bool apercu = WebcamBtn->isChecked();
    for (int r = 0; r < 3; ++r) {
        ReglageCamera& w = Reglages[std::size_t(r)];
        const auto plage = camera ? m_camera->reglage(CameraSource::Reglage(r)) : std::nullopt;
        if (plage) {
            const QSignalBlocker b(w.barre);
            w.barre->setRange(plage->mini, plage->maxi);
            w.barre->setSingleStep(plage->pas);
            // A page step is a tenth of the range, at least one step. Example: 0..255 with a step
            // of 1 gives 25.
            w.barre->setPageStep(std::max(plage->pas, (plage->maxi - plage->mini) / 10));
            w.barre->setValue(plage->valeur);
        }
        w.ligne->setVisible(apercu && plage.has_value());
    }
    FInitializing = false;
}

void TOptiqueForm::WebcamBtnClick(bool enfonce)
{
    if (!m_camera)
        return;
    if (enfonce) {
        // Keeps the picture name to return to, unless the preview was already on.
        if (NomFichier != QLatin1String("Webcam"))
            nomAvantWebcam = NomFichier;
        NomFichier = QStringLiteral("Webcam");
        Pages->setCurrentWidget(ApercuDefilement);
        m_camera->demarreApercu();
        OptionsBtn->setEnabled(false);
        indice(OptionsBtn, QStringLiteral("Options inaccessibles pendant prévisualisation"));
        AcquisitionBtn->setEnabled(true);
    } else {
        m_camera->arreteApercu();
        Pages->setCurrentWidget(Defilement);
        // No device dialog here: Options stays disabled, only its hint goes.
        indice(OptionsBtn, QString());
        AcquisitionBtn->setEnabled(false);
        // Released without a frame: back to the picture that was there.
        if (NomFichier == QLatin1String("Webcam"))
            NomFichier = nomAvantWebcam;
    }
    RafraichitCamera();
    IntensitePB->update();
}

void TOptiqueForm::arreteWebcam()
{
    // Unchecking goes through WebcamBtnClick(false), which stops the preview.
    if (WebcamBtn && WebcamBtn->isChecked())
        WebcamBtn->setChecked(false);
}

void TOptiqueForm::AcquisitionBtnClick()
{
    if (!m_camera || !WebcamBtn->isChecked())
        return;
    // The cursor is restored by imageWebcam or by the error handler.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_camera->captureImage();
}

void TOptiqueForm::imageWebcam(const QImage& image)
{
    QApplication::restoreOverrideCursor();
    // A null frame changes nothing.
    if (image.isNull())
        return;
    arreteWebcam();
    const bool precedente = m_profil.aImage();
    m_profil.setImage(image);
    QString erreur;
    // The frame is also written to interf.bmp in the data folder; on failure the user is warned,
    // and the frame is still used.
    if (!sauveBmp(m_profil.image(), fichierImage, &erreur))
        QMessageBox::warning(this, windowTitle(), erreur.isEmpty() ? QStringLiteral("Erreur d'écriture") : erreur);
    // A frame is a picture like any other from now on.
    NomFichier = fichierImage;
    // Cleared because a captured frame replaces the picture that was there.
    nomAvantWebcam.clear();
    Reset(precedente);
}

void TOptiqueForm::reglageChange(CameraSource::Reglage r, int valeur)
{
    if (FInitializing || !m_camera)
        return;
    m_camera->setReglage(r, valeur);
}

void TOptiqueForm::razReglage(CameraSource::Reglage r)
{
    if (!m_camera)
        return;
    // The camera's reset value is shown on the slider without being sent back to the camera.
    const int v = m_camera->razReglage(r);
    FInitializing = true;
    Reglages[std::size_t(r)].barre->setValue(v);
    FInitializing = false;
}

void TOptiqueForm::TailleCBChange(int index)
{
    // -1 comes from clearing the list and is ignored.
    if (!m_camera || index < 0)
        return;
    // The preview stops, the size changes, and checking the button starts the preview again at the
    // new size.
    arreteWebcam();
    m_camera->setTaille(TailleCB->itemData(index).toSize());
    WebcamBtn->setChecked(true);
}

void TOptiqueForm::DeviceCBChange(int index)
{
    if (!m_camera)
        return;
    arreteWebcam();
    m_camera->choisit(index);
    RafraichitCamera();
}

QAction* TOptiqueForm::action(const QString& texte) const
{
    // Finds a toolbar action by its text, or returns nullptr if none matches.
    for (QAction* a : {ChargerBtn, OptionsBtn, WebcamBtn, AcquisitionBtn, TabuloBtn, SauverBtn, EnregistrerBtn, QuitterBtn})
        if (a->text() == texte)
            return a;
    return nullptr;
}
