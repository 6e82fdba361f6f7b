#include "AnalyseSon.h"

#include "Arrondi.h"
#include "DocumentSon.h"
#include "ExchangeText.h"
#include "LectureWav.h"
#include "WavExport.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int tailleFFT = 2048;

TspectreSon calcule(const TdocumentSon& doc, int debutFFT, int fin)
{
    TspectreSon s;
    if (doc.vide() || doc.FreqEch() == 0)
        return s;
    s.valide = true;
    s.freqEch = doc.FreqEch();
    s.debutFFT = debutFFT;
    spectreAmplitudes(debutFFT, fin, doc.son(), s.spectre);
    s.maxi = corrigePics(s.spectre, &s.lignes);
    s.picHz = frequencePicHz(debutFFT, fin, doc.son(), doc.FreqEch());
    if (s.picHz && !s.lignes.empty()) {
        // The strongest bar is the tone "Pic" measures more finely (Hann window): it stands
        // there, so that what is shown, exported and written agree. Kept between the bins
        // around it, so the bars stay in order.
        auto forte = std::max_element(s.lignes.begin(), s.lignes.end(), [&s](const LignePic& a, const LignePic& b) {
            return s.spectre[std::size_t(a.bin)] < s.spectre[std::size_t(b.bin)];
        });
        const double pic = *s.picHz * tailleFFT / s.freqEch;
        if (std::abs(pic - forte->bin) < 0.5)
            forte->position = pic;
    }
    return s;
}
}

int TspectreSon::bins() const
{
    return valide ? std::min(TvueFFT::binsAffiches(freqEch), 1025) : 0;
}

int TspectreSon::binPic() const
{
    if (!valide || !picHz)
        return -1;
    const int k = arrondi(*picHz * 2048 / freqEch);
    return k >= 0 && k < bins() ? k : -1;
}

QString TspectreSon::textePic() const
{
    if (!valide || !picHz)
        return {};
    // About a hundredth of a bin: one more digit would be noise.
    const double resolution = 0.01 * freqEch / 2048;
    const int decimales = std::clamp(int(std::floor(-std::log10(resolution))), 0, 3);
    return QStringLiteral("Pic : ") + texteFixe(*picHz, 9, decimales) + QStringLiteral(" Hz");
}

QString TspectreSon::titre() const
{
    QString t = QStringLiteral("Spectre à fech=%1 Hz").arg(freqEch);
    if (const QString pic = textePic(); !pic.isEmpty())
        t += QStringLiteral(" ; ") + pic;
    return t;
}

namespace AnalyseSon {

TspectreSon spectreEnLecture(const TdocumentSon& doc, qint64 position)
{
    if (doc.vide())
        return {};
    const double secondes = doc.duree(double(position));
    const int d = TvueFFT::debutFenetre(doc.FreqEch(), secondes, doc.NbrePoints());
    TspectreSon s = calcule(doc, d, d + tailleFFT);
    s.enLecture = true;
    return s;
}

int debutSelection(int debut, int fin)
{
    // The transform reads frames d+1..d+2048. A short selection keeps its own start, even
    // near the end of the sound: the frames after it count as 0.
    const int d = fin - debut > tailleFFT ? (debut + fin) / 2 - tailleFFT / 2 - 1 : debut - 1;
    return std::max(0, d);
}

TspectreSon spectreSelection(const TdocumentSon& doc)
{
    if (doc.vide())
        return {};
    const int d = debutSelection(doc.debut(), doc.fin());
    // Frames past the selection count as 0 when it is shorter than the transform.
    return calcule(doc, d, std::min(d + tailleFFT, std::max(doc.fin(), d)));
}

void tableSpectre(ExchangeText& t, const TspectreSon& s)
{
    t.addFields({QStringLiteral("f"), QStringLiteral("A")});
    t.addFields({QStringLiteral("Hz"), QString()});
    for (int k = 0; k < s.bins(); ++k)
        t.addFields({texteGeneral7(s.frequence(k)), texteGeneral7(s.spectre[std::size_t(k)])},
                    {s.frequence(k), s.spectre[std::size_t(k)]});
}

void sectionsSpectre(ExchangeText& t)
{
    t.addSection(QStringLiteral("NOMX"), {QStringLiteral("f")});
    t.addSection(QStringLiteral("NOMY"), {QStringLiteral("A")});
}
}
