/*
 * Drives one automatic run: commence drops any earlier run, starts the chronophotograph and one
 * colour tracker per target, and records row 0; ajoute is then called for each following image
 * while it returns Continue, feeding the composite and the trackers. enregistre writes one point
 * per target into the store, and apres turns the current index into Continue or FinPlage. After
 * abandonne, ajoute returns FinPlage.
 */
#include "ParcoursAuto.h"

ParcoursAuto::Suite ParcoursAuto::commence(PointageModel& modele, const QImage& brut, const Image& image,
                                           const Reglages& r)
{
    abandonne();
    const QImage fond = imageRgb32(brut);
    m_modele = &modele;
    m_reglages = r;
    m_index = image.index;
    m_manques = m_manquesTotal = 0;
    m_premierManque = -1;
    m_composite.commence(fond, r.objet);
    // Without targets the store is left untouched: a plain chronophotograph.
    if (r.cibles.empty())
        return apres();
    for (const QPoint& c : r.cibles) {
        const bool dedans = fond.rect().contains(c);
        SuiviCouleur s;
        // The colour filter applies only when asked for and the click lies inside the image.
        s.commence(fond, c, r.suiviFiltreObjet && dedans ? std::optional<QRgb>(fond.pixel(c)) : std::nullopt);
        m_suivis.push_back(std::move(s));
    }
    // Row 0: the targets as clicked.
    modele.NbreSE = int(r.cibles.size());
    modele.Nmes = 0;
    const Suite s = enregistre(r.cibles, image);
    return s == Suite::Continue ? apres() : s;
}

ParcoursAuto::Suite ParcoursAuto::ajoute(const QImage& brut, const Image& i)
{
    if (!enCours())
        return Suite::FinPlage;
    m_index = i.index;
    if (brut.isNull())
        return apres();
    const QImage image = imageRgb32(brut);
    m_composite.ajoute(image);
    if (!suit())
        return apres();
    std::vector<QPoint> points;
    // Each tracker starts from its target's point in the previous row (row 0 while Nmes is 0 or
    // 1); XY is indexed by point number, from 1.
    const int precedente = std::max(0, m_modele->Nmes - 1);
    for (size_t k = 0; k < m_suivis.size(); ++k) {
        const std::optional<SuiviCouleur::Trouve> t = m_suivis[k].suit(image, m_modele->XY[k + 1][size_t(precedente)]);
        if (!t)
            break;
        points.push_back(t->centre);
    }
    if (points.size() < m_suivis.size()) {
        // The first miss of a streak stores its image; with manquesMax 10 the tenth miss in a row
        // gives CiblePerdue.
        if (m_manques++ == 0)
            m_premierManque = i.index;
        ++m_manquesTotal;
        return m_manques >= m_reglages.manquesMax ? Suite::CiblePerdue : apres();
    }
    // A full set ends the streak; the total count is kept.
    m_manques = 0;
    const Suite s = enregistre(points, i);
    return s == Suite::Continue ? apres() : s;
}

ParcoursAuto::Suite ParcoursAuto::enregistre(const std::vector<QPoint>& points, const Image& i)
{
    PointageModel& m = *m_modele;
    for (size_t k = 0; k < points.size(); ++k) {
        m.PointCourant = int(k) + 1;
        m.PointRepere[bsMesure] = points[k];
        if (m.EnregistrePoint(i.temps, i.numero) == PointageModel::Enregistrement::Refuse)
            return Suite::Plein;
    }
    m_derniereLigne = i.index;
    return Suite::Continue;
}

ParcoursAuto::Suite ParcoursAuto::apres() const
{
    // With derniere 99, image 99 gives FinPlage.
    return m_index >= m_reglages.derniere ? Suite::FinPlage : Suite::Continue;
}

void ParcoursAuto::abandonne()
{
    // A null model is what makes enCours false.
    m_modele = nullptr;
    m_composite.abandonne();
    m_suivis.clear();
}
