// Started where no display can be opened, the program says so in one line and
// exits with status 1; where one can, it starts and keeps running.
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noDisplayFailsCleanly_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("message");
        QTest::newRow("no display set")
            << QString()
            << "kadrelo: cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set\n";
        QTest::newRow("display that is not there") << ":4711"
                                                   << "kadrelo: cannot open the display :4711\n";
    }

    void noDisplayFailsCleanly()
    {
        QFETCH(QString, display);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            environment.remove(QString::fromLatin1(name));
        }
        if (!display.isEmpty()) {
            environment.insert("DISPLAY", display);
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(KADRELO_PROGRAM, {});
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 1);
        QCOMPARE(program.readAllStandardOutput(), QByteArray());
        QTEST(QString::fromUtf8(program.readAllStandardError()), "message");
    }

    // With a platform that needs no display the program is up and waiting.
    void offscreenStartsAndKeepsRunning()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(KADRELO_PROGRAM, {});
        QVERIFY(program.waitForStarted(30000));
        QVERIFY(!program.waitForFinished(1500));
        program.kill();
        program.waitForFinished(30000);
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
