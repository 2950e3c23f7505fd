// A language model that is never there: the app's model until a backend is given, and the model of
// tests in which none may answer. Every request fails with FailureKind::Other. GUI thread.
#pragma once

#include "Platform/LanguageModel.hpp"

class NoLanguageModel final : public LanguageModel {
  public:
    explicit NoLanguageModel(Availability reason = Availability::NoServer,
                             QObject* parent = nullptr);

    Availability availability() const override { return m_reason; }
    void refreshAvailability() override {}
    quint64 respond(const Request& request, Done done) override;
    void cancel(quint64) override {}

  private:
    Availability m_reason;
    quint64 m_next = 0;
};
