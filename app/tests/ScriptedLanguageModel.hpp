// A language model for tests: it answers each request with the next scripted answer (an object or
// a failure), or with what `responder` makes of the request, later, as a real model does, and keeps
// every request it was given. A request with no answer waits until `answerNext` or `cancel`. Test
// thread only.
#pragma once

#include <QTimer>

#include <deque>
#include <map>
#include <optional>

#include "Platform/LanguageModel.hpp"

class ScriptedLanguageModel final : public LanguageModel {
  public:
    explicit ScriptedLanguageModel(Availability availability = Availability::Available)
        : m_availability(availability) {}

    Availability availability() const override { return m_availability; }
    void refreshAvailability() override {}

    quint64 respond(const Request& request, Done done) override {
        requests.push_back(request);
        const quint64 id = ++m_next;
        m_waiting.emplace(id, std::move(done));
        if (responder) {
            if (std::optional<Answer> answer = responder(request))
                finish(id, std::move(*answer));
        } else if (!answers.empty()) {
            answerNext();
        }
        return id;
    }
    void cancel(quint64 id) override {
        ++cancelled;
        finish(id, Failure{FailureKind::Cancelled, QStringLiteral("Cancelled.")});
    }

    // Gives the oldest waiting request the next scripted answer.
    void answerNext() {
        if (m_waiting.empty() || answers.empty())
            return;
        const quint64 id = m_waiting.begin()->first;
        Answer answer = answers.front();
        answers.pop_front();
        finish(id, std::move(answer));
    }
    void script(const nlohmann::ordered_json& object) { answers.push_back(object); }
    void fail(const QString& message) { answers.push_back(Failure{FailureKind::Other, message}); }

    // Answers by request when set; none leaves the request waiting.
    std::function<std::optional<Answer>(const Request&)> responder;
    std::deque<Answer> answers;
    std::vector<Request> requests;
    int cancelled = 0;

  private:
    void finish(quint64 id, Answer answer) {
        const auto found = m_waiting.find(id);
        if (found == m_waiting.end())
            return;
        Done done = std::move(found->second);
        m_waiting.erase(found);
        QTimer::singleShot(0, this, [done, answer] { done(answer); });
    }

    Availability m_availability;
    quint64 m_next = 0;
    std::map<quint64, Done> m_waiting;
};
