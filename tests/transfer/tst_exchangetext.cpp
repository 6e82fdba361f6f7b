/*
 * Tests ExchangeText and the number formatting it relies on: CRLF line endings and a chosen field
 * separator, six significant digits in the exchange text against full precision and CSV quoting in
 * a table file, and the constant block AjouteConst writes. The decimal separator is global state:
 * it is set to '.' before the tests, changed per data row, and set back afterwards.
 */
#include "ExchangeText.h"
#include "NumberText.h"

#include <QtTest>

class TestExchangeText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setSeparateurDecimal('.'); }

    void linesEndWithCrLf()
    {
        ExchangeText t;
        t.addFields({"t", "x", "y"});
        t.addSection("NOMX", {"x"});
        t.addLine(QString());
        // The separator argument replaces only the tab between fields; the section header and the
        // empty line come out unchanged.
        QCOMPARE(t.toText(), QString("t\tx\ty\r\n&1 NOMX\r\nx\r\n\r\n"));
        QCOMPARE(t.toText(';'), QString("t;x;y\r\n&1 NOMX\r\nx\r\n\r\n"));
    }

    // Numbers keep six digits in the exchange text and all that read back in a table file,
    // in the separator in force; text that holds the field separator or a quote is quoted.
    void tableFileKeepsWholeNumbers_data()
    {
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QChar>("separateur");
        QTest::addColumn<QString>("echange");
        QTest::addColumn<QString>("fichier");
        QTest::newRow("point, comma") << QChar('.') << QChar(',')
            << "t\tx\tn\r\nvitesse, m/s\tdit \"v\"\t\r\n0.04\t0.00813008\t12\r\n1E20\t-5E-05\t\r\n"
            << "t,x,n\r\n\"vitesse, m/s\",\"dit \"\"v\"\"\",\r\n0.04,0.00813008130081301,12\r\n1E20,-5E-05,\r\n";
        QTest::newRow("comma, semicolon") << QChar(',') << QChar(';')
            << "t\tx\tn\r\nvitesse, m/s\tdit \"v\"\t\r\n0,04\t0,00813008\t12\r\n1E20\t-5E-05\t\r\n"
            << "t;x;n\r\nvitesse, m/s;\"dit \"\"v\"\"\";\r\n0,04;0,00813008130081301;12\r\n1E20;-5E-05;\r\n";
    }
    void tableFileKeepsWholeNumbers()
    {
        QFETCH(QChar, decimal);
        QFETCH(QChar, separateur);
        QFETCH(QString, echange);
        QFETCH(QString, fichier);
        setSeparateurDecimal(decimal);
        ExchangeText t;
        t.addFields({"t", "x", "n"});
        t.addFields({"vitesse, m/s", "dit \"v\"", ""});
        t.addNombres({0.04, 1.0 / 123, 12});
        // A field the tool leaves empty stays empty.
        t.addFields({TexteNombre(1e20), TexteNombre(-5e-5), ""}, {1e20, -5e-5, qQNaN()});
        QCOMPARE(t.toText(), echange);
        QCOMPARE(t.toTable(separateur), fichier);
        // The unit line holds no numbers, yet the value at row 2 reads back at full precision
        // despite its six-digit text; the NaN field gives no value.
        QVERIFY(!t.aDesNombres(1));
        QCOMPARE(t.valeur(2, 1), std::optional<double>(1.0 / 123));
        QCOMPARE(t.valeur(3, 2), std::optional<double>());
        setSeparateurDecimal('.');
    }

    void constantBlock_data()
    {
        QTest::addColumn<QString>("symbole");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QStringList>("attendu");
        // A comma-decimal value is read and written with a point; the block is an empty line, then
        // symbol, unit and value, each ending in a tab.
        QTest::newRow("named") << "g" << "9,81" << QStringList{"", "g\t", "m/s2\t", "9.81\t"};
        QTest::newRow("empty symbol adds nothing") << "" << "9.81" << QStringList{};
        QTest::newRow("unreadable value adds nothing") << "g" << "neuf" << QStringList{};
    }
    void constantBlock()
    {
        QFETCH(QString, symbole);
        QFETCH(QString, valeur);
        QFETCH(QStringList, attendu);
        ExchangeText t;
        AjouteConst(t, symbole, "m/s2", valeur);
        QCOMPARE(t.toStrings(), attendu);
    }
};

QTEST_GUILESS_MAIN(TestExchangeText)
#include "tst_exchangetext.moc"
