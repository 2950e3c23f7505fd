/*
 * Wraps the model's respond-and-cancel interface, so that one cancel stops the request in flight
 * and turns any later send into a cancelled failure. The pending request's id is held only while
 * it runs.
 */
#include "Model/Assessments/ModelCall.hpp"

#include <QCoreApplication>
#include <QTimer>

std::shared_ptr<ModelCall> ModelCall::on(LanguageModel& model) {
    // The constructor is private, so the object is built with new; make_shared could not reach the
    // constructor.
    return std::shared_ptr<ModelCall>(new ModelCall(model));
}

void ModelCall::send(const LanguageModel::Request& request, LanguageModel::Done done) {
    if (!m_model)
        return;
    if (m_cancelled) {
        // The failure is posted through the event loop, so done never runs inside send. Because
        // the timer is bound to the model, it is dropped if the model goes first.
        QTimer::singleShot(0, m_model, [done = std::move(done)] {
            done(LanguageModel::Failure{LanguageModel::FailureKind::Cancelled,
                                        QCoreApplication::translate("ModelCall", "Cancelled.")});
        });
        return;
    }
    m_request = m_model->respond(
        request, [self = shared_from_this(), done = std::move(done)](LanguageModel::Answer answer) {
            // The answer clears the id first, so a later cancel cannot cancel a finished request.
            self->m_request.reset();
            done(std::move(answer));
        });
}

void ModelCall::cancel() {
    m_cancelled = true;
    if (m_model && m_request)
        m_model->cancel(*std::exchange(m_request, std::nullopt));
}
