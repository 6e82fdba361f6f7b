// The tools' status line: a hint is shown whole, on more lines when the window is narrow.
#include "BarreEtat.h"

#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QtTest>

namespace {
// One hint long enough to need wrapping at the two narrow widths, used for every row.
const QString kConseil = QStringLiteral("Cliquer sur le début de l'échelle de 0.5 m, puis glisser jusqu'à sa fin "
                                        "sans relâcher le bouton");

// Dark pixels: the ink of the text.
int encre(const QImage& im, QRect zone)
{
    // Counts pixels darker than mid grey, with the zone's right and bottom edges included as QRect
    // has them; the zone must lie inside the image.
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += qGray(im.pixel(x, y)) < 128;
    return n;
}
}

class TestBarreEtat : public QObject
{
    Q_OBJECT
private slots:
    void hintShownWhole_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::newRow("wide: one line") << 1400;
        QTest::newRow("narrow: wrapped") << 520;
        QTest::newRow("very narrow") << 380;
    }
    void hintShownWhole()
    {
        QFETCH(int, largeur);
        QMainWindow w;
        auto* barre = new BarreEtat(&w);
        w.setStatusBar(barre);
        QPalette pal = w.palette();
        pal.setColor(QPalette::Window, Qt::white);
        pal.setColor(QPalette::WindowText, Qt::black);
        w.setPalette(pal);
        // Three permanent panels of at least 80 pixels each take width from the message, so narrow
        // windows leave less room and force the hint onto more lines.
        for (int i = 0; i < 3; ++i) {
            auto* panneau = new QLabel(&w);
            panneau->setMinimumWidth(80);
            barre->addPermanentWidget(panneau);
        }
        w.setCentralWidget(new QWidget);
        w.resize(largeur, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The bar's height before any message is the one-line reference, checked again once the
        // hint is cleared.
        const int uneLigne = barre->height();

        barre->showMessage(kConseil);
        const QFontMetrics fm(barre->font());
        // The bar must wrap exactly when the text's advance is wider than the message zone.
        const bool tient = fm.horizontalAdvance(kConseil) <= barre->zoneMessage().width();
        QCOMPARE(barre->lignesMessage() == 1, tient);
        // Each extra line adds at least one line spacing; QTRY because the layout resizes the bar
        // later.
        QTRY_VERIFY(barre->height() >= uneLigne + (barre->lignesMessage() - 1) * fm.lineSpacing());

        // All of the text's ink is in the bar: the same as the text written on one long line.
        QImage seul(fm.horizontalAdvance(kConseil) + 20, fm.height() + 10, QImage::Format_RGB32);
        seul.fill(Qt::white);
        {
            QPainter p(&seul);
            p.setFont(barre->font());
            p.setPen(Qt::black);
            // Baseline at 5 plus the ascent, with 10 pixels to the left, keeps the whole line
            // inside the picture.
            p.drawText(QPoint(10, 5 + fm.ascent()), kConseil);
        }
        const int attendu = encre(seul, seul.rect());
        const QImage vue = barre->grab().toImage();
        // Intersected with the grab's rectangle so encre never reads outside the image.
        const int montre = encre(vue, barre->zoneMessage().intersected(vue.rect()));
        // The tolerance is a twentieth of the ink: for 2000 ink pixels, the bar may differ by at
        // most 99.
        QVERIFY2(std::abs(montre - attendu) < attendu / 20,
                 qPrintable(QStringLiteral("%1 ink pixels shown, %2 in the text").arg(montre).arg(attendu)));

        // Back to one line once the hint goes.
        barre->clearMessage();
        QTRY_COMPARE(barre->height(), uneLigne);
    }
};

QTEST_MAIN(TestBarreEtat)
#include "tst_barreetat.moc"
