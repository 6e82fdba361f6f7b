/*
 * Qt Test suite for the transfer layer, which turns a video table into exchange text for the
 * analysis program, the clipboard, a text or CSV file, or a workbook. Each slot builds a TestHost,
 * fills the page and constant dialog, then calls construit, envoie, sauve or ecritTable and
 * compares the lines or bytes produced. Modal dialogs are answered by handlers registered with
 * quandModal before the call that opens them. init resets the decimal separator to '.' before
 * every slot. The program-lookup slots point the registry reading at a temporary INI file through
 * KINEXO_REGISTRE.
 */
#include "Classeur.h"
#include "TConstanteDlg.h"
#include "TFormDDE.h"
#include "TableVideo.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "Transfert.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QSettings>
#include <QMessageBox>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

class TestTransfert : public QObject
{
    Q_OBJECT
private:
    // Returns a marker instead of an empty array when the file cannot be opened, so a missing file
    // fails the comparison with a visible value.
    static QByteArray lit(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<illisible>");
    }

    // One names row, one units row and one number row: 1/123 ≈ 0.00813008 and -2/123 ≈ -0.0162602
    // at six significant digits, the values tableFile expects.
    static ExchangeText petiteTable()
    {
        ExchangeText t;
        t.addFields({"t", "x", "y"});
        t.addFields({"s", "m", "m"});
        t.addFields({TexteNombre(0), TexteNombre(1.0 / 123), TexteNombre(-2.0 / 123)});
        return t;
    }

    // Types the name `chemin` (in the dialog's folder) and accepts it as `attendu`.
    static void choisitDans(QFileDialog* fd, const QString& chemin, const QString& attendu)
    {
        // "fileNameEdit" is the object name of the file-name field in Qt's own QFileDialog widget.
        // Inside this void helper, a failed QVERIFY only returns from the helper.
        auto* nom = fd->findChild<QLineEdit*>("fileNameEdit");
        QVERIFY(nom);
        nom->clear();
        QTest::keyClicks(nom, QFileInfo(chemin).fileName());
        // selectedFiles already has the dialog's default suffix applied, which is why the expected
        // name can differ from the typed one, for example "mesures" becoming "mesures.txt".
        QCOMPARE(fd->selectedFiles(), QStringList{attendu});
        static_cast<QDialog*>(fd)->done(QDialog::Accepted);
    }

    // Chooses `chemin` in the next save dialog.
    static void choisit(const QString& chemin, QString attendu = QString())
    {
        // isNull rather than isEmpty marks "argument not given", so the typed path is also the
        // expected one.
        if (attendu.isNull())
            attendu = chemin;
        // The handler runs later, when the dialog opens, so both paths are captured by value.
        quandModal<QFileDialog>([chemin, attendu](QFileDialog* fd) { choisitDans(fd, chemin, attendu); });
    }

private slots:
    // Runs before every slot, so a comma set by one tableFile row does not reach the next test.
    void init() { setSeparateurDecimal('.'); }

    // Full Tabulo text with CRLF endings: program path, origin line, comment, names, units, four
    // data rows, then "&4 INCERT" with one uncertainty row per data row, then "&1" sections of one
    // value line each.
    void workedExample()
    {
        TestHost host;
        TConstanteDlg& dlg = host.transfert().constanteDlg();
        dlg.EditComm->setText("chute libre");
        const TableVideo v = TableVideo::exemple();
        const QString attendu = QCoreApplication::applicationFilePath() + "\r\n"
            "Acquisition par kinexo\r\n"
            "chute libre\r\n"
            "t\tx\ty\r\n"
            "s\tm\tm\r\n"
            "0\t0.00813008\t-0.0162602\r\n"
            "0.04\t0.0243902\t-0.00813008\r\n"
            "0.08\t0.0406504\t0.00813008\r\n"
            "0.12\t0.0569106\t0.0325203\r\n"
            "&4 INCERT\r\n"
            "0.0004\t0.00813008\t0.00813008\r\n"
            "0.0004\t0.00813008\t0.00813008\r\n"
            "0.0004\t0.00813008\t0.00813008\r\n"
            "0.0004\t0.00813008\t0.00813008\r\n"
            "&1 NOMX\r\nx\r\n&1 NOMY\r\ny\r\n&1 ORTHO\r\n1\r\n"
            "&1 FICHIER\r\n/home/eleve/videos/chute.avi\r\n";
        QCOMPARE(host.transfert().construit(Destination::Tabulo, v.source()).toText(), attendu);
    }

    void newPageKeepsLineTwoAndOnlyUncertainty()
    {
        TestHost host;
        host.transfert().constanteDlg().setNouvellePage();
        const QStringList l =
            host.transfert().construit(Destination::Tabulo, TableVideo::exemple().source()).toStrings();
        // 3 header lines + names and units (2) + 4 data rows + "&4 INCERT" and its 4 rows (5) =
        // 14.
        QCOMPARE(l.size(), 3 + 2 + 4 + 5);
        QCOMPARE(l[1], QString());
        // 3 + 2 + 4 = 9, so the uncertainty header directly follows the last data row.
        QCOMPARE(l[9], QString("&4 INCERT"));
        for (const char* mot : {"NOMX", "NOMY", "ORTHO", "FICHIER"})
            QVERIFY(!l.join('\n').contains(mot));
    }

    // The constant block appears only when the symbol is non-empty and the value parses; a comma
    // in "9,81" is read as a decimal point and written as "9.81".
    void constantBlock_data()
    {
        QTest::addColumn<QString>("symbole");
        QTest::addColumn<QString>("valeur");
        QTest::addColumn<QStringList>("bloc");
        // An empty line, then symbol, unit and value, each ending in a tab.
        QTest::newRow("named") << "g" << "9,81" << QStringList{"", "g\t", "m/s2\t", "9.81\t"};
        QTest::newRow("empty symbol") << "" << "9.81" << QStringList{};
        QTest::newRow("unreadable value") << "g" << "neuf" << QStringList{};
    }
    void constantBlock()
    {
        QFETCH(QString, symbole);
        QFETCH(QString, valeur);
        QFETCH(QStringList, bloc);
        TestHost host;
        TConstanteDlg& dlg = host.transfert().constanteDlg();
        dlg.NomConstEdit->setText(symbole);
        dlg.UniteConstEdit->setText("m/s2");
        dlg.ValeurConstEdit->setText(valeur);
        const QStringList l =
            host.transfert().construit(Destination::Tabulo, TableVideo::exemple().source()).toStrings();
        // Constant block between the last data row and the uncertainty section.
        const int incert = int(l.indexOf("&4 INCERT"));
        // Data ends at index 8, so the block spans from 9 up to the uncertainty header; it is
        // empty when that header sits at 9.
        QCOMPARE(l.mid(9, incert - 9), bloc);
    }

    // Three points per image give a pair of columns per point, numbered from 1, and one row per
    // time; lines()[3] is the second data row.
    void threePointsPerImage()
    {
        TableVideo v;
        v.temps = {0, 0.1};
        v.points = {{{1, 2}, {3, 4}, {5, 6}}, {{1.5, 2}, {3.5, 4}, {5.5, 6}}};
        TestHost host;
        const ExchangeText t = host.transfert().construit(Destination::PressePapiers, v.source());
        QCOMPARE(t.lines()[0], QStringList({"t", "x1", "y1", "x2", "y2", "x3", "y3"}));
        QCOMPARE(t.lines()[1], QStringList({"s", "m", "m", "m", "m", "m", "m"}));
        QCOMPARE(t.lines()[3], QStringList({"0.1", "1.5", "2", "3.5", "4", "5.5", "6"}));
    }

    // Where the analysis program is looked for: the launcher's folder, then the registry values.
    void majTabulo_data()
    {
        QTest::addColumn<QString>("repertoire");
        QTest::addColumn<QStringList>("registre");   // key=value
        QTest::addColumn<QString>("attendu");        // "@" = the temporary folder
        // The launcher's folder wins over any registry value, and its trailing slash does not
        // double when "tabulo" is appended.
        QTest::newRow("folder, trailing slash") << "/opt/tabulo/" << QStringList{"Software/Tabulo/Path=/x/t"}
                                                << "/opt/tabulo/tabulo";
        QTest::newRow("user value") << "" << QStringList{"Software/Tabulo/Path=/x/tab"} << "/x/tab";
        // A registry value naming an existing folder gets "/tabulo" appended.
        QTest::newRow("user value is a folder") << "" << QStringList{"Software/Tabulo/Path=@"} << "@/tabulo";
        QTest::newRow("empty user value, second key")
            << "" << QStringList{"Software/Tabulo/Path=", "Software/Tabulo/Tabulo/Path=/y/tab"} << "/y/tab";
        QTest::newRow("second key ignored when the first is set")
            << "" << QStringList{"Software/Tabulo/Path=/x/tab", "Software/Tabulo/Tabulo/Path=/y/tab"} << "/x/tab";
    }
    // The registry values are written as an INI file. "@" stands for the temporary folder in both
    // the values and the expected name.
    void majTabulo()
    {
        QFETCH(QString, repertoire);
        QFETCH(QStringList, registre);
        QFETCH(QString, attendu);
        QTemporaryDir dir;
        const QString ini = dir.filePath("registre.ini");
        {
            // The inner scope destroys QSettings, which writes the file before TFormDDE reads it.
            QSettings s(ini, QSettings::IniFormat);
            for (const QString& kv : registre)
                s.setValue(kv.section('=', 0, 0), kv.section('=', 1).replace("@", dir.path()));
        }
        qputenv("KINEXO_REGISTRE", ini.toUtf8());
        TFormDDE dde;
        dde.MajTabulo(repertoire);
        // Unset at once so that later slots read the default registry.
        qunsetenv("KINEXO_REGISTRE");
        QCOMPARE(dde.AppName, attendu.replace("@", dir.path()));
    }

    // Nothing set anywhere: the stand-in beside the program when there is one, else by name.
    void majTabuloFreshMachine()
    {
        QTemporaryDir dir;
        // An absent INI file means no value is set; AppName is already filled by the constructor,
        // with no MajTabulo call.
        qputenv("KINEXO_REGISTRE", dir.filePath("absent.ini").toUtf8());
        TFormDDE dde;
        qunsetenv("KINEXO_REGISTRE");
        const QString voisin = QCoreApplication::applicationDirPath() + "/tabulo";
        QCOMPARE(dde.AppName, QFileInfo(voisin).isExecutable() ? voisin : QString("tabulo"));
    }

    void dialogLayout()
    {
        TConstanteDlg dlg;
        QCOMPARE(dlg.windowTitle(), QString("Renseignements sur la page courante"));
        // Symbols are limited to 8 characters.
        QCOMPARE(dlg.NomConstEdit->maxLength(), 8);
        QCOMPARE(dlg.NewPageCB->count(), 2);
        QCOMPARE(dlg.NewPageCB->itemText(0), QString("Nouveau fichier"));
        QCOMPARE(dlg.NewPageCB->itemText(1), QString("Nouvelle page"));
        // A new dialog starts on "Nouveau fichier", index 0.
        QVERIFY(dlg.nouveauFichier());
        const QString png = qEnvironmentVariable("KINEXO_SCREENSHOTS");
        if (!png.isEmpty()) {
            dlg.show();
            dlg.grab().save(png + "/TConstanteDlg.png");
        }
    }

    // The clipboard destination asks for the page, omits the analysis-program lines and still
    // switches the dialog; cancelling leaves everything as it was.
    void clipboardDestination()
    {
        TestHost host;
        Transfert& tr = host.transfert();
        const TableVideo v = TableVideo::exemple();
        int avant = 0;
        TableSource s = v.source();
        // Counts how often the source's preparation hook runs, to check that it runs only once a
        // transfer goes ahead.
        s.avant = [&] { ++avant; };
        // Seeds the clipboard so that the test can detect any write after a cancel.
        QGuiApplication::clipboard()->setText("ancien");

        quandModal<TConstanteDlg>([](TConstanteDlg* d) { d->reject(); });
        QVERIFY(!tr.envoie(nullptr, Destination::PressePapiers, s));
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("ancien"));
        QVERIFY(tr.constanteDlg().nouveauFichier());
        QCOMPARE(avant, 0);

        quandModal<TConstanteDlg>([](TConstanteDlg* d) {
            d->EditComm->setText("ignoré");
            d->accept();
        });
        QVERIFY(tr.envoie(nullptr, Destination::PressePapiers, s));
        QCOMPARE(avant, 1);
        const QString texte = QGuiApplication::clipboard()->text();
        QVERIFY(texte.startsWith("t\tx\ty\r\ns\tm\tm\r\n0\t0.00813008\t-0.0162602\r\n"));
        QVERIFY(texte.endsWith("0.12\t0.0569106\t0.0325203\r\n"));
        QVERIFY(!tr.constanteDlg().nouveauFichier());
        QCOMPARE(tr.constanteDlg().commentaire(), QString("ignoré"));   // kept between transfers
    }

    // The extension chooses the separator, case-insensitively: ',' for CSV with a point decimal,
    // ';' for CSV with a comma decimal, and always a tab for txt.
    void tableFile_data()
    {
        QTest::addColumn<QChar>("decimal");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QByteArray>("attendu");
        QTest::newRow("csv, point") << QChar('.') << "a.csv"
            << QByteArray("t,x,y\r\ns,m,m\r\n0,0.00813008,-0.0162602\r\n");
        QTest::newRow("CSV, comma") << QChar(',') << "a.CSV"
            << QByteArray("t;x;y\r\ns;m;m\r\n0;0,00813008;-0,0162602\r\n");
        QTest::newRow("txt, point") << QChar('.') << "a.txt"
            << QByteArray("t\tx\ty\r\ns\tm\tm\r\n0\t0.00813008\t-0.0162602\r\n");
        QTest::newRow("txt, comma") << QChar(',') << "a.txt"
            << QByteArray("t\tx\ty\r\ns\tm\tm\r\n0\t0,00813008\t-0,0162602\r\n");
    }
    void tableFile()
    {
        QFETCH(QChar, decimal);
        QFETCH(QString, nom);
        QFETCH(QByteArray, attendu);
        // Set before writing; init restores '.' for the next slot.
        setSeparateurDecimal(decimal);
        QTemporaryDir dir;
        const QString chemin = dir.filePath(nom);
        QVERIFY(Transfert::ecritTable(chemin, petiteTable()));
        QCOMPARE(lit(chemin), attendu);
    }

    // The file destination: no dialog of page, only the table (no path, comment, constant or
    // section), default suffix txt; a failed write is reported and leaves the old file whole.
    void saveThroughDialog()
    {
        TestHost host;
        host.transfert().constanteDlg().NomConstEdit->setText("g");
        host.transfert().constanteDlg().ValeurConstEdit->setText("9.81");
        TableVideo v = TableVideo::exemple();
        int avant = 0;
        TableSource s = v.source();
        s.avant = [&] { ++avant; };

        // A typed name without extension takes the default suffix txt.
        choisit(host.racine() + "mesures", host.racine() + "mesures.txt");
        QVERIFY(host.transfert().sauve(nullptr, host.racine(), s));
        QCOMPARE(avant, 1);
        const QByteArray ecrit = lit(host.racine() + "mesures.txt");
        // Numbers with all the digits a spreadsheet needs to read them back.
        QVERIFY(ecrit.startsWith("t\tx\ty\r\ns\tm\tm\r\n0\t0.00813008130081301\t-0.016260162601626\r\n"));
        // The file keeps 15 to 17 significant digits, where the Tabulo text keeps six.
        QVERIFY(ecrit.endsWith("0.12\t0.0569105691056911\t0.032520325203252\r\n"));
        // 6 line ends = names + units + 4 rows. The constant g set above is not written.
        QCOMPARE(ecrit.count('\n'), 6);

        // A name without extension takes that of the type picked in the dialog.
        quandModal<QFileDialog>([racine = host.racine()](QFileDialog* fd) {
            auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            QTest::keyClick(types, Qt::Key_Down);   // as a user picks a type: *.txt, then *.csv
            QTest::keyClick(types, Qt::Key_Up);
            choisitDans(fd, racine + "releve", racine + "releve.csv");
        });
        QVERIFY(host.transfert().sauve(nullptr, host.racine(), s));
        QVERIFY(lit(host.racine() + "releve.csv").startsWith("t,x,y\r\ns,m,m\r\n"));

        // The write fails part way (file size limit): message, and the earlier file is intact.
        const QString chemin = host.racine() + "mesures.csv";
        // Old content written first so the failed save below can be checked against it.
        QVERIFY(ecritOctets(chemin, "ancien"));
        choisit(chemin);
        QString message;
        quandModal<QMessageBox>([&message](QMessageBox* m) {
            message = m->text();
            m->accept();
        });
        // SIGXFSZ would otherwise end the process when the size limit is passed; ignored, the
        // write just fails with an error.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit ancienne{};
        getrlimit(RLIMIT_FSIZE, &ancienne);
        rlimit petite = ancienne;
        // 20 bytes covers the two header lines (7 bytes each) but not a full-precision data row,
        // so the write fails part way.
        petite.rlim_cur = 20;
        setrlimit(RLIMIT_FSIZE, &petite);
        const bool ok = host.transfert().sauve(nullptr, host.racine(), s);
        // Restored right after the call so the rest of the run can write files normally.
        setrlimit(RLIMIT_FSIZE, &ancienne);
        QVERIFY(!ok);
        QCOMPARE(message, QString("Erreur d'écriture"));
        // The earlier content must survive a failed write.
        QCOMPARE(lit(chemin), QByteArray("ancien"));

        // The workbook type: a name typed without extension becomes a workbook.
        quandModal<QFileDialog>([racine = host.racine()](QFileDialog* fd) {
            auto* types = fd->findChild<QComboBox*>("fileTypeCombo");
            QVERIFY(types);
            // The third file type is the workbook; two Down presses select it.
            QCOMPARE(types->itemText(2), QString("Classeur (*.xlsx)"));
            QTest::keyClick(types, Qt::Key_Down);
            QTest::keyClick(types, Qt::Key_Down);
            choisitDans(fd, racine + "classeur", racine + "classeur.xlsx");
        });
        QVERIFY(host.transfert().sauve(nullptr, host.racine(), s));
        // An xlsx workbook is a ZIP archive, which starts with the local-header signature
        // "PK\x03\x04".
        QVERIFY(lit(host.racine() + "classeur.xlsx").startsWith("PK\x03\x04"));

        // Cancelled: nothing written, nothing run.
        quandModal<QFileDialog>([](QFileDialog* fd) { fd->reject(); });
        QVERIFY(!host.transfert().sauve(nullptr, host.racine(), s));
        // Saves of mesures, releve, the failed mesures.csv and classeur each ran the hook, making
        // 4; the cancelled dialog ran none.
        QCOMPARE(avant, 4);
    }

    // A sheet holds 1,048,576 rows: a longer table is refused with a word, and the file that
    // stood there is left whole.
    void workbookTooLongIsRefused()
    {
        // Two text rows plus kLignesMax - 1 number rows make kLignesMax + 1 rows, one more than
        // that limit.
        QTemporaryDir dir;
        const QString chemin = dir.filePath("long.xlsx");
        QVERIFY(ecritOctets(chemin, "ancien"));
        ExchangeText t;
        t.addFields({"t", "s"});
        t.addFields({"s", ""});
        for (int i = 0; i < Classeur::kLignesMax - 1; ++i)
            t.addNombres({double(i), 0});
        QString erreur;
        // The third argument is left defaulted; the error text comes back through the pointer.
        QVERIFY(!Transfert::ecritTable(chemin, t, {}, &erreur));
        QVERIFY2(erreur.startsWith("Trop de lignes pour un classeur"), qPrintable(erreur));
        QCOMPARE(lit(chemin), QByteArray("ancien"));
    }
};

// Creates the application object that the clipboard and dialogs need, then runs every private
// slot.
QTEST_MAIN(TestTransfert)
#include "tst_transfert.moc"
