// The app's outside parties misbehaving on purpose: one table of answers (huge, slow, trickling,
// malformed, redirecting, with control characters) served to each of the real models that talk to
// them (the language model server, the vendor's usage endpoint, the knowledge base and a logo's
// site). Whatever comes back, each request ends within its own deadline and its connection with
// it, what it yields stays within its bounds, the event loop keeps answering and memory stays far
// below what the answer sent.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include "EventLoopProbe.hpp"
#include "HostileHttpServer.hpp"
#include "IconTestSupport.hpp"
#include "LinkTestSupport.hpp"
#include "Model/Assessments/Summarizer.hpp"
#include "Model/Icons/IconNormalizer.hpp"
#include "Model/Icons/WebIconFinder.hpp"
#include "Model/Usage/ClaudeUsage.hpp"
#include "Platform/LocalModelServer.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;

namespace {

// 1024 × 1024 × 1024 = 1,073,741,824 bytes; the size of the endless bodies the server makes up.
constexpr qint64 kGigabyte = 1024LL * 1024 * 1024;
// Far beyond every deadline the models are given here, far below "never".
constexpr auto kEnds = 30s;
// The event loop is probed every 10 ms; on a busy machine a pass can take a while, but nothing
// here may hold it for seconds, as the faults these guard against did.
constexpr auto kLongestStall = 1000ms;
// Peak memory may grow by this much over the whole table (the faults took gigabytes).
constexpr qint64 kMemoryGrowth = 600LL * 1024 * 1024;

// What a row's body holds. Valid, HugeText, Garbage and Controls come from the target's own
// `body`; Endless is made up by the server whatever the target.
enum class Content { Valid, HugeText, Endless, Garbage, Controls };
// How a row's answer reaches the app. Hang, the redirects and GzipBomb ignore the content; Length,
// Chunked and Trickle send it.
enum class Delivery {
    Length,
    Chunked,
    Trickle,
    Hang,
    RedirectToFile,
    RedirectToItself,
    RedirectToEndless,  // to a gigabyte sent chunked
    GzipBomb,           // a megabyte of gzip with its length, a gigabyte of zeros unpacked
};

// One row of the table: the name SCOPED_TRACE shows when a check fails, how the answer is sent and
// what it holds. Every target in this file is run against every row.
const struct HostileAnswer {
    const char* name;
    Delivery delivery;
    Content content;
} kAnswers[] = {
    {"huge text in a valid answer", Delivery::Length, Content::HugeText},
    {"endless body with its length", Delivery::Length, Content::Endless},
    {"endless chunked body", Delivery::Chunked, Content::Endless},
    {"never answers", Delivery::Hang, Content::Valid},
    {"trickles a byte at a time", Delivery::Trickle, Content::Valid},
    {"malformed", Delivery::Length, Content::Garbage},
    {"malformed and chunked", Delivery::Chunked, Content::Garbage},
    {"redirects to a local file", Delivery::RedirectToFile, Content::Valid},
    {"redirects to itself", Delivery::RedirectToItself, Content::Valid},
    {"redirects to an endless chunked body", Delivery::RedirectToEndless, Content::Valid},
    {"a gzip bomb with its length", Delivery::GzipBomb, Content::Valid},
    {"control characters in its texts", Delivery::Length, Content::Controls},
};

// Appends "word " until the text reaches `bytes`, so it can overshoot by up to four bytes.
// 5,000,000 and 3,000,000 are multiples of five, so those calls come out exact.
std::string words(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes)
        text += "word ";
    return text;
}

// Holds a CR LF pair followed by a line shaped like a header, every byte from 1 through 31, and
// then two characters beyond ASCII before `end`. The loop starts at 1, so no NUL is included.
const std::string kControls = [] {
    std::string text = "Fixed\r\nX-Injected: yes\r\n";
    for (char c = 1; c < 0x20; ++c)
        text += c;
    return text + "\u202e\u2066end";
}();

// Since 37 is odd, each run of 256 steps covers every byte value once: 4096 bytes make 16 such
// runs. They follow an opened JSON object and array, so the body begins like JSON and never
// parses.
QByteArray garbage() {
    QByteArray bytes;
    for (int i = 0; i < 4096; ++i)
        bytes += char(i * 37 % 256);
    return "{\"headline\": [[[" + bytes;
}

// Where the endless body a redirect leads to lies.
const QByteArray kEndless = "/endless";

// Compact JSON text of `json`, as the body of an answer.
QByteArray bytes(const Json& json) {
    return QByteArray::fromStdString(json.dump());
}

// What one of the models talks to: the paths it asks, each answer's body for it, and one run.
struct Target {
    // Every one of these paths gets the row's hostile answer.
    QList<QByteArray> paths;
    // Paths that answer properly whatever the row, with these bodies.
    QList<std::pair<QByteArray, QByteArray>> steady;
    // The body a row's content maps to for this target. It is not called for Endless content or
    // for deliveries that return before the body is set.
    std::function<QByteArray(Content)> body;
    // Starts the model's request; `done` gets what went wrong with its outcome, empty when it
    // stayed within its bounds.
    std::function<void(HostileHttpServer&, QObject* context, std::function<void(QString)> done)>
        run;
};

// Builds the answer one path gets in a row. Hang, the redirects and the gzip bomb return at once.
// Chunked and Trickle only set how the body goes out, then fall through to the content below.
HostileHttpServer::Answer answerFor(const HostileAnswer& hostile, const Target& target,
                                    HostileHttpServer& server, const QByteArray& path) {
    HostileHttpServer::Answer answer;
    switch (hostile.delivery) {
        case Delivery::Hang:
            answer.hang = true;
            return answer;
        // A redirect to a scheme other than HTTP. The app's outcome still has to arrive within its
        // bounds.
        case Delivery::RedirectToFile:
            answer.status = 302;
            answer.headers = {{"Location", "file:///etc/passwd"}};
            return answer;
        // Points back at the same path, so a client that follows redirects without a cap loops
        // forever.
        case Delivery::RedirectToItself:
            answer.status = 302;
            answer.headers = {{"Location", server.url(path).toEncoded()}};
            return answer;
        // runTable serves kEndless in every row, so this target always exists.
        case Delivery::RedirectToEndless:
            answer.status = 302;
            answer.headers = {{"Location", server.url(kEndless).toEncoded()}};
            return answer;
        case Delivery::GzipBomb: {
            // Static, so the stream is built once for every row and every target. The structured
            // binding copies the pair into `head` and `unit`.
            static const auto [head, unit] = HostileHttpServer::endlessGzip();
            answer.headers = {{"Content-Encoding", "gzip"}};
            answer.prefix = head;
            answer.body = unit;
            // Rounds a megabyte down to whole units so the stream ends between units. With a
            // 3000-byte unit, 1,000,000 % 3000 = 1000, so 999,000 bytes are sent.
            answer.madeUpBytes = 1'000'000 - 1'000'000 % unit.size();
            return answer;
        }
        case Delivery::Chunked:
            answer.chunked = true;
            break;
        case Delivery::Trickle:
            answer.trickle = 100ms;
            break;
        case Delivery::Length:
            break;
    }
    // A gigabyte made of the single byte "x" repeated. The server makes it up as it sends, so the
    // test never holds it in memory.
    if (hostile.content == Content::Endless) {
        answer.madeUpBytes = kGigabyte;
        answer.body = "x";
    } else {
        answer.body = target.body(hostile.content);
    }
    return answer;
}

// Reads the VmHWM line, for example "VmHWM:   51200 kB". It drops the six-character label, takes
// the first number and turns kilobytes into bytes: 51200 × 1024 = 52,428,800. It returns 0 where
// the file or the line is missing.
qint64 peakMemory() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Each row gets a fresh server, so connections, counts and answers never carry over. The server's
// destructor at the end of each pass ends whatever is still open.
void runTable(const Target& target) {
    const qint64 memoryBefore = peakMemory();
    for (const HostileAnswer& hostile : kAnswers) {
        SCOPED_TRACE(hostile.name);
        HostileHttpServer server;
        for (const QByteArray& path : target.paths)
            server.serve(path, answerFor(hostile, target, server, path));
        // The chunked gigabyte that RedirectToEndless leads to.
        HostileHttpServer::Answer endless;
        endless.madeUpBytes = kGigabyte;
        endless.chunked = true;
        server.serve(kEndless, endless);
        for (const auto& [path, body] : target.steady) {
            HostileHttpServer::Answer steady;
            steady.body = body;
            server.serve(path, steady);
        }
        // Started before the request, so the probe measures every stall the request causes.
        EventLoopProbe probe;
        QElapsedTimer clock;
        clock.start();
        std::optional<QString> problem;
        {
            QObject context;
            target.run(server, &context, [&](QString found) { problem = found; });
            ASSERT_TRUE(waitUntil([&] { return problem.has_value(); }, 60s));
        }
        // Measured after the context is gone, so teardown time counts too.
        EXPECT_LT(clock.elapsed(), std::chrono::milliseconds(kEnds).count());
        // Nothing reads on in the background: the server sees every connection end (one that
        // never answers waits on its own).
        if (hostile.delivery != Delivery::Hang) {
            EXPECT_TRUE(waitUntil([&] { return server.openConnections() == 0; }, kEnds));
        }
        // The ASSERT above returned from runTable unless `problem` was set, so dereferencing it
        // here is valid.
        EXPECT_TRUE(problem->isEmpty()) << problem->toStdString();
        EXPECT_LT(probe.longestStall(), kLongestStall)
            << "the event loop stalled " << probe.longestStall().count() << " ms";
    }
    // VmHWM never falls, so this difference is the growth of the peak across all twelve rows
    // together.
    EXPECT_LT(peakMemory() - memoryBefore, kMemoryGrowth)
        << "peak memory grew " << (peakMemory() - memoryBefore) / (1024 * 1024) << " MB";
}

}  // namespace

TEST(HostileServer, TheLanguageModel) {
    Target target;
    target.paths = {"/v1/chat/completions"};
    // Answers properly in every row, naming the model "any" that the config below asks for.
    target.steady = {{"/v1/models", bytes(Json{{"data", Json::array({{{"id", "any"}}})}})}};
    // Wraps `content` as the assistant message's text in a single choice. The summary itself
    // travels as a JSON string inside that text.
    const auto completion = [](const std::string& content) {
        return bytes(
            Json{{"choices",
                  Json::array({Json{{"index", 0},
                                    {"message", {{"role", "assistant"}, {"content", content}}},
                                    {"finish_reason", "stop"}}})}});
    };
    target.body = [completion](Content content) {
        switch (content) {
            case Content::HugeText:
                // A 5 MB headline that the outcome has to cut down to Summarizer::kHeadlineLength.
                return completion(Json{
                    {"headline", words(5'000'000)},
                    {"points", {"a"}},
                    {"yourTurn", ""}}.dump());
            case Content::Controls:
                return completion(
                    Json{{"headline", kControls}, {"points", {kControls}}, {"yourTurn", kControls}}
                        .dump());
            case Content::Garbage:
                return garbage();
            default:
                return completion(
                    Json{{"headline", "Done"}, {"points", {"a"}}, {"yourTurn", ""}}.dump());
        }
    };
    // Each timeout is 3 s, far below kEnds, so any row that runs to its deadline still ends in
    // time. The model is parented to `context` and goes with it.
    target.run = [](HostileHttpServer& server, QObject* context, auto done) {
        LocalModelServer::Config config;
        config.address = server.url("/v1");
        config.modelName = QStringLiteral("any");
        config.callTimeout = 3s;
        config.probeTimeout = 3s;
        auto* model = new LocalModelServer(config, context);
        auto call = Summarizer::summarize(
            *model, QStringLiteral("The agent's answer."), [done](Summarizer::Outcome outcome) {
                const auto* summary = std::get_if<AnswerSummary>(&outcome);
                // A failure passes as long as its message stays under 400 characters, so a huge or
                // garbled body is not echoed back in full.
                if (!summary) {
                    const QString message = std::get<LanguageModel::Failure>(outcome).message;
                    return done(message.size() < 400 ? QString() : QStringLiteral("long failure"));
                }
                QString problem;
                // The control-character row puts CR LF in the headline, so a newline left in it
                // counts as a problem, just as an overlong headline does.
                if (summary->headline.size() > Summarizer::kHeadlineLength ||
                    summary->headline.contains(QLatin1Char('\n')))
                    problem = QStringLiteral("headline of %1 characters or lines")
                                  .arg(summary->headline.size());
                for (const QString& point : summary->points)
                    if (point.size() > Summarizer::kPointLength)
                        problem = QStringLiteral("a long point");
                done(problem);
            });
        // When runTable's context is destroyed, a call still under way is cancelled. The call is
        // captured by value, so the lambda does not depend on this scope.
        QObject::connect(context, &QObject::destroyed, [call] { call->cancel(); });
    };
    runTable(target);
}

TEST(HostileServer, TheUsageEndpoint) {
    Target target;
    target.paths = {"/api/oauth/usage"};
    target.body = [](Content content) {
        // Every content variant starts from this valid window and adds or replaces parts of it.
        Json answer{{"five_hour", {{"utilization", 42.5}, {"resets_at", nullptr}}}};
        switch (content) {
            case Content::HugeText:
                answer["filler"] = words(3'000'000);
                return bytes(answer);
            case Content::Controls:
                answer["limits"] =
                    Json::array({Json{{"kind", "weekly_scoped"},
                                      {"percent", 12},
                                      {"scope", {{"model", {{"display_name", kControls}}}}}}});
                return bytes(answer);
            case Content::Garbage:
                return garbage();
            default:
                return bytes(answer);
        }
    };
    target.run = [](HostileHttpServer& server, QObject* context, auto done) {
        // The login reader and the clock are fixed lambdas, so every request carries the same
        // token and the current UTC time.
        auto* usage = new ClaudeUsage(
            server.url("/"),
            [](const QDateTime&) {
                return ClaudeLoginRead(ClaudeToken{"token", std::nullopt});
            },
            [] { return QDateTime::currentDateTimeUtc(); }, context);
        usage->setDeadline(3s);
        usage->fetch(
            ClaudeToken{QStringLiteral("token"), std::nullopt}, [done](const ClaudeFetch& fetched) {
                // Any fetch result passes as long as it yields no more than three windows.
                done(fetched.usage.windows.size() <= 3 ? QString() : QStringLiteral("windows"));
            });
    };
    runTable(target);
}

TEST(HostileServer, TheKnowledgeBase) {
    Target target;
    target.paths = {"/sparql"};
    target.body = [](Content content) {
        const auto answer = [](const std::string& name) {
            // One SPARQL-style result binding. The huge and control-character rows only change
            // `name`.
            const Json binding{{"name", {{"value", name}}},
                               {"links", {{"value", "3"}}},
                               {"site", {{"value", "https://example.org/"}}}};
            return bytes(Json{{"results", {{"bindings", Json::array({binding})}}}});
        };
        switch (content) {
            case Content::HugeText:
                return answer(words(3'000'000));
            case Content::Controls:
                return answer(kControls);
            case Content::Garbage:
                return garbage();
            default:
                return answer("Qt");
        }
    };
    target.run = [](HostileHttpServer& server, QObject* context, auto done) {
        WebIconFinder::Settings settings;
        // Only the knowledge base points at the hostile server. The request and resource timeouts
        // are 3 s and 4 s, both below kEnds.
        settings.knowledgeBase = server.url("/sparql");
        settings.fetching.requestTimeout = 3s;
        settings.fetching.resourceTimeout = 4s;
        auto* finder = new WebIconFinder(settings, context);
        // A lookup of one name passes as long as it yields at most one entity.
        finder->lookUp({QStringLiteral("Qt")}, context, [done](QList<WebIconFinder::Entity> found) {
            done(found.size() <= 1 ? QString() : QStringLiteral("entities"));
        });
    };
    runTable(target);
}

TEST(HostileServer, ALogosSite) {
    Target target;
    // The page and both fallback icon paths all get the same hostile answer in a row.
    target.paths = {"/", "/apple-touch-icon.png", "/favicon.ico"};
    target.body = [](Content content) {
        switch (content) {
            case Content::HugeText:
                // An unclosed title of 3 MB, so the page never reaches an icon link.
                return QByteArray::fromStdString("<html><head><title>" + words(3'000'000));
            case Content::Controls:
                // The icon address carries CR LF, a header-shaped line and every control byte.
                return QByteArray::fromStdString("<html><head><link rel=icon href='/" + kControls +
                                                 "'></head></html>");
            case Content::Garbage:
                return garbage();
            default:
                // In the valid rows even "/" answers with a 64 × 64 PNG.
                return icontest::png(64, 64);
        }
    };
    target.run = [](HostileHttpServer& server, QObject* context, auto done) {
        WebIconFinder::Settings settings;
        settings.fetching.requestTimeout = 3s;
        settings.fetching.resourceTimeout = 4s;
        auto* finder = new WebIconFinder(settings, context);
        // Finding no icon passes; an icon that is found must be smaller than
        // IconNormalizer::kMostBytes.
        finder->icon(server.url("/"), context, [done](std::optional<WebIconFinder::SiteIcon> icon) {
            done(!icon || icon->png.size() < IconNormalizer::kMostBytes ? QString()
                                                                        : QStringLiteral("icon"));
        });
    };
    runTable(target);
}
