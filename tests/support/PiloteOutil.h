#pragma once
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "Repondeur.h"

class QAbstractButton;
class QLineEdit;
class QWidget;
class ToolHost;

// The rows of the failure table; a driver says which apply to its tool.
enum class Cas {
    AnnulePage,        // cancelling the page dialog: still measuring, rows kept
    ZoneEtroite,       // "Mesures sur zone trop étroite !": the same
    OuvertureRatee,    // a file that fails to open leaves everything as it was
    ChronoGardeLignes, // a chronophotograph keeps the rows measured
    FermeChrono,       // closing during a chronophotograph
    OuvreChrono,       // opening a file during a chronophotograph
    FermeAuto,         // closing during an automatic run
    OuvreAuto,         // opening a file during an automatic run
    MesuresSurLignes,  // "&Mesures" pressed over rows asks first
    ParcoursVerrouille, // controls that change rows, scale or image disabled during a run
    CadenceTapee,      // a rate typed after measuring: each row keeps its image's time
    LongueurIllisible, // an unreadable length after the scale is set keeps the length
};

// How the failure table drives one pointing tool. The table's rows are written once against
// this interface; each tool gives a driver of its own (tests/support/Pilote*.cpp), registered
// by name with EnregistrePilote. A driver answers only what its tool has: the optional parts
// return false or nothing where a row does not apply to the tool.
class PiloteOutil
{
public:
    virtual ~PiloteOutil() = default;

    // The tool window (shown by the table).
    virtual QWidget* fenetre() = 0;

    // Media: one the tool opens and measures on (a disc moving across a textured background,
    // 40 images at 25 images per second, the disc at chemin()), and one it cannot open. Both
    // are made in `dossier`, which lives for the whole run.
    virtual QString media(const QString& dossier) = 0;
    virtual QString mediaIllisible(const QString& dossier) = 0;
    // Where the disc is on image n (image pixels).
    static QPoint chemin(int n) { return QPoint(20 + 6 * n, 90 - 2 * n); }

    // Opens a medium as the open button does once its dialog has given the name.
    virtual void ouvre(const QString& chemin) = 0;
    virtual bool ouvert() const = 0;
    // Shows image n (0-based) and waits for it.
    virtual void montreImage(int n) = 0;
    virtual int imageMontree() const = 0;

    virtual QAbstractButton* boutonMesures() = 0;
    virtual QAbstractButton* boutonTransfert() = 0;
    // The time-origin button ("Origine"), plain while no row exists.
    virtual QAbstractButton* boutonOrigineTemps() = 0;
    // A click at an image pixel, as the mouse gives it at the tool's zoom; returns once the
    // tool is ready for the next one.
    virtual void clique(QPoint image) = 0;
    virtual int lignes() const = 0;
    // The grid's time text of row i, and the image the row was measured on (0-based).
    virtual QString tempsGrille(int ligne) const = 0;
    virtual int imageLigne(int ligne) const = 0;
    virtual bool mesureEnCours() const = 0;

    // The tool refuses a transfer of motion too narrow ("Mesures sur zone trop étroite !").
    virtual bool refuseZoneEtroite() const { return false; }
    // Rows needed before the transfer button is enabled.
    virtual int lignesPourTransfert() const { return 1; }

    // Scale: the length in force, and the field it is typed in. `fixeLongueur` places the
    // scale the tool's way (prompt or field) with that text.
    virtual double longueurEchelle() const = 0;
    virtual QLineEdit* champEchelle() = 0;
    virtual void fixeLongueur(const QString& texte) = 0;

    // A rate typed by the user (images per second), as the tool takes it.
    virtual void tapeCadence(const QString&) {}

    // Chronophotograph of the images from the one shown (its save dialog is answered with the
    // Repondeur's file); automatic run on the disc from the image shown. Both return as soon
    // as the run is set going.
    virtual void lanceChrono() {}
    virtual void lanceMesureAuto() {}
    // The run's picture file of an automatic measurement.
    virtual QString fichierMesureAuto() const { return {}; }
    virtual bool enParcours() const { return false; }
    // Its toggles ("&Chrono"...), released at rest.
    virtual QList<QAbstractButton*> basculesParcours() { return {}; }
    // Every control that changes the rows, the scale or the image shown.
    virtual QList<QWidget*> controlesModifiants() = 0;
    // Among them, those a tool with a file open and no run keeps enabled whatever the rows.
    virtual QList<QWidget*> controlesAuRepos() = 0;
};

using FabriquePilote = std::function<std::unique_ptr<PiloteOutil>(ToolHost&)>;

// A driver's file registers its tool at start: static const EnregistrePilote r("nom", ...);
struct EnregistrePilote
{
    EnregistrePilote(const char* nom, QList<Cas> cas, FabriquePilote fabrique);
};
QStringList nomsPilotes();
bool piloteGere(const QString& nom, Cas cas);
std::unique_ptr<PiloteOutil> creePilote(const QString& nom, ToolHost& host);


// The clip of the video tools, made once in `dossier`: 40 images of 320 x 240 at 25 images per
// second, stored losslessly, a red disc of radius 5 at PiloteOutil::chemin(n) on a textured
// background. And a file named like a video that holds text.
QString clipDisque(const QString& dossier);
QString fauxClip(const QString& dossier);

// What a user sees of a window: its caption, and for each visible child widget in order its
// text, value, enabled and checked state and the cells of its tables.
QStringList etatVisible(QWidget* fenetre);
