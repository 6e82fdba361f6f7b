/*
 * Hands a tool's table over: envoie shows the page dialog, puts the exchange text on the clipboard
 * and, for Tabulo, also passes it to TFormDDE; sauve and enregistre write it to a file. construit
 * is shared by both paths: it calls the TableSource callbacks in a fixed order and adds the
 * analysis-program header, constant block and sections only for Tabulo. The constant dialog and
 * the DDE form are created on first use and kept in Impl, so the dialog's fields and its new-file
 * state carry over between transfers. ecritTable picks the writer from the file's extension.
 */
#include "Transfert.h"

#include "AtomicFile.h"
#include "Classeur.h"
#include "NumberText.h"
#include "TConstanteDlg.h"
#include "TFormDDE.h"
#include "ToolHost.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QRegularExpression>

struct Transfert::Impl
{
    // host is held by reference, so the ToolHost must outlive this object.
    explicit Impl(ToolHost& h) : host(h) {}
    ToolHost& host;
    std::unique_ptr<TConstanteDlg> dlg;
    std::unique_ptr<TFormDDE> dde;
};

Transfert::Transfert(ToolHost& host) : d(std::make_unique<Impl>(host)) {}

Transfert::~Transfert() = default;

TConstanteDlg& Transfert::constanteDlg()
{
    // Created once and kept, so symbol, unit, value and comment persist from one transfer to the
    // next.
    if (!d->dlg)
        d->dlg = std::make_unique<TConstanteDlg>();
    return *d->dlg;
}

TFormDDE& Transfert::formDDE()
{
    if (!d->dde)
        d->dde = std::make_unique<TFormDDE>();
    return *d->dde;
}

ExchangeText Transfert::construit(Destination destination, const TableSource& source) const
{
    ExchangeText texte;
    const bool tabulo = destination == Destination::Tabulo;
    // constanteDlg() may create the dialog, hence the cast away from const in this const method.
    TConstanteDlg& dlg = const_cast<Transfert*>(this)->constanteDlg();
    const bool nouveau = dlg.nouveauFichier();
    if (tabulo) {
        // Tabulo header: program path, then the title only when starting a new file, then the
        // comment.
        texte.addLine(QDir::toNativeSeparators(QCoreApplication::applicationFilePath()));
        texte.addLine(nouveau ? source.titre : QString());
        texte.addLine(dlg.commentaire());
    }
    if (source.table)
        source.table(texte);
    if (tabulo) {
        AjouteConst(texte, dlg.symbole(), dlg.unite(), dlg.valeur());
        if (source.sections)
            source.sections(texte, nouveau);
    }
    return texte;
}

bool Transfert::envoie(QWidget* parent, Destination destination, const TableSource& source)
{
    // A file destination skips the page dialog and opens the save dialog in the host's documents
    // folder.
    if (destination == Destination::Fichier)
        return sauve(parent, d->host.mesDocsDir(), source);
    TConstanteDlg& dlg = constanteDlg();
    if (parent) {
        // Not parented (it outlives any tool window): shown over the tool instead.
        dlg.adjustSize();
        dlg.move(parent->window()->frameGeometry().center() - dlg.rect().center());
    }
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // accepte runs after the dialog, so a refusal leaves the clipboard untouched.
    if (source.accepte && !source.accepte())
        return false;
    if (source.avant)
        source.avant();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString texte = construit(destination, source).toText();
    // Both Tabulo and the clipboard destination put the text on the clipboard; only Tabulo also
    // runs the DDE command.
    QGuiApplication::clipboard()->setText(texte);
    bool ok = true;
    if (destination == Destination::Tabulo)
        ok = formDDE().Execute(dlg.nouveauFichier(), parent, texte);
    // The dialog switches to a new page even when Execute returned false.
    dlg.setNouvellePage();
    QApplication::restoreOverrideCursor();
    return ok;
}

bool Transfert::sauve(QWidget* parent, const QString& dossier, const TableSource& source)
{
    QFileDialog fd(parent, QString(), dossier,
                   QStringLiteral("Tableur (*.csv);;Tableur ASCII (*.txt);;") + filtreClasseur());
    fd.setObjectName(QStringLiteral("SaveTableDialog"));
    fd.setAcceptMode(QFileDialog::AcceptSave);
    fd.setDefaultSuffix(QStringLiteral("txt"));
    suffixeSelonFiltre(fd);
    // The Qt dialog replaces the native one only on the offscreen platform.
    fd.setOption(QFileDialog::DontUseNativeDialog, QGuiApplication::platformName() == QLatin1String("offscreen"));
    if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty())
        return false;
    QString erreur;
    // Only the first selected file is written; a failure shows the reason enregistre gave.
    const bool ok = enregistre(fd.selectedFiles().constFirst(), source, &erreur);
    if (!ok)
        QMessageBox::critical(parent, QGuiApplication::applicationDisplayName(), erreur);
    return ok;
}

bool Transfert::enregistre(const QString& chemin, const TableSource& source, QString* erreur) const
{
    if (source.avant)
        source.avant();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // description is called after avant, so it reads what avant recomputed; without it an empty
    // DescriptionTable is passed, which only a workbook uses.
    const bool ok = ecritTable(chemin, construit(Destination::Fichier, source),
                               source.description ? source.description() : DescriptionTable{}, erreur);
    QApplication::restoreOverrideCursor();
    return ok;
}

bool Transfert::ecritTable(const QString& chemin, const ExchangeText& table, const DescriptionTable& description,
                           QString* erreur)
{
    const QString extension = QFileInfo(chemin).suffix();
    if (extension.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return Classeur::ecrit(chemin, table, description, erreur);
    QChar sep('\t');
    // Example: with "." as decimal separator a .csv gets ",", with "," it gets ";", so numbers
    // never hold the field separator; any other extension, or none, gets tabs.
    if (extension.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
        sep = separateurDecimal() == QChar('.') ? QChar(',') : QChar(';');
    const bool ok = writeFileAtomically(chemin, table.toTable(sep).toUtf8());
    // Only writeFileAtomically failures set this text; workbook errors come from Classeur::ecrit.
    if (!ok && erreur)
        *erreur = QStringLiteral("Erreur d'écriture");
    return ok;
}

void Transfert::suffixeSelonFiltre(QFileDialog& fd)
{
    QObject::connect(&fd, &QFileDialog::filterSelected, &fd, [&fd](const QString& filtre) {
        // Example: "Tableur (*.csv)" finds "*." then the ")" after it, giving the suffix "csv"; a
        // filter without "*." leaves the suffix as it was.
        const int debut = filtre.indexOf(QLatin1String("*."));
        if (debut < 0)
            return;
        const int fin = filtre.indexOf(QRegularExpression(QStringLiteral("[ );]")), debut);
        fd.setDefaultSuffix(filtre.mid(debut + 2, fin < 0 ? -1 : fin - debut - 2));
    });
}
