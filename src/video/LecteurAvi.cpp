/*
 * Turns AVI stream headers into a codec label and a time base, retimes the pointed rows after the
 * user types a rate, and wraps a VideoSource as a player whose length and position are in
 * milliseconds or in images depending on `format`. Every move goes through allerImage, which
 * decodes the asked frame and keeps the previous picture when decoding fails. ouvre resets the
 * format to milliseconds and shows image 0.
 */
#include "LecteurAvi.h"

#include "PointageModel.h"

#include <cmath>

QString descriptionCodec(const QString& brut, bool* isMVC)
{
    const QString code = brut.toUpper();
    if (isMVC)
        *isMVC = false;
    // The code is upper-cased first, so matching ignores case; an IV code needs four characters,
    // e.g. "iv50" gives "Intel Video 5.0".
    if (code.startsWith(QLatin1String("IV")) && code.size() >= 4)
        return QStringLiteral("Intel Video ") + code[2] + QChar('.') + code[3];
    if (code.startsWith(QLatin1String("MPG")) && code.size() >= 4)
        return QStringLiteral("MPEG ") + code[3];
    if (code == QLatin1String("MSVC")) {
        if (isMVC)
            *isMVC = true;
        return QStringLiteral("Microsoft Virtual Camera");
    }
    if (code == QLatin1String("CVID"))
        return QStringLiteral("Cinepack");
    if (code == QLatin1String("I420"))
        return QStringLiteral("Intel Video 4:2:0");
    return code;
}

QString LitCodecFichier(const QString& fichier, bool* isMVC)
{
    bool ok = false;
    const QString code = VideoSource::aviStreamHandler(fichier, &ok);
    if (isMVC)
        *isMVC = false;
    if (!ok)
        return QStringLiteral("Codec inconnu");
    return descriptionCodec(code, isMVC);
}

DureeImageAvi LitDureeImage(qint64 images, double ms)
{
    DureeImageAvi r;
    // A zero or negative count or duration leaves the defaults (25 per second, 0.04 s, 0 s total).
    if (images <= 0 || ms <= 0)
        return r;
    // Example: 250 images over 10000 ms give 25 per second, 0.04 s per image and 10 s in all.
    r.NbreImagesParSec = int(std::nearbyint(1000.0 * double(images) / ms)); // ties to even
    r.DureeImage = ms / (1000.0 * double(images));
    r.dureeTotale = ms / 1000.0;
    return r;
}

double RenumeroteTemps(PointageModel& modele, double dureeImage, int imageMontree)
{
    // The row being clicked has its points' image too.
    const int n = std::min<int>(modele.Nmes + 1, int(modele.Temps.size()));
    for (int i = 0; i < n; ++i) {
        const int image = modele.NumFrame[size_t(i)];
        // A row with NumFrame 12 at 0.04 s gets 0.48 s; a negative NumFrame falls back to the row
        // index.
        modele.Temps[size_t(i)] = (image >= 0 ? image : i) * dureeImage;
    }
    // A negative fOrigine leaves torigine as it was.
    if (modele.fOrigine >= 0)
        modele.torigine = modele.fOrigine * dureeImage;
    return imageMontree * dureeImage;
}

bool LecteurAvi::ouvre(const QString& fichier)
{
    if (!m_source.open(fichier))
        return false;
    format = ftMillisecondes;
    m_image = QImage();
    return allerImage(0);
}

void LecteurAvi::ferme()
{
    m_source.close();
    m_image = QImage();
}

qint64 LecteurAvi::longueurMs() const { return qint64(std::llround(m_source.duration() * 1000.0)); }

qint64 LecteurAvi::longueur() const { return format == ftImages ? longueurImages() : longueurMs(); }

qint64 LecteurAvi::position() const
{
    if (format == ftImages)
        return image();
    // In milliseconds the position is the shown frame's own time, rounded.
    return qint64(std::llround(m_source.frameTime(image()) * 1000.0));
}

bool LecteurAvi::setPosition(qint64 p)
{
    if (format == ftImages)
        return allerImage(int(p));
    // Milliseconds become seconds, then the index of the frame at that time.
    return allerImage(m_source.indexAt(double(p) / 1000.0));
}

bool LecteurAvi::allerImage(int n)
{
    if (!ouvert())
        return false;
    const VideoSource::Frame f = m_source.frame(n);
    // Stored even on failure so imageLue reports it, while m_image keeps the last good picture.
    m_lue = f.isValid();
    if (!m_lue)
        return false;
    m_image = f.image;
    return true;
}

double LecteurAvi::TempsPosition(qint64 p, double dureeImage) const
{
    if (format == ftImages)
        return double(p) * dureeImage;
    // The image's own time, exact for variable-rate files, rather than the rounded milliseconds.
    if (p == position())
        return m_source.frameTime(image());
    return double(p) / 1000.0;
}
