#pragma once
// What the FFT view shows, computed from the sound document and the play position, never
// from a paint handler.

#include "Fft.h"

#include <QString>
#include <optional>
#include <vector>

class ExchangeText;
class TdocumentSon;

struct TspectreSon
{
    bool valide = false;
    // Of the part being heard (true) or of the selection.
    bool enLecture = false;
    quint32 freqEch = 0;
    // First frame of the transform (the 2048 frames debutFFT+1..debutFFT+2048).
    int debutFFT = 0;
    // Line spectrum with its peaks corrected, and the display maximum.
    TvecteurFFT spectre{};
    double maxi = 1;
    // The bars made of peaks, each where its tone lies; the strongest where "Pic" says.
    std::vector<LignePic> lignes;
    // Frequency of the strongest tone, in hertz; empty for silence.
    std::optional<double> picHz;

    // Bars shown, from 0 Hz.
    int bins() const;
    // Frequency of bar k: that of its bin, or of its tone for a corrected peak.
    double frequence(int k) const { return freqEch ? positionBarre(k, lignes) * freqEch / 2048 : 0; }
    // Index of the bar of the strongest tone among the bins shown (-1 for none).
    int binPic() const;
    // "Pic : 440.0 Hz" (to about a hundredth of a bin), empty for none.
    QString textePic() const;
    // Title of the exported spectrum, with its peak.
    QString titre() const;
};

namespace AnalyseSon {
// Around the frame being heard now.
TspectreSon spectreEnLecture(const TdocumentSon& doc, qint64 position);
// Of the selection: its 2048 middle frames, or from its start when it is shorter.
TspectreSon spectreSelection(const TdocumentSon& doc);
// First frame of the selection's transform.
int debutSelection(int debut, int fin);

// The spectrum as a table for the analysis program or a file: f (Hz) and amplitude of every
// bar the view shows, as it shows them.
void tableSpectre(ExchangeText& t, const TspectreSon& s);
void sectionsSpectre(ExchangeText& t);
}
