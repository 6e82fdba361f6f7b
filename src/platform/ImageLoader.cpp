/*
 * Loads pictures as 24-bit RGB QImages and writes JPEG and BMP copies. JPEG files go straight
 * through libjpeg: decodeJpeg fills a Decodage, keeps the rows that came before a cut, retries
 * once without the last marker segment when the data ran out inside one, and turns the picture
 * upright from its EXIF orientation. Other formats go through QImageReader, after checks against
 * kPixelsMax and the file length whenever the header gives a size. Error and warning texts are
 * French and are set through optional QString pointers. Writers build the whole file in memory
 * before handing it to writeFileAtomically, and ecritCopieBmp puts BMP copies in a private
 * per-user folder, one subfolder per source path.
 */
#include "ImageLoader.h"

#include "AtomicFile.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTransform>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>
#include <unistd.h>

namespace {

// Pictures per byte of file that Qt's readers may be asked to build: a 1-bit PNG at deflate's
// best ratio stays below 8 300 pixels per byte, a GIF below 3 000. A header that claims more
// describes a picture the file cannot hold.
constexpr qint64 kPixelsParOctet = 16384;
// libjpeg's own whole-picture buffers (progressive files) are bounded the same way.
constexpr long kMemoireJpegMin = 64L << 20;
// Used at the start of decode. Example: a 100 KiB file gets 102 400 × 4096 bytes, so 400 MiB; a 10
// KiB file would get 40 MiB and is raised to the 64 MiB floor; the byte count is capped at 1 MiB,
// so the most is 4 GiB.
constexpr long kMemoireJpegParOctet = 4096;

// pub must stay the first member: libjpeg only holds a jpeg_error_mgr pointer, and the callbacks
// cast it back to the whole ErreurJpeg.
struct ErreurJpeg
{
    jpeg_error_mgr pub;
    // Target of the longjmp in sortieErreurJpeg; set by setjmp in decode and sauveJpeg before any
    // libjpeg call that can fail.
    std::jmp_buf saut;
    char message[JMSG_LENGTH_MAX];
    bool coupe = false; // data ran out or broke off: what follows is filler
};

// Replaces libjpeg's error_exit, which must never return. It keeps the formatted text, then jumps
// back to the setjmp; pub.msg_code still holds the code that raisonJpeg turns into French.
void sortieErreurJpeg(j_common_ptr cinfo)
{
    auto* e = reinterpret_cast<ErreurJpeg*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, e->message);
    std::longjmp(e->saut, 1);
}

// Negative levels are warnings; zero and above are trace messages and are dropped. Nothing is
// printed. Premature end of data and a marker met inside scan data flag the decode as cut.
void avertissementJpeg(j_common_ptr cinfo, int niveau)
{
    if (niveau >= 0)
        return;
    auto* e = reinterpret_cast<ErreurJpeg*>(cinfo->err);
    ++e->pub.num_warnings;
    if (e->pub.msg_code == JWRN_JPEG_EOF || e->pub.msg_code == JWRN_HIT_MARKER)
        e->coupe = true;
}

// Keeps libjpeg from writing its messages to stderr.
void silence(j_common_ptr) {}

// A null pointer means the caller does not want the text.
void poseErreur(QString* erreur, const QString& texte)
{
    if (erreur)
        *erreur = texte;
}

QString nomCourt(const QString& chemin)
{
    return QFileInfo(chemin).fileName();
}

QString texteTropGrande(const QString& chemin, qint64 w, qint64 h)
{
    return QStringLiteral("Image trop grande : %1 (%2 × %3 pixels).\nLa limite est de %4 mégapixels.")
        .arg(nomCourt(chemin)).arg(w).arg(h).arg(kPixelsMax / 1'000'000);
}

QString texteTropCourt(const QString& chemin, qint64 w, qint64 h)
{
    return QStringLiteral("Image illisible : %1\nLe fichier est trop court pour une image de %2 × %3 pixels.")
        .arg(nomCourt(chemin)).arg(w).arg(h);
}

// libjpeg's reasons, said in French.
QString raisonJpeg(int code)
{
    // Every code not listed, including the 0 that decodeJpeg passes when no row was read, falls to
    // the generic damaged-data reason.
    switch (code) {
    case JERR_NO_SOI: return QStringLiteral("ce n'est pas un fichier JPEG.");
    case JERR_INPUT_EMPTY: return QStringLiteral("le fichier est vide.");
    case JERR_OUT_OF_MEMORY: return QStringLiteral("mémoire insuffisante pour une image de cette taille.");
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return QStringLiteral("dimensions de l'image trop grandes.");
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_J_COLORSPACE: return QStringLiteral("espace de couleurs non géré.");
    case JERR_SOF_UNSUPPORTED:
    case JERR_BAD_PRECISION: return QStringLiteral("variante de JPEG non gérée.");
    case JERR_NO_IMAGE:
    case JERR_EMPTY_IMAGE: return QStringLiteral("le fichier ne contient pas d'image.");
    default: return QStringLiteral("données endommagées ou incomplètes.");
    }
}

// Orientation tag (0x0112) of the EXIF block of an APP1 segment; 1 (upright) when absent.
int orientationExif(const unsigned char* d, unsigned n)
{
    // Fourteen bytes is the shortest block holding the six-byte header and the eight-byte TIFF
    // header read below.
    if (n < 14 || std::memcmp(d, "Exif\0\0", 6) != 0)
        return 1;
    d += 6;
    n -= 6;
    // Byte order of every later field: "II" is little-endian, "MM" big-endian.
    const bool intel = d[0] == 'I' && d[1] == 'I';
    if (!intel && !(d[0] == 'M' && d[1] == 'M'))
        return 1;
    auto u16 = [&](unsigned o) { return intel ? unsigned(d[o] | d[o + 1] << 8) : unsigned(d[o] << 8 | d[o + 1]); };
    auto u32 = [&](unsigned o) {
        return intel ? quint32(u16(o) | quint32(u16(o + 2)) << 16) : quint32(quint32(u16(o)) << 16 | u16(o + 2));
    };
    // TIFF magic number; anything else is not an EXIF block.
    if (u16(2) != 42)
        return 1;
    // Offset of the first directory, counted from the TIFF header; it needs two bytes for the
    // entry count.
    const quint32 ifd = u32(4);
    if (ifd > n - 2)
        return 1;
    const unsigned entrees = u16(ifd);
    for (unsigned i = 0; i < entrees; ++i) {
        // Each entry is 12 bytes after the two-byte count; for example, with ifd = 8, entry 1
        // starts at 22. The 64-bit sum cannot wrap, and an entry running past n ends the search.
        const quint64 e = quint64(ifd) + 2 + 12ull * i;
        if (e + 12 > n)
            break;
        // Type 3 is a 16-bit value, stored in the first two bytes of the entry's value field at
        // offset 8; values outside 1 to 8 count as upright.
        if (u16(unsigned(e)) == 0x0112 && u16(unsigned(e) + 2) == 3) {
            const unsigned v = u16(unsigned(e) + 8);
            return v >= 1 && v <= 8 ? int(v) : 1;
        }
    }
    return 1;
}

// The upright picture from the stored one, as EXIF orientation o describes the stored rows.
QImage redresse(const QImage& image, int o)
{
    // Cases 5 and 7 combine a quarter turn with a left-right flip; 1 and unknown values return the
    // image unchanged.
    switch (o) {
    case 2: return image.mirrored(true, false);
    case 3: return image.transformed(QTransform().rotate(180));
    case 4: return image.mirrored(false, true);
    case 5: return image.transformed(QTransform().rotate(90)).mirrored(true, false);
    case 6: return image.transformed(QTransform().rotate(90));
    case 7: return image.transformed(QTransform().rotate(270)).mirrored(true, false);
    case 8: return image.transformed(QTransform().rotate(270));
    default: return image;
    }
}

// What the decoder fills; it lives outside the frame that longjmp returns to.
struct Decodage
{
    // The whole struct lives on the heap via decodeJpeg, so its values are still valid after a
    // longjmp out of decode.
    jpeg_decompress_struct cinfo;
    ErreurJpeg err;
    std::vector<unsigned char> pixels; // grows row by row as scan lines arrive
    // Scratch row at 4 bytes per pixel for CMYK output, converted into pixels one row at a time.
    std::vector<unsigned char> ligneCmyk;
    // lignes counts the rows actually decoded; octetsParLigne is 3 bytes per pixel rounded up to a
    // multiple of 4.
    qint64 largeur = 0, hauteur = 0, lignes = 0, octetsParLigne = 0;
    int orientation = 1;
    bool cmyk = false, adobe = false, tropGrande = false, incomplete = false;
};

// CMYK to RGB; Adobe's files store the four inks inverted (YCCK comes out of libjpeg the same way).
void cmykVersRgb(const unsigned char* s, unsigned char* d, qint64 n, bool inverse)
{
    // Plain CMYK stores ink, so 255 − s gives the light left; inverted files already store that.
    // Example, inverted {255, 0, 255, 128}: R = (255·128 + 127) / 255 = 128, G = 0, B = 128.
    for (qint64 i = 0; i < n; ++i, s += 4, d += 3) {
        const int c = inverse ? s[0] : 255 - s[0], m = inverse ? s[1] : 255 - s[1];
        const int y = inverse ? s[2] : 255 - s[2], k = inverse ? s[3] : 255 - s[3];
        d[0] = static_cast<unsigned char>((c * k + 127) / 255);
        d[1] = static_cast<unsigned char>((m * k + 127) / 255);
        d[2] = static_cast<unsigned char>((y * k + 127) / 255);
    }
}

// Runs libjpeg over the bytes; false when it raised an error (message in d.err.message).
bool decode(Decodage& d, const QByteArray& octets)
{
    jpeg_decompress_struct& cinfo = d.cinfo;
    // A nonzero return means sortieErreurJpeg jumped here; the caller still destroys cinfo.
    if (setjmp(d.err.saut))
        return false;
    jpeg_create_decompress(&cinfo);
    // libjpeg reads octets' buffer in place, so the caller's array must outlive the decode.
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(octets.constData()),
                 static_cast<unsigned long>(octets.size()));
    // APP1 segments are kept whole so the EXIF orientation can be read after the header.
    jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    d.largeur = cinfo.image_width;
    d.hauteur = cinfo.image_height;
    // Checked before any pixel memory is taken; returning true lets decodeJpeg report the size
    // rather than a decode error.
    if (d.largeur * d.hauteur > kPixelsMax) {
        d.tropGrande = true;
        return true;
    }
    // Only an APP1 met while the orientation is still 1 is read, so the first one giving another
    // value wins.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_APP0 + 1 && d.orientation == 1)
            d.orientation = orientationExif(m->data, m->data_length);
    d.cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    d.adobe = cinfo.saw_Adobe_marker;
    // CMYK and YCCK both come out as four channels and are converted per row; everything else is
    // asked for as RGB.
    cinfo.out_color_space = d.cmyk ? JCS_CMYK : JCS_RGB;
    cinfo.mem->max_memory_to_use = std::max(kMemoireJpegMin, long(std::min<qint64>(octets.size(), 1L << 20)) * kMemoireJpegParOctet);
    jpeg_start_decompress(&cinfo);
    // A progressive file is read whole at the start: a cut there still gives every row.
    const bool couperAuxLignes = !d.err.coupe;
    // Example: width 5 gives 15 bytes, rounded to 16.
    d.octetsParLigne = (qint64(cinfo.output_width) * 3 + 3) & ~qint64(3);
    if (d.cmyk)
        d.ligneCmyk.resize(size_t(cinfo.output_width) * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        // Memory grows with the rows read, so a cut file never takes the full height its header
        // claims.
        d.pixels.resize(size_t((d.lignes + 1) * d.octetsParLigne));
        unsigned char* cible = d.pixels.data() + d.lignes * d.octetsParLigne;
        JSAMPROW ligne = d.cmyk ? d.ligneCmyk.data() : cible;
        // Stops on a call that delivers no row; the row just added stays unfilled and is trimmed
        // by decodeJpeg.
        if (jpeg_read_scanlines(&cinfo, &ligne, 1) != 1)
            break;
        if (d.cmyk)
            cmykVersRgb(d.ligneCmyk.data(), cible, cinfo.output_width, d.adobe);
        ++d.lignes;
        // Past a cut the decoder only makes grey: keep what the file held.
        if (d.err.coupe && couperAuxLignes)
            break;
    }
    // Set whenever a cut was seen, even when every row came out.
    d.incomplete = d.err.coupe;
    // jpeg_finish_decompress raises an error while rows remain unread, so an early stop aborts
    // instead.
    if (cinfo.output_scanline < cinfo.output_height)
        jpeg_abort_decompress(&cinfo);
    else
        jpeg_finish_decompress(&cinfo);
    return true;
}

// Start of the last marker segment: where a file cut inside a table (between the scans of a
// progressive file) still holds every scan before it.
qsizetype debutDernierMarqueur(const QByteArray& o)
{
    // Walks backward past 0xFF 00 (stuffed byte), 0xFF FF (fill) and RST0 to RST7, which all occur
    // inside scan data. Stopping above index 2 never returns the start-of-image marker, and -1
    // means none was found.
    for (qsizetype i = o.size() - 2; i > 2; --i) {
        const uchar m = uchar(o[i + 1]);
        if (uchar(o[i]) == 0xFF && m != 0x00 && m != 0xFF && !(m >= 0xD0 && m <= 0xD7))
            return i;
    }
    return -1;
}

// At most two tries, each with a fresh Decodage, because libjpeg state cannot be reused after an
// error jump.
QImage decodeJpeg(const QByteArray& octets, const QString& chemin, QString* erreur, QString* avertissement)
{
    std::unique_ptr<Decodage> d;
    bool ok = false, recoupe = false;
    int code = 0;
    QByteArray donnees = octets;
    for (int essai = 0; essai < 2; ++essai) {
        d = std::make_unique<Decodage>();
        d->cinfo.err = jpeg_std_error(&d->err.pub);
        d->err.pub.error_exit = sortieErreurJpeg;
        d->err.pub.output_message = silence;
        d->err.pub.emit_message = avertissementJpeg;
        d->err.message[0] = 0;
        ok = decode(*d, donnees);
        // Read before jpeg_destroy_decompress, which ends the use of the libjpeg state.
        code = d->err.pub.msg_code;
        const bool coupe = d->err.coupe;
        jpeg_destroy_decompress(&d->cinfo);
        // A file that ran out inside a marker segment: once more without that last segment.
        if (ok || !coupe || essai > 0 || code == JERR_NO_BACKING_STORE)
            break;
        const qsizetype fin = debutDernierMarqueur(donnees);
        // With no marker left to cut at, the first failure stands.
        if (fin <= 0)
            break;
        donnees.truncate(fin);
        recoupe = true;
    }
    // A result from a shortened file is always marked incomplete, even if the second decode saw no
    // cut.
    if (ok && recoupe)
        d->incomplete = true;
    if (!ok && code == JERR_NO_BACKING_STORE) {
        // Only the bound on the decoder's memory asks for a backing store.
        poseErreur(erreur, texteTropCourt(chemin, d->largeur, d->hauteur));
        return QImage();
    }
    if (!ok) {
        poseErreur(erreur, QStringLiteral("Fichier JPEG illisible : %1\n%2").arg(nomCourt(chemin), raisonJpeg(code)));
        return QImage();
    }
    if (d->tropGrande) {
        poseErreur(erreur, texteTropGrande(chemin, d->largeur, d->hauteur));
        return QImage();
    }
    if (d->lignes == 0) {
        poseErreur(erreur, QStringLiteral("Fichier JPEG illisible : %1\n%2").arg(nomCourt(chemin), raisonJpeg(0)));
        return QImage();
    }
    // Drops the row added but never filled when the loop stopped, so the height becomes lignes
    // rather than the header height.
    d->pixels.resize(size_t(d->lignes * d->octetsParLigne));
    // QImage uses this buffer without copying it and calls the lambda to delete the vector when
    // the last copy of the image is gone.
    auto* tampon = new std::vector<unsigned char>(std::move(d->pixels));
    QImage image(tampon->data(), int(d->largeur), int(d->lignes), qsizetype(d->octetsParLigne), QImage::Format_RGB888,
                 [](void* p) { delete static_cast<std::vector<unsigned char>*>(p); }, tampon);
    // Example: 300 of 1200 rows read gives 25 %.
    if (d->incomplete)
        poseErreur(avertissement,
                   QStringLiteral("Image incomplète : %1\nLa fin du fichier manque ou est endommagée ; %2")
                       .arg(nomCourt(chemin),
                            d->lignes < d->hauteur
                                ? QStringLiteral("seule la partie lue (%1 %) est affichée.")
                                      .arg(d->lignes * 100 / std::max<qint64>(1, d->hauteur))
                                // A progressive file gives every row, its last details missing.
                                : QStringLiteral("l'image est affichée telle qu'elle a pu être lue.")));
    return redresse(image, d->orientation);
}

// Qt's reasons, said in French.
QString raisonQt(QImageReader::ImageReaderError e)
{
    // Every other reader error gets the generic unreadable-data text.
    switch (e) {
    case QImageReader::FileNotFoundError: return QStringLiteral("Fichier introuvable.");
    case QImageReader::DeviceError: return QStringLiteral("Erreur de lecture du fichier.");
    case QImageReader::UnsupportedFormatError: return QStringLiteral("Format d'image non reconnu.");
    case QImageReader::InvalidDataError: return QStringLiteral("Données de l'image endommagées ou incomplètes.");
    default: return QStringLiteral("Données de l'image illisibles.");
    }
}

// This user's folder for picture copies inside the temporary folder, made private; empty when
// something else (another user, a link) holds that name.
QString dossierConversions(const QString& tampon)
{
    // The folder name carries the numeric user id; mkpath also succeeds when the folder already
    // exists.
    const QString dossier = QDir(tampon).filePath(QStringLiteral("kinexo-images-%1").arg(::getuid()));
    if (!QDir().mkpath(dossier))
        return QString();
    const QFileInfo fi(dossier);
    // A link, a non-folder or a folder owned by another user leaves the caller with an empty path.
    if (fi.isSymLink() || !fi.isDir() || fi.ownerId() != ::getuid())
        return QString();
    // Owner-only read, write and search, so other users cannot list or replace the copies.
    QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dossier;
}

} // namespace

// Reads the whole file into memory; isFile also turns away folders.
QImage chargeJpeg(const QString& chemin, QString* erreur, QString* avertissement)
{
    QFile f(chemin);
    if (!QFileInfo(chemin).isFile() || !f.open(QIODevice::ReadOnly)) {
        poseErreur(erreur, QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin));
        return QImage();
    }
    const QByteArray octets = f.readAll();
    if (octets.isEmpty()) {
        poseErreur(erreur, QStringLiteral("Fichier JPEG vide : %1").arg(nomCourt(chemin)));
        return QImage();
    }
    return decodeJpeg(octets, chemin, erreur, avertissement);
}

// The extension is compared case-insensitively; any other name goes to Qt, which picks the format
// from the content.
QImage chargeImage(const QString& chemin, QString* erreur, QString* avertissement)
{
    const QString ext = QFileInfo(chemin).suffix().toUpper();
    if (ext == QLatin1String("JPG") || ext == QLatin1String("JPEG"))
        return chargeJpeg(chemin, erreur, avertissement);
    const QFileInfo fi(chemin);
    if (!fi.isFile()) {
        poseErreur(erreur, QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin));
        return QImage();
    }
    // Room for the largest picture accepted, decoded at 4 bytes per pixel.
    static const bool limite = [] {
        QImageReader::setAllocationLimit(int(kPixelsMax * 4 / (1 << 20)) + 64);
        return true;
    }();
    Q_UNUSED(limite);
    QImageReader lecteur(chemin);
    lecteur.setDecideFormatFromContent(true);
    // Lets Qt apply the stored orientation, as decodeJpeg does for JPEG.
    lecteur.setAutoTransform(true);
    // Read from the header only; when the size is unknown the checks are skipped and read() alone
    // decides.
    const QSize taille = lecteur.size();
    if (taille.isValid()) {
        const qint64 pixels = qint64(taille.width()) * taille.height();
        if (pixels > kPixelsMax) {
            poseErreur(erreur, texteTropGrande(chemin, taille.width(), taille.height()));
            return QImage();
        }
        // Example: a 1000-byte file may claim at most (1000 + 1024) × 16384 = 33 161 216 pixels.
        if (pixels > (fi.size() + 1024) * kPixelsParOctet) {
            poseErreur(erreur, texteTropCourt(chemin, taille.width(), taille.height()));
            return QImage();
        }
    }
    QImage image = lecteur.read();
    if (image.isNull()) {
        poseErreur(erreur, QStringLiteral("Image illisible : %1\n%2").arg(nomCourt(chemin), raisonQt(lecteur.error())));
        return QImage();
    }
    // Every loader returns Format_RGB888.
    return image.convertToFormat(QImage::Format_RGB888);
}

// Compresses the whole picture into a buffer from jpeg_mem_dest, which must be released with free;
// the file is written only after compression has ended.
bool sauveJpeg(const QImage& image, const QString& chemin, QString* erreur, int qualite)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    jpeg_compress_struct cinfo;
    ErreurJpeg err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = sortieErreurJpeg;
    err.pub.output_message = silence;
    unsigned char* tampon = nullptr;
    unsigned long taille = 0;
    // Error path: releases libjpeg and any output buffer built so far, then reports the reason.
    if (setjmp(err.saut)) {
        jpeg_destroy_compress(&cinfo);
        std::free(tampon);
        poseErreur(erreur, QStringLiteral("Erreur de compression JPEG : %1").arg(raisonJpeg(err.pub.msg_code)));
        return false;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &tampon, &taille);
    cinfo.image_width = JDIMENSION(rgb.width());
    cinfo.image_height = JDIMENSION(rgb.height());
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // TRUE keeps the quantisation tables within baseline JPEG limits.
    jpeg_set_quality(&cinfo, qualite, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg only reads input rows, so dropping const leaves the image untouched.
        JSAMPROW ligne = const_cast<JSAMPROW>(rgb.constScanLine(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &ligne, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied before the buffer is freed.
    const QByteArray octets(reinterpret_cast<const char*>(tampon), qsizetype(taille));
    jpeg_destroy_compress(&cinfo);
    std::free(tampon);
    if (!writeFileAtomically(chemin, octets)) {
        poseErreur(erreur, QStringLiteral("Erreur d'écriture du fichier %1").arg(chemin));
        return false;
    }
    return true;
}

// Encodes into memory first, so the file on disk is replaced only once the whole BMP exists.
bool sauveBmp(const QImage& image, const QString& chemin, QString* erreur)
{
    QByteArray octets;
    QBuffer buf(&octets);
    buf.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buf, "BMP")
        || !writeFileAtomically(chemin, octets)) {
        poseErreur(erreur, QStringLiteral("Erreur d'écriture du fichier %1").arg(chemin));
        return false;
    }
    return true;
}

// The subfolder is the first 12 hex digits of the SHA-1 of the absolute source path, and the copy
// takes the source's complete base name: "photo.gif" becomes <folder>/<key>/photo.bmp. A later
// call for the same source overwrites it.
QString ecritCopieBmp(const QImage& image, const QString& source, const QString& tampon, QString* erreur)
{
    const QString racine = dossierConversions(tampon);
    // One folder per source file: two "photo.gif" of different folders keep their own copy.
    const QFileInfo fi(source);
    const QString cle = QString::fromLatin1(
        QCryptographicHash::hash(fi.absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const QString dossier = racine + QLatin1Char('/') + cle;
    if (racine.isEmpty() || !QDir().mkpath(dossier)) {
        poseErreur(erreur, QStringLiteral("Impossible de créer le dossier temporaire pour convertir %1").arg(fi.fileName()));
        return QString();
    }
    const QString bmp = dossier + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".bmp");
    if (!sauveBmp(image, bmp, erreur))
        return QString();
    return bmp;
}

QString filtreToutesImages()
{
    // Lower- and upper-case patterns are both listed; mixed case such as ".Jpg" is not matched.
    return QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.PNG *.JPG *.JPEG *.GIF *.BMP)");
}
