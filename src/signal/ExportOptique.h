#pragma once
// The intensity profile as a table: for the analysis program and for a text file.

#include "DescriptionTable.h"
#include "ExchangeText.h"

class ProfilIntensite;

// Names, units, meanings and rows, as they follow the transfer's three first lines.
void tableOptique(const ProfilIntensite& p, ExchangeText& texte);
// The whole text file of "Sauver".
ExchangeText fichierOptique(const ProfilIntensite& p);
// The picture, the scale and the line's settings for a workbook.
DescriptionTable descriptionOptique(const ProfilIntensite& p, const QString& NomFichier);
