/*
 * Tests TOptiqueForm, the window that reads light intensity along a line placed on a picture, then
 * sends the profile to Tabulo or saves it as text or as an image. Each test builds a Fenetre,
 * which owns a TestHost, a CameraFactice handed to the form and the form itself; pictures are
 * written into the host's root folder and loaded with ChargeFichier. The tests then change the
 * form through its named child widgets and actions and read the results back from profil(), from
 * tableau() and from fichierOptique. Modal dialogs are answered by handlers registered with
 * quandModal before the call that opens them.
 */
#include "CameraFactice.h"
#include "ExportOptique.h"
#include "NumberText.h"
#include "OptiqueMain.h"
#include "TestHost.h"
#include "TestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QtTest>

using enum ProfilIntensite::TstyleDrag;

namespace {

// 10 x 4 pixels of red 51, green 102, blue 153: relative 0.2, 0.4, 0.6, all three 0.4.
QImage uni(int w = 10, int h = 4)
{
    // RGB888 keeps each channel exact, so saved and reloaded pixels still give the relative values
    // 0.2, 0.4 and 0.6.
    QImage im(w, h, QImage::Format_RGB888);
    im.fill(QColor(51, 102, 153));
    return im;
}

// Members are destroyed in reverse order, so the form, which was built on host, goes before host
// does.
struct Fenetre
{
    TestHost host;
    // Not owning: the form holds the camera after construction, and this pointer stays valid only
    // as long as form lives.
    CameraFactice* camera;
    std::unique_ptr<TOptiqueForm> form;

    explicit Fenetre(QList<CameraFactice::Appareil> appareils = {})
    {
        auto c = std::make_unique<CameraFactice>();
        // The device list is set before the form is built, so the form sees it from its
        // constructor on.
        c->appareils = std::move(appareils);
        camera = c.get();
        form = std::make_unique<TOptiqueForm>(host, std::move(c));
    }
    QString fichier(const QString& nom, const QImage& im, const char* format)
    {
        const QString chemin = host.racine() + nom;
        // An empty path on a failed save makes the caller's check or ChargeFichier fail instead of
        // loading a stale file.
        if (!im.save(chemin, format))
            return {};
        return chemin;
    }
    template <class T>
    T* enfant(const char* nom) const
    {
        // Looks the widget up by object name; null when no child of that type has the name.
        return form->findChild<T*>(QString::fromLatin1(nom));
    }
    QStringList tableau()
    {
        // The lines the transfer would send to Tabulo for the form's current profile, one string
        // per line.
        return host.transfert().construit(Destination::Tabulo, form->sourceTabulo()).toStrings();
    }
};

QWidget* ligneReglage(const TOptiqueForm& f, int r)
{
    // The settings group boxes are named Reglage0, Reglage1, ..., indexed by the CameraSource
    // setting number.
    return f.findChild<QGroupBox*>(QStringLiteral("Reglage%1").arg(r));
}

// Types the name as a user does and accepts; the dialog must then name `attendu`.
void tape(QFileDialog* fd, const QString& nom, const QString& attendu)
{
    // fileNameEdit is the name-entry field of the widget-based file dialog.
    auto* champ = fd->findChild<QLineEdit*>("fileNameEdit");
    QVERIFY(champ);
    champ->clear();
    QTest::keyClicks(champ, nom);
    // Checked before accepting, so the dialog's default suffix is proven, for example "profil"
    // becoming profil.txt.
    QCOMPARE(fd->selectedFiles(), QStringList{attendu});
    static_cast<QDialog*>(fd)->done(QDialog::Accepted);
}

void glisse(QWidget* w, QPoint de, QPoint vers, Qt::KeyboardModifiers m = {})
{
    QTest::mousePress(w, Qt::LeftButton, m, de);
    // Built by hand so that the move reports the left button as held and carries the modifiers, as
    // a real drag would.
    QMouseEvent bouge(QEvent::MouseMove, QPointF(vers), w->mapToGlobal(QPointF(vers)), Qt::NoButton, Qt::LeftButton, m);
    QApplication::sendEvent(w, &bouge);
    QTest::mouseRelease(w, Qt::LeftButton, m, vers);
}

} // namespace

class TestOptiqueForm : public QObject
{
    Q_OBJECT
private slots:
    // With '.' as separator, field texts such as "10.000" and exported numbers match the literals.
    void initTestCase() { setSeparateurDecimal(QLatin1Char('.')); }

    void startsEmpty()
    {
        Fenetre f;
        QCOMPARE(f.form->windowTitle(), QStringLiteral("KINEXO : lecture d'intensité lumineuse pour Tabulo"));
        // Every action that needs a picture or a camera frame starts disabled.
        for (const char* nom : {"Tabulo", "Sauver", "Enregistrer", "Acquisition"})
            QVERIFY2(!f.form->action(QString::fromUtf8(nom))->isEnabled(), nom);
        QVERIFY(f.form->action("Charger")->isEnabled());
        QCOMPARE(f.form->action("Tabulo")->statusTip(), QStringLiteral("Envoi de données vers Tabulo"));
        // No camera: no webcam button, no sizes, everything else there.
        QVERIFY(!f.form->action("Webcam")->isVisible());
        QVERIFY(!f.form->action("Acquisition")->isVisible());
        // The size list sits in a container that stays hidden when no camera exists.
        QVERIFY(!f.enfant<QComboBox>("TailleCB")->parentWidget()->isVisibleTo(f.form.get()));
        QCOMPARE(f.enfant<QSpinBox>("MoyenneSE")->maximum(), 128);
        QCOMPARE(f.enfant<QSpinBox>("LargeurSE")->minimum(), 1);
        QCOMPARE(f.enfant<QSpinBox>("LargeurSE")->maximum(), 5);
        QCOMPARE(f.enfant<QLineEdit>("EchelleEdit")->text(), QStringLiteral("10.000")); // 0.01 m = 10 mm
        QCOMPARE(f.enfant<QComboBox>("UniteCB")->currentText(), QStringLiteral("mm"));
        QCOMPARE(f.enfant<QLineEdit>("EchelleEdit")->statusTip(), QStringLiteral("Longueur de l'échelle (validez avec Entrée)"));
        QCOMPARE(f.enfant<QLineEdit>("GammaEdit")->text(), QStringLiteral("1"));
        // The mouse does nothing without a picture.
        glisse(f.form->image(), {0, 0}, {5, 5});
        QCOMPARE(f.form->nomFichier(), QString());
    }

    // JPEG and PNG are decoded in memory (no copy beside the user's file); GIF goes through the
    // launcher's conversion and the converted file is the one named.
    void loads_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("nomAttendu");
        QTest::newRow("png") << "motif.png" << "PNG" << "motif.png";
        QTest::newRow("jpeg") << "motif.JPG" << "JPEG" << "motif.JPG";
        QTest::newRow("bmp") << "motif.bmp" << "BMP" << "motif.bmp";
    }
    void loads()
    {
        QFETCH(QString, nom);
        QFETCH(QString, format);
        QFETCH(QString, nomAttendu);
        Fenetre f;
        // A 200 × 100 picture, so the line placement can be checked against the centre.
        const QString chemin = f.fichier(nom, uni(200, 100), qPrintable(format));
        QVERIFY(!chemin.isEmpty());
        QVERIFY(f.form->ChargeFichier(chemin));
        QCOMPARE(f.form->nomFichier(), f.host.racine() + nomAttendu);
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Lecture d'images pour Tabulo [%1]").arg(nomAttendu));
        // Exactly one file with "motif" in its name: loading these formats leaves no converted
        // copy in the folder.
        QCOMPARE(QDir(f.host.racine()).entryList(QDir::Files).filter("motif").size(), 1);
        const ProfilIntensite& p = f.form->profil();
        QCOMPARE(p.LargeurI, 200);
        // The origin sits at the picture's centre and the direction point 60 pixels to its right;
        // Debut and Fin then span the 200 columns relative to the origin, 0 − 100 = −100 to 199 −
        // 100 = 99.
        QCOMPARE(p.PointRepere[bsOrigine], QPoint(100, 50));
        QCOMPARE(p.PointRepere[bsDirection], QPoint(160, 50));
        QCOMPARE(p.Debut, -100);
        QCOMPARE(p.Fin, 99);
        for (const char* b : {"Tabulo", "Sauver", "Enregistrer"})
            QVERIFY2(f.form->action(QString::fromUtf8(b))->isEnabled(), b);
        QCOMPARE(f.form->image()->size(), QSize(200, 100));
        // The wait cursor set during loading must be removed again.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void gifThroughTheLauncher()
    {
        Fenetre f;
        // 2 x 1 GIF: one black and one white pixel.
        QVERIFY(ecritOctets(f.host.racine() + "g.gif",
                            QByteArray::fromHex("474946383961020001008000"
                                                "00ffffff000000"
                                                "2c000000000200010000"
                                                "02020c0a00"
                                                "3b")));
        // ChargeFichier reports success even though the returned name is the converted file.
        QVERIFY(f.form->ChargeFichier(f.host.racine() + "g.gif"));
        // The launcher's copy, in the temporary folder, never beside the user's file.
        QVERIFY2(f.form->nomFichier().startsWith(f.host.tamponDir()), qPrintable(f.form->nomFichier()));
        QVERIFY(f.form->nomFichier().endsWith("/g.bmp"));
        // No converted file is left beside the original.
        QVERIFY(!QFile::exists(f.host.racine() + "g.bmp"));
        QCOMPARE(f.form->profil().image().size(), QSize(2, 1));
        QCOMPARE(f.form->profil().image().pixelColor(0, 0), QColor(Qt::black));
    }

    void unreadableFileKeepsThePicture()
    {
        Fenetre f;
        QVERIFY(f.form->ChargeFichier(f.fichier("bon.png", uni(), "PNG")));
        QVERIFY(ecritOctets(f.host.racine() + "mauvais.jpg", "pas une image"));
        QString message;
        quandModal<QMessageBox>([&message](QMessageBox* m) {
            message = m->text();
            m->accept();
        });
        // A file that fails to decode returns false and shows a message box, answered by the
        // handler above.
        QVERIFY(!f.form->ChargeFichier(f.host.racine() + "mauvais.jpg"));
        QVERIFY(!message.isEmpty());
        // The previous picture, its name and its 10-pixel width all survive the failed load.
        QCOMPARE(f.form->nomFichier(), f.host.racine() + "bon.png");
        QCOMPARE(f.form->profil().LargeurI, 10);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    // A second picture: the scale segment and its length stay a pair. Kept together when the
    // segment still lies in the picture; both back to their defaults, and said, when not.
    void secondPictureKeepsScaleAndLengthTogether_data()
    {
        QTest::addColumn<QSize>("taille");
        QTest::addColumn<QPoint>("e1");
        QTest::addColumn<QPoint>("e2");
        QTest::addColumn<double>("longueur");
        QTest::addColumn<bool>("dit");
        QTest::newRow("same size: kept") << QSize(1200, 400) << QPoint(100, 300) << QPoint(310, 300) << 0.02 << false;
        QTest::newRow("larger: kept") << QSize(1600, 900) << QPoint(100, 300) << QPoint(310, 300) << 0.02 << false;
        // The first two rows keep the 210-pixel, 20 mm pair. On a 200 × 100 picture the segment
        // falls outside, so both ends move to (40, 75)–(160, 75) and the length goes back to 0.01
        // m.
        QTest::newRow("too small: both reset") << QSize(200, 100) << QPoint(40, 75) << QPoint(160, 75) << 0.01 << true;
    }
    void secondPictureKeepsScaleAndLengthTogether()
    {
        QFETCH(QSize, taille);
        QFETCH(QPoint, e1);
        QFETCH(QPoint, e2);
        QFETCH(double, longueur);
        QFETCH(bool, dit);
        Fenetre f;
        QStringList messages;
        // Messages are collected through informe instead of a dialog, so the test can count them.
        f.form->informe = [&messages](const QString& t) { messages << t; };
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(1200, 400), "PNG")));
        // The user puts the scale on a 20 mm ruler 210 pixels long.
        glisse(f.form->image(), f.form->profil().PointRepere[bsEchelle1], {100, 300});
        glisse(f.form->image(), f.form->profil().PointRepere[bsEchelle2], {310, 300});
        QCOMPARE(f.form->profil().PointRepere[bsEchelle2], QPoint(310, 300));
        // Unit index 1 is millimetres: the field's 20 becomes 0.02 m once CalculeProfil reads it.
        f.enfant<QComboBox>("UniteCB")->setCurrentIndex(1);
        f.enfant<QLineEdit>("EchelleEdit")->setText("20");
        f.form->CalculeProfil();
        QCOMPARE(f.form->profil().longueurEchelle, 0.02);

        QVERIFY(f.form->ChargeFichier(f.fichier("b.png", uni(taille.width(), taille.height()), "PNG")));
        const ProfilIntensite& p = f.form->profil();
        QCOMPARE(p.PointRepere[bsEchelle1], e1);
        QCOMPARE(p.PointRepere[bsEchelle2], e2);
        QCOMPARE(p.longueurEchelle, longueur);
        // What the field shows is what is used, and x follows the pair (horizontal line).
        QCOMPARE(LitNombre(f.enfant<QLineEdit>("EchelleEdit")->text()).value_or(0) / 1000, longueur);
        // For a horizontal pair the abscissa step is the length over the pixel distance, for
        // example 0.01 / 120 m in the reset row.
        QCOMPARE(p.Position[1], longueur / (e2.x() - e1.x()));
        QCOMPARE(messages, dit ? QStringList{TOptiqueForm::texteEchelleRemise()} : QStringList{});
    }

    // The launcher hands its folder through FenetreOutil; the open dialog starts there, on
    // every kind of picture.
    void openDialogInTheLaunchersFolderOnEveryPicture()
    {
        Fenetre f;
        QDir(f.host.racine()).mkpath("photos");
        const QString dossier = f.host.racine() + "photos/";
        // Set through the FenetreOutil base, the interface the launcher uses.
        FenetreOutil* outil = f.form.get();
        outil->setDossier(dossier);
        QString vu, filtre;
        quandModal<QFileDialog>([&](QFileDialog* fd) {
            vu = fd->directory().absolutePath() + "/";
            filtre = fd->selectedNameFilter();
            // Rejected, so nothing is loaded; only the dialog's folder and filter matter here.
            fd->reject();
        });
        f.form->ChargerBtnClick();
        QCOMPARE(vu, dossier);
        QVERIFY2(filtre.startsWith("Images ("), qPrintable(filtre));
        for (const char* motif : {"*.JPG", "*.jpeg", "*.png", "*.bmp", "*.gif"})
            QVERIFY2(filtre.contains(QLatin1String(motif)), motif);
    }

    void unreadableLength()
    {
        Fenetre f;
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(), "PNG")));
        auto* champ = f.enfant<QLineEdit>("EchelleEdit");
        // "1%" passes the field's character filter but is not a number, so CalculeProfil must
        // refuse it.
        champ->setText("1%");
        QString message;
        quandModal<QMessageBox>([&message](QMessageBox* m) {
            message = m->text();
            m->accept();
        });
        f.form->CalculeProfil();
        QCOMPARE(message, QStringLiteral("Echelle incorrecte"));
        // The refusal restores the default 10.000 mm, and the profile keeps 0.01 m.
        QCOMPARE(champ->text(), QStringLiteral("10.000"));
        QCOMPARE(f.form->profil().longueurEchelle, 0.01);
        // Only digits, separators, "%" and the apostrophe can be typed.
        champ->clear();
        // Letters are dropped as they are typed, so "2a5,m" leaves "25,".
        QTest::keyClicks(champ, "2a5,m");
        QCOMPARE(champ->text(), QStringLiteral("25,"));
    }

    // Line by line, for each kind of abscissa, with all channels and with one.
    void exportedText_data()
    {
        QTest::addColumn<int>("dimension");
        QTest::addColumn<QString>("longueur");
        QTest::addColumn<int>("unite");
        QTest::addColumn<bool>("tous");
        QTest::addColumn<QStringList>("tabulo");   // after the three first lines, before the rows
        QTest::addColumn<QString>("premiere");     // first row
        QTest::addColumn<QStringList>("fichier");  // the file's three first lines, of equal length
        // Scale ends (2, 3) and (8, 3): 6 pixels for 12 mm.
        QTest::newRow("Echelle, all") << 0 << "12" << 1 << true
                                      << QStringList{"x\tI", "m\t\t\t\t", "Distance\tIntensité relative\tbleu\trouge\tvert"}
                                      << "-0.01\t0.4\t0.6\t0.2\t0.4"
                                      << QStringList{"x\tI\t\t\t", "m\t\t\t\t", "Distance\tIntensité relative\tbleu\trouge\tvert"};
        QTest::newRow("Echelle, red") << 0 << "12" << 1 << false
                                      << QStringList{"x\tI", "m\t\t", "Distance\tIntensité relative\trouge"}
                                      << "-0.01\t0.2\t0.2"
                                      << QStringList{"x\tI\t", "m\t\t", "Distance\tIntensité relative\trouge"};
        // Unit index 2 is micrometres: 5 µm per pixel gives −5 × 5e-6 = −2.5E-05 m for the first
        // row.
        QTest::newRow("Pixel, all") << 1 << "5" << 2 << true
                                    << QStringList{"x\tI", "m\t\t\t\t", "Distance\tIntensité relative\tbleu\trouge\tvert"}
                                    << "-2.5E-05\t0.4\t0.6\t0.2\t0.4"
                                    << QStringList{"x\tI\t\t\t", "m\t\t\t\t", "Distance\tIntensité relative\tbleu\trouge\tvert"};
        // By pixel index the abscissa is the bare number and the unit line is left empty.
        QTest::newRow("Index, all") << 2 << "" << 0 << true
                                    << QStringList{"x\tI", "\t\t\t\t", "Numéro pixel\tIntensité relative\tbleu\trouge\tvert"}
                                    << "-5\t0.4\t0.6\t0.2\t0.4"
                                    << QStringList{"x\tI\t\t\t", "\t\t\t\t", "Numéro pixel\tIntensité relative\tbleu\trouge\tvert"};
        QTest::newRow("Index, red") << 2 << "" << 0 << false
                                    << QStringList{"x\tI", "\t\t", "Numéro pixel\tIntensité relative\trouge"}
                                    << "-5\t0.2\t0.2"
                                    << QStringList{"x\tI\t", "\t\t", "Numéro pixel\tIntensité relative\trouge"};
    }
    void exportedText()
    {
        QFETCH(int, dimension);
        QFETCH(QString, longueur);
        QFETCH(int, unite);
        QFETCH(bool, tous);
        QFETCH(QStringList, tabulo);
        QFETCH(QString, premiere);
        QFETCH(QStringList, fichier);
        Fenetre f;
        const QString chemin = f.fichier("a.png", uni(), "PNG");
        QVERIFY(f.form->ChargeFichier(chemin));
        f.form->profil().PointRepere[bsEchelle1] = {2, 3};
        f.form->profil().PointRepere[bsEchelle2] = {8, 3};
        // The radio buttons are taken in creation order: 0 scale, 1 pixel size, 2 pixel index,
        // matching the dimension column.
        f.form->findChildren<QRadioButton*>().at(dimension)->click();
        // Index mode uses neither a unit nor a length, so the fields are left untouched.
        if (dimension != 2) {
            f.enfant<QComboBox>("UniteCB")->setCurrentIndex(unite);
            f.enfant<QLineEdit>("EchelleEdit")->setText(longueur);
        }
        // Unchecking blue and green leaves red alone, and the intensity column then equals red,
        // 0.2.
        if (!tous)
            for (const char* c : {"bleu", "vert"})
                for (QToolButton* b : f.form->findChildren<QToolButton*>())
                    if (b->accessibleName() == QLatin1String(c))
                        b->setChecked(false);
        f.form->CalculeProfil();
        const QStringList t = f.tableau();
        // Three opening lines, three header lines, ten rows for the 10-pixel width (indices −5 to
        // 4) and a two-line file reference.
        QCOMPARE(t.size(), 3 + 3 + 10 + 2);
        QCOMPARE(t.at(1), QStringLiteral("Lecture d'intensité lumineuse pour Tabulo"));   // a new file names the tool
        QCOMPARE(t.mid(3, 3), tabulo);
        QCOMPARE(t.at(6), premiere);
        if (dimension == 2)
            QCOMPARE(t.at(15).section('\t', 0, 0), QStringLiteral("4"));
        QCOMPARE(t.mid(16), (QStringList{"&1 FICHIER", chemin}));
        // The text file: its own header, then the same rows.
        const QStringList tf = fichierOptique(f.form->profil()).toStrings();
        // The text file pads its first two header lines with tabs to the column count; the Tabulo
        // header leaves them short.
        QCOMPARE(tf.mid(0, 3), fichier);
        // The rows themselves are the same in both outputs.
        QCOMPARE(tf.mid(3), t.mid(6, 10));
    }

    void savesTheTextFile()
    {
        Fenetre f;
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(), "PNG")));
        f.form->setDossier(f.host.racine());
        quandModal<QFileDialog>([&f](QFileDialog* d) {
            // The text-save dialog offers text and workbook, with text first.
            QCOMPARE(d->nameFilters(), (QStringList{"Fichier texte (*.txt)", "Classeur (*.xlsx)"}));
            // The typed name without a suffix must resolve to profil.txt in the dialog's folder.
            tape(d, "profil", f.host.racine() + "profil.txt");
        });
        f.form->action("Sauver")->trigger();
        QFile fichier(f.host.racine() + "profil.txt");
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        const QString texte = QString::fromUtf8(fichier.readAll());
        QVERIFY(texte.startsWith("x\tI\t\t\t\r\nm\t\t\t\t\r\nDistance\tIntensité relative\tbleu\trouge\tvert\r\n"));
        // Three header lines plus ten rows, each ended by CRLF.
        QCOMPARE(texte.count("\r\n"), 3 + 10);
    }

    void savesTheImageWithItsOverlay()
    {
        Fenetre f;
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(200, 100), "PNG")));
        f.form->setDossier(f.host.racine());
        quandModal<QFileDialog>([&f](QFileDialog* d) {
            // The image-save dialog offers bitmap first, so "vue" resolves to vue.bmp.
            QCOMPARE(d->nameFilters(), (QStringList{"Bitmap (*.bmp)", "Jpeg (*.jpg)"}));
            tape(d, "vue", f.host.racine() + "vue.bmp");
        });
        f.form->action("Enregistrer")->trigger();
        const QImage lue(f.host.racine() + "vue.bmp");
        QCOMPARE(lue.size(), QSize(200, 100));
        // The line is drawn inverted across the picture; away from it the picture is intact.
        QCOMPARE(lue.pixelColor(30, 50), QColor(255 - 51, 255 - 102, 255 - 153));
        QCOMPARE(lue.pixelColor(30, 20), QColor(51, 102, 153));
    }

    // Dragging moves the points within their limits and the profile follows.
    void dragging()
    {
        Fenetre f;
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(200, 100), "PNG")));
        QWidget* vue = f.form->image();
        // A press at (101, 51) lands near the origin at (100, 50) and grabs it. The direction
        // point keeps its 60-pixel offset, ending at (180, 40), and Debut becomes −120 because
        // column 0 is 120 pixels left of the new origin.
        glisse(vue, {101, 51}, {120, 40});
        const ProfilIntensite& p = f.form->profil();
        QCOMPARE(p.PointRepere[bsOrigine], QPoint(120, 40));
        QCOMPARE(p.PointRepere[bsDirection], QPoint(180, 40));
        QCOMPARE(p.Debut, -120);
        // Releasing the button drops the selection.
        QCOMPARE(f.form->borneSelect(), bsNone);
        // Shift aligns: the origin comes onto the direction point's vertical.
        glisse(vue, {180, 40}, {125, 90}, Qt::ShiftModifier);
        QCOMPARE(p.PointRepere[bsDirection], QPoint(125, 90));
        QCOMPARE(p.PointRepere[bsOrigine], QPoint(125, 40));
        QVERIFY(!p.selonX);
        // On the vertical line Debut counts rows: the top row is 40 above the origin.
        QCOMPARE(p.Debut, -40);
        // Off the margin: nothing moves.
        glisse(vue, {125, 40}, {3, 40});
        QCOMPARE(p.PointRepere[bsOrigine], QPoint(125, 40));
    }

    void optionsRecompute()
    {
        Fenetre f;
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(), "PNG")));
        // Setting the average to 1 is stored in the profile and narrows the range, Debut going to
        // −4 on the 10-pixel picture.
        f.enfant<QSpinBox>("MoyenneSE")->setValue(1);
        QCOMPARE(f.form->profil().MoyenneSE, 1);
        QCOMPARE(f.form->profil().Debut, -4);
        auto* plus = f.enfant<QToolButton>("GammaPlus");
        // Twenty-five clicks end at 3, the highest gamma reached; one step down then gives 2.9.
        for (int k = 0; k < 25; ++k)
            plus->click();
        QCOMPARE(f.enfant<QLineEdit>("GammaEdit")->text(), QStringLiteral("3"));
        QCOMPARE(f.form->profil().Gamma, 3.0);
        f.enfant<QToolButton>("GammaMoins")->click();
        QCOMPARE(f.enfant<QLineEdit>("GammaEdit")->text(), QStringLiteral("2.9"));
        // The first value is the 0.4 intensity raised to the gamma.
        QVERIFY(std::abs(f.form->profil().ValeurY[0] - std::pow(0.4, 2.9)) < 1e-12);
        // Every channel up: green comes down again by itself.
        for (QToolButton* b : f.form->findChildren<QToolButton*>())
            if (b->text().size() == 1)
                b->setChecked(false);
        auto boutonV = [&f] {
            for (QToolButton* b : f.form->findChildren<QToolButton*>())
                if (b->text() == "V")
                    return b;
            return static_cast<QToolButton*>(nullptr);
        };
        // Green is the channel that stays checked.
        QVERIFY(boutonV()->isChecked());
        QCOMPARE(f.form->profil().IntMax, 255);
        // An unreadable gamma makes CalculeProfil fall back to 1.
        f.enfant<QLineEdit>("GammaEdit")->setText("abc");
        f.form->CalculeProfil();
        QCOMPARE(f.form->profil().Gamma, 1.0);
    }

    void hiddenEditMovesThePointer_data()
    {
        QTest::addColumn<int>("touche");
        QTest::addColumn<QString>("texte");
        QTest::addColumn<bool>("bouton");
        QTest::addColumn<QPoint>("attendu");
        QTest::newRow("left, button held") << int(Qt::Key_Left) << "" << true << QPoint(-1, 0);
        // Without the button held an arrow key gives no move. The empty optional is compared as
        // QPoint(), which the typed 5 also yields.
        QTest::newRow("left, no button") << int(Qt::Key_Left) << "" << false << QPoint();
        // Digits move like a keypad whether or not the button is held: 8 up, 6 right, 2 down.
        QTest::newRow("keypad 8, button held") << int(Qt::Key_8) << "8" << true << QPoint(0, -1);
        QTest::newRow("typed 6") << int(Qt::Key_6) << "6" << false << QPoint(1, 0);
        QTest::newRow("typed 2") << int(Qt::Key_2) << "2" << false << QPoint(0, 1);
        QTest::newRow("typed 5") << int(Qt::Key_5) << "5" << false << QPoint();
    }
    void hiddenEditMovesThePointer()
    {
        QFETCH(int, touche);
        QFETCH(QString, texte);
        QFETCH(bool, bouton);
        QFETCH(QPoint, attendu);
        const auto d = TOptiqueForm::deplacementTouche(touche, texte, bouton);
        QCOMPARE(d.value_or(QPoint()), attendu);
    }

    void settingsSectionOptique()
    {
        TestHost host;
        {
            TOptiqueForm f(host, std::make_unique<CameraFactice>());
            f.show();
            f.findChild<QSpinBox*>("LargeurSE")->setValue(3);
            f.findChild<QSpinBox*>("MoyenneSE")->setValue(7);
            // Radio button 1 selects the pixel-size abscissa, saved as TypeEchelle 1.
            f.findChildren<QRadioButton*>().at(1)->click();
            f.close();
        }
        QSettings ini(host.fichierIni(), QSettings::IniFormat);
        QCOMPARE(ini.value("Optique/Largeur").toInt(), 3);
        QCOMPARE(ini.value("Optique/Moyenne").toInt(), 7);
        QCOMPARE(ini.value("Optique/TypeEchelle").toInt(), 1);
        // The pixel size is stored in metres; the reopened form shows it as 14.000 in µm.
        QCOMPARE(ini.value("Optique/Pixel").toDouble(), 1.4e-05);
        QCOMPARE(ini.value("Optique/Echelle").toDouble(), 0.01);
        QCOMPARE(ini.value("Optique/Gamma").toDouble(), 1.0);
        // Closing the window leaves the host in mode mNone.
        QCOMPARE(host.mode(), mNone);
        TOptiqueForm g(host, std::make_unique<CameraFactice>());
        QCOMPARE(g.findChild<QSpinBox*>("LargeurSE")->value(), 3);
        QCOMPARE(g.findChild<QSpinBox*>("MoyenneSE")->value(), 7);
        QCOMPARE(g.findChild<QLineEdit*>("EchelleEdit")->text(), QStringLiteral("14.000"));
        QCOMPARE(g.findChild<QComboBox*>("UniteCB")->currentText(), QStringLiteral("µm"));
    }

    // ---- with the stand-in camera ----

    void deviceListVisibility()
    {
        Fenetre un({CameraFactice::appareil("Cam A")});
        QVERIFY(un.form->action("Webcam")->isVisible());
        // With a single device the device list stays hidden.
        QVERIFY(!un.enfant<QComboBox>("DeviceCB")->isVisibleTo(un.form.get()));
        QCOMPARE(un.camera->peripherique(), 0);
        auto* tailles = un.enfant<QComboBox>("TailleCB");
        // Cam A offers two sizes, and 640 × 480 is the one selected.
        QCOMPARE(tailles->count(), 2);
        QCOMPARE(tailles->itemText(0), QStringLiteral("320 x 240"));
        QCOMPARE(tailles->currentText(), QStringLiteral("640 x 480"));

        Fenetre deux({CameraFactice::appareil("Cam A"), CameraFactice::appareil("Cam B", {{160, 120}})});
        deux.form->show();
        auto* liste = deux.enfant<QComboBox>("DeviceCB");
        QVERIFY(liste->isVisible());
        QCOMPARE(liste->count(), 2);
        QCOMPARE(liste->itemText(1), QStringLiteral("Cam B"));
        // Choosing Cam B selects device 1 and refills the sizes with its single 160 × 120 entry.
        liste->setCurrentIndex(1);
        QCOMPARE(deux.camera->peripherique(), 1);
        QCOMPARE(deux.enfant<QComboBox>("TailleCB")->count(), 1);
        // A device unplugged: the list follows; the last one gone hides the webcam.
        deux.camera->change({CameraFactice::appareil("Cam A")});
        // The list is polled until it hides, once only one device remains.
        QTRY_VERIFY(!liste->isVisible());
        QCOMPARE(deux.camera->peripherique(), 0);
        deux.camera->change({});
        QVERIFY(!deux.form->action("Webcam")->isVisible());
    }

    void acquisitionBecomesThePicture()
    {
        Fenetre f({CameraFactice::appareil("Cam A")});
        f.form->show();
        QAction* webcam = f.form->action("Webcam");
        QAction* acquisition = f.form->action("Acquisition");
        QVERIFY(!acquisition->isEnabled());
        // Choosing a size starts the preview and checks the webcam action.
        f.enfant<QComboBox>("TailleCB")->setCurrentIndex(0); // 320 x 240, and the preview starts
        QVERIFY(webcam->isChecked());
        QVERIFY(f.camera->apercu);
        QCOMPARE(f.form->nomFichier(), QStringLiteral("Webcam"));
        QVERIFY(acquisition->isEnabled());
        // Options stay disabled while the preview runs, and the tooltip says why.
        QVERIFY(!f.form->action("Options")->isEnabled());
        QCOMPARE(f.form->action("Options")->toolTip(), QStringLiteral("Options inaccessibles pendant prévisualisation"));
        QTRY_VERIFY(!f.enfant<QLabel>("Apercu")->pixmap().isNull());
        QVERIFY(!f.form->image()->isVisible());
        // When KINEXO_CAPTURES names a folder, screenshots of the window are saved there.
        const QString captures = qEnvironmentVariable("KINEXO_CAPTURES");
        if (!captures.isEmpty())
            QVERIFY(f.form->grab().save(captures + "/optique-webcam.png"));
        acquisition->trigger();
        // The acquired frame is written as interf.bmp in the app data folder and loaded like any
        // picture, ending the preview.
        QTRY_COMPARE(f.form->nomFichier(), f.host.appDataDir() + "interf.bmp");
        QVERIFY(!webcam->isChecked());
        QVERIFY(!f.camera->apercu);
        QCOMPARE(f.camera->captures, 1);
        QCOMPARE(f.form->profil().LargeurI, 320);
        QVERIFY(f.form->image()->isVisible());
        const QImage lue(f.form->fichierWebcam());
        QCOMPARE(lue.size(), QSize(320, 240));
        // The saved frame must match the camera's frame pixel for pixel.
        QCOMPARE(lue.convertToFormat(QImage::Format_RGB888), f.camera->trame());
        QCOMPARE(f.form->windowTitle(), QStringLiteral("Lecture d'images pour Tabulo [interf.bmp]"));
        QVERIFY(f.form->action("Tabulo")->isEnabled());
        // The origin sits at the centre of the 320-pixel width.
        QCOMPARE(f.form->profil().Debut, -160);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        if (!captures.isEmpty())
            QVERIFY(f.form->grab().save(captures + "/optique-acquisition.png"));
    }

    void previewReleasedKeepsThePicture()
    {
        Fenetre f({CameraFactice::appareil("Cam A")});
        QVERIFY(f.form->ChargeFichier(f.fichier("a.png", uni(), "PNG")));
        f.form->action("Webcam")->setChecked(true);
        QCOMPARE(f.form->nomFichier(), QStringLiteral("Webcam"));
        // Ending the preview brings back the file that was loaded before it.
        f.form->action("Webcam")->setChecked(false);
        QCOMPARE(f.form->nomFichier(), f.host.racine() + "a.png");
        QVERIFY(!f.camera->apercu);
    }

    void settingsShownWhenTheDeviceHasThem()
    {
        CameraFactice::Appareil a = CameraFactice::appareil("Cam A");
        // The first two values become the slider range, the fourth its current value and the fifth
        // the value the reset button restores.
        a.reglages[CameraSource::rgGain] = {0, 100, 1, 30, 50};
        a.reglages[CameraSource::rgLuminosite] = {-64, 64, 2, 10, 0};
        Fenetre f({a, CameraFactice::appareil("Cam nue")});
        f.form->show();
        for (int r = 0; r < 3; ++r)
            QVERIFY2(!ligneReglage(*f.form, r)->isVisible(), "hidden without the preview");
        f.form->action("Webcam")->setChecked(true);
        QVERIFY(ligneReglage(*f.form, CameraSource::rgGain)->isVisible());
        // A setting the device does not report keeps its group hidden.
        QVERIFY(!ligneReglage(*f.form, CameraSource::rgExposition)->isVisible());
        QVERIFY(ligneReglage(*f.form, CameraSource::rgLuminosite)->isVisible());
        const QString captures = qEnvironmentVariable("KINEXO_CAPTURES");
        if (!captures.isEmpty())
            QVERIFY(f.form->grab().save(captures + "/optique-reglages.png"));
        QCOMPARE(ligneReglage(*f.form, CameraSource::rgGain)->property("title").toString(), QStringLiteral("Gain"));
        QCOMPARE(ligneReglage(*f.form, CameraSource::rgLuminosite)->property("title").toString(), QStringLiteral("Luminosité"));
        auto* gain = ligneReglage(*f.form, CameraSource::rgGain)->findChild<QSlider*>();
        QCOMPARE(gain->minimum(), 0);
        QCOMPARE(gain->maximum(), 100);
        QCOMPARE(gain->value(), 30);
        // Filling the controls from the device sends no write to the camera.
        QVERIFY(f.camera->ecritures.empty()); // filling the controls writes nothing
        gain->setValue(70);
        // Moving the slider writes the new value to the camera.
        QCOMPARE(f.camera->ecritures.back(), std::make_pair(CameraSource::rgGain, 70));
        ligneReglage(*f.form, CameraSource::rgGain)->findChild<QPushButton*>()->click();
        // The reset button brings the slider back to 50, and the camera's record still holds one
        // write.
        QCOMPARE(gain->value(), 50);
        QCOMPARE(f.camera->ecritures.size(), std::size_t(1));
        // The other device has none.
        f.enfant<QComboBox>("DeviceCB")->setCurrentIndex(1);
        f.form->action("Webcam")->setChecked(true);
        // The second device reports no settings, so all three groups stay hidden.
        for (int r = 0; r < 3; ++r)
            QVERIFY(!ligneReglage(*f.form, r)->isVisible());
    }

    void closingStopsThePreview()
    {
        Fenetre f({CameraFactice::appareil("Cam A")});
        f.form->show();
        f.form->action("Webcam")->setChecked(true);
        QVERIFY(f.camera->apercu);
        // Closing the window stops the preview and unchecks the webcam action.
        f.form->close();
        QVERIFY(!f.camera->apercu);
        QVERIFY(!f.form->action("Webcam")->isChecked());
    }
};

// The generated main runs every private slot of TestOptiqueForm in order.
QTEST_MAIN(TestOptiqueForm)
#include "tst_optiqueform.moc"
