/*
 * Decodes frames of the six WAV layouts held by TvecteurSon and keeps a pyramid of left-channel
 * min/max pairs over them. assigne and diviseParDeux change the samples and then rebuild the
 * pyramid with construitResume. minMaxGauche uses the pyramid to answer a range with one lookup
 * per aligned block instead of one read per frame.
 */
#include "VecteurSon.h"

#include <algorithm>
#include <cstring>

int tailleTrame(TformatWave f)
{
    switch (f) {
    case f8: return 1;
    case f16: return 2;
    case f16stereo: return 4;
    case f8stereo: return 2;
    case f24: return 3;
    case f24stereo: return 6;
    }
    return 1;
}

bool estStereo(TformatWave f) { return f == f16stereo || f == f8stereo || f == f24stereo; }
bool est24Bits(TformatWave f) { return f == f24 || f == f24stereo; }
bool est8Bits(TformatWave f) { return f == f8 || f == f8stereo; }

void TvecteurSon::assigne(TformatWave format, QByteArray donnees)
{
    if (donnees.size() > tailleMaxSon)
        donnees.truncate(tailleMaxSon);
    formatWave = format;
    m_donnees = std::move(donnees);
    // Integer division drops a trailing partial frame: 10 bytes of 16-bit stereo hold 2 frames.
    m_trames = int(m_donnees.size() / tailleTrame(format));
    construitResume();
}

void TvecteurSon::vide()
{
    m_donnees.clear();
    m_trames = 0;
    m_resume.clear();
}

int TvecteurSon::droite(int i) const
{
    const std::uint8_t* p = octets();
    switch (formatWave) {
    // The right channel is the second half of each frame; for 24 bits this gives its high 16 bits,
    // as gauche does for the left.
    case f16stereo: return lit16(p + 4 * qsizetype(i) + 2);
    case f8stereo: return p[2 * qsizetype(i) + 1];
    case f24stereo: return ::valeur24bits(p + 6 * qsizetype(i) + 3);
    default: return gauche(i);
    }
}

int TvecteurSon::valeurAnalyse(int i) const
{
    switch (formatWave) {
    case f8: return gauche(i) - 128;
    case f16: case f24: return gauche(i);
    case f16stereo: case f24stereo: return gauche(i) + droite(i);
    // Both unsigned 8-bit channels are centred on 128: for example 200 and 100 give 300 - 256 =
    // 44.
    case f8stereo: return gauche(i) + droite(i) - 256;
    }
    return 0;
}

namespace {
template <typename Acces>
void premierNiveau(std::vector<std::int16_t>& niveau, int blocs, int taille, Acces valeur)
{
    // One (min, max) pair of int16 is stored per whole block; 8-bit values 0..255 also fit.
    niveau.resize(std::size_t(blocs) * 2);
    for (int b = 0; b < blocs; ++b) {
        const int debut = b * taille;
        int lo = valeur(debut), hi = lo;
        for (int i = debut + 1; i < debut + taille; ++i) {
            const int v = valeur(i);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        niveau[2 * std::size_t(b)] = std::int16_t(lo);
        niveau[2 * std::size_t(b) + 1] = std::int16_t(hi);
    }
}
}

void TvecteurSon::construitResume()
{
    m_resume.clear();
    // Levels 0..niveauMin-1 stay empty. Fewer than 16 frames leave no summary at all, and
    // minMaxGauche then reads every frame.
    const int taille = 1 << niveauMin;
    const int blocs = m_trames >> niveauMin;
    if (blocs == 0)
        return;
    m_resume.resize(niveauMin + 1);
    auto& n0 = m_resume[niveauMin];
    const std::uint8_t* p = octets();
    // One loop per format: the summary of 20 million frames is built at load time.
    switch (formatWave) {
    case f8: premierNiveau(n0, blocs, taille, [p](int i) { return int(p[i]); }); break;
    case f8stereo: premierNiveau(n0, blocs, taille, [p](int i) { return int(p[2 * qsizetype(i)]); }); break;
    case f16: premierNiveau(n0, blocs, taille, [p](int i) { return lit16(p + 2 * qsizetype(i)); }); break;
    case f16stereo: premierNiveau(n0, blocs, taille, [p](int i) { return lit16(p + 4 * qsizetype(i)); }); break;
    case f24: premierNiveau(n0, blocs, taille, [p](int i) { return ::valeur24bits(p + 3 * qsizetype(i)); }); break;
    case f24stereo: premierNiveau(n0, blocs, taille, [p](int i) { return ::valeur24bits(p + 6 * qsizetype(i)); }); break;
    }
    // Block b of level k covers blocks 2b and 2b+1 of level k-1, that is pairs 4b..4b+3. An odd
    // last block below is left out, because its frames do not fill a whole block above.
    for (int k = niveauMin + 1; (m_trames >> k) > 0; ++k) {
        const auto& bas = m_resume[std::size_t(k - 1)];
        std::vector<std::int16_t> haut(std::size_t(m_trames >> k) * 2);
        for (std::size_t b = 0; b < haut.size() / 2; ++b) {
            haut[2 * b] = std::min(bas[4 * b], bas[4 * b + 2]);
            haut[2 * b + 1] = std::max(bas[4 * b + 1], bas[4 * b + 3]);
        }
        m_resume.push_back(std::move(haut));
    }
}

void TvecteurSon::minMaxGauche(int debut, int fin, int& mini, int& maxi) const
{
    int lo = gauche(debut), hi = lo;
    qint64 pos = debut + 1;
    const qint64 fini = qint64(fin) + 1;
    const int niveaux = int(m_resume.size());
    while (pos < fini) {
        const qint64 bloc0 = qint64(1) << niveauMin;
        // Frames are read one by one until pos is on a 16-frame boundary with a whole block before
        // fini.
        if ((pos & (bloc0 - 1)) != 0 || pos + bloc0 > fini || niveaux <= niveauMin) {
            const int v = gauche(int(pos));
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            ++pos;
            continue;
        }
        // Largest whole aligned block starting at pos inside the range.
        int k = niveauMin;
        // Example with debut 0 and fin 99: frames 0..15 are read one by one, 16..31 come from
        // level 4, 32..63 and 64..95 from level 5, and 96..99 are read one by one.
        while (k + 1 < niveaux && (pos & ((qint64(2) << k) - 1)) == 0 && pos + (qint64(2) << k) <= fini)
            ++k;
        const auto& n = m_resume[std::size_t(k)];
        const std::size_t b = std::size_t(pos >> k);
        lo = std::min(lo, int(n[2 * b]));
        hi = std::max(hi, int(n[2 * b + 1]));
        pos += qint64(1) << k;
    }
    mini = lo;
    maxi = hi;
}

void TvecteurSon::diviseParDeux()
{
    const int t = tailleTrame(formatWave);
    const int nouveau = m_trames / 2;
    char* p = m_donnees.data();
    // Frame 2k moves to k in increasing k. The source never lies before the destination, so no
    // frame is overwritten before it is copied. An odd last frame is dropped.
    for (int k = 0; k < nouveau; ++k)
        std::memmove(p + qsizetype(k) * t, p + qsizetype(2 * k) * t, std::size_t(t));
    m_donnees.truncate(qsizetype(nouveau) * t);
    m_trames = nouveau;
    construitResume();
}
