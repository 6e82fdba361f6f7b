/*
 * Makes a status bar whose temporary message wraps within the room left of its permanent widgets,
 * with a minimum height that grows to hold the wrapped lines. zoneMessage finds that room from the
 * visible child widgets. lignesMessage measures the message there with the same flags paintEvent
 * draws with. ajusteHauteur turns that line count into a minimum height, on each message change
 * and each change of width.
 */
#include "BarreEtat.h"

#include <QPainter>
#include <QResizeEvent>
#include <QSizeGrip>
#include <QStyleOption>

namespace {
// Left margin of the message and, doubled, its gap from the right edge when no panel is shown.
constexpr int kMarge = 6;
// Shared by measuring and drawing, so both wrap the text at the same places.
constexpr int drapeaux = Qt::AlignLeading | Qt::AlignVCenter | Qt::TextWordWrap;
}

BarreEtat::BarreEtat(QWidget* parent) : QStatusBar(parent)
{
    connect(this, &QStatusBar::messageChanged, this, &BarreEtat::ajusteHauteur);
}

QRect BarreEtat::zoneMessage() const
{
    // With a message shown, the visible children are the permanent panels (and the size grip).
    int droite = width() - 2 * kMarge;
    for (const QObject* o : children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        if (w && !w->isWindow() && w->isVisible())
            droite = std::min(droite, w->x() - 2);
    }
    // Width never goes below 0, even when panels fill the whole bar.
    return QRect(kMarge, 0, std::max(0, droite - kMarge), height());
}

int BarreEtat::lignesMessage() const
{
    const QString m = currentMessage();
    if (m.isEmpty())
        return 0;
    const QFontMetrics fm(font());
    // A 100000-pixel-tall box leaves the height free, so only the width decides the wrapping; the
    // width is kept at least 1.
    const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, zoneMessage().width()), 100000), drapeaux, m);
    // Rounds to the nearest line count: with lineSpacing 16, a height of 40 gives (40 + 8) / 16 =
    // 3 and a height of 20 gives 1.
    return std::max(1, (r.height() + fm.lineSpacing() / 2) / fm.lineSpacing());
}

void BarreEtat::ajusteHauteur()
{
    // The one-line height is taken once, at the first message, before any minimum height has been
    // set.
    if (m_hauteurLigne == 0)
        m_hauteurLigne = std::max(sizeHint().height(), fontMetrics().height() + 4);
    const int lignes = std::max(1, lignesMessage());
    // One line sets 0 and leaves the height to the layout. E.g. a 22 px line, spacing 16 and 3
    // lines give 22 + 2 × 16 = 54.
    const int hauteur = lignes == 1 ? 0 : m_hauteurLigne + (lignes - 1) * fontMetrics().lineSpacing();
    if (minimumHeight() != hauteur)
        setMinimumHeight(hauteur);
    update();
}

void BarreEtat::resizeEvent(QResizeEvent* e)
{
    QStatusBar::resizeEvent(e);
    // A narrower window may need one line more, a wider one less.
    if (e->oldSize().width() != e->size().width())
        ajusteHauteur();
}

void BarreEtat::paintEvent(QPaintEvent* e)
{
    const QString message = currentMessage();
    if (message.isEmpty()) {
        QStatusBar::paintEvent(e);
        return;
    }
    // As the status bar paints itself, but the message wrapped in its room.
    QPainter p(this);
    QStyleOption opt;
    opt.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &opt, &p, this);
    for (const QObject* o : children()) {
        const auto* w = qobject_cast<const QWidget*>(o);
        // The size grip gets no frame; each other panel is framed 2 px wider and 1 px taller on
        // every side.
        if (!w || w->isWindow() || !w->isVisible() || qobject_cast<const QSizeGrip*>(w))
            continue;
        QStyleOption cadre;
        cadre.rect = w->geometry().adjusted(-2, -1, 2, 1);
        cadre.palette = palette();
        cadre.state = QStyle::State_None;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &cadre, &p, w);
    }
    p.setPen(palette().windowText().color());
    p.drawText(zoneMessage(), drapeaux, message);
}
