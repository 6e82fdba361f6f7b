// The pendulum sample measured through the second video tool: on ten frames the plumb-line
// mark, the pivot and the bob's centre are clicked (angle mode), the table goes to the running
// stand-in analysis program, and what it received is checked line by line: every angle within
// half a degree of the one the sample was drawn with, every time the file's.
#include "Conversation.h"
#include "NumberText.h"
#include "Pendule.h"
#include "TConstanteDlg.h"
#include "TFormDDE.h"
#include "TestHost.h"
#include "Transfert.h"
#include "TransferButton.h"
#include "VideoSource.h"
#include "optionsVideo.h"
#include "vidGrab.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include "ChronoForm.h"
#include <QSlider>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

#include <csignal>

namespace {
// Reads the whole file in one go; a file that is missing or can't be opened yields an empty array,
// so polling callers simply see nothing yet.
QByteArray lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestVidGrabBout : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;

    // Image coordinates are rounded first, then scaled by the display zoom: (10.6, 3.2) at zoom 2
    // lands on (22, 6). It waits until no frame is pending, and processes events afterwards so
    // each click is handled before the next one.
    static void clic(TvidGrabForm& f, QPointF p)
    {
        QTRY_VERIFY(!f.imageAttendue());
        const int z = f.zoomAffichage;
        const QPoint ecran(int(std::lround(p.x())) * z, int(std::lround(p.y())) * z);
        QTest::mousePress(f.Image, Qt::LeftButton, {}, ecran);
        QTest::mouseRelease(f.Image, Qt::LeftButton, {}, ecran);
        QCoreApplication::processEvents();
    }

private slots:
    void penduleVersTabulo()
    {
        // main clears DISPLAY unless KINEXO_TEST_DISPLAY is given, so without it the test is
        // skipped rather than failed.
        if (qEnvironmentVariable("DISPLAY").isEmpty())
            QSKIP("no X display for a clipboard shared with the stand-in (set KINEXO_TEST_DISPLAY)");
        QVERIFY(!verrouTenu("Tabulo"));
        qputenv("KINEXO_TABULO_DUMP", m_dir.filePath("dump").toUtf8());
        const QString clip = QStringLiteral(KX_SAMPLE_PENDULE);
        // A separate reader on the same clip supplies reference frame times that do not depend on
        // the form.
        VideoSource source;
        QVERIFY(source.open(clip));

        TestHost host;
        host.transfert().formDDE().AppName = QStringLiteral(KX_TABULO_PATH);
        TvidGrabForm f(host);
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        f.OuvreFichier(clip);
        QVERIFY(f.fichierOuvert());
        // Playback is stopped and settled before frames are requested, so demandeImage does not
        // race the player.
        f.StopPlayerBtn->click();
        QTRY_VERIFY(f.VideoGrabber.PlayerState() == ps_Stopped && !f.imageAttendue());
        // From the sixth frame on: the time origin is the frame shown.
        constexpr int kDebut = 6;
        f.demandeImage(kDebut);
        QTRY_VERIFY(!f.imageAttendue());
        QCOMPARE(f.framePosition, kDebut);

        // In angle mode each frame takes three clicks, mark, pivot and bob; after the third, the
        // form moves to the next frame, which the QTRY_COMPARE waits for.
        f.Options->AngleCB->click();
        f.MesureBtn->click();
        for (int i = 0; i < 10; ++i) {
            QTRY_COMPARE(f.framePosition, kDebut + i);
            // n is framePosition minus one, the index used by pendule and frameTime: on the first
            // pass the position is 6 and n is 5.
            const int n = kDebut - 1 + i;
            clic(f, pendule::kRepere);
            clic(f, pendule::kPivot);
            clic(f, pendule::boule(n));
        }
        QTRY_COMPARE(f.modele.Nmes, 10);
        QVERIFY(f.TabuloBtn->isEnabled());
        const QString captures = qEnvironmentVariable("KINEXO_CAPTURES");
        if (!captures.isEmpty()) {
            QVERIFY(f.grab().save(captures + "/vidgrab.png"));
            f.OptionsBtn->click();
            QVERIFY(QTest::qWaitForWindowExposed(f.Options));
            QVERIFY(f.Options->grab().save(captures + "/options.png"));
            f.Options->hide();
        }

        // The handler must be registered before the click because the dialog is modal and blocks
        // inside it.
        quandModal<TConstanteDlg>([](TConstanteDlg* d) {
            d->EditComm->setText("pendule");
            d->accept();
        });
        f.TabuloBtn->click();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_dir.filePath("dump/1.txt")), 15000);
        // Lines end in CRLF, so the trailing separator leaves one empty element, which is removed
        // and checked next.
        QStringList recu = QString::fromUtf8(lit(m_dir.filePath("dump/1.txt"))).split("\r\n");
        QCOMPARE(recu.takeLast(), QString());
        QCOMPARE(recu.mid(0, 5), (QStringList{QCoreApplication::applicationFilePath(),
                                             "Lecture de fichier video pour Tabulo", "pendule", "t\tα", "s\t°"}));
        // Times are relative to the first measured frame and rounded to milliseconds: a difference
        // of 0.04004 s becomes 40.04, then 40, then 0.04.
        const double t0 = source.frameTime(kDebut - 1);
        for (int i = 0; i < 10; ++i) {
            const int n = kDebut - 1 + i;
            const QStringList champs = recu.at(5 + i).split('\t');
            QCOMPARE(champs.size(), 2);
            QCOMPARE(champs[0], TexteNombre(std::nearbyint((source.frameTime(n) - t0) * 1000) / 1000));
            const double alpha = champs[1].toDouble();
            QVERIFY2(std::abs(alpha - pendule::angle(n)) < 0.5,
                     qPrintable(QString("image %1: %2 for %3").arg(n).arg(alpha).arg(pendule::angle(n))));
        }
        QCOMPARE(recu.at(15), QString("&10 INCERT"));
        QCOMPARE(recu.mid(26), (QStringList{"&1 NOMX", "t", "&1 NOMY", "α", "&1 FICHIER", clip}));
        QTRY_COMPARE(QString::fromUtf8(lit(m_dir.filePath("dump/journal.txt"))), QString("1 CLIP|LOAD OK 1\n"));
        QVERIFY(!host.transfert().constanteDlg().nouveauFichier());
        if (!captures.isEmpty()) {
            QTest::qWait(1500);
            QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(captures + "/tabulo.png"));
            // A chronophotograph of the swing, frames 1 to 20.
            f.demandeImage(20);
            QTRY_VERIFY(!f.imageAttendue());
            f.FinPhotoBtn->click();
            f.demandeImage(1);
            QTRY_VERIFY(!f.imageAttendue());
            const QString chemin = m_dir.filePath("pendule-chrono.jpg");
            quandModal<QFileDialog>([chemin](QFileDialog* d) {
                d->selectFile(chemin);
                static_cast<QDialog*>(d)->accept();
            });
            // Delayed handlers answer No to the message box and capture the chrono form; vu is set
            // from inside that handler and polled for up to 20 s.
            QTimer::singleShot(500, [] { quandModal<QMessageBox>([](QMessageBox* m) { m->button(QMessageBox::No)->click(); }); });
            bool vu = false;
            QTimer::singleShot(600, [&vu, captures] {
                quandModal<TChronoForm>([&vu, captures](TChronoForm* c) {
                    QTest::qWait(200);
                    vu = c->grab().save(captures + "/chrono.png");
                    c->accept();
                });
            });
            f.ChronoPhotoBtn->click();
            QTRY_VERIFY_WITH_TIMEOUT(vu, 20000);
        }

        for (qint64 pid : host.transfert().formDDE().pidsLances)
            ::kill(pid_t(pid), SIGTERM);
    }
};

int main(int argc, char** argv)
{
    const QByteArray display = qgetenv("KINEXO_TEST_DISPLAY");
    if (!display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    } else {
        qunsetenv("DISPLAY");
    }
    // The conversation id includes the process id, keeping concurrent runs apart.
    qputenv("KINEXO_CONVERSATION_ID", "vidgrab-" + QByteArray::number(QCoreApplication::applicationPid()));
    QApplication app(argc, argv);
    setSeparateurDecimal('.');
    TestVidGrabBout t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_vidgrab_bout.moc"
