#include "CoordonneesImage.h"

#include <QtTest>

class TestCoordonneesImage : public QObject
{
    Q_OBJECT

private slots:
    // A click at zoom z lands on the centre of its screen pixel, 1/z of an image pixel from the
    // next; at zoom 1 it is the pixel as before, and it always lies in the pixel that integer
    // division gives.
    void clic_data()
    {
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPoint>("ecran");
        QTest::addColumn<QPointF>("image");
        QTest::newRow("zoom 1") << 1 << QPoint(37, 5) << QPointF(37, 5);
        QTest::newRow("zoom 2, premier") << 2 << QPoint(0, 1) << QPointF(-0.25, 0.25);
        QTest::newRow("zoom 2") << 2 << QPoint(75, 10) << QPointF(37.25, 4.75);
        QTest::newRow("zoom 3, milieu du pixel") << 3 << QPoint(112, 16) << QPointF(37, 5);
        QTest::newRow("zoom 3, bords du pixel") << 3 << QPoint(111, 17) << QPointF(36 + 2 / 3.0, 5 + 1 / 3.0);
        QTest::newRow("zoom 4") << 4 << QPoint(148, 23) << QPointF(36.625, 5.375);
        QTest::newRow("zoom 4, dernier du pixel") << 4 << QPoint(151, 20) << QPointF(37.375, 4.625);
    }
    void clic()
    {
        QFETCH(int, zoom);
        QFETCH(QPoint, ecran);
        QFETCH(QPointF, image);
        const QPointF p = pointImage(ecran, zoom);
        QVERIFY2(std::abs(p.x() - image.x()) < 1e-12 && std::abs(p.y() - image.y()) < 1e-12,
                 qPrintable(QStringLiteral("%1, %2").arg(p.x()).arg(p.y())));
        QCOMPARE(pixelImage(p), QPoint(ecran.x() / zoom, ecran.y() / zoom));
        const QPointF retour = pointEcran(p, zoom);
        QVERIFY(std::abs(retour.x() - ecran.x()) < 1e-9 && std::abs(retour.y() - ecran.y()) < 1e-9);
    }
};

QTEST_MAIN(TestCoordonneesImage)
#include "tst_coordonneesimage.moc"
