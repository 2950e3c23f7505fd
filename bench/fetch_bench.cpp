// The app's HTTP client against a gigabyte: a loopback server (the tests' hostile one, on threads
// of its own) sends 1 GB with its length, chunked, and as a gzip stream of endless zeros, to
// transfers with the app's limits (a logo's 2 MB, a grammar's 32 MB, which fail past them, and a
// page's 512 KB, which is cut there) and to one whose limit lets the whole gigabyte through. For
// each: how far the process's peak memory rose over the limit (the peak is reset before each row),
// and the GUI thread's longest stall while it ran (a 10 ms timer's longest late firing, not
// counting time the thread stood ready without a processor). Goals: the peak within 8 MB of the
// limit, no stall over 100 ms.
//
// Usage: pivra_fetch_bench [--out FILE]. Prints a table.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>
#include <optional>

#include "EventLoopProbe.hpp"
#include "HostileHttpServer.hpp"
#include "LinkTestSupport.hpp"
#include "Platform/HttpClient.hpp"
#include "table_output.hpp"

using namespace std::chrono_literals;

namespace {

constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;
constexpr qint64 kMegabyte = 1024 * 1024;
constexpr qint64 kMemoryGoal = 8 * kMegabyte;
constexpr auto kStallGoal = 100ms;

// The process's peak resident memory since the last reset.
qint64 peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the peak anew from what the process holds now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

enum class Delivery { Length, Chunked, Gzip };

HostileHttpServer::Answer gigabyte(Delivery delivery) {
    HostileHttpServer::Answer answer;
    answer.madeUpBytes = kGigabyte;
    answer.chunked = delivery == Delivery::Chunked;
    if (delivery == Delivery::Gzip) {
        static const auto [head, unit] = HostileHttpServer::endlessGzip();
        answer.headers = {{"Content-Encoding", "gzip"}};
        answer.prefix = head;
        answer.body = unit;
        answer.chunked = true;
    }
    return answer;
}

struct Row {
    const char* name;
    Delivery delivery;
    HttpClient::Limit limit;
};

struct Figure {
    QString outcome;
    double seconds = 0;
    qint64 overLimit = 0;  // bytes of peak memory over the limit
    std::chrono::milliseconds stall{};
};

Figure run(const Row& row) {
    HostileHttpServer server(5min);
    server.serve("/body", gigabyte(row.delivery));
    HttpClient client(HttpClient::defaultUserAgent());
    HttpClient::Request request;
    request.url = server.url("/body");
    request.limit = row.limit;
    request.idleTimeout = 60s;
    QCoreApplication::processEvents();
    const qint64 before = EventLoopProbe::residentBytes();
    resetPeak();
    EventLoopProbe probe;
    QElapsedTimer clock;
    clock.start();
    std::optional<HttpClient::Response> response;
    QObject context;
    client.start(request, &context,
                 [&](HttpClient::Response answer) { response = std::move(answer); });
    linktest::waitUntil([&] { return response.has_value(); }, 10min);
    Figure figure;
    figure.seconds = double(clock.elapsed()) / 1000;
    figure.stall = probe.longestStall();
    const qint64 kept = std::min(row.limit.bytes, kGigabyte);
    figure.overLimit = peakMemory() - before - kept;
    if (!response)
        figure.outcome = QStringLiteral("no answer");
    else if (response->ok())
        figure.outcome =
            QStringLiteral("%1 MB kept").arg(double(response->body.size()) / kMegabyte, 0, 'f', 1);
    else
        figure.outcome = response->failure == HttpClient::Failure::TooLarge
                             ? QStringLiteral("over its limit")
                             : response->detail;
    return figure;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString out;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i)
        if (args[i] == "--out")
            out = args[i + 1];

    using Over = HttpClient::Limit::Over;
    const Row rows[] = {
        {"logo, 1 GB with its length", Delivery::Length, {2'000'000, Over::Fails}},
        {"logo, 1 GB chunked", Delivery::Chunked, {2'000'000, Over::Fails}},
        {"logo, gzip of endless zeros", Delivery::Gzip, {2'000'000, Over::Fails}},
        {"page, 1 GB chunked", Delivery::Chunked, {524'288, Over::Cuts}},
        {"grammar, 1 GB chunked", Delivery::Chunked, {32 * kMegabyte, Over::Fails}},
        {"grammar, gzip of endless zeros", Delivery::Gzip, {32 * kMegabyte, Over::Fails}},
        {"1 GB with its length, all kept", Delivery::Length, {kGigabyte + 1, Over::Fails}},
    };
    QString table = QStringLiteral(
        "| Transfer | Limit | Outcome | Seconds | Peak memory over the limit | Longest GUI "
        "stall |\n|---|---|---|---|---|---|\n");
    bool met = true;
    for (const Row& row : rows) {
        std::fprintf(stderr, "%s...\n", row.name);
        const Figure figure = run(row);
        met = met && figure.overLimit <= kMemoryGoal && figure.stall <= kStallGoal;
        table += QStringLiteral("| %1 | %2 MB | %3 | %4 | %5 MB | %6 ms |\n")
                     .arg(QString::fromUtf8(row.name))
                     .arg(double(row.limit.bytes) / kMegabyte, 0, 'f', 1)
                     .arg(figure.outcome)
                     .arg(figure.seconds, 0, 'f', 2)
                     .arg(double(figure.overLimit) / kMegabyte, 0, 'f', 1)
                     .arg(figure.stall.count());
    }
    table += QStringLiteral(
                 "\nGoals: peak memory within %1 MB of the limit, no GUI stall over "
                 "%2 ms: %3.\n")
                 .arg(kMemoryGoal / kMegabyte)
                 .arg(kStallGoal.count())
                 .arg(met ? QStringLiteral("met") : QStringLiteral("NOT met"));
    return benchtable::publish(table, out) ? 0 : 1;
}
