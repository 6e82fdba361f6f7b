/*
 * Builds the video options dialog and passes its changes on to the tools. One dialog is tracked
 * through a guarded pointer, and the process-wide LiensOptionsVideo object carries colour, redraw,
 * point-count and zoom changes, so tools can connect to it before any dialog exists. While
 * `creation` is true, the colour, redraw, point-count and angle handlers do nothing; the owning
 * tool clears it on its first activation. Origin, image zoom and device choices go out as the
 * dialog's own signals. The getters and setters map radio-button ids to TracePoints values and
 * axis directions, and options() packs them into an OptionsDessin.
 */
#include "optionsVideo.h"

#include "BoiteCouleurs.h"
#include "ChampNombre.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// A QPointer becomes null when the dialog is destroyed, so existant() returns null after the tool
// that owned the dialog is gone.
QPointer<TOptionsVideoForm> g_options;

// Digits, "%" and the apostrophe only: these two fields take no separator.
const char* const kCaracteresEntier = "0123456789%'";

// A spin box whose value changes by its arrows only.
QSpinBox* compteur(QWidget* parent, int min, int max, int valeur)
{
    auto* s = new QSpinBox(parent);
    // The range is set before the value so the value is clamped into it; the callers use 1..8,
    // 1..5 and 1..4.
    s->setRange(min, max);
    s->setValue(valeur);
    // The spin box's inner line edit refuses typing, so the value only changes by stepping within
    // the range.
    s->findChild<QLineEdit*>()->setReadOnly(true);
    return s;
}

// Each button's id is its index in textes, so checkedId() gives 0..size-1, which is what
// TracePoints and the axis and origin readers expect. textes must not be empty, because button(0)
// is checked at the end.
QButtonGroup* groupeRadio(QGroupBox* boite, const QStringList& textes)
{
    auto* g = new QButtonGroup(boite);
    auto* l = new QVBoxLayout(boite);
    for (int i = 0; i < textes.size(); ++i) {
        auto* r = new QRadioButton(textes[i], boite);
        g->addButton(r, i);
        l->addWidget(r);
    }
    g->button(0)->setChecked(true);
    return g;
}

// The text before the first '|' becomes the tooltip and everything after it becomes the status
// tip. "Incertitude|Incertitude en pixels…" gives the tooltip "Incertitude". A hint with no '|'
// sets both tips to the whole text.
void conseil(QWidget* w, const QString& hint)
{
    w->setToolTip(hint.section(QChar('|'), 0, 0));
    w->setStatusTip(hint.contains(QChar('|')) ? hint.section(QChar('|'), 1) : hint);
}

} // namespace

// A function-local static is built on the first call and shared by every caller until exit, which
// is why the lambdas below can capture it by reference.
LiensOptionsVideo& LiensOptionsVideo::instance()
{
    static LiensOptionsVideo liens;
    return liens;
}

TOptionsVideoForm* TOptionsVideoForm::existant() { return g_options; }

TOptionsVideoForm::TOptionsVideoForm(QWidget* parent) : QDialog(parent)
{
    // Registers this dialog as the one existant() returns; a later construction would replace it.
    g_options = this;
    setWindowTitle(QStringLiteral("Options lecture Video"));
    auto* grille = new QGridLayout(this);

    auto* points = new QGroupBox(QStringLiteral("Options des points"), this);
    auto* lp = new QVBoxLayout(points);
    CouleurPointsCB = new BoiteCouleurs(points);
    conseil(CouleurPointsCB, QStringLiteral("Couleur des points|Couleur du prochain point à acquérir"));
    EtiquetteCB = new QCheckBox(QStringLiteral("Etiquette"), points);
    lp->addWidget(CouleurPointsCB);
    lp->addWidget(EtiquetteCB);
    grille->addWidget(points, 0, 0);

    auto* trace = new QGroupBox(QStringLiteral("Tracé des points"), this);
    TracePointsRG = groupeRadio(trace, {QStringLiteral("Réticule"), QStringLiteral("Croix"), QStringLiteral("Sans")});
    grille->addWidget(trace, 1, 0);

    auto* incert = new QGroupBox(QStringLiteral("Incertitude"), this);
    auto* li = new QHBoxLayout(incert);
    IncertitudeSE = compteur(incert, 1, 8, 1);
    conseil(IncertitudeSE, QStringLiteral("Incertitude|Incertitude en pixels (0 si pas d'incertitude)"));
    li->addWidget(IncertitudeSE);
    li->addWidget(new QLabel(QStringLiteral(" pixels"), incert));
    grille->addWidget(incert, 2, 0);

    auto* axes = new QGroupBox(QStringLiteral("Axes"), this);
    auto* la = new QVBoxLayout(axes);
    TraceEchCB = new QCheckBox(QStringLiteral("visibles"), axes);
    CouleurAxeCB = new BoiteCouleurs(axes);
    conseil(CouleurAxeCB, QStringLiteral("Couleur axes|Couleur des axes et de l'échelle"));
    la->addWidget(TraceEchCB);
    la->addWidget(CouleurAxeCB);
    grille->addWidget(axes, 3, 0);

    auto* mesures = new QGroupBox(QStringLiteral("Mesures"), this);
    auto* lm = new QHBoxLayout(mesures);
    NbreSE = compteur(mesures, 1, 5, 1);
    LabelNbreSE = new QLabel(QStringLiteral(" points/image   "), mesures);
    AngleCB = new QCheckBox(QStringLiteral("Angle"), mesures);
    lm->addWidget(NbreSE);
    lm->addWidget(LabelNbreSE);
    lm->addWidget(AngleCB);
    grille->addWidget(mesures, 0, 1);

    auto* zoom = new QGroupBox(QStringLiteral("Zoom"), this);
    zoom->setToolTip(QStringLiteral("Zoom au voisinage du curseur en-dessous du tableau"));
    auto* lz = new QGridLayout(zoom);
    ZoomSE = compteur(zoom, 1, 8, 1);
    conseil(ZoomSE, QStringLiteral("Zoom au voisinage du curseur en bas à gauche"));
    ZoomImageSE = compteur(zoom, 1, 4, 1);
    lz->addWidget(new QLabel(QStringLiteral("Curseur"), zoom), 0, 0);
    lz->addWidget(ZoomSE, 0, 1);
    lz->addWidget(new QLabel(QStringLiteral("Image"), zoom), 1, 0);
    lz->addWidget(ZoomImageSE, 1, 1);
    grille->addWidget(zoom, 1, 1);

    auto* origine = new QGroupBox(QStringLiteral("Origine"), this);
    OrigineRG = groupeRadio(origine, {QStringLiteral("Origine unique"), QStringLiteral("Origine mobile")});
    grille->addWidget(origine, 2, 1);

    auto* sens = new QGroupBox(QStringLiteral("Axes"), this);
    AxesRG = groupeRadio(sens, {QStringLiteral("vers le haut et la droite"), QStringLiteral("vers le bas et la droite"),
                                QStringLiteral("vers le haut et la gauche"), QStringLiteral("vers le bas et la gauche")});
    grille->addWidget(sens, 3, 1);

    // Right panel: the capture device (this tool only reads files, it never records).
    auto* droite = new QVBoxLayout;
    cboVideoDevices = new QComboBox(this);
    // Stays hidden until remplitPeripheriques finds two devices or more.
    cboVideoDevices->setVisible(false);
    droite->addWidget(cboVideoDevices);
    auto* taille = new QGroupBox(QStringLiteral("Taille"), this);
    auto* lt = new QVBoxLayout(taille);
    cboVideoSizes = new QComboBox(taille);
    DeviceDialogBtn = new QPushButton(QStringLiteral("Options"), taille);
    // Neither has anything to act on.
    cboVideoSizes->setEnabled(false);
    DeviceDialogBtn->setEnabled(false);
    lt->addWidget(cboVideoSizes);
    lt->addWidget(DeviceDialogBtn);
    droite->addWidget(taille);
    auto* vitesse = new QGroupBox(QStringLiteral("Vitesse (images par seconde)"), this);
    auto* lv = new QVBoxLayout(vitesse);
    VitesseEdit = new QLineEdit(QStringLiteral("25"), vitesse);
    VitesseEdit->setValidator(new FiltreCaracteres(QString::fromUtf8(kCaracteresEntier), VitesseEdit));
    lv->addWidget(VitesseEdit);
    auto* arret = new QHBoxLayout;
    StopRecordEdit = new QLineEdit(QStringLiteral("5"), vitesse);
    StopRecordEdit->setValidator(new FiltreCaracteres(QString::fromUtf8(kCaracteresEntier), StopRecordEdit));
    StopRecordEdit->setMaximumWidth(40);
    arret->addWidget(new QLabel(QStringLiteral("Arrêt auto au bout de "), vitesse));
    arret->addWidget(StopRecordEdit);
    arret->addWidget(new QLabel(QStringLiteral("secondes"), vitesse));
    lv->addLayout(arret);
    droite->addWidget(vitesse);
    droite->addStretch();
    grille->addLayout(droite, 0, 2, 4, 1);
    auto* boutons = new QDialogButtonBox(this);
    boutons->addButton(QStringLiteral("Fermer"), QDialogButtonBox::RejectRole);
    // Rejecting only closes the dialog; the controls keep their values for the next show.
    connect(boutons, &QDialogButtonBox::rejected, this, &QDialog::close);
    grille->addWidget(boutons, 4, 0, 1, 3);

    LiensOptionsVideo& liens = LiensOptionsVideo::instance();
    // The user's choices only: the colours read from the settings reach no tool.
    connect(CouleurPointsCB, &QComboBox::activated, this, [this, &liens] {
        // Checked at each signal, not at connection time, so the same connection starts working
        // once the tool clears the flag.
        if (!creation)
            emit liens.couleurPoints(couleurPoints());
    });
    // One handler is shared by the five controls below. Each of them only asks the tools to
    // redraw, and the tools then read the dialog's state themselves.
    auto redessine = [this, &liens] {
        if (!creation)
            emit liens.redessiner();
    };
    connect(EtiquetteCB, &QCheckBox::clicked, this, redessine);
    connect(TracePointsRG, &QButtonGroup::idClicked, this, redessine);
    connect(AxesRG, &QButtonGroup::idClicked, this, redessine);
    connect(TraceEchCB, &QCheckBox::clicked, this, redessine);
    connect(CouleurAxeCB, &QComboBox::activated, this, redessine);
    // valueChanged also fires on setValue, so AngleCBClick's forced value is filtered out here by
    // m_angleEnCours.
    connect(NbreSE, &QSpinBox::valueChanged, this, [this, &liens](int n) {
        if (!creation && !m_angleEnCours)
            emit liens.nbrePoints(n);
    });
    connect(AngleCB, &QCheckBox::clicked, this, &TOptionsVideoForm::AngleCBClick);
    // Id 1 is "Origine mobile". Unlike the handlers above, this signal is not held back while
    // creation is true.
    connect(OrigineRG, &QButtonGroup::idClicked, this, [this](int id) { emit origineChoisie(id == 1); });
    connect(ZoomImageSE, &QSpinBox::valueChanged, this, &TOptionsVideoForm::ZoomImageSEChange);
    connect(cboVideoDevices, &QComboBox::currentIndexChanged, this, [this](int i) { emit peripheriqueChoisi(i); });
    // The size is fixed from the layout's hint after every control exists, so the dialog cannot be
    // resized.
    setFixedSize(sizeHint());
}

TOptionsVideoForm::~TOptionsVideoForm() = default;

void TOptionsVideoForm::AngleCBClick(bool coche)
{
    if (creation)
        return;
    // With Angle checked the point count is hidden. Unchecking shows it again but leaves the value
    // at 3.
    LabelNbreSE->setVisible(!coche);
    NbreSE->setVisible(!coche);
    if (coche) {
        // setValue emits valueChanged before it returns, so the flag is set around the call and
        // the handler above skips nbrePoints. The 3 points are the base point, the vertex and the
        // end point.
        m_angleEnCours = true;
        NbreSE->setValue(3);
        m_angleEnCours = false;
    }
}

void TOptionsVideoForm::ZoomImageSEChange(int z)
{
    // The capture tool listens to the dialog's signal and other tools listen to the shared one, so
    // both are emitted.
    emit zoomImageChange(z);
    emit LiensOptionsVideo::instance().zoomImage(z);
    // The magnifier never shows less than the picture.
    ZoomSE->setMinimum(z);
}

int TOptionsVideoForm::tracePoints() const { return TracePointsRG->checkedId(); }
// Clamping stops a stored value from asking for a missing button, which would be null. For
// example, 5 checks "Sans".
void TOptionsVideoForm::setTracePoints(int i) { TracePointsRG->button(std::clamp(i, 0, 2))->setChecked(true); }
bool TOptionsVideoForm::angle() const { return AngleCB->isChecked(); }
bool TOptionsVideoForm::origineMobile() const { return OrigineRG->checkedId() == 1; }
void TOptionsVideoForm::setOrigineMobile(bool mobile) { OrigineRG->button(mobile ? 1 : 0)->setChecked(true); }
int TOptionsVideoForm::axes() const { return AxesRG->checkedId(); }
void TOptionsVideoForm::setAxes(int i) { AxesRG->button(std::clamp(i, 0, 3))->setChecked(true); }
QColor TOptionsVideoForm::couleurAxe() const { return CouleurAxeCB->couleur(); }
void TOptionsVideoForm::setCouleurAxe(const QColor& c) { CouleurAxeCB->setCouleur(c); }
QColor TOptionsVideoForm::couleurPoints() const { return CouleurPointsCB->couleur(); }
void TOptionsVideoForm::setCouleurPoints(const QColor& c) { CouleurPointsCB->setCouleur(c); }

// Croix gives points=true and reticule=false, Réticule gives both true, and Sans gives
// points=false. lisReglagesOutil uses the reverse of this mapping.
OptionsDessin TOptionsVideoForm::options() const
{
    OptionsDessin o;
    o.axes = TraceEchCB->isChecked();
    o.couleurAxe = couleurAxe();
    o.points = tracePoints() != tpSans;
    o.reticule = tracePoints() == tpReticule;
    o.etiquette = EtiquetteCB->isChecked();
    return o;
}

void TOptionsVideoForm::remplitPeripheriques(const QStringList& noms, int choisi)
{
    {
        // Blocking signals keeps the refill from emitting peripheriqueChoisi, which would stop
        // recording and switch devices. An index past the list, such as 2 with two names, selects
        // nothing (-1).
        const QSignalBlocker b(cboVideoDevices);
        cboVideoDevices->clear();
        cboVideoDevices->addItems(noms);
        cboVideoDevices->setCurrentIndex(choisi < noms.size() ? choisi : -1);
    }
    // When there is a single device that was not index 0, it gets selected below, outside the
    // blocker. That emits currentIndexChanged and so peripheriqueChoisi(0).
    cboVideoDevices->setVisible(noms.size() > 1);
    // A single device is chosen if it was not.
    if (noms.size() == 1 && choisi != 0)
        cboVideoDevices->setCurrentIndex(0);
}
