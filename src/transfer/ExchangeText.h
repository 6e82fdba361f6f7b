#pragma once
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

// The table a tool hands over: an ordered list of lines, each a list of fields.
// Joined with tabs it is the exchange text; joined with another separator it is a table file.
class ExchangeText
{
public:
    // One line of a single field (path, title, comment, section line...).
    void addLine(const QString& line);
    // One line of several fields.
    void addFields(const QStringList& fields);
    // One line of numbers, each in the general number text. Their values are kept: table
    // files and workbooks write them whole, where the exchange text keeps six digits.
    void addNombres(const QVector<double>& valeurs);
    // One line of fields in a tool's own number form; `valeurs` gives the number each field
    // stands for, NaN for a field that is text (or empty).
    void addFields(const QStringList& fields, const QVector<double>& valeurs);
    // A section: "&" + line count + " " + keyword, then the lines, one field each.
    void addSection(const QString& keyword, const QStringList& lines);

    const QVector<QStringList>& lines() const { return m_lines; }
    // The number field `champ` of line `ligne` stands for; empty for a text field.
    std::optional<double> valeur(int ligne, int champ) const;
    // Whether a line holds at least one number.
    bool aDesNombres(int ligne) const;
    int lineCount() const { return int(m_lines.size()); }
    bool isEmpty() const { return m_lines.isEmpty(); }

    // Fields joined by `separator`, every line (the last too) ended by CR LF.
    QString toText(QChar separator = QChar('\t')) const;
    // Lines joined by the separator, without line ends (for tests and display).
    QStringList toStrings(QChar separator = QChar('\t')) const;
    // A table file: numbers with all the digits that read back as the same value, a text
    // field holding the separator, a quote or a line end quoted; lines ended by CR LF.
    QString toTable(QChar separator) const;

private:
    QVector<QStringList> m_lines;
    // Parallel to m_lines; empty for a line of text only.
    QVector<QVector<double>> m_valeurs;
};

// Constant block: an empty line, then symbol, unit and value each followed by a tab.
// Added only when the symbol is not empty and the value reads as a number.
void AjouteConst(ExchangeText& text, const QString& symbole, const QString& unite, const QString& valeur);
