/*
 * Wraps a pointing model into the callbacks of a TableSource, each of which reads the model only
 * when the transfer calls it.
 */
#include "TransfertPointage.h"

TableSource sourcePointage(PointageModel& modele, std::function<void()> avant, int incertitude,
                           const QString& fichierMedia, bool fichier, const QString& uniteTemps)
{
    TableSource s;
    // modele is captured by reference, so it must outlive the returned TableSource. The caller's
    // hook runs before the scale is recalculated.
    s.avant = [&modele, avant]() {
        if (avant)
            avant();
        modele.CalculEchelle();
    };
    s.table = [&modele, fichier, uniteTemps](ExchangeText& t) {
        // The columns follow the extent only if the rules ask for it and the output is not a file.
        const bool selon = modele.regles().colonnesSelonEtendue && !fichier;
        modele.AjouteTable(t, selon ? modele.etendue() : Etendue{}, uniteTemps);
    };
    s.sections = [&modele, incertitude, fichierMedia](ExchangeText& t, bool nouveauFichier) {
        modele.AjouteSections(t, nouveauFichier, incertitude, fichierMedia, modele.etendue());
    };
    s.description = [&modele, incertitude, fichierMedia, uniteTemps] {
        return modele.description(incertitude, fichierMedia, uniteTemps);
    };
    return s;
}
