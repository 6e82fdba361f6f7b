/*
 * Keeps a table of test drivers by name, each with the failure cases it covers and a factory, and
 * supplies the media and state snapshots that drivers and tests share. Drivers enter the table
 * through EnregistrePilote objects built during static initialisation; piloteGere, nomsPilotes and
 * creePilote then read it. clipDisque builds a lossless clip of a disc moving over a checkerboard,
 * fauxClip writes a file that is not video, and etatVisible flattens a window's visible widgets
 * into comparable lines.
 */
#include "PiloteOutil.h"

#include "../video/ClipsImages.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <map>

namespace {

struct Pilote
{
    QList<Cas> cas;
    FabriquePilote fabrique;
};

std::map<QString, Pilote>& registre()
{
    // A function-local static is built on first call, so registrations from other files' static
    // objects find it constructed whatever the initialisation order.
    static std::map<QString, Pilote> r;
    return r;
}

} // namespace

EnregistrePilote::EnregistrePilote(const char* nom, QList<Cas> cas, FabriquePilote fabrique)
{
    // A second registration under the same name replaces the first.
    registre()[QString::fromUtf8(nom)] = {std::move(cas), std::move(fabrique)};
}

bool piloteGere(const QString& nom, Cas cas)
{
    const auto it = registre().find(nom);
    // An unknown name counts as a case not handled.
    return it != registre().end() && it->second.cas.contains(cas);
}

QStringList nomsPilotes()
{
    QStringList noms;
    // std::map keeps keys in QString order, so names come out sorted.
    for (const auto& [nom, f] : registre())
        noms << nom;
    return noms;
}

std::unique_ptr<PiloteOutil> creePilote(const QString& nom, ToolHost& host)
{
    const auto it = registre().find(nom);
    return it == registre().end() ? nullptr : it->second.fabrique(host);
}

QString clipDisque(const QString& dossier)
{
    const QString chemin = dossier + QStringLiteral("/disque.mkv");
    // An existing clip is reused as is, so it is generated at most once per folder.
    if (QFileInfo::exists(chemin))
        return chemin;
    QVector<QImage> images;
    for (int n = 0; n < 40; ++n)
        images << disqueSurFond(fondDamier(320, 240), PiloteOutil::chemin(n), 5, qRgb(230, 30, 40));
    // ffv1 is lossless, so pixel colours survive encoding; an empty string tells the caller
    // generation failed.
    if (!fabriqueClipImages(chemin, images, {QStringLiteral("-c:v"), QStringLiteral("ffv1"), QStringLiteral("-pix_fmt"),
                                             QStringLiteral("bgr0")}))
        return {};
    return chemin;
}

QString fauxClip(const QString& dossier)
{
    const QString chemin = dossier + QStringLiteral("/faux.avi");
    QFile f(chemin);
    // The path is returned even if the file could not be written.
    if (f.open(QIODevice::WriteOnly))
        f.write(QByteArray("pas une video\n").repeated(100));
    return chemin;
}

QStringList etatVisible(QWidget* fenetre)
{
    QStringList e{fenetre->windowTitle()};
    for (QWidget* w : fenetre->findChildren<QWidget*>()) {
        // Skips widgets hidden relative to the window and those belonging to another top-level
        // window, such as an open dialog.
        if (!w->isVisibleTo(fenetre) || w->window() != fenetre)
            continue;
        // Each line names the widget kind and its text or value, with + or - for enabled and x for
        // a checked button.
        const QString actif = w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-");
        if (auto* l = qobject_cast<QLabel*>(w))
            e << QStringLiteral("label %1").arg(l->text());
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            e << QStringLiteral("bouton %1 %2%3").arg(b->text(), actif, b->isChecked() ? QStringLiteral("x") : QString());
        else if (auto* c = qobject_cast<QLineEdit*>(w))
            e << QStringLiteral("champ %1 %2").arg(c->text(), actif);
        else if (auto* s = qobject_cast<QAbstractSlider*>(w))
            e << QStringLiteral("curseur %1/%2 %3").arg(s->value()).arg(s->maximum()).arg(actif);
        else if (auto* p = qobject_cast<QProgressBar*>(w))
            e << QStringLiteral("progression %1").arg(p->value());
        else if (auto* v = qobject_cast<QAbstractItemView*>(w); v && v->model()) {
            const QAbstractItemModel* m = v->model();
            // Views list their column headers, then every cell row by row.
            for (int c = 0; c < m->columnCount(); ++c)
                e << QStringLiteral("titre %1").arg(m->headerData(c, Qt::Horizontal).toString());
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    e << QStringLiteral("cellule %1").arg(m->index(r, c).data().toString());
        }
    }
    return e;
}
