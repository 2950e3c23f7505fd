#include "Platform/NoLanguageModel.hpp"

#include <QTimer>

NoLanguageModel::NoLanguageModel(Availability reason, QObject* parent)
    : LanguageModel(parent), m_reason(reason) {}

quint64 NoLanguageModel::respond(const Request&, Done done) {
    // The answer comes later, as a real model's does, so callers see one order.
    QTimer::singleShot(0, this, [done = std::move(done)] {
        done(Failure{FailureKind::Other, QStringLiteral("No language model is available.")});
    });
    return ++m_next;
}
