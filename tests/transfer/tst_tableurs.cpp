// Tables of every tool, written as the save dialogs write them, read back by LibreOffice Calc
// and pandas as a user of the locale in force (fr_FR or en_US) would: every number must come
// back as a number equal to ours. Run once per locale, the interface in the other language.
#include "AnalyseSon.h"
#include "CourbesTableau.h"
#include "DocumentSon.h"
#include "ExportOptique.h"
#include "GrillePointage.h"
#include "MecaTableau.h"
#include "NumberText.h"
#include "PointageModel.h"
#include "ProfilIntensite.h"
#include "TestHost.h"
#include "TransfertPointage.h"
#include "Transfert.h"
#include "WavExport.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <cmath>

namespace {

// One table to check: its name (the base of its file names), the table itself, the description
// handed to ecritTable, and the extensions it is written in.
struct Cas
{
    QString nom;
    ExchangeText table;
    DescriptionTable description;
    QStringList extensions;
};

// One cell of a CSV file written by LibreOffice: text cells are quoted, numbers are not.
struct Cellule
{
    QString texte;
    bool cite = false;
};

// Splits LibreOffice's tab-separated output into cells. A double quote opens or closes quoting,
// two quotes inside give one, and tab, CR and LF inside quotes stay text. Outside quotes, tab ends
// a cell, LF ends a row and CR is dropped. For example "a""b"<tab>1 CR LF gives one row of two
// cells: a"b marked quoted, and 1 unquoted. A file that cannot be opened gives no rows.
QVector<QVector<Cellule>> litCsvCalc(const QString& chemin)
{
    QFile f(chemin);
    QVector<QVector<Cellule>> lignes;
    if (!f.open(QIODevice::ReadOnly))
        return lignes;
    const QString t = QString::fromUtf8(f.readAll());
    QVector<Cellule> ligne;
    Cellule c;
    bool dedans = false;
    for (int i = 0; i < t.size(); ++i) {
        const QChar ch = t[i];
        if (dedans) {
            if (ch == '"' && i + 1 < t.size() && t[i + 1] == '"') {
                c.texte += '"';
                ++i;
            } else if (ch == '"') {
                dedans = false;
            } else {
                c.texte += ch;
            }
        } else if (ch == '"') {
            dedans = true;
            // Kept so that a number Calc wrote as text is told apart from a real number.
            c.cite = true;
        } else if (ch == '\t') {
            ligne << c;
            c = {};
        } else if (ch == '\n') {
            ligne << c;
            lignes << ligne;
            ligne.clear();
            c = {};
        } else if (ch != '\r') {
            c.texte += ch;
        }
    }
    // A last row without a final line feed is still kept; after a final line feed nothing is
    // added.
    if (!ligne.isEmpty() || !c.texte.isEmpty())
        lignes << (ligne << c);
    return lignes;
}

bool proche(double lu, double nous)
{
    // Exact equality covers zero, where the relative bound would also be zero; otherwise a
    // relative error of 1e-12 is allowed, so 1.0 read as 1.0000000000005 passes.
    return lu == nous || std::fabs(lu - nous) <= 1e-12 * std::fabs(nous);
}

// Lines before the first one that holds a number.
int entete(const ExchangeText& t)
{
    // A table with no number line gives lineCount(), which initTestCase rejects.
    int n = 0;
    while (n < t.lineCount() && !t.aDesNombres(n))
        ++n;
    return n;
}

// Names a workbook shows: a column without a name takes its meaning (third header line).
QStringList nomsClasseur(const ExchangeText& t)
{
    // The first line is padded to the widest line. Then each empty name takes the same column of
    // the third line when the header has more than two lines: names {x, ""} with a third line {"",
    // U} give {x, U}.
    QStringList noms = t.lines().value(0);
    const int h = entete(t);
    int colonnes = 0;
    for (const QStringList& l : t.lines())
        colonnes = std::max(colonnes, int(l.size()));
    while (noms.size() < colonnes)
        noms << QString();
    for (int c = 0; c < noms.size(); ++c)
        if (noms[c].isEmpty() && h > 2)
            noms[c] = t.lines()[2].value(c);
    return noms;
}

TvecteurSon sinusStereo(int trames, int freq)
{
    // Four bytes per frame, a 16-bit little-endian sample per channel: 440 Hz at amplitude 12000
    // in the first channel and 660 Hz at 9000 in the second.
    QByteArray b(trames * 4, '\0');
    for (int i = 0; i < trames; ++i) {
        qToLittleEndian<qint16>(qint16(std::lround(12000 * std::sin(2 * M_PI * 440.0 * i / freq))), b.data() + 4 * i);
        qToLittleEndian<qint16>(qint16(std::lround(9000 * std::sin(2 * M_PI * 660.0 * i / freq))), b.data() + 4 * i + 2);
    }
    TvecteurSon s;
    s.assigne(f16stereo, b);
    return s;
}

QImage degrade(int l, int h)
{
    QImage im(l, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < l; ++x)
            im.setPixel(x, y, qRgb((x * 7) % 256, (x * x / 3 + y) % 256, (255 - x) % 256));
    return im;
}

} // namespace

class TestTableurs : public QObject
{
    Q_OBJECT

    QChar m_decimal;
    // Holds every file written, the LibreOffice profile and its output; all are removed with the
    // test object.
    QTemporaryDir m_dir;
    TestHost m_host;
    // Kept alive for the table sources, which hold references.
    PointageModel m_lecteur{ReglesPointage::lecteur()};
    PointageModel m_capture{ReglesPointage::capture()};
    PointageModel m_serie{ReglesPointage::serie()};
    SeriesPoints m_courbes{2};
    EchelleCourbe m_axes;
    SeriesPoints m_flashs{2};
    EchelleMeca m_echelleMeca;
    ProfilIntensite m_profil;
    TdocumentSon m_son;
    QVector<Cas> m_cas;

    // The extension is also in the base name, so lecteur-csv.csv and lecteur-txt.txt convert to
    // distinct CSV files in the same output folder.
    QString fichier(const Cas& c, const QString& ext) const { return m_dir.filePath(c.nom + "-" + ext + "." + ext); }

    void pointe(PointageModel& m, int points, double pasTemps)
    {
        m.Largeur = 640;
        m.Hauteur = 480;
        m.mediaOuvert = true;
        m.NbreSE = points;
        m.PointRepere[bsOrigine] = QPoint(80, 400);
        m.PointRepere[bsEchelle1] = QPoint(80, 450);
        m.PointRepere[bsEchelle2] = QPoint(203, 450);   // 123 pixels
        m.LongueurEchelle = 1;
        m.CalculEchelle();
        m.CalculEchelle();
        m.DebutMesures();
        for (int i = 0; i < 12; ++i) {
            for (int k = 1; k <= points; ++k) {
                // Point k of image i moves 17 px right and up along a parabola per image, and 5 px
                // right and 9 px up per point: image 1, point 1 is at (102, 350).
                m.PointRepere[bsMesure] = QPoint(80 + 17 * i + 5 * k, 400 - (45 * i - 4 * i * i) - 9 * k);
                // Each row gets the time i times pasTemps and the image i.
                m.EnregistrePoint(i * pasTemps, i);
            }
        }
    }

    // A pointing tool's table as its save dialog writes it: through its transfer source.
    Cas pointage(const QString& nom, PointageModel& m, int incertitude, const QString& unite = QStringLiteral("s"))
    {
        const TableSource s = sourcePointage(m, {}, incertitude, m_dir.filePath(nom + ".avi"), true, unite);
        // The source's avant step runs before the host's transfer builds the file table from it.
        s.avant();
        return Cas{nom, m_host.transfert().construit(Destination::Fichier, s), s.description(), {"csv", "txt", "xlsx"}};
    }

private slots:
    void initTestCase()
    {
        // The interface in the other language than the numbers: the separator must not follow it.
        const QString lc = qEnvironmentVariable("LC_ALL", qEnvironmentVariable("LANG"));
        const bool francais = lc.startsWith("fr");
        QLocale::setDefault(QLocale(francais ? QLocale::English : QLocale::French,
                                    francais ? QLocale::UnitedStates : QLocale::France));
        m_decimal = francais ? QChar(',') : QChar('.');
        QVERIFY(m_dir.isValid());

        // 1001/30000 s per image, about 29.97 images per second, gives times with long decimals.
        pointe(m_lecteur, 1, 1001.0 / 30000);
        m_cas << pointage("lecteur", m_lecteur, 2);
        pointe(m_capture, 2, 0.04);
        m_cas << pointage("capture", m_capture, 3);
        m_serie.deltat = 0.1;
        // The times passed are all 0 here, with deltat set on the model beforehand.
        pointe(m_serie, 1, 0);
        m_cas << pointage("serie", m_serie, 0);

        // Digitiser: a linear and a logarithmic axis, two curves of different lengths, and
        // meanings holding the separators of both locales.
        m_axes.regleAxes(SaisieAxe{"0", "12,5", false}, SaisieAxe{"0.001", "1000", true}, false);
        QPoint finX(590, 420), finY(50, 15);
        QVERIFY(m_axes.CalculEchelle(QPoint(50, 420), finX, finY, 640, 480));
        for (int i = 0; i < 9; ++i)
            m_courbes.ajoute(1, QPoint(60 + 61 * i, 410 - 43 * i));
        for (int i = 0; i < 5; ++i)
            m_courbes.ajoute(2, QPoint(75 + 97 * i, 300 - 11 * i * i));
        CourbesTableau courbes{m_courbes, m_axes};
        courbes.NbreObjet = 2;
        courbes.NomX = "U";
        courbes.NomY = "I";
        courbes.UniteX = "V";
        courbes.UniteY = "A";
        // Meanings holding ';' and ',' must come back whole from a CSV of either locale.
        courbes.Signif[1] = "diode; sens direct";
        courbes.Signif[2] = "diode, sens inverse";
        ExchangeText tc;
        courbes.table(tc);
        m_cas << Cas{"courbes", tc, courbes.description("graphe.png"), {"csv", "txt", "xlsx"}};

        // Stroboscope tool: 0.5 m over 367 pixels, two series.
        m_echelleMeca.Longueur = 0.5;
        // 10 to 377 is 367 px for the 0.5 m length.
        QVERIFY(m_echelleMeca.CalculEchelle(QPoint(10, 300), QPoint(377, 300), QPoint(40, 420)));
        for (int i = 0; i < 10; ++i)
            m_flashs.ajoute(1, QPoint(40 + 31 * i, 420 - 5 * i * i));
        for (int i = 0; i < 7; ++i)
            m_flashs.ajoute(2, QPoint(45 + 29 * i, 410 - 3 * i));
        MecaTableau meca{m_flashs, m_echelleMeca};
        meca.NbreObjet = 2;
        meca.deltaT = 1.0 / 30;
        ExchangeText tm;
        meca.table(tm);
        m_cas << Cas{"meca", tm, meca.description("strobo.jpg"), {"csv", "txt", "xlsx"}};

        // Intensity: a sloping line across a coloured picture, averaged and with gamma.
        m_profil.setImage(degrade(300, 40));
        m_profil.PointRepere[ProfilIntensite::bsOrigine] = QPoint(20, 20);
        m_profil.PointRepere[ProfilIntensite::bsDirection] = QPoint(280, 27);
        m_profil.PointRepere[ProfilIntensite::bsEchelle1] = QPoint(10, 35);
        m_profil.PointRepere[ProfilIntensite::bsEchelle2] = QPoint(290, 35);
        m_profil.dimension = teEchelle;
        m_profil.longueurEchelle = 0.012;
        m_profil.MoyenneSE = 2;
        m_profil.Gamma = 2.2;
        m_profil.calcule();
        QVERIFY(m_profil.Fin > m_profil.Debut);
        // Written as text and workbook only, without a description.
        m_cas << Cas{"intensite", fichierOptique(m_profil), {}, {"txt", "xlsx"}};

        // Sound: samples of a stereo recording (its own text file, and the transfer's table as
        // a file) and their spectrum.
        QVERIFY(m_son.charge(m_dir.filePath("son.wav"), 44100, sinusStereo(6000, 44100)));
        // A selection from frame 1000 to 5999 of the 6000 frames.
        m_son.setSelection(1000, 5999);
        m_cas << Cas{"echantillons", tableTexte(m_son.son(), m_son.debut(), m_son.fin(), m_son.FreqEch(), true), {},
                     {"txt", "xlsx"}};
        ExchangeText ts;
        tableTabulo(ts, m_son.son(), m_son.debut(), m_son.fin(), m_son.FreqEch(), 1, true, false);
        m_cas << Cas{"son", ts, {}, {"csv", "txt", "xlsx"}};
        const TspectreSon spectre = AnalyseSon::spectreSelection(m_son);
        QVERIFY(spectre.valide);
        ExchangeText tf;
        AnalyseSon::tableSpectre(tf, spectre);
        m_cas << Cas{"spectre", tf, {}, {"csv", "txt", "xlsx"}};

        for (const Cas& c : m_cas) {
            // Each table needs at least one number line, or the readers below would have nothing
            // to compare.
            QVERIFY2(entete(c.table) < c.table.lineCount(), qPrintable(c.nom + " has no numbers"));
            for (const QString& ext : c.extensions) {
                QString erreur;
                // Every table is written once in each of its extensions here, before the reading
                // tests run.
                QVERIFY2(Transfert::ecritTable(fichier(c, ext), c.table, c.description, &erreur),
                         qPrintable(c.nom + "." + ext + ": " + erreur));
            }
        }
    }

    // What the grids and status bars show and what the files hold follow the locale's decimal
    // separator, not the language of the interface.
    void decimalSeparatorInForce()
    {
        QCOMPARE(separateurDecimal(), m_decimal);
        const QChar autre = m_decimal == ',' ? QChar('.') : QChar(',');
        GrillePointage grille(m_lecteur);
        grille.rafraichit();
        // The cell's text must hold the locale's separator and not the other.
        const QString cellule = grille.data(grille.index(1, 1), Qt::DisplayRole).toString();
        QVERIFY2(cellule.contains(m_decimal) && !cellule.contains(autre), qPrintable(cellule));
        // 0.0123 m shows as 12,300 mm or 12.300 mm, with three decimals.
        QCOMPARE(TexteNombreUnite(0.0123, "m"), "12" + QString(m_decimal) + "300 mm");

        // The player's table comes first because initTestCase adds it first.
        const Cas& lecteur = m_cas.first();
        QFile csv(fichier(lecteur, "csv"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QList<QByteArray> lignes = csv.readAll().split('\n');
        // A comma decimal goes with ';' between fields, a point with ','.
        const char separateur = m_decimal == ',' ? ';' : ',';
        // Lines end in CR LF, so splitting on LF leaves the CR on each line.
        QCOMPARE(lignes.value(0), QByteArray("t") + separateur + "x" + separateur + "y\r");
        // The line at index 3 must hold exactly t, x and y, each with the locale's separator.
        const QList<QByteArray> champs = lignes.value(3).trimmed().split(separateur);
        QCOMPARE(champs.size(), 3);
        for (const QByteArray& champ : champs)
            QVERIFY2(champ.contains(m_decimal.toLatin1()) && !champ.contains(autre.toLatin1()), champ.constData());
        QFile txt(fichier(lecteur, "txt"));
        QVERIFY(txt.open(QIODevice::ReadOnly));
        const QByteArray ligneTxt = txt.readAll().split('\n').value(3);
        QCOMPARE(ligneTxt.count('\t'), 2);
        QVERIFY2(ligneTxt.contains(m_decimal.toLatin1()) && !ligneTxt.contains(autre.toLatin1()), ligneTxt.constData());
    }

    void libreOfficeReadsNumbers()
    {
        const QString soffice = QStandardPaths::findExecutable("soffice");
        // Without soffice on the PATH the test is skipped rather than failed.
        if (soffice.isEmpty())
            QSKIP("LibreOffice (soffice) is not installed: scripts/install-deps installs libreoffice-calc");
        const QString sortie = m_dir.filePath("calc");
        QStringList textes, classeurs;
        for (const Cas& c : m_cas)
            for (const QString& ext : c.extensions)
                (ext == "xlsx" ? classeurs : textes) << fichier(c, ext);
        // As the user picks in the import dialog: the separator of the locale's CSV and tab.
        const QString separateurs = m_decimal == ',' ? "59/9" : "44/9";
        // A profile inside m_dir keeps the run apart from any profile of the user's.
        const QStringList communs{"--headless", "--norestore",
                                  "-env:UserInstallation=" + QUrl::fromLocalFile(m_dir.filePath("profil")).toString(),
                                  // Out: tab-separated, UTF-8, text cells quoted, values whole.
                                  "--convert-to", "csv:Text - txt - csv (StarCalc):9,34,76,1,,0,true,true,false",
                                  "--outdir", sortie};
        // There are two runs: text files through the import filter with the locale's separators,
        // and workbooks with Calc's own reading. Each must finish within 180 s and exit with 0.
        for (const QStringList& lot :
             {communs + QStringList{"--infilter=Text - txt - csv (StarCalc):" + separateurs + ",34,76,1"} + textes,
              communs + classeurs}) {
            QProcess p;
            p.setProcessChannelMode(QProcess::MergedChannels);
            p.start(soffice, lot);
            QVERIFY2(p.waitForFinished(180000), "LibreOffice did not finish");
            QVERIFY2(p.exitCode() == 0, p.readAll().constData());
        }

        QStringList fautes;
        for (const Cas& c : m_cas) {
            for (const QString& ext : c.extensions) {
                const QString nom = c.nom + "-" + ext;
                const QVector<QVector<Cellule>> lu = litCsvCalc(sortie + "/" + nom + ".csv");
                const bool classeur = ext == "xlsx";
                // In Calc's output of a workbook the header counts two lines; a text file keeps
                // every header line of the table.
                const int h = classeur ? 2 : entete(c.table);
                const QStringList noms = classeur ? nomsClasseur(c.table) : c.table.lines()[0];
                for (int j = 0; j < noms.size(); ++j)
                    if (lu.value(0).value(j).texte != noms[j])
                        fautes << QString("%1: name %2 read as '%3'").arg(nom).arg(j).arg(lu.value(0).value(j).texte);
                const int donnees = c.table.lineCount() - entete(c.table);
                // The output must have exactly the header lines plus one line per data line.
                if (lu.size() != h + donnees)
                    fautes << QString("%1: %2 rows read, %3 written").arg(nom).arg(lu.size()).arg(h + donnees);
                // Checking stops once 40 faults are collected, which keeps the failure message
                // bounded.
                for (int i = 0; i < donnees && fautes.size() < 40; ++i) {
                    const int ligne = entete(c.table) + i;
                    const QStringList& champs = c.table.lines()[ligne];
                    for (int j = 0; j < champs.size(); ++j) {
                        const Cellule cell = lu.value(h + i).value(j);
                        const std::optional<double> v = c.table.valeur(ligne, j);
                        if (!v) {
                            // A cell without a number must come back as the same text.
                            if (cell.texte != champs[j])
                                fautes << QString("%1 row %2 col %3: '%4' read as '%5'").arg(nom).arg(i).arg(j)
                                              .arg(champs[j], cell.texte);
                            continue;
                        }
                        bool ok = false;
                        const double x = QString(cell.texte).replace(',', '.').toDouble(&ok);
                        // A number must come back unquoted, parse once a comma is turned into a
                        // point, and be proche to our value.
                        if (cell.cite || !ok || !proche(x, *v))
                            fautes << QString("%1 row %2 col %3: %4 read as %5'%6'").arg(nom).arg(i).arg(j)
                                          .arg(*v, 0, 'g', 17).arg(cell.cite ? "text " : "", cell.texte);
                    }
                }
            }
        }
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join('\n')));
    }

    void pandasReadsNumbers()
    {
        const QString python = "/usr/bin/python3";
        QVERIFY2(QFile::exists(python), "Debian's python3 is needed: scripts/install-deps installs it");
        // Each file is one argument joined by '|': path, kind (xlsx or csv), field separator,
        // decimal separator and header line count. A workbook is given two header lines.
        QStringList args{KX_LIT_TABLEURS};
        const QString sep = m_decimal == ',' ? ";" : ",";
        for (const Cas& c : m_cas)
            for (const QString& ext : c.extensions)
                args << QStringList{fichier(c, ext), ext == "xlsx" ? "xlsx" : "csv", ext == "csv" ? sep : "\t",
                                    QString(m_decimal), QString::number(ext == "xlsx" ? 2 : entete(c.table))}
                            .join('|');
        QProcess p;
        p.start(python, args);
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
        // The script's output is one JSON object keyed by file path; each entry holds erreur, or
        // noms, lignes and types.
        const QJsonObject lu = QJsonDocument::fromJson(p.readAllStandardOutput()).object();

        QStringList fautes;
        for (const Cas& c : m_cas) {
            for (const QString& ext : c.extensions) {
                const QString nom = c.nom + "-" + ext;
                // A file missing from the output gives an empty object, which then fails the row
                // count.
                const QJsonObject f = lu.value(fichier(c, ext)).toObject();
                if (f.contains("erreur")) {
                    fautes << nom + ": " + f.value("erreur").toString();
                    continue;
                }
                const QJsonArray lignes = f.value("lignes").toArray();
                const QJsonArray types = f.value("types").toArray();
                const int h = entete(c.table);
                const int donnees = c.table.lineCount() - h;
                // pandas is told the header length, so only data lines come back as rows.
                if (lignes.size() != donnees)
                    fautes << QString("%1: %2 rows read, %3 written").arg(nom).arg(lignes.size()).arg(donnees);
                const QStringList noms = ext == "xlsx" ? nomsClasseur(c.table) : c.table.lines()[0];
                const QJsonArray nomsLus = f.value("noms").toArray();
                // Empty expected names are not compared, whatever pandas made of them.
                for (int j = 0; j < noms.size(); ++j)
                    if (!noms[j].isEmpty() && nomsLus.at(j).toString() != noms[j])
                        fautes << QString("%1: name %2 read as '%3'").arg(nom).arg(j).arg(nomsLus.at(j).toString());
                for (int i = 0; i < donnees && fautes.size() < 40; ++i) {
                    const QStringList& champs = c.table.lines()[h + i];
                    const QJsonArray ligne = lignes.at(i).toArray();
                    for (int j = 0; j < champs.size(); ++j) {
                        const std::optional<double> v = c.table.valeur(h + i, j);
                        const QJsonValue cell = ligne.at(j);
                        if (!v) {
                            // An empty last column may not be read at all.
                            if (!champs[j].isEmpty() || !(cell.isNull() || cell.isUndefined()))
                                fautes << QString("%1 row %2 col %3: '%4' read as %5").arg(nom).arg(i).arg(j)
                                              .arg(champs[j], QJsonDocument(QJsonArray{cell}).toJson(QJsonDocument::Compact));
                            continue;
                        }
                        const QString type = types.at(j).toString();
                        // A number must come back as a JSON number close to ours, in a column
                        // whose type is float or int rather than object.
                        if (!cell.isDouble() || !proche(cell.toDouble(), *v) || !(type.startsWith("float") || type.startsWith("int")))
                            fautes << QString("%1 row %2 col %3: %4 read as %5 in a %6 column").arg(nom).arg(i).arg(j)
                                          .arg(*v, 0, 'g', 17)
                                          .arg(QString(QJsonDocument(QJsonArray{cell}).toJson(QJsonDocument::Compact)), type);
                    }
                }
            }
        }
        QVERIFY2(fautes.isEmpty(), qPrintable(fautes.join('\n')));
    }
};

QTEST_MAIN(TestTableurs)
#include "tst_tableurs.moc"
