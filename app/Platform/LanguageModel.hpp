// The language model that assessments, summaries and icon suggestions ask, behind one narrow class
// so that the backend can change: whether the model can be used now, and one request for a JSON
// object of a given schema (guided generation). The app's backend is a local model server on the
// loopback interface; tests put a scripted server or a fake in its place.
//
// Each request stands alone (its own instructions, no conversation). GUI thread: calls, answers
// and the change signal.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <nlohmann/json.hpp>
#include <variant>

class LanguageModel : public QObject {
    Q_OBJECT

  public:
    enum class Availability {
        Available,
        NoServer,  // nothing answers at the model's address
        NoModel,   // the server answers, but offers no model (or not the one named)
        NotReady,  // the server answers, but is still loading its model
        // Something at the model's address took the connection but answered wrongly (hung up,
        // sent too little, garbage or an error) or not in time. It may do better next time, so
        // the model is still asked; each request that finds it so says what went wrong.
        Faulty,
        Other,
    };

    enum class FailureKind {
        ContextExceeded,  // the prompt does not fit the model's context
        NotOfSchema,      // the answer is not an object of the schema; the message says how
        Cancelled,
        TimedOut,
        Other,
    };
    struct Failure {
        FailureKind kind = FailureKind::Other;
        QString message;
    };

    struct Request {
        QString instructions;
        QString prompt;
        // A JSON schema of the answer: an object whose properties come in the order the model
        // writes them, with their descriptions, text lengths (maxLength), list counts (minItems,
        // maxItems) and enums.
        nlohmann::ordered_json schema;
        double temperature = 0.2;
        int maxTokens = 350;
    };
    // The answer object, checked against the request's schema and cut to its bounds (`maxLength`,
    // `maxItems`), or why there is none.
    using Answer = std::variant<nlohmann::ordered_json, Failure>;
    using Done = std::function<void(Answer)>;

    using QObject::QObject;

    // The availability last seen; `refreshAvailability` asks again and signals a change.
    virtual Availability availability() const = 0;
    virtual void refreshAvailability() = 0;
    // The host the model runs on when that is not this computer (the user chose a server
    // elsewhere on purpose), so views never say that nothing leaves the computer; empty otherwise.
    virtual QString remoteHost() const { return {}; }
    // The models the server offers, as it last listed them; empty when unknown.
    virtual QStringList models() const { return {}; }
    // Sends one request; `done` runs exactly once, on the GUI thread, and never inside this call.
    // The id names the request for `cancel`.
    virtual quint64 respond(const Request& request, Done done) = 0;
    // Ends a request in flight: its `done` runs with a Cancelled failure. Unknown or finished ids
    // are ignored.
    virtual void cancel(quint64 id) = 0;

  Q_SIGNALS:
    void availabilityChanged();
};
