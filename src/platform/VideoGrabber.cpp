/*
 * Wraps a VideoSource as a player whose frames are numbered from 1, while the source counts from
 * 0, so every request and delivery shifts by one. Setting a position and each playing step go
 * through demande, which records the one pending frame number and asks the source for it. recu,
 * connected to the source's frameReady, drops any frame that is not the pending one, reports the
 * rest through OnFrameCaptureCompleted and, while playing, paints it and arms the single-shot
 * timer for the next step. Playing is paced against a wall clock started at the first frame played
 * and that frame's file time. Every state change goes through changeEtat, which signals only real
 * changes.
 */
#include "VideoGrabber.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QPainter>

#include <cmath>

namespace {

// Hundred-nanosecond units per second: seconds times this give Duration and FrameTime, e.g. 2.5 s
// becomes 25 000 000.
constexpr double kCentNanosecondes = 1e7;

} // namespace

AffichageLecteur::AffichageLecteur(QWidget* parent) : QWidget(parent)
{
    // paintEvent covers every pixel, either black or the scaled image, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AffichageLecteur::montre(const QImage& image)
{
    m_image = image;
    update();
}

void AffichageLecteur::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_image.isNull())
        p.fillRect(rect(), Qt::black);
    else
        p.drawImage(rect(), m_image);
}

TVideoGrabber::TVideoGrabber(QObject* parent) : QObject(parent)
{
    // Single-shot, so each tick asks for exactly one frame; the next tick is armed only in recu
    // once that frame arrives, so requests never pile up.
    m_minuterie.setSingleShot(true);
    connect(&m_minuterie, &QTimer::timeout, this, &TVideoGrabber::imageSuivanteLecture);
    connect(&m_source, &VideoSource::frameReady, this, &TVideoGrabber::recu);
}

TVideoGrabber::~TVideoGrabber() = default;

bool TVideoGrabber::OpenPlayer()
{
    if (m_nom.isEmpty() || !m_source.open(m_nom)) {
        m_erreur = m_nom.isEmpty() ? QStringLiteral("Aucun fichier") : m_source.erreur();
        // A file that cannot be read leaves the one open before as it was.
        m_nom = m_source.isOpen() ? m_source.fileName() : QString();
        return false;
    }
    // Any pending tick and request are dropped, so recu ignores a late frame of the file open
    // before, since m_demande is then -1.
    m_minuterie.stop();
    m_demande = -1;
    m_erreur.clear();
    m_position = 1;
    changeEtat(ps_Stopped);
    return true;
}

void TVideoGrabber::ClosePlayer()
{
    m_minuterie.stop();
    m_demande = -1;
    m_source.close();
    // Position 0 means no frame, as frames are numbered from 1.
    m_position = 0;
    changeEtat(ps_Closed);
}

bool TVideoGrabber::AVIInfo(const QString& fichier, TAVIInfo& info)
{
    VideoSource autre;
    VideoSource* s = &m_source;
    // The file already open is described directly; any other is opened in a local source that
    // lives only for this call, so the player's own file is left untouched.
    if (!m_source.isOpen() || m_source.fileName() != fichier) {
        if (!autre.open(fichier))
            return false;
        s = &autre;
    }
    const int n = s->frameCount();
    const double duree = s->duration();
    // `!(duree > 0)` also rejects a NaN duration, which `duree <= 0` would let through.
    if (n <= 0 || !(duree > 0))
        return false;
    // E.g. a duration of 4.0 s gives 40 000 000.
    info.Duration = qint64(std::llround(duree * kCentNanosecondes));
    info.VideoCodec = s->codecName();
    // A file that declares no rate is described by its mean rate.
    info.FrameRate = s->nominalRate() > 0 ? s->nominalRate() : n / duree;
    info.Width = s->size().width();
    info.Height = s->size().height();
    info.FrameCount = n;
    return true;
}

int TVideoGrabber::VideoWidth() const { return m_source.size().width(); }
int TVideoGrabber::VideoHeight() const { return m_source.size().height(); }
qint64 TVideoGrabber::PlayerFrameCount() const { return m_source.frameCount(); }

void TVideoGrabber::setPlayerFramePosition(qint64 position)
{
    if (!m_source.isOpen())
        return;
    m_position = std::clamp<qint64>(position, 1, PlayerFrameCount());
    // Rebasing the clock on the new frame's time keeps the pace from jumping ahead or waiting
    // after a seek.
    if (m_etat == ps_Playing) {
        // Playing goes on from there.
        m_tempsDepart = m_source.frameTime(int(m_position - 1));
        m_horloge.restart();
    }
    demande(m_position);
}

void TVideoGrabber::demande(qint64 position)
{
    // Replaces any pending request: recu accepts only this number from now on.
    m_demande = position;
    m_source.requestFrame(int(position - 1));
}

void TVideoGrabber::recu(const VideoSource::Frame& f)
{
    // Frames for an older request, or when nothing is pending, are dropped.
    if (m_demande < 0 || f.index + 1 != m_demande)
        return;
    m_demande = -1;
    // An invalid frame is still reported, with the source's error kept for erreur().
    if (!f.isValid())
        m_erreur = m_source.erreur();
    const qint64 numero = f.index + 1;
    if (m_etat == ps_Playing && m_affichage)
        m_affichage->montre(f.image);
    emit OnFrameCaptureCompleted(f.image, f.image.width(), f.image.height(), numero,
                                 qint64(std::llround(f.time * kCentNanosecondes)));
    if (m_etat != ps_Playing)
        return;
    if (numero >= PlayerFrameCount()) {
        finLecture(ps_Stopped);
        return;
    }
    // The index `numero` is the next frame, as numbers are one above indices. E.g. start at 2.00
    // s, next frame at 2.04 s, 30 ms elapsed: 40 − 30 gives a 10 ms wait; a player running behind
    // waits 0 ms.
    const double prochain = m_source.frameTime(int(numero)) - m_tempsDepart;
    const double ecoule = m_horloge.elapsed() / 1000.0;
    m_minuterie.start(std::max(0, int(std::lround((prochain - ecoule) * 1000))));
}

void TVideoGrabber::imageSuivanteLecture()
{
    if (m_etat != ps_Playing || !m_source.isOpen())
        return;
    // Advances one frame, never past the last one.
    m_position = std::min(m_position + 1, PlayerFrameCount());
    demande(m_position);
}

void TVideoGrabber::RunPlayer()
{
    // Ignored while playing, so the clock is not restarted.
    if (!m_source.isOpen() || m_etat == ps_Playing)
        return;
    // From the frame shown, or from the start when it is the last one.
    if (m_position >= PlayerFrameCount() || m_position < 1)
        m_position = 1;
    m_tempsDepart = m_source.frameTime(int(m_position - 1));
    m_horloge.start();
    changeEtat(ps_Playing);
    demande(m_position);
}

void TVideoGrabber::finLecture(TPlayerState e)
{
    m_minuterie.stop();
    // The timer is stopped first, so no tick asks for a further frame once playing is over.
    changeEtat(e);
    // The frame where playing stopped, for the picture that takes over from the display.
    demande(m_position);
}

void TVideoGrabber::StopPlayer()
{
    if (m_etat == ps_Playing || m_etat == ps_PlayingBackward)
        finLecture(ps_Stopped);
}

void TVideoGrabber::PausePlayer()
{
    if (m_etat == ps_Playing || m_etat == ps_PlayingBackward)
        finLecture(ps_Paused);
}

void TVideoGrabber::changeEtat(TPlayerState e)
{
    if (e == m_etat)
        return;
    const TPlayerState ancien = m_etat;
    m_etat = e;
    emit OnPlayerStateChanged(ancien, e);
}

QStringList TVideoGrabber::VideoDevices() const
{
    QStringList noms;
    // The names come in Qt's order; setVideoDevice takes an index into this list.
    for (const QCameraDevice& c : QMediaDevices::videoInputs())
        noms << c.description();
    return noms;
}

AffichageLecteur* TVideoGrabber::Display(QWidget* parent)
{
    // m_affichage is a QPointer, so if its parent deletes the widget, the next call with a parent
    // makes a new hidden one.
    if (!m_affichage && parent) {
        m_affichage = new AffichageLecteur(parent);
        m_affichage->hide();
    }
    return m_affichage;
}

void TVideoGrabber::setDisplay_Visible(bool visible)
{
    if (m_affichage)
        m_affichage->setVisible(visible);
}
