/*
 * Runs the update check end to end against a local server and judges it by what the user would
 * get: a dialog, an opened link, or nothing. localOptions() points the check at the server with
 * short limits and a fixed own version, runCheck() shows the wrapper and turns the event loop
 * until checkFinished, and CheckRun keeps the outcome for the test to inspect. The options hold
 * plain pointers to the started flag and the list of opened links, so both must stay alive while
 * the check can use them. A fresh flag is what lets each test run its own check in one process.
 */
#include "ui/update/orvel_update_check.h"
#include "ui/update/update_dialog.h"

#include "local_http_server.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace lumetra;

namespace {

// The outcome of one check. The value of offered means something only once finished is true.
struct CheckRun {
    std::unique_ptr<OrvelUpdateCheck> wrapper;
    bool offered = false;
    bool finished = false;
    QList<QUrl> opened;
};

UpdateCheckOptions localOptions(const LocalHttpServer &server, std::atomic<bool> *flag, QList<QUrl> *opened)
{
    UpdateCheckOptions options;
    options.server = QUrl(server.base());
    options.startDelayMs = 0;
    // The local server speaks plain http, which is refused without this permission.
    options.limits.allowLoopbackHttp = true;
    // One second each, so that even a stalled answer ends well within the 8 seconds runCheck()
    // waits.
    options.limits.connectAndIdleMs = 1000;
    options.limits.responseMs = 1000;
    options.executablePath = QStringLiteral("/opt/orvel/orvel_lumetra");
    options.ownVersion = [] { return std::optional<QString>(QStringLiteral("1.0.2")); };
    // Links are recorded instead of opened. The list may be null only in tests where no download
    // is clicked.
    options.openLink = [opened](const QUrl &url) { opened->append(url); };
    options.checkStarted = flag;
    return options;
}

// Runs one check against the server and waits until it has ended.
void runCheck(CheckRun &run, UpdateCheckOptions options, bool english = true)
{
    run.wrapper = std::make_unique<OrvelUpdateCheck>(QStringLiteral("lumetra"), [english] { return english; },
                                                     new QLabel(QStringLiteral("home")), std::move(options));
    // Connected before show(), so that a check that ends quickly is not missed.
    QObject::connect(run.wrapper.get(), &OrvelUpdateCheck::checkFinished, [&run](bool offered) {
        run.finished = true;
        run.offered = offered;
    });
    run.wrapper->show();
    // A fatal failure here leaves only this helper; the calling test still goes on to its own
    // checks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return run.finished; }, 8000));
}

// Null when nothing was offered, since the dialog is looked up among the wrapper's children.
UpdateDialog *dialogOf(const CheckRun &run) { return run.wrapper->findChild<UpdateDialog *>(); }

} // namespace

TEST(OrvelUpdateCheck, ANewerVersionIsOfferedAndDownloadOnlyOpensTheLink)
{
    // The answer lists versions by program name. The 7.0 of the other entry must not be taken for
    // this program's version.
    LocalHttpServer server(LocalHttpServer::reply(200, R"({"lumetra":"1.0.3","other":"7.0"})"));
    std::atomic<bool> flag{false};
    CheckRun run;
    runCheck(run, localOptions(server, &flag, &run.opened));
    EXPECT_TRUE(run.offered);
    UpdateDialog *dialog = dialogOf(run);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("update-title"))->text(), QStringLiteral("New version available"));
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("update-text"))
                    ->text()
                    .startsWith(QStringLiteral("ORVEL LUMETRA 1.0.3 is available (you have 1.0.2).")));

    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("update-download")), Qt::LeftButton);
    ASSERT_EQ(run.opened.size(), 1);
    // The link is the server's own address plus the installer's path; nothing in the answer
    // supplies it.
    EXPECT_EQ(run.opened[0].toString(), server.base() + QStringLiteral("/telechargements/ORVEL-LUMETRA-Installation.exe"));
    EXPECT_FALSE(dialog->isVisible());
}

TEST(OrvelUpdateCheck, FrenchOfferAndLaterClosesWithoutOpening)
{
    // Two parts against three: 2.0 is newer than 1.0.2 because the first part already decides.
    LocalHttpServer server(LocalHttpServer::reply(200, R"({"lumetra":"2.0"})"));
    std::atomic<bool> flag{false};
    CheckRun run;
    runCheck(run, localOptions(server, &flag, &run.opened), false);
    UpdateDialog *dialog = dialogOf(run);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("update-title"))->text(), QStringLiteral("Nouvelle version disponible"));
    QPushButton *later = dialog->findChild<QPushButton *>(QStringLiteral("update-later"));
    EXPECT_EQ(later->text(), QStringLiteral("Plus tard"));
    QTest::mouseClick(later, Qt::LeftButton);
    EXPECT_TRUE(run.opened.isEmpty());
}

TEST(OrvelUpdateCheck, HostileOrUselessAnswersShowNothing)
{
    // Valid JSON offering 9.0, with 102,400 bytes of padding, so its size is the only reason to
    // turn it down.
    const QByteArray huge = "{\"lumetra\":\"9.0\",\"pad\":\"" + QByteArray(100 * 1024, 'a') + "\"}";
    struct Case {
        const char *name;
        LocalHttpServer::Answer answer;
    };
    const Case cases[] = {
        {"same version", LocalHttpServer::reply(200, R"({"lumetra":"1.0.2"})")},
        {"older version", LocalHttpServer::reply(200, R"({"lumetra":"1.0.1.9"})")},
        {"not found", LocalHttpServer::reply(404, R"({"lumetra":"9.0"})")},
        {"not json", LocalHttpServer::reply(200, "<html>hello</html>")},
        {"array", LocalHttpServer::reply(200, R"(["lumetra","9.0"])")},
        {"number", LocalHttpServer::reply(200, R"({"lumetra":9})")},
        {"invalid utf-8", LocalHttpServer::reply(200, "{\"lumetra\":\"9.0\",\"x\":\"\xff\xfe\"}")},
        {"oversized with length", LocalHttpServer::reply(200, huge)},
        {"oversized without length",
         [huge](QTcpSocket *socket) {
             // No length is announced, so the excess can be noticed only while the body is coming
             // in.
             socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + huge);
             socket->disconnectFromHost();
         }},
        {"redirect to another server",
         LocalHttpServer::reply(302, "", "Location: http://127.0.0.1:1/telechargements/orvel-versions.json\r\n")},
        {"redirect to https elsewhere",
         LocalHttpServer::reply(301, "", "Location: https://example.invalid/telechargements/orvel-versions.json\r\n")},
        {"slow drip",
         [](QTcpSocket *socket) {
             // Promises 4000 bytes but sends 16, then one space every 100 ms. The line is never
             // idle for a second, and the rest would take over six minutes, so only the limit on
             // the whole response can end it.
             socket->write("HTTP/1.1 200 OK\r\nContent-Length: 4000\r\n\r\n{\"lumetra\":\"9.0\"");
             // As a child of the socket, the timer goes away with it and never writes to a dead
             // connection.
             auto *drip = new QTimer(socket);
             QObject::connect(drip, &QTimer::timeout, socket, [socket] { socket->write(" "); });
             drip->start(100);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LocalHttpServer server(c.answer);
        std::atomic<bool> flag{false};
        CheckRun run;
        QElapsedTimer clock;
        clock.start();
        runCheck(run, localOptions(server, &flag, &run.opened));
        // One request exactly: a bad answer is not followed by a second try.
        EXPECT_EQ(server.requests(), 1);
        EXPECT_FALSE(run.offered);
        EXPECT_EQ(dialogOf(run), nullptr);
        // Bounded by the time-outs (1 s idle + 1 s response in these tests).
        EXPECT_LT(clock.elapsed(), 4000);
    }
}

TEST(OrvelUpdateCheck, ARedirectIsFollowedOnlyOnTheSameServer)
{
    LocalHttpServer server([](QTcpSocket *socket) {
        // Static, so the count carries over between the two connections: the first gets the
        // redirect, the second the version.
        static int calls = 0;
        if (calls++ == 0)
            LocalHttpServer::reply(302, "", "Location: /elsewhere.json\r\n")(socket);
        else
            LocalHttpServer::reply(200, R"({"lumetra":"1.1"})")(socket);
    });
    std::atomic<bool> flag{false};
    CheckRun run;
    runCheck(run, localOptions(server, &flag, &run.opened));
    // The relative address stays on the same server, so the redirect is followed and 1.1 beats
    // 1.0.2.
    EXPECT_TRUE(run.offered);
}

TEST(OrvelUpdateCheck, RunsOncePerProcessAndNeverFromTheStore)
{
    LocalHttpServer server(LocalHttpServer::reply(200, R"({"lumetra":"1.0.2"})"));
    std::atomic<bool> flag{false};
    CheckRun first;
    runCheck(first, localOptions(server, &flag, &first.opened));
    EXPECT_TRUE(flag.load());

    // Built again, as after the home screen is rebuilt: no second request.
    OrvelUpdateCheck again(QStringLiteral("lumetra"), [] { return true; }, new QLabel, localOptions(server, &flag, nullptr));
    // The flag set by the first check is shared with this wrapper, so showing it must send
    // nothing. The start delay is 0, so 300 ms gives an unwanted request time to arrive.
    again.show();
    QTest::qWait(300);
    EXPECT_EQ(server.requests(), 1);

    std::atomic<bool> storeFlag{false};
    // A flag of its own, still false, so that only the path can be what stops this check.
    UpdateCheckOptions store = localOptions(server, &storeFlag, nullptr);
    // WindowsApps is the folder where Windows installs Store packages.
    store.executablePath = QStringLiteral("C:/Program Files/WindowsApps/Orvel.Lumetra_1.0.2.0_x64/orvel_lumetra.exe");
    OrvelUpdateCheck fromStore(QStringLiteral("lumetra"), [] { return true; }, new QLabel, store);
    fromStore.show();
    QTest::qWait(300);
    EXPECT_EQ(server.requests(), 1);
    // The flag stays false: a Store copy stops before it marks the check as started.
    EXPECT_FALSE(storeFlag.load());
}

TEST(OrvelUpdateCheck, PlainHttpIsRefusedUnlessTestsAllowIt)
{
    LocalHttpServer server(LocalHttpServer::reply(200, R"({"lumetra":"9.0"})"));
    std::atomic<bool> flag{false};
    CheckRun run;
    UpdateCheckOptions options = localOptions(server, &flag, &run.opened);
    options.limits.allowLoopbackHttp = false;
    // The check must still report its end, although it is refused before any request goes out.
    runCheck(run, options);
    EXPECT_FALSE(run.offered);
    EXPECT_EQ(server.requests(), 0);

    EXPECT_FALSE(ManifestFetch::allowed(QUrl(QStringLiteral("http://127.0.0.2/x")), true));
    EXPECT_FALSE(ManifestFetch::allowed(QUrl(QStringLiteral("http://example.org/x")), true));
    EXPECT_TRUE(ManifestFetch::allowed(QUrl(QStringLiteral("https://example.org/x")), false));
    EXPECT_TRUE(updateServer().scheme() == QLatin1String("https"));
}

TEST(OrvelUpdateCheck, ShowsItsChild)
{
    // Already true, so the check counts as done and this test needs no server.
    std::atomic<bool> flag{true};
    UpdateCheckOptions options;
    options.checkStarted = &flag;
    auto *child = new QLabel(QStringLiteral("home"));
    OrvelUpdateCheck wrapper(QStringLiteral("lumetra"), [] { return true; }, child, options);
    wrapper.show();
    // The label was created without a parent; the wrapper adopts it and shows it along with
    // itself.
    EXPECT_EQ(child->parentWidget(), &wrapper);
    EXPECT_TRUE(child->isVisible());
}
