/*
 * Adds the chronophotograph and automatic tracking to the pointing frame. A run is driven by
 * controleur.BorneSelect: the buttons lead to bsCible or bsMesureAuto while a click is awaited, or
 * straight to bsChronoInit, then CibleChoisie sets bsChronoInit, commenceParcours sets bsChrono
 * while ParcoursAuto steps through images, and AbandonChrono returns to bsNone. Every step is a
 * queued call: etape asks for the next image and imageMontree feeds the shown image to m_parcours,
 * queueing the next step until the run answers anything but Continue. FinChrono writes the
 * composite to nomFichierBmp and shows it; AbandonChrono resets buttons, cursor, grid and flags
 * without writing.
 */
#include "CadreVideo.h"

#include "AideCodec.h"
#include "ChronoForm.h"
#include "TransferButton.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QRegularExpression>
#include <QSpinBox>
#include <QToolButton>

// One filter holding every video extension; declared extern so other files use the same text.
const char* const kFiltreToutesVideos =
    "toutes les vidéos (*.avi *.mpg *.mpeg *.divx *.m4v *.mp4 *.mov *.mkv *.webm *.m2ts *.mts *.ts *.vob *.3gp *.wmv "
    "*.flv *.ogv *.asf)";

namespace {

// A save dialog of the tools' own kind: the extension follows the filter chosen.
QString nomAEnregistrer(QWidget* parent, const QString& dossier, const QString& filtres, const QString& suffixe,
                        const QString& nomObjet)
{
    QFileDialog fd(parent, QString(), dossier, filtres);
    fd.setObjectName(nomObjet);
    fd.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
    fd.setAcceptMode(QFileDialog::AcceptSave);
    fd.setDefaultSuffix(suffixe);
    QObject::connect(&fd, &QFileDialog::filterSelected, &fd, [&fd](const QString& f) {
        // Takes the first "*.ext" of the chosen filter by regex: a filter ending "(*.png)" sets
        // the suffix "png".
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(f);
        if (m.hasMatch())
            fd.setDefaultSuffix(m.captured(1));
    });
    // Cancel, or no file, returns an empty string, which every caller treats as giving up.
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return {};
    return fd.selectedFiles().constFirst();
}

} // namespace

CadreVideo::CadreVideo(ToolHost& host, const ReglesPointage& regles, const QString& section, const ReglesVideo& video,
                       QWidget* parent)
    : CadrePointage(host, regles, section, parent), m_video(video)
{
    setWindowTitle(QStringLiteral("KINEXO : ") + m_video.titre);
    ChronoPhotoBtn = bouton(QStringLiteral("&Chrono"), QStringLiteral("Réaliser une chronophotographie"));
    ChronoPhotoBtn->setCheckable(true);
    MesureAutoCB = new QCheckBox(QStringLiteral("Mesures automatiques"), this);
    MesureAutoCB->setToolTip(QStringLiteral("Suivi automatique d'une cible colorée"));
    PhotoPB = new QProgressBar(this);
    PhotoPB->setFormat(QStringLiteral("Chronophotographie : image %v / %m"));
    PhotoPB->hide();
    connect(ChronoPhotoBtn, &QToolButton::toggled, this, &CadreVideo::ChronoPhotoBtnClick);
    connect(&controleur, &PointageControleur::cibleChoisie, this, &CadreVideo::CibleChoisie);
}

CadreVideo::~CadreVideo() = default;

void CadreVideo::titreFichier(const QString& nom, const QString& complement)
{
    QString titre = m_video.titre;
    // Only the first letter is capitalised: titre "vidéo" and file "/a/clip.avi" give "Vidéo
    // [clip.avi]" plus the complement.
    if (!titre.isEmpty())
        titre[0] = titre[0].toUpper();
    setWindowTitle(titre + QStringLiteral(" [") + QFileInfo(nom).fileName() + QChar(']') + complement);
}

void CadreVideo::aideCodec()
{
    TAideCodecDlg d(this);
    d.exec();
}

// With no source the range ends at index 0; a source of 100 images ends at 99.
int CadreVideo::derniereImage() const { return source() ? source()->nombreImages() - 1 : 0; }

void CadreVideo::unSeulPoint()
{
    // The spin box and the model are both set to one point; a moving origin is turned off, since
    // tracking measures from a single origin.
    modele.angle = false;
    NbreSE->setValue(1);
    modele.NbreSE = 1;
    if (modele.origineMobile)
        ChoisitOrigine(false);
}

void CadreVideo::MajBoutons()
{
    CadrePointage::MajBoutons();
    const bool f = source() && source()->ouverte();
    const bool m = MesureBtn->isChecked();
    const bool chrono = ChronoPhotoBtn->isChecked();
    majBoutonsOutil();
    // Chrono and measure exclude each other: each is enabled only while a source is open and the
    // other is up.
    ChronoPhotoBtn->setEnabled(f && !m);
    MesureBtn->setEnabled(f && !chrono);
    if (!m_video.texteArret.isEmpty())
        MesureBtn->setText(m ? m_video.texteArret : QStringLiteral("&Mesures"));
    // Nothing that changes the rows, the scale or the image runs under a run.
    const bool run = enParcours();
    MesureAutoCB->setEnabled(!run);
    // The lock comes after majBoutonsOutil, so it overrides whatever the tool enabled.
    if (run) {
        QList<QWidget*> verrouilles{NbreSE,  EchelleBtn, OrigineBtn, UndoBtn,   RazBtn,
                                    TabuloBtn, OrigineTempsBtn, EchelleEdit, ZoomSE};
        for (QWidget* w : verrouilles + commandesOutil())
            w->setEnabled(false);
    }
    const QString conseil = chrono ? QStringLiteral("Arrêt de la Chronophotographie")
                                   : QStringLiteral("Réaliser une chronophotographie");
    ChronoPhotoBtn->setToolTip(conseil);
    ChronoPhotoBtn->setStatusTip(conseil);
}

void CadreVideo::MesureBtnClick(bool enfonce)
{
    // Measure pressed with tracking checked starts an automatic measurement in place of manual
    // pointing.
    if (enfonce && MesureAutoCB->isChecked()) {
        // Tracking replaces the rows: they are not lost without a word.
        if (!confirmeEffacement()) {
            // Signals blocked so unchecking the button does not call this slot again.
            const QSignalBlocker b(MesureBtn);
            MesureBtn->setChecked(false);
            return;
        }
        // No chronophotograph of the user's: the picture goes to the program's own folder.
        nomFichierBmp = host().appDataDir() + QStringLiteral("kinexo.bmp");
        DebutMesureAuto();
        return;
    }
    // Releasing the button during a run ends it: with its picture once running (bsChrono),
    // abandoned while still being set up.
    if (!enfonce && enParcours()) {
        controleur.BorneSelect == bsChrono ? FinChrono() : AbandonChrono();
        return;
    }
    CadrePointage::MesureBtnClick(enfonce);
}

void CadreVideo::ChronoPhotoBtnClick(bool enfonce)
{
    if (!enfonce) {
        if (controleur.BorneSelect == bsChrono)
            FinChrono();
        else if (enParcours())
            AbandonChrono();
        return;
    }
    // The chronophotograph also tracks only when the tool allows it and the tracking box is
    // checked.
    const bool suit = m_video.chronoSuit && MesureAutoCB->isChecked();
    const QString nom =
        nomAEnregistrer(this, dossier(), m_video.filtreChrono, m_video.suffixeChrono, QStringLiteral("ChronoDialog"));
    // Cancelling the file dialog or the erase confirmation unchecks the button without signals,
    // then the buttons and image are brought back.
    if (nom.isEmpty() || (suit && !confirmeEffacement())) {
        const QSignalBlocker b(ChronoPhotoBtn);
        ChronoPhotoBtn->setChecked(false);
        MajBoutons();
        QMetaObject::invokeMethod(this, &CadreVideo::Rafraichir, Qt::QueuedConnection);
        return;
    }
    nomFichierBmp = nom;
    if (suit) {
        DebutMesureAuto();
        return;
    }
    // A plain chronophotograph tracks nothing: with m_auto false, commenceParcours sets no target
    // or time origin.
    m_auto = false;
    if (m_video.demandeMobile
        && QMessageBox::question(this, windowTitle(), QStringLiteral("Mobile visible"), QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes) {
        // Waits for the click on the mobile; CibleChoisie accepts it in state bsCible.
        controleur.BorneSelect = bsCible;
        Image->setCursor(curseurDe(controleur.CurseurPointage));
        MajBoutons();
        QMessageBox::information(this, windowTitle(), QStringLiteral("Cliquer sur le mobile"));
        return;
    }
    // No point clicked: zeros make commenceParcours skip the object colour, which needs x and y
    // above 0.
    xCibleChrono = yCibleChrono = 0;
    controleur.BorneSelect = bsChronoInit;
    MajBoutons();
    // Queued, so the run starts from the event loop after this slot has returned.
    QMetaObject::invokeMethod(this, &CadreVideo::commenceParcours, Qt::QueuedConnection);
}

void CadreVideo::DebutMesureAuto()
{
    m_auto = true;
    controleur.BorneSelect = bsMesureAuto;
    // One target only, measured from a single origin.
    if (modele.NbreSE > 1 || modele.angle)
        QMessageBox::information(this, windowTitle(), QStringLiteral("Un seul mobile possible"));
    unSeulPoint();
    emit controleur.hint(QStringLiteral("Cible|") + QStringLiteral("Cliquer sur la cible à suivre"));
    Image->setCursor(curseurDe(controleur.CurseurPointage));
    MajBoutons();
    QMessageBox::information(this, windowTitle(), QStringLiteral("Cliquer sur la cible à suivre"));
    QMetaObject::invokeMethod(this, &CadreVideo::Rafraichir, Qt::QueuedConnection);
}

void CadreVideo::CibleChoisie(QPoint p)
{
    // Clicks count only while a target or mobile is awaited; other pointing states are ignored
    // here.
    if (controleur.BorneSelect != bsMesureAuto && controleur.BorneSelect != bsCible)
        return;
    // A chronophotograph's mobile is known by its colour on the first image.
    m_mobile = controleur.BorneSelect == bsCible;
    xCibleChrono = p.x();
    yCibleChrono = p.y();
    modele.PointRepere[bsCible] = p;
    controleur.BorneSelect = bsChronoInit;
    Image->setCursor(curseurDe(crDefaut));
    emit controleur.hint(QString::fromUtf8(kHintCurseur));
    modele.CalculEchelle();
    MajBoutons();
    QMetaObject::invokeMethod(this, &CadreVideo::commenceParcours, Qt::QueuedConnection);
}

ParcoursAuto::Image CadreVideo::imageCourante() const
{
    ParcoursAuto::Image i;
    i.index = source()->numeroImage();
    i.temps = source()->tempsImage(modele.Nmes);
    i.numero = source()->numeroTrame();
    return i;
}

void CadreVideo::commenceParcours()
{
    if (controleur.BorneSelect != bsChronoInit || !source() || !source()->ouverte())
        return;
    // The shown image, in RGB32, is the background the run starts from and where the clicked
    // colour is read.
    const QImage fond = imageRgb32(source()->image());
    const QPoint p(xCibleChrono, yCibleChrono);
    ParcoursAuto::Reglages r;
    r.derniere = derniereImage();
    // The colour is taken only for a mobile, or for tracking with the object filter, and only when
    // the click is strictly positive and inside the image.
    const bool objet = (m_mobile || (m_auto && m_video.suiviFiltreObjet)) && p.x() > 0 && p.y() > 0
                       && fond.rect().contains(p);
    if (objet)
        r.objet = fond.pixel(p);
    if (m_auto) {
        r.cibles = {p};
        r.suiviFiltreObjet = m_video.suiviFiltreObjet;
        // With origineAuDebut the clicked image's time and frame become the origin; otherwise time
        // 0 and frame -1.
        modele.torigine = m_video.origineAuDebut ? source()->tempsMontre() : 0;
        modele.fOrigine = m_video.origineAuDebut ? source()->numeroTrame() : -1;
    }
    const ParcoursAuto::Image i = imageCourante();
    controleur.BorneSelect = bsChrono;
    // m_attente keeps the wait cursor pushed once per run, so finRun restores exactly one.
    if (!m_attente) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_attente = true;
    }
    // Example: starting at index 10 with last image 99, the bar spans 10 to 99; the max keeps the
    // range valid when starting past the last image.
    PhotoPB->setRange(i.index, std::max(i.index, r.derniere));
    PhotoPB->setValue(i.index);
    PhotoPB->show();
    // commence may end the run on its first image, so Continue is checked before queueing a step.
    const ParcoursAuto::Suite s = m_parcours.commence(modele, fond, i, r);
    // Tracking replaces the rows, so the grid is rebuilt for it.
    if (m_auto)
        grille->reconstruit();
    MajBoutons();
    RemplitGrille();
    Rafraichir();
    if (s == ParcoursAuto::Suite::Continue)
        QMetaObject::invokeMethod(this, &CadreVideo::etape, Qt::QueuedConnection);
    else
        termine(s);
}

// One step forward; the image comes back through imageMontree(). Each step is a posted call,
// so the window stays live and releasing the button stops the run.
void CadreVideo::etape()
{
    // A step queued before FinChrono or AbandonChrono changed the state does nothing.
    if (controleur.BorneSelect != bsChrono || !m_parcours.enCours())
        return;
    if (!source() || !source()->ouverte()) {
        AbandonChrono();
        return;
    }
    // allerImage shows the next index; the run goes on in imageMontree, not here.
    allerImage(m_parcours.suivante());
}

void CadreVideo::imageMontree()
{
    // The tool's display is updated on every image shown, run or not.
    imageAffichee();
    if (controleur.BorneSelect != bsChrono || !m_parcours.enCours())
        return;
    const ParcoursAuto::Image i = imageCourante();
    // The same image shown again (a refresh) is not a new one.
    if (i.index <= m_parcours.index())
        return;
    // An image the source failed to read is passed as a null QImage.
    const ParcoursAuto::Suite s = m_parcours.ajoute(source()->imageLue() ? source()->image() : QImage(), i);
    PhotoPB->setValue(i.index);
    RemplitGrille();
    if (s == ParcoursAuto::Suite::Continue)
        QMetaObject::invokeMethod(this, &CadreVideo::etape, Qt::QueuedConnection);
    else
        termine(s);
}

void CadreVideo::termine(ParcoursAuto::Suite s)
{
    QString message;
    if (s == ParcoursAuto::Suite::Plein) {
        message = QStringLiteral("Nombre maximal de mesures atteint");
    } else if (s == ParcoursAuto::Suite::CiblePerdue) {
        // n is the last measured row, clamped to 0 when nothing was measured.
        const int n = std::max(0, modele.Nmes - 1);
        const QPoint p = modele.XY[1][size_t(n)];
        // Image numbers shown to the user count from 1, hence the +1 on both indexes.
        message = QStringLiteral("Cible perdue à partir de l'image n° %1 : dernière position x = %2, y = %3 pixels "
                                 "(image n° %4). Les mesures s'arrêtent là.")
                      .arg(m_parcours.premierManque() + 1)
                      .arg(p.x())
                      .arg(p.y())
                      .arg(m_parcours.indexDerniereLigne() + 1);
    }
    // Any other end passes quietly; FinChrono still writes the picture.
    if (!message.isEmpty()) {
        // finRun first, so cursor and bar are gone while the box is open; AbandonChrono's finRun
        // then has nothing left to restore.
        finRun();
        QMessageBox::information(this, windowTitle(), message);
    }
    FinChrono();
}

void CadreVideo::finRun()
{
    if (m_attente) {
        QApplication::restoreOverrideCursor();
        m_attente = false;
    }
    PhotoPB->hide();
}

void CadreVideo::FinChrono()
{
    // Read before AbandonChrono stops m_parcours; with no run under way nothing is written and no
    // error shown.
    const bool ecrire = m_parcours.enCours();
    QString erreur;
    // Written before abandoning, since the composite is read from m_parcours.
    const bool ecrit = ecrire && sauveImageChrono(m_parcours.composite().resultat(), nomFichierBmp, &erreur);
    // Abandon runs whether or not writing succeeded, so buttons are reset before the viewer or
    // error box opens.
    AbandonChrono();
    if (ecrit)
        montreChrono(nomFichierBmp);
    else if (ecrire)
        QMessageBox::critical(this, windowTitle(), erreur);
}

void CadreVideo::AbandonChrono()
{
    controleur.BorneSelect = bsNone;
    m_parcours.abandonne();
    m_auto = m_mobile = false;
    finRun();
    {
        // Both buttons unchecked without signals, so their slots start or stop nothing.
        const QSignalBlocker a(ChronoPhotoBtn), b(MesureBtn);
        ChronoPhotoBtn->setChecked(false);
        MesureBtn->setChecked(false);
    }
    Image->setCursor(curseurDe(crDefaut));
    emit controleur.hint(QString::fromUtf8(kHintCurseur));
    MajBoutons();
    grille->reconstruit();
    Rafraichir();
}

void CadreVideo::avantOuverture()
{
    if (enParcours())
        AbandonChrono();
}

void CadreVideo::SauveImage(const QString& filtre, const QString& suffixe)
{
    if (!source() || !source()->ouverte())
        return;
    // Copied before the dialog, so the saved picture is the one shown when the item was chosen.
    const QImage copie = Image->rendu().convertToFormat(QImage::Format_RGB888);
    const QString nom = nomAEnregistrer(this, dossier(), filtre, suffixe, QStringLiteral("SauveImageDialog"));
    if (nom.isEmpty())
        return;
    QString erreur;
    if (!sauveImageChrono(copie, nom, &erreur)) {
        QMessageBox::critical(this, windowTitle(), erreur);
        return;
    }
    nomFichierBmp = nom;
    // Only a .bmp is opened in the viewer after saving; nomFichierBmp is updated for every format.
    if (suffixe == QLatin1String("bmp"))
        montreChrono(nom);
}

void CadreVideo::montreChrono(const QString& fichier)
{
    // The viewer is created once, parented to this frame, and reused.
    if (!m_chronoForm)
        m_chronoForm = new TChronoForm(this);
    if (!m_chronoForm->charge(fichier)) {
        QMessageBox::warning(this, windowTitle(), QStringLiteral("Image illisible : %1").arg(fichier));
        return;
    }
    m_chronoForm->exec();
    // After the modal viewer closes, the cursor hint is put back.
    emit controleur.hint(QString::fromUtf8(kHintCurseur));
}

void CadreVideo::closeEvent(QCloseEvent* e)
{
    // A run under way ends without its picture; the file and the rows stay for the next time
    // the tool is shown.
    if (enParcours())
        AbandonChrono();
    if (m_chronoForm)
        m_chronoForm->close();
    fermetureOutil();
    ecritReglages();
    MajBoutons();
    host().setMode(mNone);
    hide();
    // The event is ignored and the window only hidden, so the frame lives on with its file and
    // rows.
    e->ignore();
}
