/*
 * A 10 ms timer, started by the constructor, polls the active modal widget and answers it by its
 * type from the public fields, recording message texts, page dialogs and viewers that showed a
 * picture. Polling works because a modal dialog's own event loop still delivers timer events.
 * Construction makes the object courant(); destruction clears that only if it is still the current
 * one.
 */
#include "Repondeur.h"

#include "TConstanteDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>

namespace {
Repondeur* g_repondeur = nullptr;
} // namespace

struct Repondeur::Impl
{
    QTimer minuterie;
};

Repondeur* Repondeur::courant() { return g_repondeur; }

Repondeur::Repondeur(bool o, const QString& f) : oui(o), fichier(f), d(std::make_unique<Impl>())
{
    g_repondeur = this;
    QObject::connect(&d->minuterie, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible())
            return;
        if (auto* m = qobject_cast<QMessageBox*>(w)) {
            textes << m->text();
            // A box without the wanted button, such as one with only OK, is simply accepted.
            if (QAbstractButton* b = m->button(oui ? QMessageBox::Yes : QMessageBox::No))
                b->click();
            else
                m->accept();
        } else if (auto* f = qobject_cast<QFileDialog*>(w)) {
            if (fichier.isEmpty()) {
                f->reject();
                return;
            }
            // The name typed in, as a user does; the dialog's own checks are not the subject.
            f->setDirectory(QFileInfo(fichier).absolutePath());
            if (auto* champ = f->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                champ->setText(QFileInfo(fichier).fileName());
            else
                f->selectFile(fichier);
            // The dialog is closed only once it reports exactly that file as selected; otherwise
            // the next tick tries again.
            if (f->selectedFiles() == QStringList{fichier})
                static_cast<QDialog*>(f)->done(QDialog::Accepted);
        } else if (auto* p = qobject_cast<TConstanteDlg*>(w)) {
            ++dialoguesPage;
            accepteDialogue ? p->accept() : p->reject();
        } else if (auto* q = qobject_cast<QInputDialog*>(w)) {
            if (longueur.isEmpty()) {
                q->reject();
                return;
            }
            q->setTextValue(longueur);
            q->accept();
        } else if (auto* v = qobject_cast<QDialog*>(w); v && w->inherits("TChronoForm")) {
            // A viewer counts in vues only when its first label holds a non-null pixmap.
            if (auto* image = v->findChild<QLabel*>(); image && !image->pixmap().isNull())
                ++vues;
            v->accept();
        }
    });
    d->minuterie.start(10);
}

Repondeur::~Repondeur()
{
    if (g_repondeur == this)
        g_repondeur = nullptr;
}

