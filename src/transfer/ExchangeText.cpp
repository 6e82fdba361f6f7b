/*
 * Keeps a table as lines of text fields plus, in parallel, the number each field stands for, and
 * renders it in three ways. Each add method appends to both m_lines and m_valeurs, so index i of
 * each refers to the same line; a text-only line gets an empty values vector. valeur() and
 * aDesNombres() give back only finite values, and toTable writes those from the double at full
 * precision in place of the displayed text, quoting other fields that hold the separator, a quote
 * or a line end. AjouteConst appends the four-line constant block.
 */
#include "ExchangeText.h"

#include "NumberText.h"

#include <cmath>

namespace {
// Digits enough for a spreadsheet to read back the value to 1E-15.
constexpr int kChiffresFichier = 15;
}

void ExchangeText::addLine(const QString& line)
{
    // Both vectors grow together; the empty values vector makes valeur() return nothing for this
    // line's field.
    m_lines.append(QStringList{line});
    m_valeurs.append(QVector<double>());
}

void ExchangeText::addFields(const QStringList& fields)
{
    m_lines.append(fields);
    m_valeurs.append(QVector<double>());
}

void ExchangeText::addNombres(const QVector<double>& valeurs)
{
    QStringList fields;
    fields.reserve(valeurs.size());
    // The field shows TexteNombre's general form, while the double stays whole in m_valeurs for
    // toTable.
    for (double v : valeurs)
        fields.append(TexteNombre(v));
    m_lines.append(fields);
    m_valeurs.append(valeurs);
}

void ExchangeText::addFields(const QStringList& fields, const QVector<double>& valeurs)
{
    // valeur() bounds-checks each field against this vector, so a field past its end reads as
    // text.
    Q_ASSERT(valeurs.size() == fields.size());
    m_lines.append(fields);
    m_valeurs.append(valeurs);
}

std::optional<double> ExchangeText::valeur(int ligne, int champ) const
{
    // An out-of-range line or field, and any field of a text-only line, gives no number.
    if (ligne < 0 || ligne >= m_valeurs.size() || champ < 0 || champ >= m_valeurs[ligne].size())
        return std::nullopt;
    const double v = m_valeurs[ligne][champ];
    // A value no spreadsheet cell can hold stays the text the tool wrote.
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

bool ExchangeText::aDesNombres(int ligne) const
{
    if (ligne < 0 || ligne >= m_valeurs.size())
        return false;
    for (double v : m_valeurs[ligne])
        if (std::isfinite(v))
            return true;
    return false;
}

void ExchangeText::addSection(const QString& keyword, const QStringList& lines)
{
    // Example: keyword "POINTS" with three lines gives "&3 POINTS" followed by those three lines.
    addLine(QStringLiteral("&") + QString::number(lines.size()) + QChar(' ') + keyword);
    for (const QString& l : lines)
        addLine(l);
}

QStringList ExchangeText::toStrings(QChar separator) const
{
    QStringList out;
    out.reserve(m_lines.size());
    for (const QStringList& l : m_lines)
        out.append(l.join(separator));
    return out;
}

QString ExchangeText::toText(QChar separator) const
{
    QString out;
    for (const QStringList& l : m_lines) {
        out += l.join(separator);
        out += QLatin1String("\r\n");
    }
    return out;
}

QString ExchangeText::toTable(QChar separator) const
{
    QString out;
    for (int i = 0; i < m_lines.size(); ++i) {
        const QStringList& l = m_lines[i];
        for (int j = 0; j < l.size(); ++j) {
            if (j > 0)
                out += separator;
            // A finite value is written from the double with 15 significant digits and skips the
            // quoting check, whatever the field's displayed text.
            if (const std::optional<double> v = valeur(i, j)) {
                out += TexteNombreChiffres(*v, kChiffresFichier);
                continue;
            }
            const QString& f = l[j];
            if (f.contains(separator) || f.contains(QChar('"')) || f.contains(QChar('\r'))
                || f.contains(QChar('\n'))) {
                // Inner quotes are doubled: a"b is written as "a""b".
                out += QChar('"') + QString(f).replace(QChar('"'), QLatin1String("\"\"")) + QChar('"');
            } else {
                out += f;
            }
        }
        out += QLatin1String("\r\n");
    }
    return out;
}

void AjouteConst(ExchangeText& text, const QString& symbole, const QString& unite, const QString& valeur)
{
    if (symbole.isEmpty())
        return;
    // A value that does not read as a number drops the whole block, its empty line included.
    const std::optional<double> v = LitNombre(valeur);
    if (!v)
        return;
    text.addLine(QString());
    text.addLine(symbole + QChar('\t'));
    text.addLine(unite + QChar('\t'));
    // The value is written in TexteNombre's form, not copied from the dialog text.
    text.addLine(TexteNombre(*v) + QChar('\t'));
}
