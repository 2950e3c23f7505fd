// The app's HTTP client against servers the tests start on loopback: HTTP/2 over TLS with a
// trusted and an untrusted certificate, cookies kept for one transfer and its redirects only, and
// a transfer whose context goes letting go of its connection at once.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "HostileHttpServer.hpp"
#include "LinkTestSupport.hpp"
#include "Platform/HttpClient.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;

namespace {

// Runs the event loop through waitUntil until the callback fires, for up to 60 s. When nothing
// arrives, the recorded EXPECT failure is joined by a Failure::Other response, so the caller's
// checks fail too instead of reading an empty result.
HttpClient::Response fetch(HttpClient& client, HttpClient::Request request) {
    QObject context;
    std::optional<HttpClient::Response> response;
    client.start(std::move(request), &context,
                 [&](HttpClient::Response answer) { response = std::move(answer); });
    EXPECT_TRUE(waitUntil([&] { return response.has_value(); }, 60s));
    if (response)
        return *response;
    HttpClient::Response none;
    none.failure = HttpClient::Failure::Other;
    return none;
}

// A GET with a 1 MiB limit that fails the transfer when the body goes over it, and a 30 s
// deadline.
HttpClient::Request get(const QUrl& url) {
    HttpClient::Request request;
    request.url = url;
    request.limit = {1024 * 1024, HttpClient::Limit::Over::Fails};
    request.timeout = 30s;
    return request;
}

// nghttpd, which speaks HTTP/2 only, serving a folder over TLS on 127.0.0.1 with a self-signed
// certificate for that address, under `timeout`. It ends with the test, or after two minutes on its
// own should the test die first.
class Http2Server {
  public:
    Http2Server() {
        const QString key = m_dir.filePath("key.pem");
        m_certificatePath = m_dir.filePath("certificate.pem");
        QProcess openssl;
        openssl.start("openssl",
                      {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", m_certificatePath});
        if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0) {
            m_error = "openssl failed";
            return;
        }
        QDir(m_dir.path()).mkdir("site");
        // Lets the system pick a free loopback port, then frees it for nghttpd to bind.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        m_port = probe.serverPort();
        probe.close();
        // `timeout 120` ends nghttpd after two minutes even if the test never reaches the
        // destructor.
        m_server.start("timeout", {"120", "nghttpd", "--address=127.0.0.1",
                                   "--htdocs=" + m_dir.filePath("site"), QString::number(m_port),
                                   key, m_certificatePath});
        if (!m_server.waitForStarted(10000)) {
            m_error = "nghttpd did not start";
            return;
        }
        // Each try waits up to a second to connect; the server counts as ready once one connection
        // succeeds within 30 s.
        const bool listening = waitUntil(
            [&] {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, m_port);
                return socket.waitForConnected(1000);
            },
            30s);
        if (!listening)
            m_error = "nghttpd does not listen";
    }
    // `timeout` passes a termination on to nghttpd and ends with it; killed, it would leave
    // nghttpd serving for good.
    ~Http2Server() {
        // Falls back to a kill only when the process is still running after 30 s.
        m_server.terminate();
        if (!m_server.waitForFinished(30000)) {
            m_server.kill();
            m_server.waitForFinished(10000);
        }
    }

    const QString& error() const { return m_error; }
    // Writes into the folder nghttpd serves. If the file cannot be opened, nothing is written.
    void serve(const QString& name, const QByteArray& body) {
        QFile file(m_dir.filePath("site/" + name));
        if (file.open(QIODevice::WriteOnly))
            file.write(body);
    }
    QUrl url(const QString& path) const {
        return QUrl(QStringLiteral("https://127.0.0.1:%1%2").arg(m_port).arg(path));
    }
    // The first certificate in the file, or a null certificate when the file holds none.
    QSslCertificate certificate() const {
        return QSslCertificate::fromPath(m_certificatePath).value(0);
    }

  private:
    QTemporaryDir m_dir;
    QString m_certificatePath;
    quint16 m_port = 0;
    QProcess m_server;
    QString m_error;
};

}  // namespace

TEST(HttpClient, AnHttp2AnswerComesOverTlsOnlyWhenTheCertificateIsTrusted) {
    // Skips rather than fails on machines without nghttpd.
    if (QStandardPaths::findExecutable("nghttpd").isEmpty())
        GTEST_SKIP() << "nghttpd is not installed (scripts/setup installs nghttp2-server)";
    Http2Server server;
    ASSERT_TRUE(server.error().isEmpty()) << server.error().toStdString();
    QByteArray body;
    for (int i = 0; i < 20000; ++i)
        body += "line " + QByteArray::number(i) + '\n';
    server.serve("data.txt", body);
    HttpClient client(HttpClient::defaultUserAgent());

    // The process-wide TLS defaults do not yet trust the self-signed certificate, so this fetch
    // has to fail as Untrusted.
    const HttpClient::Response untrusted = fetch(client, get(server.url("/data.txt")));
    EXPECT_EQ(untrusted.failure, HttpClient::Failure::Untrusted);
    EXPECT_TRUE(untrusted.body.isEmpty());

    // The certificate is added to the process-wide default configuration, then restored right
    // after the three fetches so no later test runs trusting it.
    const QSslConfiguration saved = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = saved;
    trusting.addCaCertificate(server.certificate());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const HttpClient::Response trusted = fetch(client, get(server.url("/data.txt")));
    HttpClient::Request small = get(server.url("/data.txt"));
    // With Cuts the transfer succeeds with the first 1000 bytes; with Fails the same request ends
    // as TooLarge.
    small.limit = {1000, HttpClient::Limit::Over::Cuts};
    const HttpClient::Response cut = fetch(client, small);
    small.limit.over = HttpClient::Limit::Over::Fails;
    const HttpClient::Response over = fetch(client, small);
    QSslConfiguration::setDefaultConfiguration(saved);

    EXPECT_TRUE(trusted.ok()) << trusted.detail.toStdString();
    EXPECT_EQ(trusted.status, 200);
    EXPECT_EQ(trusted.body, body);
    EXPECT_TRUE(cut.ok()) << cut.detail.toStdString();
    EXPECT_EQ(cut.body, body.left(1000));
    EXPECT_EQ(over.failure, HttpClient::Failure::TooLarge);
}

// A cookie set on the way through a redirect is sent after it, and never on the next transfer.
TEST(HttpClient, CookiesLastForOneTransferAndItsRedirects) {
    // The redirect sets the cookie and sends the client on to /end in the same answer.
    HostileHttpServer server;
    HostileHttpServer::Answer redirect;
    redirect.status = 302;
    redirect.headers = {{"Set-Cookie", "visit=42; Path=/"}, {"Location", "/end"}};
    server.serve("/start", redirect);
    HostileHttpServer::Answer end;
    end.body = "done";
    server.serve("/end", end);
    HttpClient client(HttpClient::defaultUserAgent());

    const HttpClient::Response first = fetch(client, get(server.url("/start")));
    ASSERT_TRUE(first.ok()) << first.detail.toStdString();
    EXPECT_EQ(first.body, "done");
    // The response reports the address it finally came from, after the redirect.
    EXPECT_EQ(first.url, server.url("/end"));
    const HttpClient::Response second = fetch(client, get(server.url("/end")));
    ASSERT_TRUE(second.ok()) << second.detail.toStdString();

    const QList<QByteArray> heads = server.heads();
    // Exactly three requests arrive: /start, /end followed by the redirect, and /end again as a
    // new transfer.
    ASSERT_EQ(heads.size(), 3);
    EXPECT_FALSE(heads[0].contains("visit=42"));
    EXPECT_TRUE(heads[1].contains("Cookie: visit=42")) << heads[1].toStdString();
    EXPECT_FALSE(heads[2].contains("visit=42")) << heads[2].toStdString();
}

// The answer is dropped, and the server sees the connection end long before the body would.
TEST(HttpClient, ATransferWhoseContextGoesEndsItsConnection) {
    // A gigabyte at 10 ms per byte would take about 10.7 million seconds, so only the client
    // letting go can end this connection.
    HostileHttpServer server;
    HostileHttpServer::Answer endless;
    endless.madeUpBytes = 1024LL * 1024 * 1024;
    endless.trickle = 10ms;
    server.serve("/endless", endless);
    HttpClient client(HttpClient::defaultUserAgent());
    bool answered = false;
    {
        QObject context;
        HttpClient::Request request = get(server.url("/endless"));
        // A 2 GiB limit exceeds the gigabyte, so the size limit is never what ends the transfer.
        request.limit.bytes = 2LL * 1024 * 1024 * 1024;
        request.timeout = 0s;
        client.start(request, &context, [&](HttpClient::Response) { answered = true; });
        // The context goes only once the body has started to flow, so the transfer is truly under
        // way when its context is destroyed.
        ASSERT_TRUE(waitUntil([&] { return server.bodyBytesSent() > 0; }, 60s));
    }
    EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, 60s));
    // Delivers any callback already queued, so a late answer would show up in `answered`.
    QCoreApplication::processEvents();
    EXPECT_FALSE(answered);
}
