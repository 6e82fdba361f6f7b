/*
 * Lets the user read curves off a loaded picture of a graph. The user places three marks (origin,
 * end of the X axis, end of the Y axis) to set the scale, then clicks points for one or more
 * curves. The form keeps the marks, the clicked points and one colour per curve, with index 0 for
 * the axes. Each export path (grid, clipboard, Tabulo transfer) builds a fresh CourbesTableau from
 * that state through tableau(), so it always sees the current scale and dialog texts. BorneSelect
 * says whether clicks are taken as points (bsMesure) or as mark placement. reglesBoutons keeps the
 * commands' enabled state in step with the point counts. Settings come from the "BMP" section of
 * the host's settings file at construction and are written back on close.
 */
#include "bmpMain.h"

#include "BoiteCouleurs.h"
#include "ImageLoader.h"
#include "NumberText.h"
#include "SectionReglages.h"
#include "TConstanteDlg.h"
#include "ToolHost.h"
#include "Transfert.h"
#include "bmpEch.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

constexpr int kRougePur = 255;
constexpr int kDemiCroix = 4;
constexpr int kDemiCroixOrigine = 8;
constexpr int kHauteurLigne = 24;
constexpr int kLargeurColonne = 50;

const char* const kNomsReperes[6] = {"None", "Mesure", "Suppr", "Origine", "MaxiX", "MaxiY"};

} // namespace

TBitmapForm::TBitmapForm(ToolHost& h, QWidget* parent) : TVueImageForm(h, kMaxCourbes, parent)
{
    setWindowTitle(QStringLiteral("KINEXO : lecture de courbes pour Tabulo"));
    // Every axis and curve colour starts at the default before litReglages replaces it with the
    // stored values. Couleur[0] is the axes; Couleur[1..kMaxCourbes] are the curves.
    Couleur.fill(kRougePur);
    repertoire = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);

    auto* barre = addToolBar(QStringLiteral("Outils"));
    barre->setMovable(false);
    barre->setToolButtonStyle(Qt::ToolButtonTextOnly);
    auto* fileBtn = new QToolButton(this);
    fileBtn->setText(QStringLiteral("Image"));
    // A split button: clicking its main part loads a picture, and its arrow opens the menu holding
    // both Charger and Enregistrer.
    fileBtn->setPopupMode(QToolButton::MenuButtonPopup);
    auto* fileMenu = new QMenu(fileBtn);
    OpenFileBtn = fileMenu->addAction(QStringLiteral("Charger"), this, &TBitmapForm::OpenFileBtnClick);
    OpenFileBtn->setToolTip(QStringLiteral("Charger une image bmp ou jpeg"));
    SaveFileBtn = fileMenu->addAction(QStringLiteral("Enregistrer"), this, &TBitmapForm::SaveFileBtnClick);
    SaveFileBtn->setToolTip(QStringLiteral("Enregistrer l'image courante"));
    // Saving stays disabled until InitImage runs for a loaded picture.
    SaveFileBtn->setEnabled(false);
    fileBtn->setMenu(fileMenu);
    connect(fileBtn, &QToolButton::clicked, this, &TBitmapForm::OpenFileBtnClick);
    FileAct = barre->addWidget(fileBtn);

    // The text before a '|' in the hint becomes the tooltip and the text after it becomes the
    // status tip; a hint without '|' is used whole for both. For example, "RàZ|Remise à zéro"
    // gives the tooltip "RàZ" and the status tip "Remise à zéro". Connect's empty hint leaves both
    // empty.
    auto ajoute = [this, barre](const QString& texte, const QString& hint, void (TBitmapForm::*slot)()) {
        QAction* a = barre->addAction(texte, this, slot);
        const int i = hint.indexOf(QLatin1Char('|'));
        a->setToolTip(i < 0 ? hint : hint.left(i));
        a->setStatusTip(i < 0 ? hint : hint.mid(i + 1));
        return a;
    };
    SourceBtn = ajoute(QStringLiteral("Connect"), QString(), &TBitmapForm::SourceBtnClick);
    EchelleBtn = ajoute(QStringLiteral("Echelle"), QStringLiteral("Echelle/options|Définition de l'échelle, options"),
                        &TBitmapForm::EchelleBtnClick);
    MesureBtn = ajoute(QStringLiteral("Mesurer"), QStringLiteral("RàZ et début des mesures"), &TBitmapForm::MesureBtnClick);
    StopBtn = ajoute(QStringLiteral("Stop"), QStringLiteral("Fin des mesures"), &TBitmapForm::StopBtnClick);
    RazBtn = ajoute(QStringLiteral("RàZ"), QStringLiteral("RàZ|Remise à zéro"), &TBitmapForm::RazBtnClick);
    UndoBtn = ajoute(QStringLiteral("Défaire"), QStringLiteral("Annuler dernier point"), &TBitmapForm::UndoBtnClick);
    SupprBtn = ajoute(QStringLiteral("Effacer"), QStringLiteral("Effacer un point"), &TBitmapForm::SupprBtnClick);
    TabuloBtn = ajoute(QStringLiteral("Tabulo"), QStringLiteral("Tabulo|Envoi de données vers Tabulo"),
                       &TBitmapForm::TabuloBtnClick);
    CopierBtn = ajoute(QStringLiteral("Copier"), QStringLiteral("Copier les données dans le presse papiers"),
                       &TBitmapForm::CopierBtnClick);
    barre->addSeparator();
    auto* barreZoom = addToolBar(QStringLiteral("Zoom"));
    barreZoom->setMovable(false);
    // Quitter is created here but only added at the end of the zoom bar, after construitVue has
    // filled that bar, so it sits last.
    ExitBtn = new QAction(QStringLiteral("Quitter"), this);
    connect(ExitBtn, &QAction::triggered, this, &QWidget::close);

    // The curve controls start on a second toolbar row.
    addToolBarBreak();
    auto* barreCourbes = addToolBar(QStringLiteral("Courbes"));
    barreCourbes->setMovable(false);
    barreCourbes->addWidget(new QLabel(QStringLiteral(" Nombre de courbes "), this));
    NbreSE = new QSpinBox(this);
    NbreSE->setRange(1, kMaxCourbes);
    NbreSE->setToolTip(QStringLiteral("Deux série de points peuvent correspondre à deux courbes"));
    barreCourbes->addWidget(NbreSE);
    SerieLabelAct = barreCourbes->addWidget(new QLabel(QStringLiteral("  Courbe courante "), this));
    SerieSE = new QSpinBox(this);
    // The series selector allows only curve 1 until NbreSEChange raises its maximum.
    SerieSE->setRange(1, 1);
    SerieAct = barreCourbes->addWidget(SerieSE);
    barreCourbes->addWidget(new QLabel(QStringLiteral("  Signification "), this));
    SignifEdit = new QLineEdit(this);
    SignifEdit->setMinimumWidth(100);
    barreCourbes->addWidget(SignifEdit);
    barreCourbes->addWidget(new QLabel(QStringLiteral("  Couleur de tracé "), this));
    CouleurPointsCB = new BoiteCouleurs(this);
    CouleurPointsCB->setToolTip(QStringLiteral("Couleur de la courbe courante"));
    barreCourbes->addWidget(CouleurPointsCB);
    barreCourbes->addWidget(new QLabel(QStringLiteral("  Couleur des axes "), this));
    CouleurAxeCB = new BoiteCouleurs(this);
    barreCourbes->addWidget(CouleurAxeCB);
    // The current-curve selector stays hidden while there is only one curve.
    SerieAct->setVisible(false);
    SerieLabelAct->setVisible(false);
    connect(NbreSE, &QSpinBox::valueChanged, this, &TBitmapForm::NbreSEChange);
    connect(SerieSE, &QSpinBox::valueChanged, this, &TBitmapForm::SerieSEChange);
    // The label is stored under the current curve, so typing renames whichever curve SerieSE
    // selects. SerieSEChange blocks this edit's signals when it loads another curve's label.
    connect(SignifEdit, &QLineEdit::textChanged, this, [this](const QString& t) { Signif[objetCourant] = t; });
    connect(CouleurPointsCB, &QComboBox::currentIndexChanged, this, &TBitmapForm::CouleurPointsCBChange);
    connect(CouleurAxeCB, &QComboBox::currentIndexChanged, this, &TBitmapForm::CouleurAxeCBChange);

    Grid = new QTableWidget(this);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionMode(QAbstractItemView::NoSelection);
    Grid->setFocusPolicy(Qt::NoFocus);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(kHauteurLigne);
    Grid->horizontalHeader()->setDefaultSectionSize(kLargeurColonne);
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    construitVue(Grid, barreZoom);
    barreZoom->addSeparator();
    barreZoom->addAction(ExitBtn);

    // These commands make no sense before a picture is loaded; InitImage and reglesBoutons enable
    // them later.
    for (QAction* a : {EchelleBtn, RazBtn, UndoBtn, SupprBtn, TabuloBtn, CopierBtn})
        a->setEnabled(false);
    MesureBtn->setVisible(false);
    StopBtn->setVisible(false);

    // Diagonal defaults (128,128), (144,144) … (208,208); litReglages falls back to the same
    // values when the settings file has no entry.
    for (int k = 0; k < 6; ++k)
        PointRepere[k] = QPoint(128 + 16 * k, 128 + 16 * k);
    litReglages();
    // Curve 1 and the axes get their stored colours. CouleurPointsCBChange and CouleurAxeCBChange
    // ignore the resulting change signals because no file is loaded yet.
    CouleurPointsCB->setCouleur(couleurDeNombre(Couleur[1]));
    CouleurAxeCB->setCouleur(couleurDeNombre(Couleur[0]));
    // The dialog must exist before RemplitGrille below: RemplitGrille returns early while m_dlg is
    // null.
    m_dlg = new TEchelleBmpDlg(m_echelle, this);
    const SectionReglages ini(host.fichierIni(), QStringLiteral("BMP"));
    // The units are read here rather than in litReglages because they live in the dialog's edit
    // fields, which only exist now.
    m_dlg->UniteX->setText(ini.texte(QStringLiteral("UniteX"), QStringLiteral("m")));
    m_dlg->UniteY->setText(ini.texte(QStringLiteral("UniteY"), QStringLiteral("m")));
    setStatus(QStringLiteral("Cliquer sur le bouton image pour charger un fichier"));
    RemplitGrille();
    resize(1000, 700);
}

TBitmapForm::~TBitmapForm() = default;

bool TBitmapForm::serieVisible() const
{
    // True only while more than one curve is set, since NbreSEChange and remetUneCourbe tie this
    // action's visibility to NbreObjet > 1.
    return SerieAct->isVisible();
}

QAction* TBitmapForm::action(const QString& texte) const
{
    // The first action whose text matches exactly is returned; if none matches, the result is
    // nullptr.
    for (QAction* a : {FileAct, SourceBtn, EchelleBtn, MesureBtn, StopBtn, RazBtn, UndoBtn, SupprBtn, TabuloBtn,
                       CopierBtn, ExitBtn, SaveFileBtn, OpenFileBtn})
        if (a->text() == texte)
            return a;
    return nullptr;
}

void TBitmapForm::litReglages()
{
    const SectionReglages ini(host.fichierIni(), QStringLiteral("BMP"));
    // 1 stands for the bitmap filter and 2 for JPEG in SaveFileBtnClick. The default is 2.
    FilterSave = ini.entier(QStringLiteral("FilterSave"), 2);
    m_echelle.MaxiX = ini.reel(QStringLiteral("MaxiX"), 1);
    m_echelle.MaxiY = ini.reel(QStringLiteral("MaxiY"), 1);
    m_echelle.MiniX = ini.reel(QStringLiteral("MiniX"), 0);
    m_echelle.MiniY = ini.reel(QStringLiteral("MiniY"), 0);
    for (int i = 0; i <= kMaxCourbes; ++i)
        Couleur[i] = ini.entier(QStringLiteral("Couleur%1").arg(i), kRougePur) & 0xFFFFFF;
    for (int k = 0; k < 6; ++k) {
        const QString nom = QLatin1String(kNomsReperes[k]);
        // Keys are the kNomsReperes entry followed by X or Y; for k = 3, that gives OrigineX and
        // OrigineY.
        PointRepere[k] = QPoint(ini.entier(nom + QLatin1Char('X'), 128 + 16 * k),
                                ini.entier(nom + QLatin1Char('Y'), 128 + 16 * k));
    }
}

void TBitmapForm::ecritReglages() const
{
    SectionReglages ini(host.fichierIni(), QStringLiteral("BMP"));
    ini.ecrit(QStringLiteral("FilterSave"), FilterSave);
    ini.ecritReel(QStringLiteral("MaxiX"), m_echelle.MaxiX);
    ini.ecritReel(QStringLiteral("MaxiY"), m_echelle.MaxiY);
    ini.ecritReel(QStringLiteral("MiniX"), m_echelle.MiniX);
    ini.ecritReel(QStringLiteral("MiniY"), m_echelle.MiniY);
    for (int i = 0; i <= kMaxCourbes; ++i)
        ini.ecrit(QStringLiteral("Couleur%1").arg(i), Couleur[i]);
    for (int k = 0; k < 6; ++k) {
        const QString nom = QLatin1String(kNomsReperes[k]);
        ini.ecrit(nom + QLatin1Char('X'), PointRepere[k].x());
        ini.ecrit(nom + QLatin1Char('Y'), PointRepere[k].y());
    }
    // The units come from the dialog's fields, matching where the constructor put them.
    ini.ecrit(QStringLiteral("UniteX"), m_dlg->UniteX->text());
    ini.ecrit(QStringLiteral("UniteY"), m_dlg->UniteY->text());
}

void TBitmapForm::showEvent(QShowEvent* e)
{
    TVueImageForm::showEvent(e);
    // Maximising and splitting happen only on the first show, so later shows keep the layout the
    // user set.
    if (!dejaMontre) {
        dejaMontre = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        // Most of the width for the picture, the rest for the overview and the table.
        const int w = std::max(width(), 800);
        // The width is floored at 800. A 1000-pixel window splits 750/250; a 600-pixel window
        // splits 600/200.
        Splitter1->setSizes({w * 3 / 4, w / 4});
    }
}

void TBitmapForm::closeEvent(QCloseEvent* e)
{
    // Settings are saved before the host is told the tool is no longer active.
    ecritReglages();
    host.setMode(mNone);
    e->accept();
}

void TBitmapForm::OpenFileBtnClick()
{
    const QString nom = QFileDialog::getOpenFileName(
        this, QStringLiteral("Charger une image"), repertoire,
        filtreImages());
    // A cancelled dialog returns an empty name, and nothing is loaded.
    if (!nom.isEmpty())
        ChargeImage(nom);
}

void TBitmapForm::SaveFileBtnClick()
{
    // Nothing can be saved before a picture is loaded.
    if (NomFichier.isEmpty())
        return;
    const QStringList filtres{QStringLiteral("bitmap (*.bmp)"), QStringLiteral("Jpeg (*.jpg)")};
    // The clamp keeps a stray stored value on a real filter: 0 selects the bitmap filter, 5
    // selects JPEG.
    QString filtre = filtres.value(std::clamp(FilterSave, 1, 2) - 1);
    QString nom = QFileDialog::getSaveFileName(this, QStringLiteral("Enregistrer l'image"), repertoire,
                                               filtres.join(QStringLiteral(";;")), &filtre);
    if (nom.isEmpty())
        return;
    // The chosen filter's position is stored 1-based. An unrecognised filter gives 0, which takes
    // the bitmap branch below.
    FilterSave = filtres.indexOf(filtre) + 1;
    const bool jpeg = FilterSave == 2;
    // A suffix is added only when the user typed none. A typed suffix is kept as it is, while the
    // format still follows the chosen filter.
    if (QFileInfo(nom).suffix().isEmpty())
        nom += jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    QString erreur;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = jpeg ? sauveJpeg(Abitmap, nom, &erreur) : sauveBmp(Abitmap, nom, &erreur);
    QApplication::restoreOverrideCursor();
    if (!ok)
        QMessageBox::critical(this, QStringLiteral("Erreur"), erreur);
}

void TBitmapForm::SourceBtnClick()
{
    // This only checks that a picture is loaded; the point counts are not checked here, unlike in
    // reglesBoutons.
    TabuloBtn->setEnabled(!NomFichier.isEmpty());
    CopierBtn->setEnabled(!NomFichier.isEmpty());
}

void TBitmapForm::EchelleBtnClick()
{
    // A cancelled dialog leaves every state unchanged.
    if (m_dlg->exec() != QDialog::Accepted)
        return;
    BorneSelect = bsNone;
    vueImage()->setCursor(curseurPointage());
    setStatus(QStringLiteral("|Cliquer pour enregistrer le point"));
    afficheHint(QString());
    StopBtn->setVisible(false);
    MesureBtn->setVisible(true);
    EchelleBtn->setEnabled(true);
    pointCourant = -1;
    // Passing true makes CalculEchelle warn when the marks give an unusable axis.
    CalculEchelle(true);
}

void TBitmapForm::MesureBtnClick()
{
    // Clicks on the view now count as points rather than as mark moves.
    BorneSelect = bsMesure;
    vueImage()->setCursor(curseurPointage());
    setStatus(QStringLiteral("|Cliquer pour enregistrer le point"));
    afficheHint(QString());
    StopBtn->setVisible(true);
    MesureBtn->setVisible(false);
    // The scale cannot be changed while points are being taken; StopBtnClick and RazBtnClick
    // enable it again.
    EchelleBtn->setEnabled(false);
    pointCourant = -1;
    if (Grid->rowCount() > 0)
        Grid->setCurrentCell(0, 0);
    repeint();
    focusBidon();
}

void TBitmapForm::StopBtnClick()
{
    BorneSelect = bsNone;
    MesureBtn->setVisible(true);
    // Undo is re-enabled by the next reglesBoutons call, once the points change again.
    UndoBtn->setEnabled(false);
    StopBtn->setVisible(false);
    EchelleBtn->setEnabled(true);
    vueImage()->setCursor(QCursor());
    setStatus(QStringLiteral("Transférer vers Tabulo"));
}

// Back to one curve, its spin boxes quiet while they are reset.
void TBitmapForm::remetUneCourbe()
{
    objetCourant = NbreObjet = 1;
    {
        // The blockers keep NbreSEChange and SerieSEChange from refilling and repainting halfway
        // through the reset. They are released at the end of this block, before the visibility
        // changes.
        const QSignalBlocker b1(NbreSE), b2(SerieSE);
        NbreSE->setValue(1);
        SerieSE->setRange(1, 1);
        SerieSE->setValue(1);
    }
    SerieAct->setVisible(false);
    SerieLabelAct->setVisible(false);
}

void TBitmapForm::RazBtnClick()
{
    // Every curve's points are dropped, not only the current curve's.
    points.vide();
    remetUneCourbe();
    for (QAction* a : {RazBtn, UndoBtn, SupprBtn, TabuloBtn, CopierBtn})
        a->setEnabled(false);
    MesureBtn->setVisible(true);
    StopBtn->setVisible(false);
    EchelleBtn->setEnabled(true);
    // A mark placement in progress survives the reset; only the measuring mode is left.
    if (BorneSelect == bsMesure)
        BorneSelect = bsNone;
    RemplitGrille();
    repeint();
}

void TBitmapForm::UndoBtnClick()
{
    // Only the current curve loses its last point.
    points.supprimeDernier(objetCourant);
    reglesBoutons();
    repeint();
}

void TBitmapForm::TabuloBtnClick()
{
    // Measuring stops first, so no click can change the data while it is being sent.
    StopBtnClick();
    EnvoiTabulo();
}

void TBitmapForm::CopierBtnClick()
{
    StopBtnClick();
    CopieDonnees();
}

void TBitmapForm::NbreSEChange(int valeur)
{
    // Points of curves above the new count are not deleted here; RemplitGrille and dessineVue
    // simply stop showing them.
    NbreObjet = std::clamp(valeur, 1, kMaxCourbes);
    SerieSE->setMaximum(NbreObjet);
    if (SerieSE->value() > NbreObjet)
        SerieSE->setValue(1);
    SerieAct->setVisible(NbreObjet > 1);
    SerieLabelAct->setVisible(NbreObjet > 1);
    // The current curve never stays above the curve count.
    objetCourant = std::min(objetCourant, NbreObjet);
    RemplitGrille();
    reglesBoutons();
    repeint();
}

void TBitmapForm::SerieSEChange(int valeur)
{
    objetCourant = std::clamp(valeur, 1, NbreObjet);
    CouleurPointsCB->setCouleur(couleurDeNombre(Couleur[objetCourant]));
    // Without the blocker, loading another curve's label would trigger the textChanged handler
    // that writes labels back into Signif.
    const QSignalBlocker b(SignifEdit);
    SignifEdit->setText(Signif[objetCourant]);
    reglesBoutons();
}

void TBitmapForm::CouleurPointsCBChange()
{
    // Ignored until a picture is loaded, which also covers the constructor's initial setCouleur.
    if (NomFichier.isEmpty())
        return;
    Couleur[objetCourant] = int(nombreDeCouleur(CouleurPointsCB->couleur()));
    RemplitGrille();
    repeint();
}

void TBitmapForm::CouleurAxeCBChange()
{
    if (NomFichier.isEmpty())
        return;
    Couleur[0] = int(nombreDeCouleur(CouleurAxeCB->couleur()));
    repeint();
}

void TBitmapForm::InitImage()
{
    Largeur = Abitmap.width();
    Hauteur = Abitmap.height();
    points.vide();
    // The references let the checks below correct the stored marks in place.
    QPoint& o = PointRepere[bsOrigine];
    QPoint& fx = PointRepere[bsEchelleX2];
    QPoint& fy = PointRepere[bsEchelleY2];
    // A mark outside the new picture moves to the middle, and the matching coordinate of the other
    // end moves with it, so the axes stay straight. For example, in a 640×480 picture a stored
    // origin at (700,100) moves to x = 320, and the Y end's x moves to 320 as well.
    if (o.x() > Largeur) {
        o.setX(Largeur / 2);
        fy.setX(Largeur / 2);
    }
    if (o.y() > Hauteur) {
        o.setY(Hauteur / 2);
        fx.setY(Hauteur / 2);
    }
    if (fx.x() > Largeur)
        fx.setX(Largeur * 3 / 4);
    if (fy.y() > Hauteur)
        fy.setY(Hauteur / 4);
    BorneSelect = bsNone;
    StopBtn->setVisible(false);
    MesureBtn->setVisible(false);
    EchelleBtn->setEnabled(true);
    for (QAction* a : {UndoBtn, SupprBtn, RazBtn, TabuloBtn, CopierBtn})
        a->setEnabled(false);
    // Saving the loaded picture is what the command is for.
    SaveFileBtn->setEnabled(true);
    remetUneCourbe();
    initVue();
    setStatus(QStringLiteral("Cliquer sur les points à repérer"));
    // This recalculation passes no warning flag, so loading a picture never opens a message box.
    CalculEchelle();
}

bool TBitmapForm::CalculEchelle(bool avertir)
{
    // The scale is derived from the three marks and the picture size; ok is false when an axis is
    // unusable.
    const bool ok = m_echelle.CalculEchelle(PointRepere[bsOrigine], PointRepere[bsEchelleX2],
                                            PointRepere[bsEchelleY2], Largeur, Hauteur);
    // The screen positions of the marks and the grid values both depend on the new scale, so all
    // are refreshed together.
    recalculeReperes();
    repeint();
    RemplitGrille();
    // The warning appears only when requested and only when a picture is loaded. It names each
    // failing axis and then asks for the marks to be moved.
    if (!ok && avertir && !NomFichier.isEmpty()) {
        QStringList l;
        if (!m_echelle.axeXValide)
            l << QStringLiteral("La fin de l'axe horizontal est à la verticale de l'origine.");
        if (!m_echelle.axeYValide)
            l << QStringLiteral("La fin de l'axe vertical est à la hauteur de l'origine.");
        l << QStringLiteral("Déplacer le repère pour pouvoir lire les valeurs.");
        QMessageBox::warning(this, QStringLiteral("Echelle"), l.join(QLatin1Char('\n')));
    }
    return ok;
}

CourbesTableau TBitmapForm::tableau() const
{
    // A new table is built on every call, so names, units and labels always match the dialog and
    // SignifEdit at that moment.
    CourbesTableau t{points, m_echelle};
    t.NbreObjet = NbreObjet;
    t.NomX = m_dlg->NomX->text();
    t.NomY = m_dlg->NomY->text();
    t.UniteX = m_dlg->UniteX->text();
    t.UniteY = m_dlg->UniteY->text();
    t.Signif = Signif;
    return t;
}

void TBitmapForm::RemplitGrille()
{
    // The constructor reaches this before m_dlg exists, and the table needs the dialog's fields.
    if (!m_dlg)
        return;
    const CourbesTableau t = tableau();
    const int m = points.maxPoints(NbreObjet);
    // Each curve uses two columns: curve c has X in column 2c−2 and Y in column 2c−1, so curve 2
    // uses columns 2 and 3.
    Grid->setColumnCount(2 * NbreObjet);
    Grid->setHorizontalHeaderLabels(t.entetesGrille());
    // Rows only ever grow, with three spare rows beyond the longest curve. For example, 10 points
    // with 10 rows becomes 14 rows; 10 points with 12 rows stays at 12.
    if (Grid->rowCount() < m + 1)
        Grid->setRowCount(m + 4);
    for (int c = 1; c <= NbreObjet; ++c) {
        const QColor coul = couleurDeNombre(Couleur[c]);
        for (int i = 0; i < Grid->rowCount(); ++i) {
            const QString vx = t.ValeurX(c, i), vy = t.ValeurY(c, i);
            for (int col : {2 * c - 2, 2 * c - 1}) {
                QTableWidgetItem* it = Grid->item(i, col);
                // Cells are created on first use and then reused, so a refill only changes texts
                // and colours.
                if (!it) {
                    it = new QTableWidgetItem;
                    Grid->setItem(i, col, it);
                }
                it->setText(col == 2 * c - 2 ? vx : vy);
                it->setForeground(coul);
            }
        }
    }
    // The current cell moves to the first empty row of curve 1, where the next value will appear.
    if (points.NbrePoints(1) < Grid->rowCount())
        Grid->setCurrentCell(points.NbrePoints(1), 0);
}

void TBitmapForm::reglesBoutons()
{
    // The free function of the same name decides the flags from the points, the curve count and
    // the current curve.
    const ReglesBoutons r = ::reglesBoutons(points, NbreObjet, objetCourant);
    UndoBtn->setEnabled(r.defaire);
    // Deleting a point follows the same rule as undoing one.
    SupprBtn->setEnabled(r.defaire);
    RazBtn->setEnabled(r.raz);
    TabuloBtn->setEnabled(r.transfert);
    CopierBtn->setEnabled(r.transfert);
    RemplitGrille();
    repeint();
}

QString TBitmapForm::hintRepere(int repere) const
{
    // A nameless axis leaves no sentence hanging on "de".
    const auto finEchelle = [](const QString& axe, const QString& nom) {
        // A title, then '|' and an instruction that gains " de <name>" only when the axis is
        // named. With NomX "t", this gives "Fin X|Cliquer sur la fin de l'échelle de t".
        return QStringLiteral("Fin ") + axe + QStringLiteral("|Cliquer sur la fin de l'échelle")
               + (nom.isEmpty() ? QString() : QStringLiteral(" de ") + nom);
    };
    switch (repere) {
    case bsOrigine: return QStringLiteral("Origine|Cliquer sur l'origine");
    case bsEchelleX2: return finEchelle(QStringLiteral("X"), m_dlg->NomX->text());
    case bsEchelleY2: return finEchelle(QStringLiteral("Y"), m_dlg->NomY->text());
    // Any other mark gets no hint.
    default: return QString();
    }
}

void TBitmapForm::PlaceRepere(QPoint p)
{
    const int k = BorneSelect;
    const QPoint z = zoomDepuisVue(p);
    // The pixel under the release point (offsets put back), so a mark lands where it is dropped.
    const QPoint pixel = vue.versImage(z + QPoint(vue.decaleX(), vue.decaleY()));
    // The dropped mark takes the pixel. The following branches keep the axes parallel to the
    // picture edges by moving the shared coordinate of the other marks.
    PointRepere[k] = pixel;
    if (k == bsOrigine) {
        // Dropping the origin at (100,300) moves the X end to y = 300 and the Y end to x = 100.
        PointRepere[bsEchelleX2].setY(pixel.y());
        PointRepere[bsEchelleY2].setX(pixel.x());
    } else if (k == bsEchelleX2) {
        PointRepere[bsOrigine].setY(pixel.y());
    } else if (k == bsEchelleY2) {
        PointRepere[bsOrigine].setX(pixel.x());
    }
    // Placement is over after one drop; the cursor goes back to normal.
    BorneSelect = bsNone;
    vueImage()->setCursor(QCursor());
    CalculEchelle(true);
}

QColor TBitmapForm::couleurAxes() const
{
    return couleurDeNombre(Couleur[0]);
}

QColor TBitmapForm::couleurSerie(int s) const
{
    // The clamp keeps any series number inside Couleur; s = 0 gives the axis colour.
    return couleurDeNombre(Couleur[std::clamp(s, 0, kMaxCourbes)]);
}

void TBitmapForm::dessineVue(QPainter& p)
{
    const QFontMetrics fm = p.fontMetrics();
    for (int c = 1; c <= NbreObjet; ++c) {
        p.setPen(couleurSerie(c));
        for (int i = 0; i < points.NbrePoints(c); ++i) {
            // Each point gets a cross of half-size kDemiCroix and, just below and right of it, a
            // label from etiquettePoint.
            const QPoint e = vue.versEcran(points.point(c, i));
            dessineCroix(p, e, kDemiCroix);
            p.drawText(e + QPoint(kDemiCroix, kDemiCroix + fm.ascent()), etiquettePoint(i, c, NbreObjet));
        }
    }
    const QPoint decale(vue.decaleX(), vue.decaleY());
    // e_PointRepere holds the marks' screen positions, refreshed by recalculeReperes. The view
    // offset is added on top of them.
    const QPoint o = e_PointRepere[bsOrigine] + decale;
    p.setPen(couleurAxes());
    for (int k : {bsEchelleY2, bsEchelleX2}) {
        dessineFleche(p, o, e_PointRepere[k] + decale, kLongueurFleche);
        p.drawEllipse(QRect(QPoint(o.x() - 5, o.y() - 5), QPoint(o.x() + 5, o.y() + 5)));
    }
    // The origin gets a larger cross than the data points.
    dessineCroix(p, o, kDemiCroixOrigine);
}

void TBitmapForm::dessineApercu(QPainter& p, double k)
{
    // s is about 8 overview pixels expressed in picture pixels, so the marks keep a steady size at
    // any overview scale. With k = 0.25, s = 32, the arrowhead length is 16 and the cross
    // half-size is 8.
    const int s = std::max(1, arrondi(8 / k));
    auto ap = [k](QPoint q) { return QPoint(arrondi(q.x() * k), arrondi(q.y() * k)); };
    const QPoint o = ap(PointRepere[bsOrigine]);
    const int L = std::max(1, arrondi(2 * s * k));
    dessineFleche(p, o, ap(PointRepere[bsEchelleY2]), L);
    dessineFleche(p, o, ap(PointRepere[bsEchelleX2]), L);
    dessineCroix(p, o, std::max(1, arrondi(s * k)));
}

void TBitmapForm::CopieDonnees()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The comment text comes from the transfer's constants dialog; the clipboard's previous
    // contents are replaced.
    const ExchangeText texte = tableau().CopieDonnees(host.transfert().constanteDlg().commentaire());
    QGuiApplication::clipboard()->setText(texte.toText());
    QApplication::restoreOverrideCursor();
}

TableSource TBitmapForm::sourceTabulo()
{
    TableSource source;
    source.titre = QStringLiteral("Lecture de bitmap pour Tabulo");
    // Each callback rebuilds the table when it runs, so the transfer sees the data as it is at
    // sending time. The lambdas capture this, so the form must outlive the source.
    source.table = [this](ExchangeText& t) { tableau().table(t); };
    source.sections = [this](ExchangeText& t, bool nouveauFichier) {
        // The options section is added only when the transfer creates a new file.
        if (nouveauFichier)
            tableau().AjouteOptions(t, NomFichier);
    };
    source.description = [this] { return tableau().description(NomFichier); };
    return source;
}

void TBitmapForm::EnvoiTabulo()
{
    // The host's transfer service handles the sending; this form only supplies the source.
    host.transfert().envoie(this, Destination::Tabulo, sourceTabulo());
}
