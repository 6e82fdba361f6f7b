/*
 * Writes a text table as an .xlsx workbook through libxlsxwriter, with a "Mesures" sheet and an
 * "Informations" sheet. The "Mesures" sheet has names and units on two frozen rows above the
 * values. The "Informations" sheet lists the media, the dates and the description's lines. The
 * workbook is built and closed in a private temporary folder, with point decimals forced for the
 * thread. It is then read back whole and handed to writeFileAtomically for the target path. Each
 * failure returns false and puts the reason in erreur when one is given.
 */
#include "Classeur.h"

#include "AtomicFile.h"
#include "ExchangeText.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <clocale>
#include <locale.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Column widths in libxlsxwriter's character units.
constexpr double kLargeurColonne = 14;
constexpr double kLargeurInfos = 30;
constexpr double kLargeurValeurInfos = 24;
constexpr double kLargeurUniteInfos = 16;

// Lets an early return still close the workbook. Closing writes the unfinished file into the
// temporary folder, and that folder is deleted on return.
struct FermeClasseur
{
    void operator()(lxw_workbook* w) const
    {
        if (w)
            workbook_close(w);
    }
};
using Pointeur = std::unique_ptr<lxw_workbook, FermeClasseur>;

// The library prints numbers with the C library's printf, which follows the numeric locale the
// application set: under fr_FR it would write 0,5 into the file, which no spreadsheet reads as
// a number. Point decimals for this thread while the workbook is written.
class NombresEnC
{
public:
    // The new locale copies the global one with only the numeric part set to "C". uselocale
    // affects only the calling thread, and m_avant keeps that thread's previous locale. If
    // newlocale fails, nothing is switched and actif() is false.
    NombresEnC()
        : m_c(newlocale(LC_NUMERIC_MASK, "C", duplocale(LC_GLOBAL_LOCALE))),
          m_avant(m_c ? uselocale(m_c) : nullptr)
    {
    }
    ~NombresEnC()
    {
        // The previous locale is restored before the freeing, because a locale must not be freed
        // while it is in use.
        if (m_c) {
            uselocale(m_avant);
            freelocale(m_c);
        }
    }
    // A copy would restore and free the same locale twice.
    NombresEnC(const NombresEnC&) = delete;
    NombresEnC& operator=(const NombresEnC&) = delete;
    bool actif() const { return m_c != nullptr; }

private:
    locale_t m_c;
    locale_t m_avant;
};

lxw_datetime dateExcel(const QDateTime& d)
{
    const QDate j = d.date();
    const QTime h = d.time();
    // Milliseconds become a fraction of the seconds: 12 s 250 ms gives 12.25.
    return lxw_datetime{j.year(), j.month(), j.day(), h.hour(), h.minute(), h.second() + h.msec() / 1000.0};
}

// Writes one cell of the information sheet by the type of its value.
lxw_error ecritValeur(lxw_worksheet* f, lxw_row_t r, lxw_col_t c, const QVariant& v, lxw_format* date,
                      lxw_format* gauche)
{
    // An invalid date falls through to the text branch.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) {
        lxw_datetime d = dateExcel(v.toDateTime());
        return worksheet_write_datetime(f, r, c, &d, date);
    }
    // A NaN or infinite number is not written as a number; it falls through to the text branch.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) {
        const double x = v.toDouble();
        if (std::isfinite(x))
            return worksheet_write_number(f, r, c, x, gauche);
    }
    const QByteArray t = v.toString().toUtf8();
    // Empty text leaves the cell blank and still counts as success.
    return t.isEmpty() ? LXW_NO_ERROR : worksheet_write_string(f, r, c, t.constData(), gauche);
}

// Header lines: those before the first line that holds a number (names, units, meanings).
int lignesEntete(const ExchangeText& table)
{
    int n = 0;
    while (n < table.lineCount() && !table.aDesNombres(n))
        ++n;
    // Example: "t", "s", "1.5 …" gives 2 header lines. When no line has a number, at most the
    // first two lines are taken as names and units, and the rest are written as text rows.
    return n == table.lineCount() ? std::min(2, n) : n;
}

} // namespace

bool Classeur::ecrit(const QString& chemin, const ExchangeText& table, const DescriptionTable& description,
                     QString* erreur)
{
    auto echec = [erreur](const QString& raison) {
        if (erreur)
            *erreur = raison;
        return false;
    };
    // Example: 3 header lines and 100 data lines give 100 + 2 = 102 sheet rows, which are checked
    // against kLignesMax.
    const int entete = lignesEntete(table);
    // Names and units take two rows whatever the table's own header lines.
    const int lignes = table.lineCount() - entete + 2;
    if (lignes > kLignesMax)
        return echec(QStringLiteral("Trop de lignes pour un classeur (%1 au plus) : enregistrez ce tableau "
                                    "en fichier texte.")
                         .arg(kLignesMax));

    // QTemporaryDir fills in the XXXXXX. It deletes the folder and the workbook inside it when the
    // function returns, which happens after the copy.
    QTemporaryDir dossier(QDir::tempPath() + QStringLiteral("/kinexo-classeur-XXXXXX"));
    if (!dossier.isValid())
        return echec(QStringLiteral("Erreur d'écriture"));
    const QString temporaire = dossier.filePath(QStringLiteral("classeur.xlsx"));
    // The options keep a pointer into this array, so it must live as long as the workbook; it
    // does, until the function ends.
    const QByteArray tmpdir = QFile::encodeName(dossier.path());
    lxw_workbook_options options{};
    // Rows go out as they are written: a long sound table needs no more memory than a short one.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    options.use_zip64 = LXW_FALSE;
    lxw_error e = LXW_NO_ERROR;
    {
        // The scope also covers workbook_close, which writes the remaining content, so numbers get
        // point decimals until the file is complete.
        const NombresEnC enC;
        if (!enC.actif())
            return echec(QStringLiteral("Erreur d'écriture"));
        Pointeur classeur(workbook_new_opt(QFile::encodeName(temporaire).constData(), &options));
        if (!classeur)
            return echec(QStringLiteral("Erreur d'écriture"));
        lxw_workbook* w = classeur.get();
        // Names and units stand over their numbers; the information sheet reads as a list.
        lxw_format* nom = workbook_add_format(w);
        format_set_bold(nom);
        format_set_align(nom, LXW_ALIGN_CENTER);
        lxw_format* unite = workbook_add_format(w);
        format_set_italic(unite);
        format_set_align(unite, LXW_ALIGN_CENTER);
        lxw_format* gras = workbook_add_format(w);
        format_set_bold(gras);
        lxw_format* gauche = workbook_add_format(w);
        format_set_align(gauche, LXW_ALIGN_LEFT);
        lxw_format* date = workbook_add_format(w);
        format_set_num_format(date, "dd/mm/yyyy hh:mm:ss");
        format_set_align(date, LXW_ALIGN_LEFT);

        lxw_worksheet* feuille = workbook_add_worksheet(w, "Mesures");
        lxw_worksheet* infos = workbook_add_worksheet(w, "Informations");
        if (!feuille || !infos)
            return echec(QStringLiteral("Erreur d'écriture"));
        const QVector<QStringList>& l = table.lines();
        int colonnes = 0;
        for (const QStringList& champs : l)
            colonnes = std::max(colonnes, int(champs.size()));
        // At least column 0 gets a width, even for an empty table.
        worksheet_set_column(feuille, 0, lxw_col_t(std::max(colonnes, 1) - 1), kLargeurColonne, nullptr);
        // Rows 0 and 1 (names and units) stay in view while scrolling.
        worksheet_freeze_panes(feuille, 2, 0);

        // Names, with the column's meaning as a note; a column without a name takes its meaning.
        for (int c = 0; c < colonnes && e == LXW_NO_ERROR; ++c) {
            QString texte = entete > 0 && c < l[0].size() ? l[0][c] : QString();
            QStringList sens;
            for (int h = 2; h < entete; ++h)
                if (c < l[h].size() && !l[h][c].isEmpty())
                    sens << l[h][c];
            if (texte.isEmpty() && !sens.isEmpty())
                texte = sens.takeFirst();
            if (!texte.isEmpty())
                e = worksheet_write_string(feuille, 0, lxw_col_t(c), texte.toUtf8().constData(), nom);
            if (e == LXW_NO_ERROR && !sens.isEmpty())
                e = worksheet_write_comment(feuille, 0, lxw_col_t(c), sens.join('\n').toUtf8().constData());
        }
        // Units are written only when there are at least two header lines.
        if (entete > 1) {
            for (int c = 0; c < l[1].size() && e == LXW_NO_ERROR; ++c)
                if (!l[1][c].isEmpty())
                    e = worksheet_write_string(feuille, 1, lxw_col_t(c), l[1][c].toUtf8().constData(), unite);
        }
        // Data starts at sheet row 2, whatever the number of header lines.
        lxw_row_t r = 2;
        for (int i = entete; i < l.size() && e == LXW_NO_ERROR; ++i, ++r) {
            for (int c = 0; c < l[i].size() && e == LXW_NO_ERROR; ++c) {
                // A cell that table.valeur reads as a number is written as a number; any other
                // non-empty cell is written as text.
                if (const std::optional<double> v = table.valeur(i, c))
                    e = worksheet_write_number(feuille, r, lxw_col_t(c), *v, nullptr);
                else if (!l[i][c].isEmpty())
                    e = worksheet_write_string(feuille, r, lxw_col_t(c), l[i][c].toUtf8().constData(), nullptr);
            }
        }

        worksheet_set_column(infos, 0, 0, kLargeurInfos, nullptr);
        worksheet_set_column(infos, 1, 1, kLargeurValeurInfos, nullptr);
        worksheet_set_column(infos, 2, 2, kLargeurUniteInfos, nullptr);
        lxw_row_t ri = 0;
        // After the first error, later calls write nothing, so the single check after the list
        // covers every row.
        auto info = [&](const QString& libelle, const QVariant& valeur, const QString& sonUnite) {
            if (e != LXW_NO_ERROR)
                return;
            e = worksheet_write_string(infos, ri, 0, libelle.toUtf8().constData(), gras);
            if (e == LXW_NO_ERROR)
                e = ecritValeur(infos, ri, 1, valeur, date, gauche);
            if (e == LXW_NO_ERROR && !sonUnite.isEmpty())
                e = worksheet_write_string(infos, ri, 2, sonUnite.toUtf8().constData(), nullptr);
            ++ri;
        };
        if (!description.media.isEmpty()) {
            info(QStringLiteral("Média"), QDir::toNativeSeparators(description.media), QString());
            const QFileInfo fi(description.media);
            // The media's modification date is added only when the file exists.
            if (fi.exists())
                info(QStringLiteral("Date du média"), fi.lastModified(), QString());
        }
        info(QStringLiteral("Date du tableau"), QDateTime::currentDateTime(), QString());
        for (const DescriptionTable::Ligne& d : description.lignes)
            info(d.nom, d.valeur, d.unite);
        if (e != LXW_NO_ERROR)
            return echec(QStringLiteral("Erreur d'écriture"));
        // release() first, so the deleter does not close the workbook a second time.
        e = workbook_close(classeur.release());
    }
    if (e != LXW_NO_ERROR)
        return echec(QStringLiteral("Erreur d'écriture"));
    QFile f(temporaire);
    // The finished file is read whole into memory before the atomic write to the target.
    if (!f.open(QIODevice::ReadOnly) || !writeFileAtomically(chemin, f.readAll()))
        return echec(QStringLiteral("Erreur d'écriture"));
    return true;
}
