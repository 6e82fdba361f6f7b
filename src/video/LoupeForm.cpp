/*
 * Builds the magnifier picture and the small tool window that shows it. imageLoupe samples a
 * square of source pixels around a centre and paints each one as a block; montre multiplies the
 * slider's power by the caller's zoom step, refreshes the label and shows the window. Key presses
 * on the slider go first to the toucheTransmise hook, and closing the window emits fermee.
 */
#include "LoupeForm.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

QImage imageLoupe(const QImage& source, QPoint centre, int facteur, int taille)
{
    QImage r(taille, taille, QImage::Format_RGB32);
    r.fill(Qt::white);
    // A factor below 1 is raised to 1, which also keeps the division below from being by zero.
    facteur = std::max(facteur, 1);
    // Example: taille 200 and facteur 6 give n 33 source pixels, h 16, so x runs from centre-16 to
    // centre+16; the 2 leftover pixels stay white.
    const int n = taille / facteur;
    const int h = n / 2;
    {
        QPainter p(&r);
        for (int b = 0; b < n; ++b)
            for (int a = 0; a < n; ++a) {
                const int x = centre.x() + a - h, y = centre.y() + b - h;
                // Pixels outside the source leave their block white.
                if (x < 0 || y < 0 || x >= source.width() || y >= source.height())
                    continue;
                p.fillRect(a * facteur, b * facteur, facteur, facteur, QColor::fromRgb(source.pixel(x, y)));
            }
        // The cross is drawn after the pixels so it stays on top; the painter's scope ends before
        // r is returned.
        p.setPen(Qt::red);
        p.drawLine(taille / 2, 0, taille / 2, taille - 1);
        p.drawLine(0, taille / 2, taille - 1, taille / 2);
    }
    return r;
}

TLoupeForm::TLoupeForm(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setWindowTitle(QStringLiteral("Loupe"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    Image = new QLabel(this);
    Image->setFixedSize(kTailleLoupe, kTailleLoupe);
    l->addWidget(Image);
    PuissanceTB = new QSlider(Qt::Horizontal, this);
    PuissanceTB->setRange(kPuissanceMin, kPuissanceMax);
    PuissanceTB->setValue(kPuissanceDefaut);
    PuissanceTB->setPageStep(1);
    PuissanceTB->setTickPosition(QSlider::TicksBelow);
    PuissanceTB->setToolTip(QStringLiteral("Puissance de la loupe"));
    PuissanceTB->setAccessibleName(QStringLiteral("Puissance de la loupe"));
    PuissanceTB->installEventFilter(this);
    l->addWidget(PuissanceTB);
    // Sized after the layout is filled so the window cannot be resized.
    setFixedSize(sizeHint());
}

int TLoupeForm::puissance() const { return PuissanceTB->value(); }

void TLoupeForm::montre(const QImage& ecran, QPoint centre, int pasZoom)
{
    // Power 3 with pasZoom 2 gives facteur 6; a pasZoom of 0 or less counts as 1.
    m_image = imageLoupe(ecran, centre, puissance() * std::max(pasZoom, 1));
    Image->setPixmap(QPixmap::fromImage(m_image));
    if (!isVisible())
        show();
}

bool TLoupeForm::eventFilter(QObject* o, QEvent* e)
{
    // The hook may be empty and is tested before the call; returning true consumes the key.
    if (o == PuissanceTB && e->type() == QEvent::KeyPress && toucheTransmise
        && toucheTransmise(static_cast<QKeyEvent*>(e)))
        return true;
    return QWidget::eventFilter(o, e);
}

void TLoupeForm::closeEvent(QCloseEvent* e)
{
    QWidget::closeEvent(e);
    emit fermee();
}
