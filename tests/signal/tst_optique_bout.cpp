// The profile sent to the real stand-in analysis program, which must read it as a page.
#include "CameraFactice.h"
#include "Conversation.h"
#include "NumberText.h"
#include "OptiqueMain.h"
#include "PageTabulo.h"
#include "TConstanteDlg.h"
#include "TFormDDE.h"
#include "TestHost.h"

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

namespace {
// Reads the whole file as UTF-8; a file that cannot be opened yields an empty string, so a missing
// dump shows up as a failed comparison rather than an error here.
QString texteDe(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

// m_dump is the folder whose path is handed to the launched Tabulo program, which writes its
// journal and the pages it receives there; m_host owns the transfer object that launches that
// program and records its process ids.
class TestOptiqueBout : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dump;
    TestHost m_host;

private slots:
    void initTestCase()
    {
        // A shared clipboard needs an X display, and main clears DISPLAY when no test display was
        // given.
        if (qEnvironmentVariable("DISPLAY").isEmpty())
            QSKIP("no X display for a shared clipboard (Xvfb missing)");
        // Set before anything is launched so the program inherits the dump folder through its
        // environment.
        qputenv("KINEXO_TABULO_DUMP", m_dump.path().toUtf8());
        // The run goes on only when verrouTenu reports no hold on "Tabulo".
        QVERIFY(!verrouTenu("Tabulo"));
        // Triggering the Tabulo action later launches the executable at this build-time path.
        m_host.transfert().formDDE().AppName = QStringLiteral(KX_TABULO_PATH);
    }

    void cleanupTestCase()
    {
        // Sends SIGTERM to each process the transfer launched, so none outlives the test run.
        for (qint64 pid : m_host.transfert().formDDE().pidsLances)
            ::kill(pid_t(pid), SIGTERM);
    }

    void profileBecomesAPage()
    {
        TOptiqueForm f(m_host, std::make_unique<CameraFactice>());
        QImage im(40, 20, QImage::Format_RGB888);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 20; ++y)
                im.setPixel(x, y, qRgb(6 * x, 3 * x, 40));
        const QString chemin = m_host.racine() + "franges.png";
        QVERIFY(im.save(chemin));
        QVERIFY(f.ChargeFichier(chemin));
        // The comment dialog is modal, so its handler must be registered before the action that
        // opens it; it types "fente" as the comment and accepts.
        quandModal<TConstanteDlg>([](TConstanteDlg* d) {
            d->EditComm->setText("fente");
            d->accept();
        });
        f.action("Tabulo")->trigger();
        // The launched program works on its own, so the journal is polled for up to 10 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_dump.filePath("journal.txt")), 10000);
        // One clipboard read, loaded successfully as page 1, and nothing else.
        QCOMPARE(texteDe(m_dump.filePath("journal.txt")), QString("1 CLIP|LOAD OK 1\n"));
        const QString texte = QGuiApplication::clipboard()->text();
        // The page the program stored must be exactly what this tool put on the clipboard.
        QCOMPARE(texteDe(m_dump.filePath("1.txt")), texte);
        QVERIFY(texte.contains("\r\nLecture d'intensité lumineuse pour Tabulo\r\nfente\r\nx\tI\r\nm\t\t\t\t\r\n"
                               "Distance\tIntensité relative\tbleu\trouge\tvert\r\n"));
        // The send closes with a file reference block naming the source picture's path.
        QVERIFY(texte.endsWith("&1 FICHIER\r\n" + chemin + "\r\n"));
        // The stand-in heads the new file with this tool's own name.
        const auto page = PageTabulo::lis(texteDe(m_dump.filePath("1.txt")));
        QVERIFY(page);
        QCOMPARE(page->titre, QStringLiteral("Lecture d'intensité lumineuse pour Tabulo"));
        // After the send, constanteDlg no longer reports a new file.
        QVERIFY(!m_host.transfert().constanteDlg().nouveauFichier());
    }
};

int main(int argc, char** argv)
{
    // The clipboard is shared with the stand-in through the test display (scripts/test).
    const QByteArray display = qgetenv("KINEXO_TEST_DISPLAY");
    // With a test display the xcb platform is forced so the clipboard goes through that X server;
    // without one, DISPLAY is cleared and initTestCase skips.
    if (!display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", display);
    } else {
        qunsetenv("DISPLAY");
    }
    // The conversation id carries the process id, so concurrent test runs do not share one.
    qputenv("KINEXO_CONVERSATION_ID", "optique-" + QByteArray::number(QCoreApplication::applicationPid()));
    QApplication app(argc, argv);
    // A '.' decimal separator keeps the numbers in the exchanged text comparable to the literals
    // above.
    setSeparateurDecimal('.');
    TestOptiqueBout t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_optique_bout.moc"
