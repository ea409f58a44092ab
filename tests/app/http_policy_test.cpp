// The HTTP client policy with an https server: the platform's normal
// certificate checks apply, and a certificate the platform does not accept
// makes the sign-in fail silently; trusting its authority explicitly lets it
// through without turning any check off.
#include "app/app_harness.h"
#include "app/http_test_server.h"
#include "auth/lobby_page.h"
#include "auth/login.h"
#include "platform/ui/picture_widget.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QSslKey>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A certificate together with its private key, as read back from the files that openssl writes.
struct SelfSigned
{
    QSslCertificate certificate;
    QSslKey key;
};

// A fresh self-signed certificate for 127.0.0.1 made with openssl.
std::optional<SelfSigned> makeCertificate(const QTemporaryDir &dir)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), dir.filePath(QStringLiteral("key.pem")),
                   QStringLiteral("-out"), dir.filePath(QStringLiteral("cert.pem")), QStringLiteral("-days"),
                   QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"), QStringLiteral("-addext"),
                   QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    // Any failure gives nullopt, including openssl missing or running longer than 30 s; SetUp
    // turns that into a failed assertion.
    if (!openssl.waitForFinished(30000) || openssl.exitCode() != 0)
        return std::nullopt;
    QFile keyFile(dir.filePath(QStringLiteral("key.pem")));
    if (!keyFile.open(QIODevice::ReadOnly))
        return std::nullopt;
    const auto certs = QSslCertificate::fromPath(dir.filePath(QStringLiteral("cert.pem")));
    if (certs.isEmpty())
        return std::nullopt;
    // A QSslKey read from a device assumes PEM encoding by default, which matches the key file
    // openssl wrote.
    return SelfSigned{certs.first(), QSslKey(&keyFile, QSsl::Rsa)};
}

class HttpPolicyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // An ASSERT in SetUp ends the test at once when there is no TLS support, no temporary
        // directory or no certificate.
        ASSERT_TRUE(QSslSocket::supportsSsl()) << "no TLS backend";
        ASSERT_TRUE(dir.isValid());
        auto made = makeCertificate(dir);
        ASSERT_TRUE(made.has_value()) << "openssl could not make a test certificate (is openssl installed?)";
        cert = *made;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(cert.certificate);
        tls.setPrivateKey(cert.key);
        tls.setPeerVerifyMode(QSslSocket::VerifyNone);  // the server does not ask for a client certificate
        server = std::make_unique<kivtest::HttpTestServer>(tls);
        // Every request gets this successful sign-in JSON unless a reply has been queued.
        server->setDefault({200, "application/json",
                            R"({"success":true,"token":"t","user":{"status":1,"userId":1,"username":"A","balance":2}})"});
    }

    // Signs in on a fresh root; true when the lobby opened.
    bool signIn(kivtest::AppHarness &harness)
    {
        auto *page = harness.top<kiv::LoginPage>();
        // The spy exists before the window is shown, so a formFilled sent while showing is caught;
        // the wait runs only if the signal has not fired yet.
        QSignalSpy filled(page, &kiv::LoginPage::formFilled);
        harness.app->resize(1280, 720);
        harness.app->show();
        if (!QTest::qWaitForWindowExposed(harness.app.get()))
            return false;
        if (filled.isEmpty() && !filled.wait(5000)) {
            ADD_FAILURE() << "the form was never filled";
            return false;
        }
        // Any non-empty credentials will do, because the server answers every request with the
        // default reply.
        QTest::keyClicks(page->usernameField(), QStringLiteral("a"));
        QTest::keyClicks(page->passwordField(), QStringLiteral("b"));
        // The spy is made before the click so that the settle signal cannot be missed.
        QSignalSpy settled(page, &kiv::LoginPage::signInSettled);
        QTest::mouseClick(page->loginButton(), Qt::LeftButton, {}, page->loginButton()->rect().center());
        if (!settled.wait(10000)) {
            // The counts show how far the attempt got: exchanges the page began, HTTP clients made
            // and sounds played.
            ADD_FAILURE() << "the sign-in never settled; exchanges " << page->exchangesStarted() << " clients "
                          << harness.http.clientsMade() << " sounds " << harness.sounds->played.size();
            return false;
        }
        // Success means the lobby has replaced the sign-in page on top of the stack.
        return harness.top<kiv::LobbyPage>() != nullptr;
    }

    QTemporaryDir dir;
    SelfSigned cert;
    std::unique_ptr<kivtest::HttpTestServer> server;
};

TEST_F(HttpPolicyTest, CertificateThePlatformDoesNotAcceptFailsTheSignInSilently)
{
    // No trust is added, so the platform does not accept the self-signed certificate.
    kivtest::AppHarness harness(server->baseUrl());
    EXPECT_FALSE(signIn(harness));
    // The failure is silent: no dialog, nothing written to the store, and no complete request
    // recorded by the server.
    EXPECT_EQ(harness.app->screens().dialogCount(), 0);
    EXPECT_TRUE(harness.memoryStore.writeLog().isEmpty());
    EXPECT_TRUE(server->requests().isEmpty());
    // The client still verifies the peer, so the failure comes from that check being applied.
    EXPECT_EQ(harness.http.sslConfiguration().peerVerifyMode(), QSslSocket::VerifyPeer);
}

TEST_F(HttpPolicyTest, TrustedAuthorityLetsTheSignInThrough)
{
    kivtest::AppHarness harness(server->baseUrl());
    // Only the test certificate is added as trusted; peer verification stays on.
    harness.http.addTrustedCertificates({cert.certificate});
    EXPECT_TRUE(signIn(harness));
    // Exactly one request reached the server, and it was to /login.
    ASSERT_EQ(server->requests().size(), 1);
    EXPECT_EQ(server->requests().first().path, "/login");
}

} // namespace
