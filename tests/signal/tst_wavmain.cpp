/*
 * Drives the sound window TWaveForm through Qt Test. Each slot builds a window on a TestHost and
 * writes WAV files it makes itself. It loads them with litWav or ouvreFichier, then presses
 * buttons, sends mouse and key events or reads the clipboard, and checks the document, the labels
 * and the widget states. Most tests use the Outil fixture, which puts in fake player, recorder and
 * capture objects so that playback and recording are simulated and messages are collected rather
 * than shown. A few tests use the real default audio devices and skip when there are none, and the
 * compressed-format tests call the external ffmpeg program. Modal dialogs are answered through
 * quandModal, always registered before the click that opens them.
 */
#include "FakeSound.h"
#include "LectureWav.h"
#include "NumberText.h"
#include "TConstanteDlg.h"
#include "TFormDDE.h"
#include "TransferButton.h"
#include "TestHost.h"
#include "TestSupport.h"
#include "Transfert.h"
#include "WavMain.h"

#include <QButtonGroup>
#include <QAbstractButton>

#include <QAudioDevice>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QMediaDevices>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QRandomGenerator>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QApplication>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <QToolButton>
#include <QtEndian>
#include <cmath>
#include <set>

namespace {

// A PCM WAV file of any layout, with the standard 44-byte header.
QByteArray wav(int canaux, int bits, int freq, const QByteArray& data)
{
    // The header has the RIFF size at 4, a 16-byte fmt chunk with format tag 1 (PCM), then
    // channels, rate, byte rate, block align and bits, then the data chunk. The RIFF size 36 +
    // data counts every byte after its own 8 bytes.
    QByteArray h(44, '\0');
    // Both lambdas capture h by reference, so each little-endian write lands at that byte offset
    // in the buffer that is returned.
    auto u32 = [&h](int at, quint32 v) { qToLittleEndian<quint32>(v, h.data() + at); };
    auto u16 = [&h](int at, quint16 v) { qToLittleEndian<quint16>(v, h.data() + at); };
    h.replace(0, 4, "RIFF");
    u32(4, quint32(36 + data.size()));
    h.replace(8, 8, "WAVEfmt ");
    u32(16, 16);
    u16(20, 1);
    u16(22, quint16(canaux));
    u32(24, quint32(freq));
    // Byte rate and block align use integer division. For the 12-bit mono file used later this
    // gives 8000·12/8 = 12000 and a block align of 12/8 = 1.
    u32(28, quint32(freq * canaux * bits / 8));
    u16(32, quint16(canaux * bits / 8));
    u16(34, quint16(bits));
    h.replace(36, 4, "data");
    u32(40, quint32(data.size()));
    // The data is appended as given, with no padding, so odd sizes such as 1001 8-bit frames reach
    // the reader unchanged.
    return h + data;
}

// Mono 16-bit little-endian samples of a sine of hz at rate freq, rounded with lround. The default
// amplitude of 12000 stays well inside qint16.
QByteArray sinus16(int trames, int freq, double hz, int amplitude = 12000)
{
    QByteArray b(trames * 2, '\0');
    for (int i = 0; i < trames; ++i)
        qToLittleEndian<qint16>(qint16(std::lround(amplitude * std::sin(2 * M_PI * hz * i / freq))), b.data() + 2 * i);
    return b;
}

// Shared fixture: a host, a shown 1000×640 window on it, and raw pointers to the fake devices.
// host is declared before form because members are built in declaration order and form takes host
// by reference.
struct Outil
{
    TestHost host;
    TWaveForm form{host};
    // These raw pointers are handed to the form as unique_ptr in the constructor, so the form owns
    // them. The fixture keeps the pointers only to drive the fakes and read what they received.
    FakePlayer* player = new FakePlayer;
    FakeRecorder* recorder = new FakeRecorder;
    QStringList messages;

    Outil()
    {
        // The third argument is a factory; each call makes a new FakeCapture.
        form.setSoundDevices(std::unique_ptr<SoundPlayer>(player), std::unique_ptr<SoundRecorder>(recorder),
                             [] { return std::make_unique<FakeCapture>(); });
        // Messages are collected here instead of being shown, so tests can count them and read
        // their text.
        form.message = [this](const QString& t) { messages << t; };
        form.resize(1000, 640);
        form.show();
        // Waiting for exposure gives the views their real sizes, which the pixel mappings depend
        // on. A failure only warns.
        if (!QTest::qWaitForWindowExposed(&form))
            qWarning("window not exposed");
    }
    // Writes the bytes under the host's root folder and returns the full path that litWav or
    // ouvreFichier is given.
    QString fichier(const QString& nom, const QByteArray& contenu)
    {
        const QString chemin = host.racine() + nom;
        QFile f(chemin);
        f.open(QIODevice::WriteOnly);
        f.write(contenu);
        return chemin;
    }
};

} // namespace

// Each private slot is one test case. A slot ending in _data supplies the rows for the slot of the
// same name.
class TestWavMain : public QObject
{
    Q_OBJECT
private slots:
    // The expected texts in the tests write decimals with a point; this is set once before any
    // test runs.
    void initTestCase() { setSeparateurDecimal('.'); }
    void loadShowsTheFile();
    void dragTheStartOfTheSelection();
    void sizeControlRefusals();
    void playTimerOnlyAbove055s_data();
    void playTimerOnlyAbove055s();
    void loopAndStop();
    void noOutputDevice();
    void halvingKeepsEvenFrames_data();
    void halvingKeepsEvenFrames();
    void textExportLineByLine();
    void transferNormalAndEnvelope();
    void recordingStopIsDeferredThenReloads();
    void noInputDeviceKeepsTheFile();
    void fftShowsThePeakFrequency();
    void exportedSpectrumIsTheOneShown_data();
    void exportedSpectrumIsTheOneShown();
    void sonagramAndSettings();
    void modeDialogSetsTheRecordingFormat();
    void keyboardAndResize();
    void realPlayAndRecord();
    void fftDuringRealPlay();
    void scalesAndMillisecondTimes();
    void refusedFilesKeepTheSound();
    void decodingShowsItsProgress();
    void compressedFormatsOpen_data();
    void compressedFormatsOpen();
};

void TestWavMain::loadShowsTheFile()
{
    Outil o;
    QVERIFY(!o.form.TabuloBtn->isEnabled());
    // 100001 frames of 440 Hz at 44100 Hz.
    o.form.litWav(o.fichier("la.wav", wav(1, 16, 44100, sinus16(100001, 44100, 440))));
    QCOMPARE(o.form.document.NbrePoints(), 100001);
    QCOMPARE(o.form.windowTitle(), QStringLiteral("Lecture de fichier son pour Tabulo [la.wav]"));
    QVERIFY(o.form.JouerBtn->isEnabled());
    QVERIFY(o.form.TabuloBtn->isEnabled());
    QVERIFY(o.form.SauverTxtBtn->isEnabled());
    QVERIFY(!o.form.StereoCB->isVisible());
    // fin is the index of the last frame, one less than NbrePoints.
    QCOMPARE(o.form.document.fin(), 100000);
    // 100,000 frames at 44,100 Hz: one frame in 13, 3392 Hz is not a standard rate.
    QCOMPARE(o.form.LabelFreqReg->text(), QStringLiteral("Fech=3392 Hz ?!"));
    // To one sampling period: 2.267551 s.
    QCOMPARE(o.form.LabelSelection->text(), QStringLiteral("Durée=2.26757 s"));
    QCoreApplication::processEvents();
    // The screenshot is only saved to the temporary folder for inspection; nothing compares it.
    o.form.grab().save(QDir::temp().filePath("kinexo-wavform.png"));
    // A 24-bit file shows and exports but cannot be played.
    QByteArray b24(3 * 1000, '\0');
    // 3000 zero bytes at 3 bytes per mono frame give 1000 frames.
    o.form.litWav(o.fichier("p24.wav", wav(1, 24, 48000, b24)));
    QCOMPARE(o.form.document.NbrePoints(), 1000);
    // The play button is hidden for 24 bits, not merely disabled.
    QVERIFY(!o.form.JouerBtn->isVisible());
    QVERIFY(o.form.TabuloBtn->isEnabled());
    // A refused file is named with its reason; the sound already loaded stays.
    const QString avant = o.form.document.NomFichier();
    // A 12-bit header with 100 bytes of data.
    o.form.litWav(o.fichier("bad.wav", wav(1, 12, 8000, QByteArray(100, 'x'))));
    QCOMPARE(o.form.document.NomFichier(), avant);
    QCOMPARE(o.form.document.NbrePoints(), 1000);
    QVERIFY(o.form.TabuloBtn->isEnabled());
    QCOMPARE(o.form.windowTitle(), QStringLiteral("Lecture de fichier son pour Tabulo [p24.wav]"));
    // Exactly one message for the refusal, naming the file and the bit depth.
    QCOMPARE(o.messages.size(), 1);
    QVERIFY(o.messages[0].contains(QStringLiteral("« bad.wav »")));
    QVERIFY(o.messages[0].contains(QStringLiteral("12 bits")));
}

// Nothing is painted here: the mouse works on the mappings set by the load, the selection and
// the views' sizes.
void TestWavMain::dragTheStartOfTheSelection()
{
    Outil o;
    o.form.litWav(o.fichier("la.wav", wav(1, 16, 44100, sinus16(44100, 44100, 440))));
    // debutPB is the pixel column of the selection start; after a full-file load it is 2.
    const int x0 = o.form.debutPB;
    QCOMPARE(x0, 2);
    const QPoint depart(x0, 50), arrivee(300, 50);
    // Pressing on the start edge picks the curDebut cursor, so the drag moves only the start.
    QTest::mousePress(o.form.PaintBox, Qt::LeftButton, {}, depart);
    QCOMPARE(o.form.curseurT, curDebut);
    // The move is sent as a raw event with no button changing and the left button held, which is
    // what a drag looks like.
    QMouseEvent move(QEvent::MouseMove, arrivee, o.form.PaintBox->mapToGlobal(arrivee), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(o.form.PaintBox, &move);
    QCOMPARE(o.form.debutPB, 300);
    QTest::mouseRelease(o.form.PaintBox, Qt::LeftButton, {}, arrivee);
    QCOMPARE(o.form.curseurT, curNormal);
    double xr, yr;
    // MondeXY turns pixel 300 back into a frame index; the new start must be that value rounded.
    o.form.graphe.MondeXY(300, 0, xr, yr);
    QCOMPARE(o.form.document.debut(), int(std::nearbyint(xr)));
    QVERIFY(o.form.document.debut() > 0);
    // Dragging the start leaves the end on the last frame, 44099.
    QCOMPARE(o.form.document.fin(), 44099);
    QCOMPARE(o.form.LabelSelection->text(),
             QStringLiteral("Durée=") + texteDuree(double(o.form.document.fin() - o.form.document.debut()) / 44100, 44100));
    // Moving the whole band keeps its width.
    const int largeur = o.form.document.fin() - o.form.document.debut();
    // Pressing inside the band, at its middle, picks curDeplace, which moves both ends.
    const QPoint milieu((o.form.debutPB + o.form.finPB) / 2, 50);
    QTest::mousePress(o.form.PaintBox, Qt::LeftButton, {}, milieu);
    QCOMPARE(o.form.curseurT, curDeplace);
    QMouseEvent move2(QEvent::MouseMove, milieu - QPoint(100, 0), o.form.PaintBox->mapToGlobal(milieu - QPoint(100, 0)),
                      Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(o.form.PaintBox, &move2);
    QTest::mouseRelease(o.form.PaintBox, Qt::LeftButton, {}, milieu - QPoint(100, 0));
    // The width may change by one frame because each pixel is rounded to a frame.
    QVERIFY(std::abs((o.form.document.fin() - o.form.document.debut()) - largeur) <= 1);
    QVERIFY(o.form.document.fin() < 44099);
    // A narrower view: the band follows at once.
    o.form.Splitter->setFixedWidth(o.form.Splitter->width() / 2);
    // The main view's curve stops two pixels inside its width; the zoom view uses its full width.
    QCOMPARE(o.form.graphe.LimiteCourbe.Right, o.form.PaintBox->width() - 2);
    QCOMPARE(o.form.debutPB, o.form.graphe.Xecran(o.form.document.debut()));
    QCOMPARE(o.form.grapheZoom.LimiteCourbe.Right, o.form.PaintBoxZoom->width());
}

void TestWavMain::sizeControlRefusals()
{
    Outil o;
    // 20000 frames of 8-bit silence (128 is the middle value).
    o.form.litWav(o.fichier("la.wav", wav(1, 8, 11025, QByteArray(20000, char(128)))));
    o.form.TaillePlusBtn->click();   // the selection touches both ends
    QCOMPARE(o.form.document.debut(), 0);
    QCOMPARE(o.form.document.fin(), 19999);
    // From 0..19999 the band shrinks to 8192 frames centred on frame 9999: 9999 − 4096 = 5903 and
    // 9999 + 4096 = 14095.
    o.form.TailleMoinsBtn->click();
    QCOMPARE(o.form.document.debut(), 5903);
    QCOMPARE(o.form.document.fin(), 14095);
    o.form.document.setSelection(1000, 1512);
    o.form.TailleMoinsBtn->click();  // 512 frames: refused
    QCOMPARE(o.form.document.debut(), 1000);
    QCOMPARE(o.form.document.fin(), 1512);
    // From 1000..1512 (512 frames) the band grows to 1024 frames on the same centre, 1256:
    // 744..1768. The label gives 1024 / 11025 s = 92.88 ms.
    o.form.TaillePlusBtn->click();
    QCOMPARE(o.form.document.debut(), 744);
    QCOMPARE(o.form.document.fin(), 1768);
    QCOMPARE(o.form.LabelSelection->text(), QStringLiteral("Durée=92.88 ms"));
}

void TestWavMain::playTimerOnlyAbove055s_data()
{
    QTest::addColumn<int>("trames");
    QTest::addColumn<bool>("timer");
    // 0.55 s at 44100 Hz is 24255 frames. The position timer starts only above that.
    QTest::newRow("0.55 s") << 24255 << false;
    QTest::newRow("0.55 s and one frame") << 24256 << true;
}

void TestWavMain::playTimerOnlyAbove055s()
{
    QFETCH(int, trames);
    QFETCH(bool, timer);
    Outil o;
    o.form.litWav(o.fichier("la.wav", wav(1, 16, 44100, sinus16(60000, 44100, 440))));
    // The selection includes both ends, so it holds trames + 1 frames.
    o.form.document.setSelection(1000, 1000 + trames);
    o.form.JouerBtn->trigger();
    QCOMPARE(o.player->lectures, 1);
    QCOMPARE(o.player->premiere, 1000);
    // Two bytes per mono 16-bit frame: for 24255 the player gets 24256 frames, 48512 bytes,
    // starting at frame 1000.
    QCOMPARE(o.player->pcm.size(), (trames + 1) * 2);
    QCOMPARE(o.player->format.frequence, 44100);
    QCOMPARE(o.player->format.bits, 16);
    QCOMPARE(o.form.Timer1.isActive(), timer);
    QVERIFY(o.form.LabelPosition->isVisible());
    QVERIFY(!o.form.JouerBtn->isEnabled());
    QVERIFY(!o.form.EnregistrerBtn->isEnabled());
    QVERIFY(o.form.StopBtn->isEnabled());
    // finit simulates the end of playback, which must restore the buttons, stop the timer and hide
    // the position label.
    o.player->finit();
    QVERIFY(o.form.JouerBtn->isEnabled());
    QVERIFY(o.form.EnregistrerBtn->isEnabled());
    QVERIFY(!o.form.StopBtn->isEnabled());
    QVERIFY(!o.form.Timer1.isActive());
    QVERIFY(!o.form.LabelPosition->isVisible());
}

void TestWavMain::loopAndStop()
{
    Outil o;
    // Stereo 8-bit at 22050 Hz: 88200 bytes over 2 channels is 44100 frames, 2 s.
    o.form.litWav(o.fichier("st.wav", wav(2, 8, 22050, QByteArray(44100 * 2, char(128)))));
    QVERIFY(o.form.StereoCB->isVisible());
    o.form.BoucleCB->setChecked(true);
    o.form.JouerBtn->trigger();
    QCOMPARE(o.player->format.voies, 2);
    QCOMPARE(o.player->format.bits, 8);
    QVERIFY(o.form.Timer1.isActive());
    // The fake reports frame 22050; after 250 ms a timer tick shows 22050/22050 = 1.0 s and moves
    // the marker to that frame's pixel.
    o.player->pos = 22050;
    QTest::qWait(250);
    QCOMPARE(o.form.LabelPosition->text(), QStringLiteral("1.0 s"));
    QCOMPARE(o.form.positionPB, o.form.graphe.Xecran(22050));
    o.player->finit();
    QCOMPARE(o.player->lectures, 2);     // looping: played again
    QVERIFY(o.player->enLecture());
    o.form.StopBtn->trigger();
    QVERIFY(!o.player->enLecture());
    QVERIFY(!o.form.Timer1.isActive());
    QVERIFY(!o.form.StopBtn->isEnabled());
    QVERIFY(o.form.EnregistrerBtn->isEnabled());
    QVERIFY(!o.form.LabelPosition->isVisible());
}

void TestWavMain::noOutputDevice()
{
    Outil o;
    // Giving absent a text makes the player report no device. The form shows that text as its only
    // message and starts nothing.
    o.player->absent = texteAucuneSortieSon();
    o.form.litWav(o.fichier("la.wav", wav(1, 8, 11025, QByteArray(11025, char(128)))));
    o.form.JouerBtn->trigger();
    QCOMPARE(o.messages, QStringList{texteAucuneSortieSon()});
    QCOMPARE(o.player->lectures, 0);
    QVERIFY(o.form.JouerBtn->isEnabled());
    QVERIFY(o.form.TabuloBtn->isEnabled());
}

void TestWavMain::halvingKeepsEvenFrames_data()
{
    QTest::addColumn<int>("canaux");
    QTest::addColumn<int>("bits");
    QTest::newRow("f8") << 1 << 8;
    QTest::newRow("f16") << 1 << 16;
    QTest::newRow("f16stereo") << 2 << 16;
    QTest::newRow("f8stereo") << 2 << 8;
    QTest::newRow("f24") << 1 << 24;
    QTest::newRow("f24stereo") << 2 << 24;
}

void TestWavMain::halvingKeepsEvenFrames()
{
    QFETCH(int, canaux);
    QFETCH(int, bits);
    Outil o;
    // Bytes per frame, from 1 (8-bit mono) to 6 (24-bit stereo).
    const int taille = canaux * bits / 8;
    const int trames = 1001;
    QByteArray data(trames * taille, '\0');
    // The pattern mixes the byte index and the frame index, so a copy shifted by a byte or by a
    // frame would not match.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char((i * 7 + i / taille) % 256);
    o.form.litWav(o.fichier("x.wav", wav(canaux, bits, 44100, data)));
    QCOMPARE(o.form.document.NbrePoints(), trames);
    o.form.document.setSelection(101, 901);
    // Halving keeps the even frames: 1001 → 500, dropping the last odd one. The selection 101..901
    // becomes 50..450 by integer halving, and the rate goes from 44100 to 22050.
    o.form.DivBtn->trigger();
    QCOMPARE(o.form.document.NbrePoints(), 500);
    QCOMPARE(o.form.document.debut(), 50);
    QCOMPARE(o.form.document.fin(), 450);
    QCOMPARE(int(o.form.FreqEch), 22050);
    QCOMPARE(o.form.LabelFreq->text(), QStringLiteral("Fech=22050 Hz"));
    // Frame k of the result must equal frame 2k of the original, byte for byte, for every layout.
    for (int k = 0; k < 500; ++k)
        QCOMPARE(o.form.document.son().donnees().mid(k * taille, taille), data.mid(2 * k * taille, taille));
}

void TestWavMain::textExportLineByLine()
{
    Outil o;
    // Three stereo frames; the expected text below gives their left and right values.
    const QByteArray data = QByteArray::fromHex("0a00f6ff" "0080ff7f" "01000200");
    o.form.litWav(o.fichier("st.wav", wav(2, 16, 8000, data)));
    // With StereoCB checked, both channels are written.
    o.form.StereoCB->setChecked(true);
    const QString chemin = o.host.racine() + "sortie.txt";
    QVERIFY(o.form.ecritTexte(chemin));
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // A names line, a units line, then one row per frame at time k/8000 s, every line ending in
    // CRLF.
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QStringLiteral("t\tsonGauche\tsonDroit\r\ns\t\t\r\n0\t10\t-10\r\n0.000125\t-32768\t32767\r\n"
                            "0.00025\t1\t2\r\n"));
    // Through the button and its save dialog, left channel only.
    o.form.StereoCB->setChecked(false);
    // nomSauvegarde takes the place of the save dialog. It returns a name only for the expected
    // filter, and that name has no extension, so the form must add .txt itself.
    o.form.nomSauvegarde = [&o](const QString& filtre) {
        return filtre == QStringLiteral("Fichier texte (*.txt);;Classeur (*.xlsx)") ? o.host.racine() + "gauche"
                                                                                    : QString();
    };
    o.form.SauverTxtBtn->trigger();
    QFile g(o.host.racine() + "gauche.txt");
    QVERIFY(g.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(g.readAll()).split("\r\n").mid(0, 3), (QStringList{"t\tson", "s\t", "0\t10"}));
    // The same samples as a workbook.
    o.form.nomSauvegarde = [&o](const QString&) { return o.host.racine() + "gauche.xlsx"; };
    o.form.SauverTxtBtn->trigger();
    QFile classeur(o.host.racine() + "gauche.xlsx");
    QVERIFY(classeur.open(QIODevice::ReadOnly));
    QVERIFY(classeur.read(4) == QByteArray("PK\x03\x04"));
}

// The text handed to the analysis program: title with the rate sent, names, rows, sections.
void TestWavMain::transferNormalAndEnvelope()
{
    Outil o;
    // AppName points at a program that is not there, so the transfer ends in a message box, which
    // the helper accepts.
    o.host.transfert().formDDE().AppName = o.host.racine() + "absent/tabulo";
    QByteArray data(11025, char(128));
    // Frame i swings alternately below and above 128 by i/441, so each block of 441 frames has a
    // larger swing than the one before.
    for (int i = 0; i < data.size(); ++i)
        data[i] = char(128 + ((i % 2) ? 1 : -1) * (i / 441));
    const QString chemin = o.fichier("env.wav", wav(1, 8, 11025, data));
    o.form.litWav(chemin);
    // Answers the constants dialog and the message box, clicks the button, and returns the
    // clipboard split into CRLF lines.
    auto transfert = [&o] {
        quandModal<TConstanteDlg>([](TConstanteDlg* d) { d->accept(); });
        quandModal<QMessageBox>([](QMessageBox* m) { m->accept(); });   // no analysis program here
        o.form.TabuloBtn->click();
        return QGuiApplication::clipboard()->text().split("\r\n");
    };
    o.form.EnveloppeCB->setChecked(true);
    QStringList l = transfert();
    // 11,024 frames exceed 8,191: one frame in two would be sent, 5512.5 Hz rounded to even.
    QCOMPARE(l[1], QStringLiteral("Acquisition à fech=5512 Hz"));
    QCOMPARE(l[3], QStringLiteral("t\ts"));
    QCOMPARE(l[4], QStringLiteral("s\t"));
    // Row k holds k, then 2k/256: block k swings ±k around 128, a peak-to-peak of 2k on the
    // 256-step scale.
    for (int k = 0; k < 24; ++k)
        QCOMPARE(l[5 + k], QString::number(k) + "\t" + texteGeneral7(2.0 * k / 256));
    // After the rows come sections, each starting with an "&1" line; the file path is sent in one
    // of them.
    QCOMPARE(l[29], QStringLiteral("&1 NOMX"));
    QVERIFY(l.contains(QStringLiteral("&1 FICHIER")));
    QVERIFY(l.contains(chemin));
    // Second transfer: a new page (empty title line), normal mode, one frame in two.
    o.form.EnveloppeCB->setChecked(false);
    // 9001 frames sent one in two is frames 0, 2, …, 9000: 4501 rows. Frame 2 is at 2/11025 s =
    // 0.0001814059 s.
    o.form.document.setSelection(0, 9000);
    l = transfert();
    QCOMPARE(l[1], QString());
    QCOMPARE(l[5], QStringLiteral("0\t0"));
    QCOMPARE(l[6], QStringLiteral("0.0001814059\t0"));   // frame 2
    QCOMPARE(l.indexOf(QStringLiteral("&1 NOMX")), 5 + 4501);
    // To the clipboard alone: the table only.
    o.form.TabuloBtn->setDestination(Destination::PressePapiers);
    quandModal<TConstanteDlg>([](TConstanteDlg* d) { d->accept(); });
    o.form.TabuloBtn->click();
    l = QGuiApplication::clipboard()->text().split("\r\n");
    QCOMPARE(l.mid(0, 3), (QStringList{"t\ts", "s\t", "0\t0"}));
    QCOMPARE(l.size(), 2 + 4501 + 1);
}

void TestWavMain::recordingStopIsDeferredThenReloads()
{
    Outil o;
    // The format is set before recording; the recorder must receive it unchanged.
    o.form.FreqEch = 22050;
    o.form.NBits = 16;
    o.form.EnregistrerBtn->trigger();
    QCOMPARE(o.recorder->frequence, 22050);
    QCOMPARE(o.recorder->bits, 16);
    // Until the recording stops, no file is loaded.
    QVERIFY(o.form.document.NomFichier().isEmpty());
    QVERIFY(o.form.StopBtn->isEnabled());
    QVERIFY(!o.form.EnregistrerBtn->isEnabled());
    // Stop only sets stopEnCours and disables itself; the recorder keeps running until a timer
    // tick ends it.
    o.form.StopBtn->trigger();
    QVERIFY(o.form.stopEnCours);
    QVERIFY(o.recorder->actif);         // still recording until a timer tick
    QVERIFY(!o.form.StopBtn->isEnabled());
    // QTRY waits for that tick; afterwards compteur has gone past compteurMax.
    QTRY_VERIFY(!o.form.stopEnCours);
    QVERIFY(o.form.compteur > o.form.compteurMax);
    QCOMPARE(o.recorder->fichier, o.form.nomFichierWav);
    QCOMPARE(o.form.document.NomFichier(), o.form.nomFichierWav);
    // The recorded file is then loaded into the document: 22050 frames in 16-bit format.
    QCOMPARE(o.form.document.NbrePoints(), 22050);
    QCOMPARE(o.form.document.format(), f16);
    QVERIFY(o.form.SauverWavBtn->isEnabled());
    QVERIFY(o.form.EnregistrerBtn->isEnabled());
    // The wait cursor set during the stop must be gone.
    QVERIFY(!QApplication::overrideCursor());
    // "Sauver (wav)" copies the recording.
    o.form.nomSauvegarde = [&o](const QString&) { return o.host.racine() + "garde.wav"; };
    // Saving copies the recording byte for byte, then disables the save button.
    o.form.SauverWavBtn->trigger();
    QFile a(o.form.nomFichierWav), b(o.host.racine() + "garde.wav");
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
    QVERIFY(!o.form.SauverWavBtn->isEnabled());
}

void TestWavMain::noInputDeviceKeepsTheFile()
{
    Outil o;
    // With no input device, recording starts nothing and the file already loaded stays.
    o.recorder->absent = texteAucuneEntreeSon();
    o.form.litWav(o.fichier("la.wav", wav(1, 8, 11025, QByteArray(11025, char(128)))));
    o.form.EnregistrerBtn->trigger();
    QCOMPARE(o.messages, QStringList{texteAucuneEntreeSon()});
    QVERIFY(!o.recorder->actif);
    QVERIFY(!o.form.document.NomFichier().isEmpty());
    QVERIFY(o.form.EnregistrerBtn->isEnabled());
    QVERIFY(!o.form.StopBtn->isEnabled());
}

void TestWavMain::fftShowsThePeakFrequency()
{
    Outil o;
    // Two seconds of 440 Hz at 11025 Hz.
    o.form.litWav(o.fichier("la.wav", wav(1, 16, 11025, sinus16(11025 * 2, 11025, 440))));
    o.form.FFTBtn->trigger();
    QVERIFY(o.form.PaintBoxFFT->isVisible());
    o.form.PaintBoxFFT->repaint();
    // Nothing plays: the spectrum of the selection (the whole file).
    QCOMPARE(o.form.textePic(), QStringLiteral("Pic : 440.0 Hz"));
    QVERIFY(!o.form.spectre.enLecture);
    // ...which goes to the clipboard as f and amplitude, one line per bin shown.
    QVERIFY(o.form.spectreAction->isVisible() && o.form.SpectreBtn->isEnabled());
    o.form.SpectreBtn->setDestination(Destination::PressePapiers);
    quandModal<TConstanteDlg>([](TConstanteDlg* d) { d->accept(); });
    o.form.SpectreBtn->click();
    const QStringList l = QGuiApplication::clipboard()->text().split("\r\n");
    QCOMPARE(l.mid(0, 2), (QStringList{"f\tA", "Hz\t"}));
    // 1024 bins, two header lines, and the empty string after the final CRLF.
    QCOMPARE(l.size(), 2 + 1024 + 1);
    // Bin k stands at k·11025/2048 Hz; bin 90 is about 484.5 Hz.
    QCOMPARE(l[2 + 90], texteGeneral7(90 * 11025.0 / 2048) + "\t" + texteGeneral7(o.form.spectre.spectre[90]));
    o.form.JouerBtn->trigger();
    // While playing, the timer tick takes the spectrum from the play position. Here debutFFT is
    // 1024 frames before frame 11025.
    o.player->pos = 11025;
    QTest::qWait(250);
    o.form.PaintBoxFFT->repaint();
    QCOMPARE(o.form.textePic(), QStringLiteral("Pic : 440.0 Hz"));
    QVERIFY(o.form.spectre.enLecture);
    QVERIFY(o.form.spectre.debutFFT == 11025 - 1024);
    o.form.grab().save(QDir::temp().filePath("kinexo-wavform-fft.png"));
    // The sonagram unchecks FFT but keeps the view shown; a second trigger hides it.
    o.form.SonagrammeBtn->trigger();
    QVERIFY(!o.form.FFTBtn->isChecked());
    QVERIFY(o.form.PaintBoxFFT->isVisible());
    o.form.SonagrammeBtn->trigger();
    QVERIFY(!o.form.PaintBoxFFT->isVisible());
}

// What goes to the analysis program is what the FFT view draws, bar for bar, and its
// strongest bar stands at the frequency "Pic" gives, as each line stands at its tone.
void TestWavMain::exportedSpectrumIsTheOneShown_data()
{
    // The tones, strongest first.
    QTest::addColumn<QList<double>>("tons");
    QTest::newRow("440 Hz") << QList<double>{440};
    QTest::newRow("1200 and 1700 Hz") << QList<double>{1200, 1700};
}

void TestWavMain::exportedSpectrumIsTheOneShown()
{
    QFETCH(QList<double>, tons);
    constexpr int fe = 11025;
    Outil o;
    // Grid and labels drawn in the background colour: only the bars show.
    const QColor barre(0, 0, 128);
    QPalette pal = o.form.palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Highlight, barre);
    pal.setColor(QPalette::Link, Qt::white);
    o.form.setPalette(pal);
    // Two seconds of 16-bit mono samples, 2 bytes each.
    QByteArray son(fe * 2 * 2, '\0');
    QRandomGenerator alea(7);   // a little noise: many small bars as well
    for (int i = 0; i < fe * 2; ++i) {
        // Noise in [−4000, 4000) plus tone t at amplitude 12000/(t+1) with phase t. At most 4000 +
        // 12000 + 6000 = 22000, so nothing clips in qint16.
        double v = alea.bounded(8000.0) - 4000;
        for (qsizetype t = 0; t < tons.size(); ++t)
            v += 12000.0 / (t + 1) * std::sin(2 * M_PI * tons[t] * i / fe + t);
        qToLittleEndian<qint16>(qint16(std::lround(v)), son.data() + 2 * i);
    }
    o.form.litWav(o.fichier("tons.wav", wav(1, 16, fe, son)));
    o.form.FFTBtn->trigger();
    // One pixel per bin: bar k at x = k.
    QTRY_VERIFY(o.form.PaintBoxFFT->width() > 0);
    // The window is widened until the FFT view is exactly 1024 pixels.
    o.form.resize(o.form.width() + 1024 - o.form.PaintBoxFFT->width(), 640);
    QTRY_COMPARE(o.form.PaintBoxFFT->width(), 1024);
    const QImage vue = o.form.PaintBoxFFT->grab().toImage();
    const int h = vue.height();

    o.form.SpectreBtn->setDestination(Destination::PressePapiers);
    quandModal<TConstanteDlg>([](TConstanteDlg* d) { d->accept(); });
    o.form.SpectreBtn->click();
    QStringList l = QGuiApplication::clipboard()->text().split("\r\n");
    QCOMPARE(l.mid(0, 2), (QStringList{"f\tA", "Hz\t"}));
    // Drops the two header lines and the trailing empty string, leaving one line per bin.
    l = l.mid(2, l.size() - 3);
    QCOMPARE(l.size(), 1024);
    struct Ligne { double f, a; };
    std::vector<Ligne> lignes;
    for (const QString& s : l)
        lignes.push_back({LitNombre(s.section('\t', 0, 0)).value(), LitNombre(s.section('\t', 1, 1)).value()});

    // Bar for bar: where the bottom row is coloured, and how high, from the exported numbers.
    std::set<int> grille;
    // The grid lines are drawn over the bars, so their columns are skipped. Line j at j·pas Hz
    // falls at x = f·2048/fe.
    const int pas = TvueFFT::pasGrille(fe);
    for (int j = 1; j * pas < fe / 2; ++j)
        grille.insert(int(std::lround(j * pas * 2.0 * 1024 / fe)));
    std::set<int> attendues, montrees;
    int sommets = 0;
    for (const Ligne& g : lignes) {
        // The bin's column, and its bar height scaled so that the largest amplitude, maxi, fills
        // the view height.
        const int x = int(std::lround(g.f * 2048 / fe));
        const int haut = int(std::lround(g.a * h / o.form.spectre.maxi));
        // Bars under 2 px, the edge columns and the grid columns cannot be told apart in the
        // image, so they are not checked.
        if (haut < 2 || x < 1 || x > 1022 || grille.count(x))
            continue;
        attendues.insert(x);
        // Only tops below the labels' row are checked: the top pixel is bar colour and the one
        // above it is white.
        if (haut < h - 30) {   // below the labels' row
            QVERIFY2(QColor(vue.pixel(x, h - haut)) == barre && QColor(vue.pixel(x, h - haut - 1)) == Qt::white,
                     qPrintable(QStringLiteral("bar at x=%1, %2 px").arg(x).arg(haut)));
            ++sommets;
        }
    }
    // Every column coloured on the bottom row must be an expected bar, and every expected bar must
    // show.
    for (int x = 1; x <= 1022; ++x)
        if (!grille.count(x) && QColor(vue.pixel(x, h - 2)) == barre)
            montrees.insert(x);
    QCOMPARE(montrees, attendues);
    // More than 100 tops must be checked, so the check covers many bars, not a handful.
    QVERIFY2(sommets > 100, qPrintable(QString::number(sommets)));

    // The tallest bars are the tones, each where its tone lies, the strongest at "Pic".
    std::vector<Ligne> parHauteur = lignes;
    // Sorted by amplitude, tone t must be the t-th tallest bar, within 5 % of a bin (about 0.27
    // Hz).
    std::sort(parHauteur.begin(), parHauteur.end(), [](const Ligne& a, const Ligne& b) { return a.a > b.a; });
    for (qsizetype t = 0; t < tons.size(); ++t)
        QVERIFY2(std::abs(parHauteur[std::size_t(t)].f - tons[t]) < 0.05 * fe / 2048,
                 qPrintable(QString::number(parHauteur[std::size_t(t)].f)));
    QCOMPARE(o.form.textePic(), QStringLiteral("Pic : ") + texteFixe(parHauteur[0].f, 9, 1) + QStringLiteral(" Hz"));
}

void TestWavMain::sonagramAndSettings()
{
    // The settings are written, and the file closed at the end of the block, before the window
    // reads them in its constructor.
    TestHost host;
    {
        QSettings ini(host.fichierIni(), QSettings::IniFormat);
        ini.setValue("Wav/freq", 22050);
        ini.setValue("Wav/bits", 16);
        ini.setValue("Wav/Mode", 3);
    }
    TWaveForm form(host);
    QCOMPARE(int(form.FreqEch), 22050);
    QCOMPARE(form.NBits, 16);
    QCOMPARE(form.IndexMode, 3);
    // An empty capture factory.
    form.setSoundDevices(std::make_unique<FakePlayer>(), std::make_unique<FakeRecorder>(), {});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir dir;
    QFile f(dir.filePath("b.wav"));
    f.open(QIODevice::WriteOnly);
    // Two seconds at 22050 Hz, 44100 frames.
    QByteArray s = sinus16(44100, 22050, 1000);
    f.write(wav(1, 16, 22050, s));
    f.close();
    form.litWav(f.fileName());
    form.SonagrammeBtn->trigger();
    QVERIFY(form.sonagrammeAction->isVisible());
    QCOMPARE(form.sonagrammeCB->currentText(), QStringLiteral("en dB deux décades"));
    form.PaintBoxFFT->repaint();
    QVERIFY(!form.changeDF);
    // 44099/512 = 86 in integers, less one: 85 columns.
    QCOMPARE(form.sonagramme.NbreSonagramme, 44099 / 512 - 1);
    // Entry 0 sets decadedB to 0.
    form.sonagrammeCB->setCurrentIndex(0);
    QCOMPARE(form.sonagramme.decadedB, 0);
    QCoreApplication::processEvents();
    form.grab().save(QDir::temp().filePath("kinexo-wavform-sonagramme.png"));
    // The values changed here must be written to the settings on quitting, which also hides the
    // window and puts the host back in mNone.
    form.FreqEch = 44100;
    form.NBits = 8;
    form.IndexMode = 4;
    host.setMode(mWav);
    form.QuitterBtn->trigger();
    QVERIFY(!form.isVisible());
    QCOMPARE(host.mode(), mNone);
    QSettings ini(host.fichierIni(), QSettings::IniFormat);
    QCOMPARE(ini.value("Wav/freq").toInt(), 44100);
    QCOMPARE(ini.value("Wav/bits").toInt(), 8);
    QCOMPARE(ini.value("Wav/Mode").toInt(), 4);
}

void TestWavMain::modeDialogSetsTheRecordingFormat()
{
    TestHost host;
    TWaveForm form(host);
    // The capture reports two formats, so the dialog must show two buttons.
    form.setSoundDevices(std::make_unique<FakePlayer>(), std::make_unique<FakeRecorder>(), [] {
        auto c = std::make_unique<FakeCapture>();
        c->formats = {{11025, 8}, {22050, 16}};
        return c;
    });
    bool vu = false;
    // The handler waits for both buttons, records that the first one starts checked, then picks
    // the second.
    quandModal<TTestWavDlg>([&vu](TTestWavDlg* d) {
        QTRY_COMPARE(d->ModeRG()->buttons().size(), 2);
        vu = d->ModeRG()->button(0)->isChecked();
        d->ModeRG()->button(1)->click();
        d->accept();
    });
    form.ModeBtn->trigger();
    QVERIFY(vu);
    // The second format, 22050 Hz and 16 bits, is taken, with IndexMode 1.
    QCOMPARE(int(form.FreqEch), 22050);
    QCOMPARE(form.NBits, 16);
    QCOMPARE(form.IndexMode, 1);
}

void TestWavMain::keyboardAndResize()
{
    Outil o;
    const QPoint avant(400, 300);
    // Skips where the platform does not let the pointer be moved.
    QCursor::setPos(avant);
    if (QCursor::pos() != avant)
        QSKIP("this platform does not move the pointer");
    // PageDown moves the pointer 10 px down, Shift+PageUp 10 px left, and each arrow key one
    // pixel.
    QTest::keyClick(&o.form, Qt::Key_PageDown);
    QCOMPARE(QCursor::pos(), avant + QPoint(0, 10));
    QTest::keyClick(&o.form, Qt::Key_PageUp, Qt::ShiftModifier);
    QCOMPARE(QCursor::pos(), avant + QPoint(-10, 10));
    QTest::keyClick(&o.form, Qt::Key_Right);
    QTest::keyClick(&o.form, Qt::Key_Up);
    QCOMPARE(QCursor::pos(), avant + QPoint(-9, 9));
    // The splitter sits at half the window, the spectrum takes a third.
    o.form.FFTBtn->trigger();
    o.form.resize(1000, 900);
    QCoreApplication::processEvents();
    // The bottom of the main view, in window coordinates, should be near 450 of 900, and the FFT
    // view near 300 high, to within 8 px.
    const int basVue = o.form.PaintBox->mapTo(&o.form, QPoint(0, o.form.PaintBox->height())).y();
    QVERIFY2(std::abs(basVue - 450) <= 8, qPrintable(QString::number(basVue)));
    QVERIFY2(std::abs(o.form.PaintBoxFFT->height() - 300) <= 8, qPrintable(QString::number(o.form.PaintBoxFFT->height())));
}

// Through the private sound server: the window plays a selection to its end, then records one
// second and shows it.
void TestWavMain::realPlayAndRecord()
{
    // Skips when either default device is missing.
    if (QMediaDevices::defaultAudioOutput().isNull() || QMediaDevices::defaultAudioInput().isNull())
        QSKIP("no sound device: the private sound server of scripts/test is not running");
    TestHost host;
    TWaveForm form(host);
    QStringList messages;
    form.message = [&messages](const QString& t) { messages << t; };
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTemporaryDir dir;
    QFile f(dir.filePath("la.wav"));
    f.open(QIODevice::WriteOnly);
    f.write(wav(1, 16, 11025, sinus16(11025 * 2, 11025, 440)));
    f.close();
    form.litWav(f.fileName());
    // 11025·7/10 = 7717 frames, starting at frame 2000.
    form.document.setSelection(2000, 2000 + 11025 * 7 / 10);
    form.JouerBtn->trigger();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(';')));
    QVERIFY(form.Timer1.isActive());
    QVERIFY(form.enLecture());
    int dernier = form.positionPB;
    bool avance = false;
    QElapsedTimer t;
    t.start();
    // Polls every 50 ms for up to 5 s. The marker must never move back and must move at least once
    // before playback ends.
    while (form.enLecture() && t.elapsed() < 5000) {
        QTest::qWait(50);
        QVERIFY(form.positionPB >= dernier);
        avance = avance || form.positionPB > dernier;
        dernier = form.positionPB;
    }
    QVERIFY(!form.enLecture());
    QVERIFY(avance);
    QVERIFY(form.JouerBtn->isEnabled());
    QVERIFY(!form.Timer1.isActive());

    // About one second at 22050 Hz and 8 bits. Between 17640 and 35280 frames is accepted, leaving
    // room for device latency.
    form.FreqEch = 22050;
    form.NBits = 8;
    form.EnregistrerBtn->trigger();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(';')));
    QTest::qWait(1000);
    form.StopBtn->trigger();
    // Stopping waits for a timer tick, given up to 3 s here.
    QTRY_VERIFY_WITH_TIMEOUT(!form.stopEnCours, 3000);
    QCOMPARE(form.document.NomFichier(), form.nomFichierWav);
    QCOMPARE(form.document.format(), f8);
    QCOMPARE(int(form.FreqEch), 22050);
    QVERIFY2(form.document.NbrePoints() > 22050 * 8 / 10 && form.document.NbrePoints() < 22050 * 16 / 10,
             qPrintable(QString::number(form.document.NbrePoints())));
    form.close();
}

namespace {
// Height of the bar drawn at each column of the FFT view (bars are in the highlight colour).
std::vector<int> hauteursBarres(const QImage& image, QRgb barre)
{
    // Counts, in each column, the bar-coloured pixels from the second-to-last row upward. The
    // first and last columns stay 0.
    std::vector<int> h(std::size_t(image.width()), 0);
    for (int x = 1; x < image.width() - 1; ++x) {
        int y = image.height() - 2;
        while (y > 0 && image.pixel(x, y) == barre)
            --y;
        h[std::size_t(x)] = image.height() - 2 - y;
    }
    return h;
}
}

// Through the private sound server: while a 440 Hz tone plays, the FFT view shows its spectrum
// with the peak's bar at 440 Hz. The timer computes the spectrum; painting leaves it as it is.
void TestWavMain::fftDuringRealPlay()
{
    if (QMediaDevices::defaultAudioOutput().isNull())
        QSKIP("no sound device: the private sound server of scripts/test is not running");
    TestHost host;
    TWaveForm form(host);
    QStringList messages;
    form.message = [&messages](const QString& t) { messages << t; };
    form.resize(1000, 700);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QString chemin = host.racine() + "diapason.wav";
    QFile f(chemin);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(wav(1, 16, 44100, sinus16(44100 * 3, 44100, 440)));
    f.close();
    form.litWav(chemin);
    form.FFTBtn->trigger();
    // The whole 3 s file is selected.
    form.document.setSelection(0, 44100 * 3 - 1);
    form.JouerBtn->trigger();
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join(';')));
    QVERIFY(form.Timer1.isActive());
    // The sound has been heard for a while: the spectrum is of the part playing.
    QTRY_VERIFY_WITH_TIMEOUT(form.spectre.enLecture && form.spectre.debutFFT > 10000, 4000);
    QVERIFY(form.enLecture());
    // The spectrum is copied before the grab and compared after it, so a paint that recomputed it
    // would be seen.
    const TspectreSon calcule = form.spectre;
    const QImage image = form.PaintBoxFFT->grab().toImage();
    QVERIFY(form.spectre.spectre == calcule.spectre);   // painting computed nothing
    image.save(QDir::temp().filePath("kinexo-fft-lecture.png"));
    const auto h = hauteursBarres(image, form.palette().color(QPalette::Highlight).rgb());
    const int x = int(std::max_element(h.begin(), h.end()) - h.begin());
    const int B = TvueFFT::binsAffiches(44100);
    QCOMPARE(calcule.binPic(), 20);   // 440 Hz is bin 20.4
    QVERIFY2(std::abs(x - std::lround(20.0 * image.width() / B)) <= 1, qPrintable(QString::number(x)));
    // The peak bar must fill more than 80 % of the view height.
    QVERIFY(h[std::size_t(x)] > image.height() * 8 / 10);
    QCOMPARE(form.textePic(), QStringLiteral("Pic : 440 Hz"));
    form.StopBtn->trigger();
    // Stopped: the view turns to the spectrum of the selection, still 440 Hz.
    QVERIFY(!form.spectre.enLecture);
    QCOMPARE(form.textePic(), QStringLiteral("Pic : 440 Hz"));
    form.close();
}

// Times to one sampling period, and scales on the views that are drawn where they say.
void TestWavMain::scalesAndMillisecondTimes()
{
    Outil o;
    o.form.litWav(o.fichier("la.wav", wav(1, 16, 44100, sinus16(44100 * 2, 44100, 440))));
    // Two seconds at 44100 Hz.
    QCOMPARE(o.form.LabelDuree->text(), QStringLiteral("Durée=2.00000 s"));
    o.form.document.setSelection(1000, 1100);
    // 100 frames between the ends: 100/44100 s = 2.27 ms.
    QCOMPARE(o.form.LabelSelection->text(), QStringLiteral("Durée=2.27 ms"));
    // false gives the ticks of the whole-file view, true those of the selection view.
    const auto tout = o.form.graduationsTemps(false);
    QVERIFY(tout.size() >= 3);
    QCOMPARE(tout[0].texte, QStringLiteral("0 s"));
    QCOMPARE(tout[1].texte, QStringLiteral("0.5 s"));
    const auto zoom = o.form.graduationsTemps(true);
    QCOMPARE(zoom.front().texte, QStringLiteral("0 ms"));
    QCOMPARE(zoom.back().texte, QStringLiteral("2 ms"));
    const auto amplitude = o.form.graduationsAmplitude();
    QVERIFY(amplitude.size() >= 3);
    QVERIFY(std::any_of(amplitude.begin(), amplitude.end(), [](const Tgraduation& g) { return g.texte == "0"; }));
    // Each tick is drawn at the bottom of the selection view, each amplitude one at its left.
    const QImage image = o.form.PaintBoxZoom->grab().toImage();
    // Time ticks are checked 4 px above the bottom edge, where each must be black.
    const int bas = image.height() - 4;
    for (const auto& g : zoom)
        QCOMPARE(QColor(image.pixel(g.position, bas)), QColor(Qt::black));
    for (const auto& g : amplitude)
        if (g.position > 4 && g.position < image.height() - 4)
            QCOMPARE(QColor(image.pixel(4, g.position)), QColor(Qt::black));
    o.form.SonagrammeBtn->trigger();
    const auto frequences = o.form.graduationsSonagramme();
    QVERIFY(frequences.size() >= 2);
    QVERIFY(frequences.front().texte.endsWith(QStringLiteral(" Hz")));
    const QImage sono = o.form.PaintBoxFFT->grab().toImage();
    // The sonagram's first frequency tick position is expected to be white at column 2.
    QCOMPARE(QColor(sono.pixel(2, frequences.front().position)), QColor(Qt::white));
}

// A text file named .wav, a damaged header, an unreadable compressed file: each is named in a
// French message and the sound already loaded stays as it was.
void TestWavMain::refusedFilesKeepTheSound()
{
    Outil o;
    const QString bon = o.fichier("la.wav", wav(1, 16, 11025, sinus16(11025, 11025, 440)));
    o.form.litWav(bon);
    o.form.document.setSelection(100, 5000);
    const QByteArray avant = o.form.document.son().donnees();
    const QString titre = o.form.windowTitle();
    // A file with six channels.
    QByteArray sixVoies = wav(6, 16, 8000, QByteArray(1200, '\0'));
    QByteArray frequence = wav(1, 16, 8000, QByteArray(1200, '\0'));
    // Offset 24 is the rate field; it is overwritten with the largest 32-bit value.
    qToLittleEndian<quint32>(0xFFFFFFFF, frequence.data() + 24);
    const QList<QPair<QString, QByteArray>> refus{
        {"texte.wav", "Ceci n'est pas un son.\n"},
        {"six.wav", sixVoies},
        {"freq.wav", frequence},
        {"vide.wav", wav(1, 16, 8000, QByteArray())},
        {"faux.mp3", QByteArray(3000, 'z')},
        {"faux.m4a", QByteArray(3000, 'z')},
    };
    // Each file must give exactly one message with the fixed opening and closing text, and leave
    // the sound, the selection and the title unchanged.
    for (const auto& [nom, contenu] : refus) {
        o.messages.clear();
        o.form.ouvreFichier(o.fichier(nom, contenu));
        QCOMPARE(o.messages.size(), 1);
        QVERIFY2(o.messages[0].startsWith(QStringLiteral("Le fichier « %1 » n'a pas été ouvert.\n").arg(nom)),
                 qPrintable(o.messages[0]));
        QVERIFY(o.messages[0].endsWith(QStringLiteral("Le son déjà chargé est conservé.")));
        QCOMPARE(o.form.document.NomFichier(), bon);
        QCOMPARE(o.form.document.son().donnees(), avant);
        QCOMPARE(o.form.document.debut(), 100);
        QCOMPARE(o.form.document.fin(), 5000);
        QCOMPARE(o.form.windowTitle(), titre);
        QVERIFY(o.form.TabuloBtn->isEnabled());
    }
    QVERIFY(!QApplication::overrideCursor());
    // A file handed from outside (command line, desktop) goes the same way.
    OutilOuvrant& outil = o.form;
    QVERIFY(!outil.ouvreFichierExterne(o.fichier("texte2.wav", "rien")));
    QCOMPARE(o.form.document.NomFichier(), bon);
    const QString autre = o.fichier("autre.wav", wav(1, 8, 8000, QByteArray(800, char(128))));
    QVERIFY(outil.ouvreFichierExterne(autre));
    QCOMPARE(o.form.document.NomFichier(), autre);
}

namespace {
// Runs ffmpeg with the given options, overwriting the target. Returns true only if it ends
// normally within 60 s with exit code 0.
bool encode(const QString& source, const QString& cible, const QStringList& options)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error", "-y", "-i", source} + options
                                          + QStringList{cible});
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
}

// The files phones and editors make, decoded through FFmpeg into the temporary folder: the
// right rate and length, the tone where it was, nothing written beside the user's file.
void TestWavMain::compressedFormatsOpen_data()
{
    QTest::addColumn<QString>("nom");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("frequence");
    QTest::addColumn<bool>("exact");   // lossless: every sample
    // Each row gives the file name, the encoder options, the rate asked for and whether decoding
    // must give back every sample.
    QTest::newRow("MP3") << "la.mp3" << QStringList{"-c:a", "libmp3lame", "-b:a", "192k"} << 44100 << false;
    QTest::newRow("FLAC") << "la.flac" << QStringList{"-c:a", "flac"} << 44100 << true;
    QTest::newRow("M4A/AAC") << "la.m4a" << QStringList{"-c:a", "aac", "-b:a", "128k"} << 44100 << false;
    QTest::newRow("Opus") << "la.opus" << QStringList{"-c:a", "libopus", "-b:a", "96k"} << 48000 << false;
    QTest::newRow("Ogg Vorbis") << "la.ogg" << QStringList{"-c:a", "libvorbis", "-q:a", "5"} << 44100 << false;
    // A float WAV goes through a conversion, so it is not compared sample for sample.
    QTest::newRow("32-bit float WAV") << "la32.wav" << QStringList{"-c:a", "pcm_f32le"} << 44100 << false;
}

void TestWavMain::compressedFormatsOpen()
{
    QFETCH(QString, nom);
    QFETCH(QStringList, options);
    QFETCH(int, frequence);
    QFETCH(bool, exact);
    Outil o;
    const QByteArray pcm = sinus16(44100, 44100, 440);
    const QString source = o.fichier("source.wav", wav(1, 16, 44100, pcm));
    QTemporaryDir eleve;
    const QString chemin = eleve.filePath(nom);
    // -ar sets the rate of the encoded file.
    QVERIFY(encode(source, chemin, options + QStringList{"-ar", QString::number(frequence)}));
    // A WAV of the user's with the decoded file's name, in a folder that cannot be written.
    const QString voisin = eleve.filePath(QFileInfo(nom).completeBaseName() + ".wav");
    // For la32.wav the neighbour's name is the file itself, so no neighbour is written.
    const bool avecVoisin = voisin != chemin;
    if (avecVoisin)
        QVERIFY(ecritOctets(voisin, "RIFF à moi"));
    // The folder is made read-only while the file is opened, so nothing can be written beside it.
    // Write permission comes back right after, so QTemporaryDir can remove the folder.
    QFile::setPermissions(eleve.path(), QFile::ReadOwner | QFile::ExeOwner);
    o.form.ouvreFichier(chemin);
    QFile::setPermissions(eleve.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY2(o.messages.isEmpty(), qPrintable(o.messages.join(';')));
    QCOMPARE(o.form.document.NomFichier(), chemin);
    // A WAV is read directly and leaves no temporary sound folder; each other format makes exactly
    // one.
    if (chemin.endsWith(".wav"))
        QVERIFY(QDir(o.host.tamponDir()).entryList({"kinexo-sons-*"}, QDir::Dirs).isEmpty());   // read directly
    else
        QCOMPARE(QDir(o.host.tamponDir()).entryList({"kinexo-sons-*"}, QDir::Dirs).size(), 1);
    QCOMPARE(int(o.form.document.FreqEch()), frequence);
    QCOMPARE(o.form.windowTitle(), QStringLiteral("Lecture de fichier son pour Tabulo [%1]").arg(nom));
    // Lossy codecs may end on a padded frame of their own (AAC: 1024 frames) or, Vorbis,
    // lose the first half block (128 frames).
    QVERIFY2(o.form.document.NbrePoints() >= frequence - 256 && o.form.document.NbrePoints() <= frequence + 1024,
             qPrintable(QString::number(o.form.document.NbrePoints())));
    if (exact)
        QCOMPARE(o.form.document.son().donnees(), pcm);
    // The peak over 2048 frames from frame 10000 must be within 1 Hz of 440.
    const auto pic = frequencePicHz(10000, 10000 + 2048, o.form.document.son(), frequence);
    QVERIFY(pic && std::abs(*pic - 440) < 1);
    if (avecVoisin) {
        QFile f(voisin);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("RIFF à moi"));
    }
    // The folder holds only the encoded file and, when one was made, the neighbour.
    QCOMPARE(QDir(eleve.path()).entryList(QDir::Files).size(), avecVoisin ? 2 : 1);
}

// Decoding a long compressed sound shows the wait cursor at once and, past a second, a progress
// bar; both are gone afterwards.
void TestWavMain::decodingShowsItsProgress()
{
    Outil o;
    const QString mp3 = o.host.racine() + "long.mp3";
    QProcess p;
    // A 900 s sine at 8000 Hz encoded at 16 kbit/s, from ffmpeg's lavfi generator, given up to 120
    // s.
    p.start(QStringLiteral("ffmpeg"), {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                       "sine=frequency=440:sample_rate=8000:duration=900", "-c:a", "libmp3lame",
                                       "-b:a", "16k", mp3});
    QVERIFY(p.waitForFinished(120000) && p.exitCode() == 0);
    bool sablier = false, barre = false;
    QTimer t;
    t.setInterval(20);
    // Every 20 ms, records whether the wait cursor or the progress bar has been seen. The timer
    // ticks only while ouvreFichier lets the event loop run.
    connect(&t, &QTimer::timeout, [&] {
        sablier = sablier || (QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor);
        barre = barre || o.form.Progression->isVisible();
    });
    t.start();
    QElapsedTimer duree;
    duree.start();
    o.form.ouvreFichier(mp3);
    const qint64 ms = duree.elapsed();
    t.stop();
    QVERIFY2(o.messages.isEmpty(), qPrintable(o.messages.join(';')));
    // 900·8000 = 7200000 frames, to within one second of frames.
    QVERIFY(std::abs(o.form.document.NbrePoints() - 900 * 8000) < 8000);
    qInfo("decoding took %lld ms", ms);
    QVERIFY(sablier);
    // Between 900 and 1300 ms the bar is not checked, which leaves slack around its one-second
    // delay.
    if (ms > 1300)
        QVERIFY(barre);
    else if (ms < 900)
        QVERIFY(!barre);
    QVERIFY(!o.form.Progression->isVisible());
    QVERIFY(!QApplication::overrideCursor());
    // The same decoding made to count as long: the bar shows and follows the percentage.
    o.form.delaiProgressionMs = 0;
    int maxi = 0;
    barre = false;
    // A second handler is added; the first is still connected and sets barre again, after its
    // reset above.
    connect(&t, &QTimer::timeout, [&] { maxi = std::max(maxi, o.form.Progression->isVisible() ? o.form.Progression->value() : 0); });
    t.start();
    o.form.ouvreFichier(mp3);
    t.stop();
    QVERIFY(barre);
    QVERIFY(maxi > 0);
    QVERIFY(!o.form.Progression->isVisible());
    QVERIFY(!QApplication::overrideCursor());
}

// Qt 6.4's PulseAudio engine may abort while it is torn down at process exit, after every
// test has passed; the result is reported before that teardown.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TestWavMain t;
    const int rc = QTest::qExec(&t, argc, argv);
    // Standard output is flushed first because std::_Exit returns rc without running static
    // destructors or atexit handlers.
    std::fflush(nullptr);
    std::_Exit(rc);
}
#include "tst_wavmain.moc"
