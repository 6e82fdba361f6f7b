/*
 * Lets the user read a chronophotograph, a picture of one or more objects caught at successive
 * flashes. The user loads the picture, places an origin and a two-point scale bar of known length,
 * then clicks each object's position flash after flash, one series per object. The grid shows a
 * time column plus an X and a Y column per series. Colours come from Couleur, with index 0 for the
 * axes, and CouleurGrid gives each grid column its colour. Contrast is recomputed from
 * bitmapOriginal into Abitmap whenever the spin box or the red line in the reference box changes.
 * Export to the clipboard or Tabulo goes through tableau() and is refused when etendueSuffit finds
 * the measured zone too narrow. Settings share the "BMP" section of the host's settings file,
 * including the UniteX key.
 */
#include "bmpMecaMain.h"

#include "SectionReglages.h"

#include "BoiteCouleur.h"
#include "Contraste.h"
#include "NumberText.h"
#include "TConstanteDlg.h"
#include "ToolHost.h"
#include "Transfert.h"
#include "bmpMecaEch.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>

#include <cmath>

namespace {

constexpr int kRougePur = 255;
constexpr int kDemiCroix = 4;
constexpr int kRayonOrigine = 5;
constexpr int kLongueurAxe = 150; // zoomed pixels
// The smallest y the Y axis end may take, so its arrow is not drawn off the top of the view.
constexpr int kHautAxe = 8;
constexpr int kHauteurLigne = 24;
constexpr int kLargeurColonne = 50;
constexpr int kLargeurPanneau = 100;
// The top of the contrast spin box; the tooltip gives 0 as the unchanged picture.
constexpr int kValeurGammaMax = 25;
// How close, in box pixels, a press must land to the red line to grab it.
constexpr int kDistanceMilieu = 8;

const char* const kNomsReperes[6] = {"None", "Mesure", "Suppr", "Origine", "Echelle1", "Echelle2"};

// The bar drawn across an arrow at its start: the arrowhead's side step, from A towards B.
void barre(QPainter& p, QPoint a, QPoint b, int L)
{
    // dx and dy point from B back to A. The unit direction scaled to L is cut to a third and
    // turned a quarter turn, so the bar crosses the line at A. For example, with A (0,0), B (30,0)
    // and L 9, the bar runs from (0,−3) to (0,3).
    const int dx = a.x() - b.x(), dy = a.y() - b.y();
    const int len = arrondi(std::sqrt(double(dx) * dx + double(dy) * dy));
    // Coincident points give no direction, and returning here avoids a division by zero.
    if (len == 0)
        return;
    const int ux = arrondi(double(L) * dx / len), uy = arrondi(double(L) * dy / len);
    const int wx = arrondi(ux / 3.0), wy = arrondi(uy / 3.0);
    p.drawLine(QPoint(a.x() - wy, a.y() + wx), QPoint(a.x() + wy, a.y() - wx));
}

void cercle(QPainter& p, QPoint c)
{
    // The circle sits in the rectangle from c − kRayonOrigine to c + kRayonOrigine + 1 on each
    // axis.
    p.drawEllipse(QRect(QPoint(c.x() - kRayonOrigine, c.y() - kRayonOrigine),
                        QPoint(c.x() + kRayonOrigine + 1, c.y() + kRayonOrigine + 1)));
}

} // namespace

TBitmapMecaForm::TBitmapMecaForm(ToolHost& h, QWidget* parent) : TVueImageForm(h, kMaxSeries, parent)
{
    setWindowTitle(QStringLiteral("KINEXO : lecture de chronophotographie pour Tabulo"));
    // Every axis and series colour starts at the default until litReglages reads the stored ones.
    Couleur.fill(kRougePur);
    repertoire = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

    auto* barre = addToolBar(QStringLiteral("Outils"));
    barre->setMovable(false);
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The text before a '|' in the hint becomes the tooltip and the text after it becomes the
    // status tip; a hint without '|' is used whole for both.
    auto ajoute = [this, barre](const QString& texte, const QString& hint, void (TBitmapMecaForm::*slot)()) {
        QAction* a = barre->addAction(texte, this, slot);
        const int i = hint.indexOf(QLatin1Char('|'));
        a->setToolTip(i < 0 ? hint : hint.left(i));
        a->setStatusTip(i < 0 ? hint : hint.mid(i + 1));
        return a;
    };
    FileBtn = ajoute(QStringLiteral("Charger"), QStringLiteral("Charger une image"), &TBitmapMecaForm::FileBtnClick);
    EchelleBtn = ajoute(QStringLiteral("Echelle"), QStringLiteral("Echelle/options|Définition de l'échelle, options"),
                        &TBitmapMecaForm::EchelleBtnClick);
    MesureBtn = ajoute(QStringLiteral("Mesurer"), QStringLiteral("RàZ et début des mesures"), &TBitmapMecaForm::MesureBtnClick);
    StopBtn = ajoute(QStringLiteral("Stop"), QStringLiteral("Fin des mesures"), &TBitmapMecaForm::StopBtnClick);
    RazBtn = ajoute(QStringLiteral("RàZ"), QStringLiteral("RàZ|Remise à zéro"), &TBitmapMecaForm::RazBtnClick);
    UndoBtn = ajoute(QStringLiteral("Défaire"), QStringLiteral("Annuler dernier point de la série courante"),
                     &TBitmapMecaForm::UndoBtnClick);
    SupprBtn = ajoute(QStringLiteral("Effacer"), QStringLiteral("Effacer un point"), &TBitmapMecaForm::SupprBtnClick);
    TabuloBtn = ajoute(QStringLiteral("Tabulo"), QStringLiteral("Tabulo|Envoi de données vers Tabulo"),
                       &TBitmapMecaForm::TabuloBtnClick);
    CopierBtn = ajoute(QStringLiteral("Copier"), QStringLiteral("Copier les données dans le presse papiers"),
                       &TBitmapMecaForm::CopierBtnClick);
    barre->addSeparator();
    auto* barreZoom = addToolBar(QStringLiteral("Zoom"));
    barreZoom->setMovable(false);
    // Quitter is added at the end of the zoom bar once construitVue has filled it.
    ExitBtn = new QAction(QStringLiteral("Quitter"), this);
    connect(ExitBtn, &QAction::triggered, this, &QWidget::close);

    addToolBarBreak();
    auto* trace = addToolBar(QStringLiteral("Tracé"));
    trace->setMovable(false);
    trace->addWidget(new QLabel(QStringLiteral(" Tracé — Couleur "), this));
    CouleurPointsCB = new QComboBox(this);
    // remplitCouleurs fills the combo's choices; choisitCouleur and couleurChoisie convert between
    // the combo and a stored colour.
    remplitCouleurs(CouleurPointsCB);
    CouleurPointsCB->setToolTip(QStringLiteral("Couleur de la série courante"));
    trace->addWidget(CouleurPointsCB);
    GrilleCB = new QCheckBox(QStringLiteral("&Grille"), this);
    GrilleCB->setToolTip(QStringLiteral("Chaque position tracée par deux droites sur toute l'image"));
    trace->addWidget(GrilleCB);
    // The series selector is hidden until the scale dialog sets more than one series (see
    // montreSerie).
    SerieLabelAct = trace->addWidget(new QLabel(QStringLiteral("  Série courante "), this));
    SerieSE = new QSpinBox(this);
    SerieSE->setRange(1, 1);
    SerieAct = trace->addWidget(SerieSE);
    trace->addSeparator();
    signeYCB = new QCheckBox(QStringLiteral("Axe &Y vers le bas"), this);
    trace->addWidget(signeYCB);
    // The contrast along the bottom, where its reference box has room.
    auto* contraste = new QToolBar(QStringLiteral("Contraste"), this);
    contraste->setMovable(false);
    addToolBar(Qt::BottomToolBarArea, contraste);
    ContrasteCB = new QCheckBox(QStringLiteral("Réglage du &contraste"), this);
    contraste->addWidget(ContrasteCB);
    ScrollBarGamma = new QSpinBox(this);
    ScrollBarGamma->setRange(0, kValeurGammaMax);
    // The spin box starts from the ValeurGamma member's current value.
    ScrollBarGamma->setValue(ValeurGamma);
    ScrollBarGamma->setToolTip(QStringLiteral("Contraste (0 : image d'origine)"));
    GammaAct = contraste->addWidget(ScrollBarGamma);
    GammaPaintBox = new ZoneDessin(this);
    GammaPaintBox->setMinimumSize(128, 20);
    GammaPaintBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    GammaPaintBox->setToolTip(QStringLiteral("Référence du contraste"));
    GammaPaintBox->setStatusTip(QStringLiteral("La ligne rouge représente l'état qui sera inchangé"));
    GammaPaintBox->setMouseTracking(true);
    // The box draws nothing itself; painting and mouse handling are forwarded to this form's
    // GammaPaintBox* methods.
    GammaPaintBox->peint = [this](QPainter& p) { GammaPaintBoxPaint(p); };
    GammaPaintBox->presse = [this](QMouseEvent* e) { GammaPaintBoxMouseDown(e); };
    GammaPaintBox->bouge = [this](QMouseEvent* e) { GammaPaintBoxMouseMove(e); };
    GammaPaintBox->relache = [this](QMouseEvent* e) { GammaPaintBoxMouseUp(e); };
    GammaBoxAct = contraste->addWidget(GammaPaintBox);
    // The contrast controls stay hidden until ContrasteCBClick shows them.
    GammaAct->setVisible(false);
    GammaBoxAct->setVisible(false);
    SerieAct->setVisible(false);
    SerieLabelAct->setVisible(false);

    // Background of the contrast box: the 256 levels from black to white.
    bitmapGamma = QImage(256, 2, QImage::Format_RGB888);
    // Two identical rows; drawImage stretches them to the box's size.
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 2; ++y)
            bitmapGamma.setPixelColor(x, y, QColor(x, x, x));

    connect(SerieSE, &QSpinBox::valueChanged, this, &TBitmapMecaForm::SerieSEChange);
    connect(CouleurPointsCB, &QComboBox::currentIndexChanged, this, &TBitmapMecaForm::CouleurPointsCBChange);
    connect(GrilleCB, &QCheckBox::toggled, this, &TBitmapMecaForm::GrilleCBClick);
    connect(signeYCB, &QCheckBox::toggled, this, &TBitmapMecaForm::signeYCBClick);
    connect(ContrasteCB, &QCheckBox::toggled, this, &TBitmapMecaForm::ContrasteCBClick);
    connect(ScrollBarGamma, &QSpinBox::valueChanged, this, &TBitmapMecaForm::ScrollBarGammaChanging);

    Grid = new QTableWidget(this);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setFocusPolicy(Qt::NoFocus);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    Grid->horizontalHeader()->setDefaultSectionSize(kLargeurColonne);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    construitVue(Grid, barreZoom);
    barreZoom->addSeparator();
    barreZoom->addAction(ExitBtn);
    // Panels 1 to 3 are permanent status-bar labels; index 0 of panneauStatus is the ordinary
    // status text instead.
    for (int i = 1; i < 4; ++i) {
        Panneau[i] = new QLabel(this);
        Panneau[i]->setMinimumWidth(kLargeurPanneau);
        statusBar()->addPermanentWidget(Panneau[i]);
    }
    // The filter gives eventFilter a look at mouse moves over the picture, for the ruler distance.
    vueImage()->installEventFilter(this);

    for (QAction* a : {EchelleBtn, RazBtn, UndoBtn, SupprBtn, TabuloBtn, CopierBtn})
        a->setEnabled(false);
    MesureBtn->setVisible(false);
    StopBtn->setVisible(false);

    for (int k = 0; k < 6; ++k)
        PointRepere[k] = QPoint(128 + 16 * k, 128 + 16 * k);
    litReglages();
    // Column 0 (time) is black. Series s colours columns 2s−1 and 2s with a readable version of
    // its colour, so series 2 colours columns 3 and 4.
    CouleurGrid[0] = 0x000000;
    for (int s = 1; s <= kMaxSeries; ++s)
        CouleurGrid[2 * s - 1] = CouleurGrid[2 * s] = CouleurLisible(Couleur[s]);
    choisitCouleur(CouleurPointsCB, Couleur[1]);
    // m_dlg is still null during litReglages, so the RemplitGrille call reached through
    // signeYCBClick returns early there.
    m_dlg = new TEchelleMecaBmpDlg(this);
    // The unit is read from the same UniteX key that ecritReglages writes.
    m_dlg->UniteEdit->setText(SectionReglages(host.fichierIni(), QStringLiteral("BMP")).texte(QStringLiteral("UniteX"), QStringLiteral("m")));
    setStatus(QStringLiteral("Cliquer sur le bouton Charger pour lire une chronophotographie"));
    RemplitGrille();
    resize(1100, 750);
}

TBitmapMecaForm::~TBitmapMecaForm() = default;

bool TBitmapMecaForm::serieVisible() const
{
    return SerieAct->isVisible();
}

QWidget* TBitmapMecaForm::gammaPaintBox() const
{
    return GammaPaintBox;
}

QString TBitmapMecaForm::panneauStatus(int i) const
{
    // 0 reads the main status text; any other index is clamped to 1..3, so 7 reads panel 3.
    return i == 0 ? texteStatus() : Panneau[std::clamp(i, 1, 3)]->text();
}

QAction* TBitmapMecaForm::action(const QString& texte) const
{
    // The first action whose text matches exactly is returned; if none matches, the result is
    // nullptr.
    for (QAction* a : {FileBtn, EchelleBtn, MesureBtn, StopBtn, RazBtn, UndoBtn, SupprBtn, TabuloBtn, CopierBtn, ExitBtn})
        if (a->text() == texte)
            return a;
    return nullptr;
}

void TBitmapMecaForm::litReglages()
{
    const SectionReglages ini(host.fichierIni(), QStringLiteral("BMP"));
    GrilleCB->setChecked(ini.valeur(QStringLiteral("Grille"), false).toBool());
    signeYCB->setChecked(ini.valeur(QStringLiteral("SigneY"), false).toBool());
    // Called directly so m_echelle.signeY matches the box even when setChecked changes nothing and
    // emits no toggled signal.
    signeYCBClick();
    // The index of the file dialog filter, which FileBtnClick clamps before using it.
    Filtre = ini.valeur(QStringLiteral("Filtre"), 0).toInt();
    for (int i = 0; i <= kMaxSeries; ++i)
        Couleur[i] = ini.valeur(QStringLiteral("Couleur%1").arg(i), kRougePur).toInt() & 0xFFFFFF;
    for (int k = 0; k < 6; ++k) {
        const QString nom = QLatin1String(kNomsReperes[k]);
        // Keys are the kNomsReperes entry followed by X or Y; for k = 4, that gives Echelle1X and
        // Echelle1Y.
        PointRepere[k] = QPoint(ini.valeur(nom + QLatin1Char('X'), 128 + 16 * k).toInt(),
                                ini.valeur(nom + QLatin1Char('Y'), 128 + 16 * k).toInt());
    }
}

void TBitmapMecaForm::ecritReglages() const
{
    SectionReglages ini(host.fichierIni(), QStringLiteral("BMP"));
    for (int i = 0; i <= kMaxSeries; ++i)
        ini.ecrit(QStringLiteral("Couleur%1").arg(i), Couleur[i]);
    for (int k = 0; k < 6; ++k) {
        const QString nom = QLatin1String(kNomsReperes[k]);
        ini.ecrit(nom + QLatin1Char('X'), PointRepere[k].x());
        ini.ecrit(nom + QLatin1Char('Y'), PointRepere[k].y());
    }
    ini.ecrit(QStringLiteral("Grille"), GrilleCB->isChecked());
    ini.ecrit(QStringLiteral("SigneY"), signeYCB->isChecked());
    ini.ecrit(QStringLiteral("UniteX"), m_dlg->UniteEdit->text());
    ini.ecrit(QStringLiteral("Filtre"), Filtre);
    // enregistre is called explicitly to commit the section.
    ini.enregistre();
}

void TBitmapMecaForm::showEvent(QShowEvent* e)
{
    TVueImageForm::showEvent(e);
    if (!dejaMontre) {
        dejaMontre = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        const int w = std::max(width(), 800);
        Splitter1->setSizes({w * 3 / 4, w / 4});
    }
}

void TBitmapMecaForm::closeEvent(QCloseEvent* e)
{
    ecritReglages();
    host.setMode(mNone);
    e->accept();
}

void TBitmapMecaForm::FileBtnClick()
{
    // Every picture first, then one kind at a time, as in the curve digitiser.
    const QStringList filtres = filtreImages().split(QStringLiteral(";;"));
    // The clamp keeps a stored index on an existing filter: with three filters, 9 picks the last
    // one. split always yields at least one entry.
    QString filtre = filtres.value(std::clamp(Filtre, 0, int(filtres.size()) - 1));
    const QString nom = QFileDialog::getOpenFileName(this, QStringLiteral("Charger une image"), repertoire,
                                                     filtres.join(QStringLiteral(";;")), &filtre);
    if (nom.isEmpty())
        return;
    // An unrecognised filter is stored as 0.
    Filtre = std::max(0, int(filtres.indexOf(filtre)));
    ChargeImage(nom);
}

void TBitmapMecaForm::montreSerie()
{
    // With the selector's signals blocked, syncing it never runs SerieSEChange. Callers change
    // NbreObjet or objetCourant first, then call this.
    const QSignalBlocker b(SerieSE);
    SerieSE->setMaximum(NbreObjet);
    SerieSE->setValue(objetCourant);
    SerieAct->setVisible(NbreObjet > 1);
    SerieLabelAct->setVisible(NbreObjet > 1);
    choisitCouleur(CouleurPointsCB, Couleur[objetCourant]);
    // compteSerie becomes the baseline from which reglesBoutons detects a single new click.
    compteSerie = points.NbrePoints(objetCourant);
}

void TBitmapMecaForm::EchelleBtnClick()
{
    // The dialog is loaded with the current values and writes them back only when accepted.
    m_dlg->Longueur = m_echelle.Longueur;
    m_dlg->deltaT = deltaT;
    m_dlg->AvecT = AvecT;
    m_dlg->CouleurAxe = Couleur[0];
    if (m_dlg->exec() == QDialog::Accepted) {
        m_echelle.Longueur = m_dlg->Longueur;
        deltaT = m_dlg->deltaT;
        AvecT = m_dlg->AvecT;
        Couleur[0] = m_dlg->CouleurAxe;
        // The series count comes from the dialog's spin box; a current series beyond the new count
        // falls back to series 1.
        NbreObjet = m_dlg->NbreSE->value();
        if (objetCourant > NbreObjet)
            objetCourant = 1;
        montreSerie();
    }
    // The following runs even when the dialog is cancelled: the view leaves mark placement and the
    // scale is recalculated.
    BorneSelect = bsNone;
    vueImage()->setCursor(curseurPointage());
    setStatus(QStringLiteral("|Cliquer pour enregistrer le point"));
    afficheHint(QString());
    StopBtn->setVisible(false);
    MesureBtn->setVisible(true);
    EchelleBtn->setEnabled(true);
    pointCourant = -1;
    CalculEchelle();
    RemplitGrille();
    repeint();
}

void TBitmapMecaForm::MesureBtnClick()
{
    BorneSelect = bsMesure;
    vueImage()->setCursor(curseurPointage());
    setStatus(QStringLiteral("|Cliquer pour enregistrer le point"));
    afficheHint(QString());
    StopBtn->setVisible(true);
    MesureBtn->setVisible(false);
    EchelleBtn->setEnabled(false);
    // choixSerie picks which series the clicks go to from the points already taken.
    objetCourant = choixSerie(points, NbreObjet);
    montreSerie();
    pointCourant = -1;
    // The old texts are cleared before refilling, so cells of series no longer used do not keep
    // stale values.
    Grid->clearContents();
    RemplitGrille();
    // montreSerie has just reset compteSerie, so this call does not count as a new click.
    reglesBoutons();
    repeint();
    focusBidon();
}

void TBitmapMecaForm::StopBtnClick()
{
    BorneSelect = bsNone;
    MesureBtn->setVisible(true);
    // Undo comes back with the next reglesBoutons call.
    UndoBtn->setEnabled(false);
    StopBtn->setVisible(false);
    EchelleBtn->setEnabled(true);
    vueImage()->setCursor(QCursor());
    setStatus(QStringLiteral("Transférer vers Tabulo"));
}

void TBitmapMecaForm::RazBtnClick()
{
    points.vide();
    objetCourant = NbreObjet = 1;
    {
        // The dialog's spin box holds the series count, so it is reset to 1 without running any
        // handler connected to it.
        const QSignalBlocker b(m_dlg->NbreSE);
        m_dlg->NbreSE->setValue(1);
    }
    montreSerie();
    for (QAction* a : {RazBtn, UndoBtn, SupprBtn, TabuloBtn, CopierBtn})
        a->setEnabled(false);
    MesureBtn->setVisible(true);
    StopBtn->setVisible(false);
    EchelleBtn->setEnabled(true);
    if (BorneSelect == bsMesure)
        BorneSelect = bsNone;
    Grid->clearContents();
    RemplitGrille();
    repeint();
}

void TBitmapMecaForm::UndoBtnClick()
{
    points.supprimeDernier(objetCourant);
    reglesBoutons();
    repeint();
}

bool TBitmapMecaForm::etendueSuffit()
{
    // The extent of the measured points within the picture decides whether the table may be
    // exported; the user is warned otherwise.
    if (tableau().exportable(etendue(points, NbreObjet, Largeur, Hauteur)))
        return true;
    QMessageBox::warning(this, windowTitle(), QStringLiteral("Mesures sur zone trop étroite !"));
    return false;
}

void TBitmapMecaForm::TabuloBtnClick()
{
    StopBtnClick();
    EnvoiTabulo();
}

void TBitmapMecaForm::CopierBtnClick()
{
    StopBtnClick();
    // The scale is recalculated before copying so the values use the marks as they are now; the
    // Tabulo path does the same through source.avant.
    CalculEchelle();
    CopieDonnees();
}

void TBitmapMecaForm::SerieSEChange(int valeur)
{
    objetCourant = std::clamp(valeur, 1, NbreObjet);
    choisitCouleur(CouleurPointsCB, Couleur[objetCourant]);
    // The baseline follows the newly selected series, so switching series is not taken as a new
    // click.
    compteSerie = points.NbrePoints(objetCourant);
    reglesBoutons();
}

void TBitmapMecaForm::CouleurPointsCBChange()
{
    if (NomFichier.isEmpty())
        return;
    Couleur[objetCourant] = couleurChoisie(CouleurPointsCB);
    // Both of the series' grid columns take the readable version of the new colour.
    CouleurGrid[2 * objetCourant - 1] = CouleurGrid[2 * objetCourant] = CouleurLisible(Couleur[objetCourant]);
    RemplitGrille();
    repeint();
}

void TBitmapMecaForm::GrilleCBClick()
{
    // dessineVue reads the box on every paint, so a repaint is all that is needed.
    if (vueImage())
        vueImage()->update();
}

void TBitmapMecaForm::signeYCBClick()
{
    // 1 when the Y axis points downwards, −1 otherwise. The grid is refilled because the Y values
    // change with it.
    m_echelle.signeY = signeYCB->isChecked() ? 1 : -1;
    RemplitGrille();
    // This is also called from litReglages during construction, so the repaint is guarded on the
    // view existing.
    if (vueImage())
        repeint();
}

void TBitmapMecaForm::ContrasteCBClick()
{
    // Only the controls are shown or hidden; hiding them leaves the current contrast in place.
    GammaAct->setVisible(ContrasteCB->isChecked());
    GammaBoxAct->setVisible(ContrasteCB->isChecked());
}

void TBitmapMecaForm::ScrollBarGammaChanging(int valeur)
{
    ValeurGamma = valeur;
    AppliqueContraste();
}

void TBitmapMecaForm::AppliqueContraste()
{
    if (NomFichier.isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The value is re-read from the spin box because the call from GammaPaintBoxMouseUp does not
    // pass through ScrollBarGammaChanging.
    ValeurGamma = ScrollBarGamma->value();
    // The result is always built from bitmapOriginal, so successive changes never compound.
    Abitmap = ::AppliqueContraste(bitmapOriginal, facteurContraste(ValeurGamma), MilieuGamma);
    repeint();
    QApplication::restoreOverrideCursor();
    focusBidon();
}

void TBitmapMecaForm::GammaPaintBoxPaint(QPainter& p)
{
    if (NomFichier.isEmpty())
        return;
    const QRect r = GammaPaintBox->rect();
    p.drawImage(r, bitmapGamma);
    if (!CaptureMilieu)
        e_MilieuGamma = MilieuGamma * r.width() / 255;
    p.setPen(QColor(255, 0, 0));
    p.drawLine(e_MilieuGamma, 0, e_MilieuGamma, r.height());
}

void TBitmapMecaForm::GammaPaintBoxMouseDown(QMouseEvent* e)
{
    if (NomFichier.isEmpty() || e->button() != Qt::LeftButton)
        return;
    // The line is grabbed only within kDistanceMilieu of it: with the line at 100, a press at 95
    // grabs it but a press at 108 does not.
    if (std::abs(e->position().toPoint().x() - e_MilieuGamma) < kDistanceMilieu)
        CaptureMilieu = true;
}

void TBitmapMecaForm::GammaPaintBoxMouseMove(QMouseEvent* e)
{
    if (!CaptureMilieu)
        return;
    // Only the drawn line moves during the drag; the contrast is applied on release.
    e_MilieuGamma = std::clamp(e->position().toPoint().x(), 0, GammaPaintBox->width());
    GammaPaintBox->update();
}

void TBitmapMecaForm::GammaPaintBoxMouseUp(QMouseEvent* e)
{
    if (!CaptureMilieu || e->button() != Qt::LeftButton)
        return;
    // A release beyond the box stays on its nearest edge.
    const int x = std::clamp(e->position().toPoint().x(), 0, GammaPaintBox->width());
    // The x position is mapped back to 0..255. With a 200-pixel box and x = 100, this gives 127;
    // max(1, …) avoids dividing by a zero width.
    MilieuGamma = std::clamp(x * 255 / std::max(1, GammaPaintBox->width()), 0, 255);
    CaptureMilieu = false;
    GammaPaintBox->update();
    AppliqueContraste();
}

void TBitmapMecaForm::InitImage()
{
    Largeur = Abitmap.width();
    Hauteur = Abitmap.height();
    points.vide();
    QPoint& o = PointRepere[bsOrigine];
    QPoint& d = PointRepere[bsEchelle1];
    QPoint& f = PointRepere[bsEchelle2];
    // Marks outside the new picture are reset. An 800×600 picture puts the origin at (400,300),
    // the scale start on the corrected origin, and the scale end at (600,300).
    if (o.x() > Largeur || o.y() > Hauteur)
        o = QPoint(Largeur / 2, Hauteur / 2);
    if (d.x() > Largeur || d.y() > Hauteur)
        d = o;
    if (f.x() > Largeur || f.y() > Hauteur)
        f = QPoint(Largeur * 3 / 4, Hauteur / 2);
    BorneSelect = bsNone;
    StopBtn->setVisible(false);
    MesureBtn->setVisible(false);
    EchelleBtn->setEnabled(true);
    for (QAction* a : {UndoBtn, SupprBtn, RazBtn, TabuloBtn, CopierBtn})
        a->setEnabled(false);
    // Every new picture starts with one series, and the selector is synced to it.
    objetCourant = NbreObjet = 1;
    montreSerie();
    Grid->clearContents();
    initVue();
    setStatus(QStringLiteral("Cliquer sur les points à repérer"));
    CalculEchelle();
}

void TBitmapMecaForm::CalculEchelle()
{
    // The scale comes from the two ends of the scale bar and the origin; no validity check is made
    // here.
    m_echelle.CalculEchelle(PointRepere[bsEchelle1], PointRepere[bsEchelle2], PointRepere[bsOrigine]);
    recalculeReperes();
    RemplitGrille();
    repeint();
}

MecaTableau TBitmapMecaForm::tableau() const
{
    MecaTableau t{points, m_echelle};
    t.NbreObjet = NbreObjet;
    t.AvecT = AvecT;
    t.deltaT = deltaT;
    // The dialog's texts are used only once the dialog exists; before that, the table keeps its
    // default names and units.
    if (m_dlg) {
        t.nomT = m_dlg->nomT->text();
        t.UniteT = m_dlg->UniteT->text();
        t.NomX = m_dlg->NomX->text();
        t.NomY = m_dlg->NomY->text();
        t.UniteEdit = m_dlg->UniteEdit->text();
    }
    return t;
}

void TBitmapMecaForm::RemplitGrille()
{
    if (!m_dlg)
        return;
    const MecaTableau t = tableau();
    // The column count follows the dialog's spin box, not NbreObjet, so columns for series above
    // NbreObjet stay blank.
    const int colonnes = m_dlg->NbreSE->value();
    Grid->setColumnCount(2 * colonnes + 1);
    Grid->setHorizontalHeaderLabels(t.entetesGrille(colonnes));
    const int n1 = points.NbrePoints(1);
    const int lignes = std::max(n1, points.maxPoints(NbreObjet));
    // Rows only ever grow, with three spare rows beyond the longest series or series 1, whichever
    // is longer.
    if (Grid->rowCount() < lignes + 1)
        Grid->setRowCount(lignes + 4);
    auto cellule = [this](int ligne, int col, const QString& texte) {
        QTableWidgetItem* it = Grid->item(ligne, col);
        if (!it) {
            it = new QTableWidgetItem;
            Grid->setItem(ligne, col, it);
        }
        it->setText(texte);
        // The clamp keeps any column inside CouleurGrid.
        it->setForeground(versQColor(CouleurGrid[std::clamp(col, 0, 2 * kMaxSeries)]));
    };
    for (int i = 0; i < Grid->rowCount(); ++i) {
        // Time is shown only in rows where series 1 has a point.
        cellule(i, 0, i < n1 ? t.Temps(i) : QString());
        for (int s = 1; s <= colonnes; ++s) {
            const bool enUsage = s <= NbreObjet;
            cellule(i, 2 * s - 1, enUsage ? t.ValeurX(s, i) : QString());
            cellule(i, 2 * s, enUsage ? t.ValeurY(s, i) : QString());
        }
    }
    // The current cell moves to the row where series 1's next point will go.
    if (n1 < Grid->rowCount())
        Grid->setCurrentCell(n1, 0);
}

void TBitmapMecaForm::reglesBoutons()
{
    const int n = points.NbrePoints(objetCourant);
    // True only while measuring, when exactly one point has been added to the current series since
    // the last call.
    const bool nouvelle = BorneSelect == bsMesure && n == compteSerie + 1;
    compteSerie = n;
    UndoBtn->setEnabled(n > 0);
    SupprBtn->setEnabled(n > 0);
    RazBtn->setEnabled(points.NbrePoints(1) >= 1);
    // Export needs at least three positions in series 1.
    TabuloBtn->setEnabled(points.NbrePoints(1) >= 3);
    CopierBtn->setEnabled(points.NbrePoints(1) >= 3);
    RemplitGrille();
    repeint();
    // A later series has a position for every flash of series 1: its clicking is over.
    if (nouvelle && objetCourant != 1 && n == points.NbrePoints(1))
        StopBtnClick();
}

namespace {
// " de 0.5 m", or nothing when there is no length to name.
QString texteDeLongueur(double longueur, const QString& unite)
{
    // The negated test also rejects NaN.
    if (!(longueur > 0))
        return QString();
    return QStringLiteral(" de ") + TexteNombre(longueur) + (unite.isEmpty() ? QString() : QStringLiteral(" ") + unite);
}
}

QString TBitmapMecaForm::hintRepere(int repere) const
{
    switch (repere) {
    case bsOrigine: return QStringLiteral("Origine|Cliquer sur l'origine");
    // The scale's own length ends the sentence.
    case bsEchelle1:
        // Both ends name the bar's length, so the user knows which distance the two clicks span.
        return QStringLiteral("Début X|Cliquer sur le début de l'échelle")
               + texteDeLongueur(m_echelle.Longueur, m_dlg->UniteEdit->text());
    case bsEchelle2:
        return QStringLiteral("Fin X|Cliquer sur la fin de l'échelle")
               + texteDeLongueur(m_echelle.Longueur, m_dlg->UniteEdit->text());
    default: return QString();
    }
}

void TBitmapMecaForm::PlaceRepere(QPoint p)
{
    const int k = BorneSelect;
    // A drop at or beyond the view's left or top edge is moved to coordinate 1.
    p = QPoint(std::max(1, p.x()), std::max(1, p.y()));
    const QPoint z = zoomDepuisVue(p);
    // The pixel under the release point (offsets put back), so a mark lands where it is dropped.
    PointRepere[k] = vue.versImage(z + QPoint(vue.decaleX(), vue.decaleY()));
    // Unlike the curve reader, the three marks are independent: moving one never moves the others.
    BorneSelect = bsNone;
    vueImage()->setCursor(QCursor());
    CalculEchelle();
}

QColor TBitmapMecaForm::couleurAxes() const
{
    return versQColor(Couleur[0]);
}

QColor TBitmapMecaForm::couleurSerie(int s) const
{
    // The clamp keeps any series number inside Couleur; s = 0 gives the axis colour.
    return versQColor(Couleur[std::clamp(s, 0, kMaxSeries)]);
}

void TBitmapMecaForm::dessineVue(QPainter& p)
{
    const QFontMetrics fm = p.fontMetrics();
    const QWidget* v = vueImage();
    for (int s = 1; s <= NbreObjet; ++s) {
        p.setPen(couleurSerie(s));
        for (int i = 0; i < points.NbrePoints(s); ++i) {
            const QPoint e = vue.versEcran(points.point(s, i));
            // In grid mode each position is drawn as a full-height vertical line and a full-width
            // horizontal line through it, instead of a cross.
            if (GrilleCB->isChecked()) {
                p.drawLine(e.x(), 0, e.x(), v->height());
                p.drawLine(0, e.y(), v->width(), e.y());
            } else {
                dessineCroix(p, e, kDemiCroix);
            }
            QString etiquette = QString::number(i);
            if (NbreObjet > 1)
                etiquette += QLatin1Char('(') + QString::number(s) + QLatin1Char(')');
            p.drawText(e + QPoint(kDemiCroix, kDemiCroix + fm.ascent()), etiquette);
        }
    }
    const QPoint decale(vue.decaleX(), vue.decaleY());
    const QPoint o = e_PointRepere[bsOrigine] + decale;
    const QPoint d = e_PointRepere[bsEchelle1] + decale;
    const QPoint f = e_PointRepere[bsEchelle2] + decale;
    const QRect lecture = vue.RectLecture();
    p.setPen(couleurAxes());
    // The scale bar is an arrow from its start to its end, with a cross bar at the start.
    dessineFleche(p, d, f, kLongueurFleche);
    barre(p, d, f, kLongueurFleche);
    cercle(p, o);
    QPoint finY(o.x(), o.y() + (signeYCB->isChecked() ? kLongueurAxe : -kLongueurAxe));
    // The Y axis runs kLongueurAxe pixels up or down from the origin and is kept between kHautAxe
    // and the bottom of the reading area. For example, an origin at y = 100 pointing up would end
    // at −50 and is clamped to 8.
    finY.setY(std::min(std::max(finY.y(), kHautAxe), lecture.bottom()));
    dessineFleche(p, o, finY, kLongueurFleche);
    barre(p, o, finY, kLongueurFleche);
    // The X axis always points right and stops at the reading area's right edge.
    const QPoint finX(std::min(o.x() + kLongueurAxe, lecture.right()), o.y());
    dessineFleche(p, o, finX, kLongueurFleche);
    barre(p, o, finX, kLongueurFleche);
}

void TBitmapMecaForm::dessineApercu(QPainter& p, double k)
{
    // s is about 8 overview pixels expressed in picture pixels, so the arrowhead stays near 16
    // overview pixels at any overview scale.
    const int s = std::max(1, arrondi(8 / k));
    auto ap = [k](QPoint q) { return QPoint(arrondi(q.x() * k), arrondi(q.y() * k)); };
    dessineFleche(p, ap(PointRepere[bsEchelle1]), ap(PointRepere[bsEchelle2]), std::max(1, arrondi(2 * s * k)));
    cercle(p, ap(PointRepere[bsOrigine]));
}

bool TBitmapMecaForm::eventFilter(QObject* o, QEvent* e)
{
    if (o == vueImage() && e->type() == QEvent::MouseMove)
        ImageMouseMove(static_cast<QMouseEvent*>(e));
    // Mouse moves still reach the base class's filter, so the view's own handling goes on.
    return TVueImageForm::eventFilter(o, e);
}

// Besides the view's own handling: the ruler distance in panel 3 while a line is dragged.
void TBitmapMecaForm::ImageMouseMove(QMouseEvent* e)
{
    // The panel is cleared on every move. It shows the distance only while the ruler is dragged
    // with the left button and no mark is being placed.
    Panneau[3]->clear();
    if (NomFichier.isEmpty() || BorneSelect != bsNone || !regleEnCours || !(e->buttons() & Qt::LeftButton))
        return;
    const QPointF m = e->position();
    const double z = vue.pasZoom;
    // The mouse position is divided by the zoom step, less half a pixel, and measured from
    // PointRepere[0]. At zoom 2, a mouse at (41,21) taken from (10,10) gives (10,0): a distance of
    // 10 picture pixels, times Echelle.
    const double dx = m.x() / z - 0.5 - PointRepere[0].x();
    const double dy = m.y() / z - 0.5 - PointRepere[0].y();
    Panneau[3]->setText(texteDistance(m_echelle.Echelle * std::sqrt(dx * dx + dy * dy), m_dlg->UniteEdit->text()));
}

bool TBitmapMecaForm::CopieDonnees()
{
    // A table over too narrow a zone is refused, and the clipboard is left untouched.
    if (!etendueSuffit())
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ExchangeText texte = tableau().CopieDonnees(host.transfert().constanteDlg().commentaire());
    QGuiApplication::clipboard()->setText(texte.toText());
    QApplication::restoreOverrideCursor();
    return true;
}

TableSource TBitmapMecaForm::sourceTabulo()
{
    TableSource source;
    source.titre = QStringLiteral("Lecture de bitmap pour Tabulo");
    // The scale is recalculated before the transfer reads the table.
    source.avant = [this] { CalculEchelle(); };
    source.table = [this](ExchangeText& t) { tableau().table(t); };
    // The options section, with the measured extent and file name, is added only when the transfer
    // creates a new file.
    source.sections = [this](ExchangeText& t, bool nouveauFichier) {
        if (nouveauFichier)
            tableau().AjouteOptions(t, etendue(points, NbreObjet, Largeur, Hauteur), NomFichier);
    };
    source.description = [this] { return tableau().description(NomFichier); };
    return source;
}

bool TBitmapMecaForm::EnvoiTabulo()
{
    // Tested before the page dialog, so a refused table asks nothing of the user.
    if (!etendueSuffit())
        return false;
    // The result is whatever the host's transfer reports.
    return host.transfert().envoie(this, Destination::Tabulo, sourceTabulo());
}
