// One piece of work for the language model (a request, and the retry that may follow it) that its
// owner can cancel as a whole: a cancelled call ends its request in flight, and a request it is
// asked to send afterwards ends at once as cancelled. Held by shared pointer; the answers'
// callbacks keep it alive until they ran. GUI thread.
#pragma once

#include <QPointer>

#include <memory>
#include <optional>

#include "Platform/LanguageModel.hpp"

class ModelCall : public std::enable_shared_from_this<ModelCall> {
  public:
    static std::shared_ptr<ModelCall> on(LanguageModel& model);

    // Sends `request`; `done` runs once, from the event loop, unless the model is destroyed first.
    void send(const LanguageModel::Request& request, LanguageModel::Done done);
    void cancel();
    bool isCancelled() const { return m_cancelled; }

  private:
    explicit ModelCall(LanguageModel& model) : m_model(&model) {}

    QPointer<LanguageModel> m_model;
    std::optional<quint64> m_request;
    bool m_cancelled = false;
};
