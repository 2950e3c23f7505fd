// The local model server backend against a scripted server on loopback: availability from the
// model list, what one request sends, how each kind of reply, error, delay and malformed answer
// ends, and the addresses it talks to.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "AppModelTestSupport.hpp"
#include "LinkTestSupport.hpp"
#include "Platform/LocalModelServer.hpp"
#include "ScriptedModelServer.hpp"

using linktest::waitUntil;
using namespace std::chrono_literals;
using Json = nlohmann::ordered_json;
using Availability = LanguageModel::Availability;
using Kind = LanguageModel::FailureKind;

namespace {

// Ordered JSON keeps the keys in the order written here; the request test compares dumps to check
// that order reaches the server, and the title "Risk" appears in one failure message.
Json riskSchema() {
    return Json{{"type", "object"},
                {"properties",
                 {{"risk", {{"title", "Risk"}, {"type", "string"}, {"enum", {"low", "high"}}}},
                  {"risks",
                   {{"type", "array"},
                    {"description", "What could go wrong"},
                    {"items", {{"type", "string"}}},
                    {"minItems", 0},
                    {"maxItems", 3}}}}},
                {"required", {"risk", "risks"}},
                {"additionalProperties", false}};
}

// Instructions, prompt, schema, temperature 0.2 and 350 as the token limit: the values the request
// test finds in the body.
LanguageModel::Request request() {
    return {QStringLiteral("Be brief."), QStringLiteral("Assess this."), riskSchema(), 0.2, 350};
}

// An empty model name lets the backend take the server's first listed model; tests that need a
// time-out shorten the 20 s call timeout themselves.
LocalModelServer::Config configFor(const QUrl& address, const QString& model = QString()) {
    LocalModelServer::Config config;
    config.address = address;
    config.modelName = model;
    config.callTimeout = 20s;
    return config;
}

// A closed port on loopback: nothing answers there.
QUrl nothingListening() {
    // The server listens on a free port and is destroyed on return, so the returned address has
    // nothing behind it.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return QUrl(QStringLiteral("http://127.0.0.1:%1/v1").arg(server.serverPort()));
}

// Availability changes only while the event loop runs, so this spins it for up to 20 s.
bool settled(LocalModelServer& model, Availability expected) {
    return waitUntil([&] { return model.availability() == expected; }, 20s);
}

// When no answer comes within 60 s the EXPECT records the miss, and an Other failure is returned
// so the caller can still inspect something.
LanguageModel::Answer ask(LanguageModel& model, const LanguageModel::Request& r = request()) {
    std::optional<LanguageModel::Answer> answer;
    model.respond(r, [&](LanguageModel::Answer a) { answer = std::move(a); });
    EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }, 60s));
    return answer.value_or(LanguageModel::Failure{Kind::Other, QStringLiteral("no answer")});
}

// Null when the answer is the JSON object and not a failure.
const LanguageModel::Failure* failure(const LanguageModel::Answer& answer) {
    return std::get_if<LanguageModel::Failure>(&answer);
}

}  // namespace

TEST(LocalModelServer, AvailabilityFollowsTheServersModelList) {
    using Reply = ScriptedModelServer::Reply;
    // An empty `listReply` means the server answers its model list from `models`; an empty
    // `wanted` names no model, and `inUse` is the model expected in use.
    struct Case {
        const char* name;
        QStringList models;
        std::optional<Reply> listReply;
        QString wanted;
        Availability expected;
        QString inUse;
    };
    const Case cases[] = {
        {"the first listed model when none is named",
         {"qwen", "llama"},
         {},
         "",
         Availability::Available,
         "qwen"},
        {"the named model when it is listed",
         {"qwen", "llama"},
         {},
         "llama",
         Availability::Available,
         "llama"},
        {"a named model the server lacks", {"qwen"}, {}, "llama", Availability::NoModel, ""},
        {"a server with no model at all", {}, {}, "", Availability::NoModel, ""},
        {"a server still loading its model",
         {},
         Reply{503, R"({"error":{"message":"Loading model"}})"},
         "",
         Availability::NotReady,
         ""},
        {"a server answering an error", {}, Reply{500, "boom"}, "", Availability::Faulty, ""},
        {"a list that is no list",
         {},
         Reply{200, R"({"models": 3})"},
         "",
         Availability::Faulty,
         ""},
    };
    // Each case gets a fresh server and model; exactly one list request shows that the model
    // probes once on its own at construction.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModelServer server;
        server.setModels(c.models);
        server.setModelsReply(c.listReply);
        LocalModelServer model(configFor(server.address(), c.wanted));
        ASSERT_TRUE(waitUntil([&] { return server.modelListRequests() == 1; }));
        EXPECT_TRUE(settled(model, c.expected)) << int(model.availability());
        EXPECT_EQ(model.modelInUse(), c.inUse);
        // The models reported are the server's list even when the wanted model is not in it.
        EXPECT_EQ(model.models(), c.models);
    }

    LocalModelServer nobody(configFor(nothingListening()));
    EXPECT_TRUE(settled(nobody, Availability::NoServer));
}

// The model may end while the event loop still holds the delete of its last answered probe
// (ended here right as the answer is heard, before the loop turns again). Both answers change
// the availability from its first value, NoServer.
TEST(LocalModelServer, EndsWhileAnAnsweredProbeWaitsToBeDeleted) {
    // A 200 leads to Available and a 500 to Faulty; both differ from NoServer, so
    // availabilityChanged fires in each case.
    for (const int status : {200, 500}) {
        SCOPED_TRACE(status);
        ScriptedModelServer server;
        server.setModels({QStringLiteral("qwen")});
        if (status != 200)
            server.setModelsReply(ScriptedModelServer::Reply{status, "boom"});
        auto model = std::make_unique<LocalModelServer>(configFor(server.address()));
        // This local loop ends on the first availability change, or after 20 s, so the model is
        // destroyed before the outer loop can run the probe's pending delete.
        QEventLoop answered;
        QObject::connect(model.get(), &LanguageModel::availabilityChanged, &answered,
                         &QEventLoop::quit);
        QTimer::singleShot(20s, &answered, &QEventLoop::quit);
        answered.exec();
        // Guards against the 20 s timer, rather than the signal, having ended the loop.
        ASSERT_NE(model->availability(), Availability::NoServer);
        model.reset();
    }
}

TEST(LocalModelServer, ARequestSendsTheInstructionsThePromptWithItsSchemaAndTheOptions) {
    ScriptedModelServer server;
    server.enqueue(ScriptedModelServer::answer({{"risk", "low"}, {"risks", {"none"}}}));
    LocalModelServer model(configFor(server.address()));

    const LanguageModel::Answer answer = ask(model);
    ASSERT_FALSE(failure(answer)) << failure(answer)->message.toStdString();
    EXPECT_EQ(std::get<Json>(answer), (Json{{"risk", "low"}, {"risks", {"none"}}}));

    ASSERT_EQ(server.chats().size(), 1);
    const Json body = server.chats()[0];
    // No model is named, so the name sent comes from the scripted server's own list.
    EXPECT_EQ(body["model"], "scripted-model");
    EXPECT_EQ(body["messages"][0], (Json{{"role", "system"}, {"content", "Be brief."}}));
    EXPECT_EQ(body["messages"][1]["role"], "user");
    // The prompt is followed by a fixed sentence and the compact dump of the schema.
    EXPECT_EQ(server.prompt(0),
              "Assess this.\n\nAnswer with one JSON object that follows this JSON schema:\n" +
                  QString::fromStdString(riskSchema().dump()));
    EXPECT_DOUBLE_EQ(body["temperature"].get<double>(), 0.2);
    EXPECT_EQ(body["max_tokens"], 350);
    EXPECT_EQ(body["stream"], false);
    EXPECT_EQ(body["response_format"]["type"], "json_schema");
    EXPECT_EQ(body["response_format"]["json_schema"]["schema"].dump(), riskSchema().dump())
        << "the schema keeps its property order";
}

TEST(LocalModelServer, EveryKindOfReplyEndsInAnAnswerOrAFailureOfItsKind) {
    using S = ScriptedModelServer;
    struct Case {
        const char* name;
        S::Reply reply;
        std::optional<Kind> kind;  // none: an answer
        QString message;           // the failure's message, when it matters
    };
    // One server and one model serve every case; each case queues the one reply its request will
    // get.
    const Case cases[] = {
        {"an answer in a fenced block",
         S::text("```json\n{\"risk\":\"high\",\"risks\":[]}\n```"),
         {},
         ""},
        {"an answer after some words", S::text("Sure: {\"risk\":\"high\",\"risks\":[]}"), {}, ""},
        {"a prompt beyond the context (llama.cpp)", S::contextExceeded(), Kind::ContextExceeded,
         ""},
        {"a prompt beyond the context (OpenAI)",
         S::error(400, "too long", "context_length_exceeded"), Kind::ContextExceeded, ""},
        {"malformed JSON", S::text("{\"risk\": \"low\", \"risks\": [ "), Kind::NotOfSchema,
         "The model's answer is not JSON."},
        {"an answer cut at the token limit", S::text("{\"risk\": \"low\", \"ri", "length"),
         Kind::NotOfSchema, "The model's answer was cut off before it was complete."},
        {"a risk outside the three", S::answer({{"risk", "severe"}, {"risks", Json::array()}}),
         Kind::NotOfSchema, "Unexpected value \"severe\" for Risk"},
        {"a missing property", S::answer({{"risk", "low"}}), Kind::NotOfSchema,
         "The model's answer has no \"risks\"."},
        {"a list of the wrong kind", S::answer({{"risk", "low"}, {"risks", {1, 2}}}),
         Kind::NotOfSchema, "The model's answer has a value of the wrong kind for \"risks\"."},
        {"an answer that is no object", S::text("[1, 2]"), Kind::NotOfSchema,
         "The model's answer is not a JSON object."},
        {"an empty answer", S::text(""), Kind::NotOfSchema, "The model gave no answer."},
        {"a server error", S::error(500, "out of memory"), Kind::Other,
         "The local model server answered with an error: out of memory"},
        {"a redirect elsewhere", S::Reply{302, ""}, Kind::Other,
         "The local model server answered with a redirect, which Pivra doesn't follow."},
        {"a hang-up without a word", S::raw(""), Kind::Other,
         "The local model server at %1 answered wrongly: Empty reply from server"},
    };
    ScriptedModelServer server;
    LocalModelServer model(configFor(server.address()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.enqueue(c.reply);
        const LanguageModel::Answer answer = ask(model);
        if (!c.kind) {
            EXPECT_FALSE(failure(answer)) << failure(answer)->message.toStdString();
            continue;
        }
        ASSERT_TRUE(failure(answer));
        EXPECT_EQ(failure(answer)->kind, *c.kind) << failure(answer)->message.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(failure(answer)->message,
                      QString(c.message).replace("%1", server.address().toString()));
        }
    }
    // Failed answers leave the availability as it was and do not count as a missing server.
    EXPECT_TRUE(settled(model, Availability::Available))
        << "a server that failed one answer is not taken for gone";
}

// Something that takes the connection and then fails is not a missing server: it is faulty, is
// asked again on every request, and the request says what it did, naming its address.
TEST(LocalModelServer, AServerThatAnswersItsModelListWronglyOrNotAtAllIsFaultyAndNamed) {
    using Reply = ScriptedModelServer::Reply;
    // This reply never answers; with the 1 s probe timeout it produces the "within 1 seconds"
    // message.
    Reply silent;
    silent.hang = true;
    struct Case {
        const char* name;
        Reply listReply;
        QString said;  // after "The local model server at <address> "
    };
    const Case cases[] = {
        {"hangs up without a word", ScriptedModelServer::raw(""),
         "answered wrongly: Empty reply from server"},
        // The client takes a head cut short for an empty answer.
        {"closes early, in its head",
         ScriptedModelServer::raw("HTTP/1.1 200 OK\r\nContent-Type: appli"),
         "sent a model list Pivra can't read."},
        {"sends less than it announced",
         ScriptedModelServer::raw("HTTP/1.1 200 OK\r\nContent-Length: 400\r\n\r\n{\"data\": ["),
         "answered wrongly: "},
        {"answers garbage", ScriptedModelServer::raw("\x01\x02garbage\r\n\r\n"),
         "answered wrongly: "},
        {"answers a list that is no list", Reply{200, R"({"models": 3})"},
         "sent a model list Pivra can't read."},
        {"answers an error", ScriptedModelServer::error(500, "model crashed"),
         "answered with an error: model crashed"},
        {"never answers", silent, "didn't answer within 1 seconds."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedModelServer server;
        server.setModelsReply(c.listReply);
        LocalModelServer::Config config = configFor(server.address());
        // Keeps the case that never answers down to about a second.
        config.probeTimeout = 1s;
        LocalModelServer model(config);
        EXPECT_TRUE(settled(model, Availability::Faulty)) << int(model.availability());

        const LanguageModel::Answer answer = ask(model);
        ASSERT_TRUE(failure(answer));
        const QString said = failure(answer)->message;
        EXPECT_TRUE(said.startsWith("The local model server at " + server.address().toString() +
                                    " " + c.said))
            << said.toStdString();
        // One list request from the start-up probe, and one more because the request looks again
        // while the server is Faulty.
        EXPECT_EQ(server.modelListRequests(), 2) << "the request asked the list again";
        EXPECT_EQ(model.availability(), Availability::Faulty);
    }
}

TEST(LocalModelServer, ACallThatNeverEndsTimesOutAndACancelledOneEndsAtOnce) {
    ScriptedModelServer server;
    // The default reply holds each chat without ending it, so only the timeout or a cancel can end
    // the call.
    server.setDefaultReply(ScriptedModelServer::Reply{200, "", 0ms, true});
    LocalModelServer::Config config = configFor(server.address());
    config.callTimeout = 1s;
    LocalModelServer model(config);

    const LanguageModel::Answer late = ask(model);
    ASSERT_TRUE(failure(late));
    EXPECT_EQ(failure(late)->kind, Kind::TimedOut);
    EXPECT_EQ(failure(late)->message, "The local model didn't answer within 1 seconds.");

    // A 60 s timeout leaves the cancel, not a time-out, to end the second call.
    config.callTimeout = 60s;
    model.setConfig(config);
    std::optional<LanguageModel::Answer> cancelled;
    int calls = 0;
    const quint64 id = model.respond(request(), [&](LanguageModel::Answer a) {
        ++calls;
        cancelled = std::move(a);
    });
    // Two chats, the timed-out one and this one: waiting makes sure this request reached the
    // server before it is cancelled.
    ASSERT_TRUE(waitUntil([&] { return server.chats().size() == 2; }));
    model.cancel(id);
    EXPECT_FALSE(cancelled) << "the answer comes from the event loop";
    ASSERT_TRUE(waitUntil([&] { return cancelled.has_value(); }));
    EXPECT_EQ(failure(*cancelled)->kind, Kind::Cancelled);
    // Cancelling an id that has already ended must do nothing; the 200 ms wait gives any stray
    // callback time to show up.
    model.cancel(id);
    waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(calls, 1) << "a request ends once";
}

TEST(LocalModelServer, AServerThatGoesAwayOrLoadsChangesTheAvailabilityAndOneThatComesIsFound) {
    auto server = std::make_unique<ScriptedModelServer>();
    const QUrl address = server->address();
    LocalModelServer::Config config = configFor(address);
    config.probeInterval = 1h;  // only requests look again
    LocalModelServer model(config);
    ASSERT_TRUE(settled(model, Availability::Available));
    // Counts only the changes after the model has settled on Available.
    QSignalSpy changes(&model, &LanguageModel::availabilityChanged);

    server->enqueue(ScriptedModelServer::Reply{503, R"({"error":{"message":"Loading model"}})"});
    const LanguageModel::Answer loading = ask(model);
    EXPECT_EQ(failure(loading)->message,
              "The local model is still loading. Try again in a moment.");
    EXPECT_EQ(model.availability(), Availability::NotReady);

    // Destroying the server closes its port, so the next request finds no one there.
    server.reset();
    const LanguageModel::Answer gone = ask(model);
    ASSERT_TRUE(failure(gone));
    EXPECT_EQ(failure(gone)->message,
              "The local model server at " + address.toString() + " doesn't answer.");
    EXPECT_EQ(model.availability(), Availability::NoServer);
    // Two changes: Available to NotReady, then NotReady to NoServer.
    EXPECT_EQ(changes.count(), 2);

    // A request while nothing answers looks at the list first, so a server started since is used.
    ScriptedModelServer again(std::chrono::minutes(4), quint16(address.port()));
    again.enqueue(ScriptedModelServer::answer({{"risk", "low"}, {"risks", Json::array()}}));
    EXPECT_FALSE(failure(ask(model)));
    EXPECT_EQ(model.availability(), Availability::Available);
}

TEST(LocalModelServer, OnlyHttpAddressesAndLoopbackHostsUnlessChosenOnPurpose) {
    struct Case {
        const char* address;
        bool remoteAllowed;
        bool usable;
    };
    // Loopback hosts (127.x.x.x, localhost, ::1) are usable without permission, and another host
    // only with it; a non-HTTP scheme, a missing scheme or an empty address is never usable.
    const Case cases[] = {
        {"http://127.0.0.1:11434/v1", false, true},
        {"http://127.1.2.3:8080/v1", false, true},
        {"http://localhost:1234/v1", false, true},
        {"http://[::1]:8000/v1", false, true},
        {"https://gpu.example.org/v1", false, false},
        {"https://gpu.example.org/v1", true, true},
        {"http://10.0.0.5:11434/v1", true, true},
        {"ftp://127.0.0.1/v1", true, false},
        {"127.0.0.1:11434", true, false},
        {"", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // `addressProblem` gives nothing when the address is usable, hence the negation.
        EXPECT_EQ(!LocalModelServer::addressProblem(QUrl(c.address), c.remoteAllowed), c.usable);
    }

    // A refused address never reaches the network: every request fails with the reason.
    LocalModelServer model(configFor(QUrl("https://gpu.example.org/v1")));
    EXPECT_TRUE(settled(model, Availability::Other));
    const LanguageModel::Answer refused = ask(model);
    EXPECT_EQ(failure(refused)->message,
              "The model server's address \"https://gpu.example.org/v1\" is not on this computer.");
    EXPECT_TRUE(model.remoteHost() == "gpu.example.org");
}

TEST(LocalModelServer, TheEnvironmentVariableNamesTheAddressInPlaceOfTheSetting) {
    QProcessEnvironment environment;
    // Spaces around the address and the name are trimmed.
    auto config = LocalModelServer::Config::fromSettings(" http://127.0.0.1:11434/v1 ", " qwen ",
                                                         environment);
    EXPECT_EQ(config.address, QUrl("http://127.0.0.1:11434/v1"));
    EXPECT_EQ(config.modelName, "qwen");
    // The variable takes the place of the address in the settings.
    environment.insert("PIVRA_MODEL_URL", "http://127.0.0.1:9999/v1");
    config = LocalModelServer::Config::fromSettings("http://127.0.0.1:11434/v1", "", environment);
    EXPECT_EQ(config.address, QUrl("http://127.0.0.1:9999/v1"));
    EXPECT_TRUE(config.remoteAllowed) << "both are the user's own choice";
}

TEST(LocalModelServer, TheAppsModelFollowsTheAddressAndNameInTheSettings) {
    ScriptedModelServer server;
    server.setModels({"qwen", "llama"});
    apptest::ModelHarness h;
    // Builds the app with the local model server as its language model, which the cast below
    // relies on.
    h.languageModel = &AppModel::Services::localModelServer;
    h.build();
    LanguageModel& model = h.model().languageModel();
    auto& backend = static_cast<LocalModelServer&>(model);
    EXPECT_EQ(backend.config().address, QUrl("http://127.0.0.1:11434/v1")) << "the default";

    // The check right after needs no wait: the new setting reaches the backend's config at once.
    h.model().settings().setLocalModelAddress(server.address().toString());
    EXPECT_EQ(backend.config().address, server.address());
    ASSERT_TRUE(waitUntil([&] { return backend.modelInUse() == "qwen"; }));
    EXPECT_EQ(model.availability(), Availability::Available);
    h.model().settings().setLocalModelName("llama");
    ASSERT_TRUE(waitUntil([&] { return backend.modelInUse() == "llama"; }));
    // A name the server does not list leaves no model to use.
    h.model().settings().setLocalModelName("mistral");
    EXPECT_TRUE(settled(backend, Availability::NoModel));
}
