/*
 * Helpers behind the sound exports: the row step and its sampling rate, zooming the selection by
 * powers of two, a seven-digit number text, and frame tables built into an ExchangeText for text
 * files and for the analysis program. Row values come from valeurTrame, which centres 8-bit
 * samples on zero and gives 24-bit samples as fractions, while the envelope uses gauche.
 * sectionsTabulo names the columns for a one- or two-channel table.
 */
#include "WavExport.h"
#include "Arrondi.h"

#include "ExchangeText.h"
#include "NumberText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>

void TpasExport::calcule(int debut, int fin, std::uint32_t FreqEch)
{
    // The step keeps the row count to about 8192 at most: a span of 20000 frames gives a step of
    // 3.
    pasReg = std::uint16_t((fin - debut) / 8192 + 1);
    FreqReg = FreqEch / pasReg;
    auto dans = [this](std::initializer_list<std::uint32_t> l) {
        return std::find(l.begin(), l.end(), FreqReg) != l.end();
    };
    // Continuing at 44100 Hz, 14700 Hz is not a listed rate and exceeds 11025, so the rate becomes
    // 11025 with step 4. A result at or below the base rate that is not listed, such as 8820 Hz
    // for step 5, is kept and marked by texte. Other sampling rates keep the divided rate and
    // leave schannonOK as it was.
    if (FreqEch == 11025 || FreqEch == 22050 || FreqEch == 44100) {
        schannonOK = dans({11025, 22050, 44100});
        if (!schannonOK && FreqReg > 11025) {
            FreqReg = 11025;
            pasReg = std::uint16_t(FreqEch / 11025);
            schannonOK = true;
        }
    } else if (FreqEch == 8000 || FreqEch == 12000 || FreqEch == 16000 || FreqEch == 24000
               || FreqEch == 32000 || FreqEch == 48000) {
        schannonOK = dans({8000, 12000, 16000, 24000, 32000, 48000});
        if (!schannonOK && FreqReg > 8000) {
            FreqReg = 8000;
            pasReg = std::uint16_t(FreqEch / 8000);
            schannonOK = true;
        }
    }
}

QString TpasExport::texte() const
{
    return QStringLiteral("Fech=%1 Hz").arg(FreqReg) + (schannonOK ? QString() : QStringLiteral(" ?!"));
}

bool agranditSelection(int& debut, int& fin, int NbrePoints)
{
    // The selection does not grow once it touches the first or last frame.
    if (debut <= 0 || fin >= NbrePoints - 1)
        return false;
    const int c = (debut + fin) / 2;
    const int w = fin - debut;
    // The half-width is the width rounded up to a power of two, so the selection roughly doubles
    // or more: 1000..1300 (width 300) becomes 638..1662, clamped to the frames.
    const int h = int(std::bit_ceil(unsigned(std::max(w, 1))));
    debut = std::max(0, c - h);
    fin = std::min(NbrePoints - 1, c + h);
    return true;
}

bool reduitSelection(int& debut, int& fin)
{
    const int w = fin - debut;
    // A width of 512 or less is the narrowest allowed. A wider selection becomes half of the
    // largest power of two within the width: width 1000 gives 256 frames around the middle.
    if (w <= 512)
        return false;
    const int c = (debut + fin) / 2;
    const int h = int(std::bit_floor(unsigned(w))) / 4;
    debut = c - h;
    fin = c + h;
    return true;
}

bool lectureAvecTimer(int debut, int fin, std::uint32_t FreqEch)
{
    // The selection's duration in seconds is compared with dureeMiniTimer; a zero rate never uses
    // the timer.
    return FreqEch > 0 && double(fin - debut) / FreqEch > dureeMiniTimer;
}

// Gives seven significant digits. The exponent of %.6e selects scientific form below 1e-5 or from
// 1e7, and fixed form with 6 - exponent decimals otherwise; trailing zeros and a bare point are
// removed. Examples: 0.0123456789 gives 0.01234568, and 12345678 gives 1.234568E7.
QString texteGeneral7(double x)
{
    if (x == 0)
        return QStringLiteral("0");
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6e", x);
    const QString e = QString::fromLatin1(buf);
    const int posE = int(e.indexOf(QLatin1Char('e')));
    const int exposant = e.mid(posE + 1).toInt();
    QString s;
    if (exposant < -5 || exposant >= 7) {
        QString mantisse = e.left(posE);
        if (mantisse.contains(QLatin1Char('.'))) {
            while (mantisse.endsWith(QLatin1Char('0')))
                mantisse.chop(1);
            if (mantisse.endsWith(QLatin1Char('.')))
                mantisse.chop(1);
        }
        s = mantisse + QStringLiteral("E") + QString::number(exposant);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 6 - exposant), x);
        s = QString::fromLatin1(buf);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    // The decimal separator is put in last, after the trimming that searched for '.'.
    if (separateurDecimal() != QLatin1Char('.'))
        s.replace(QLatin1Char('.'), separateurDecimal());
    return s;
}

namespace {
// The number a sample's text stands for.
double valeurTrame(const TvecteurSon& son, int i, bool droite)
{
    const std::uint8_t* p = son.octets();
    switch (son.formatWave) {
    case f8:
        // 8-bit samples are unsigned and are centred on zero here. 24-bit samples use all three
        // bytes as a fraction, unlike gauche.
        return int(p[i]) - 128;
    case f8stereo:
        return int(p[2 * qsizetype(i) + (droite ? 1 : 0)]) - 128;
    case f16:
    case f16stereo:
        return droite ? son.droite(i) : son.gauche(i);
    case f24:
        return valeur24(p + 3 * qsizetype(i));
    case f24stereo:
        return valeur24(p + 6 * qsizetype(i) + (droite ? 3 : 0));
    }
    return 0;
}
} // namespace

QString texteValeur(const TvecteurSon& son, int i, bool droite)
{
    const double v = valeurTrame(son, i, droite);
    // 24-bit values are scaled: the general number text; the others are whole numbers.
    if (son.formatWave == f24 || son.formatWave == f24stereo)
        return TexteNombre(v);
    return QString::number(qint64(v));
}

namespace {
// Time of frame i from debut (7 digits shown) and its samples, the values kept whole.
void ajouteTrame(ExchangeText& t, const TvecteurSon& son, int i, int debut, std::uint32_t FreqEch, bool deux)
{
    // Time counts from the selection start, so frame debut is at 0 s.
    const double temps = double(i - debut) / FreqEch;
    QStringList champs{texteGeneral7(temps), texteValeur(son, i, false)};
    QVector<double> valeurs{temps, valeurTrame(son, i, false)};
    if (deux) {
        champs << texteValeur(son, i, true);
        valeurs << valeurTrame(son, i, true);
    }
    t.addFields(champs, valeurs);
}
} // namespace

QStringList lignesTexte(const TvecteurSon& son, int debut, int fin, std::uint32_t FreqEch, bool stereo)
{
    return tableTexte(son, debut, fin, FreqEch, stereo).toStrings();
}

void tableTabulo(ExchangeText& t, const TvecteurSon& son, int debut, int fin, std::uint32_t FreqEch,
                 int pasReg, bool stereo, bool enveloppe)
{
    // Two sample columns appear only for a stereo selection of a stereo sound; a mono sound gives
    // one column even when stereo is asked for.
    const bool deux = stereo && estStereo(son.formatWave);
    if (deux) {
        // The first row names the columns and the second gives their units.
        t.addFields({QStringLiteral("t"), QStringLiteral("sG"), QStringLiteral("sD")});
        t.addFields({QStringLiteral("s"), QString(), QString()});
    } else {
        t.addFields({QStringLiteral("t"), QStringLiteral("s")});
        t.addFields({QStringLiteral("s"), QString()});
    }
    if (!enveloppe) {
        const int pas = std::max(1, pasReg);
        for (int i = debut; i <= fin; ++i) {
            // The step applies to the absolute frame index, so the first row is the first multiple
            // of pas at or after debut, and its time is not always 0.
            if (i % pas != 0)
                continue;
            ajouteTrame(t, son, i, debut, FreqEch, deux);
        }
        return;
    }
    // Envelope: peak-to-peak of the left channel over 40 ms blocks.
    const int n = int(FreqEch / 25);
    if (n <= 0)
        return;
    // Peak-to-peak is given as a fraction of the full range: 8-bit bytes span 256 values, while
    // 16-bit samples and the high 16 bits of 24-bit samples span 65536.
    const double echelle = est8Bits(son.formatWave) ? 1.0 / 256 : 1.0 / 65536;
    // Only whole blocks are written, and the frames after the last one are left out. The abscissa
    // written is the block number k, not a time.
    const int blocs = (fin - debut) / n;
    for (int k = 0; k < blocs; ++k) {
        const int premier = debut + k * n;
        int mini = son.gauche(premier), maxi = mini;
        for (int i = premier + 1; i < premier + n; ++i) {
            const int v = son.gauche(i);
            mini = std::min(mini, v);
            maxi = std::max(maxi, v);
        }
        t.addFields({QString::number(k), texteGeneral7((maxi - mini) * echelle)}, {double(k), (maxi - mini) * echelle});
    }
}

void sectionsTabulo(ExchangeText& t, bool stereo, const QString& fichier)
{
    // There is one entry per sample column, two with stereo, both with abscissa t.
    const int m = stereo ? 2 : 1;
    t.addSection(QStringLiteral("NOMX"), QStringList(m, QStringLiteral("t")));
    t.addSection(QStringLiteral("NOMY"), stereo ? QStringList{QStringLiteral("sG"), QStringLiteral("sD")}
                                                : QStringList{QStringLiteral("s")});
    t.addSection(QStringLiteral("LIGNE"), QStringList(m, QStringLiteral("2")));
    if (m == 2)
        t.addSection(QStringLiteral("ANALOG"), {QStringLiteral("1")});
    if (!fichier.isEmpty())
        t.addSection(QStringLiteral("FICHIER"), {fichier});
}

QString titreAcquisition(std::uint32_t FreqEch, int pasReg)
{
    // The rate of the exported rows is rounded; a step of 0 or less counts as 1.
    return QStringLiteral("Acquisition à fech=%1 Hz").arg(arrondi(double(FreqEch) / std::max(1, pasReg)));
}

ExchangeText tableTexte(const TvecteurSon& son, int debut, int fin, std::uint32_t FreqEch, bool stereo)
{
    const bool deux = stereo && estStereo(son.formatWave);
    ExchangeText t;
    if (deux) {
        t.addFields({QStringLiteral("t"), QStringLiteral("sonGauche"), QStringLiteral("sonDroit")});
        t.addFields({QStringLiteral("s"), QString(), QString()});
    } else {
        t.addFields({QStringLiteral("t"), QStringLiteral("son")});
        t.addFields({QStringLiteral("s"), QString()});
    }
    for (int i = debut; i <= fin; ++i) {
        ajouteTrame(t, son, i, debut, FreqEch, deux);
    }
    return t;
}

DescriptionTable descriptionEchantillons(const QString& fichier, TformatWave format, std::uint32_t FreqEch, int debut,
                                         int fin, int pasReg)
{
    DescriptionTable d;
    d.media = fichier;
    // A sound with no file is described as a recording.
    if (fichier.isEmpty())
        d.ajoute(QStringLiteral("Média"), QStringLiteral("enregistrement"));
    const int bits = est8Bits(format) ? 8 : (format == f24 || format == f24stereo ? 24 : 16);
    d.ajoute(QStringLiteral("Format"), QStringLiteral("%1 bits, %2").arg(bits).arg(estStereo(format) ? QStringLiteral("stéréo")
                                                                                                   : QStringLiteral("mono")));
    d.ajoute(QStringLiteral("Fréquence d'échantillonnage"), double(FreqEch), QStringLiteral("Hz"));
    if (pasReg > 1)
        d.ajoute(QStringLiteral("Fréquence des lignes"), double(FreqEch) / pasReg, QStringLiteral("Hz"));
    // The selection times are added only when there is a nonzero rate to divide by.
    if (FreqEch > 0) {
        d.ajoute(QStringLiteral("Début de la sélection"), double(debut) / FreqEch, QStringLiteral("s"));
        d.ajoute(QStringLiteral("Fin de la sélection"), double(fin) / FreqEch, QStringLiteral("s"));
    }
    return d;
}
