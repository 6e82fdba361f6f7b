#pragma once
#include "DescriptionTable.h"

#include <QString>

class ExchangeText;

// A workbook file (.xlsx) of a table: a sheet "Mesures" whose first row holds the names and the
// second the units, then one row per line with numbers in number cells; further header lines
// (what each column means) become notes on the names. A sheet "Informations" holds the medium,
// dates and what the tool gives of scale, origin and uncertainty.
class Classeur
{
public:
    // Rows a sheet can hold.
    static constexpr int kLignesMax = 1048576;

    // Written atomically; false with a French reason in `erreur`.
    static bool ecrit(const QString& chemin, const ExchangeText& table, const DescriptionTable& description,
                      QString* erreur = nullptr);
};
