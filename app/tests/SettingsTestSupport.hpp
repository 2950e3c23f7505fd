// Shared pieces of the settings window's tests: a root model over a defaults file of its own (no
// daemon runs: the panes only read and write settings and stores), a language model whose
// availability the test sets, and lookups of controls by their accessible names.
//
// Test thread only.
#pragma once

#include <QWidget>

#include <memory>

#include "AppModelTestSupport.hpp"
#include "Platform/LanguageModel.hpp"
#include "WidgetTestSupport.hpp"

namespace settingstest {

using namespace apptest;

// A language model that answers nothing; its availability is whatever the test sets.
class ScriptedLanguageModel final : public LanguageModel {
  public:
    Availability availability() const override { return m_availability; }
    void refreshAvailability() override { ++refreshes; }
    quint64 respond(const Request&, Done) override { return 0; }
    void cancel(quint64) override {}

    void setAvailability(Availability availability) {
        m_availability = availability;
        emit availabilityChanged();
    }
    int refreshes = 0;

  private:
    Availability m_availability = Availability::NoServer;
};

// A root model over the harness's own defaults file, with a scripted language model.
class SettingsHarness {
  public:
    SettingsHarness() = default;
    AppModel& build(AppLanguage::Choice languageAtLaunch = AppLanguage::Choice::System) {
        AppModel::Services services = base.services();
        services.languageAtLaunch = languageAtLaunch;
        services.languageModel = [this](AppSettings&) {
            auto model = std::make_unique<ScriptedLanguageModel>();
            languageModel = model.get();
            return model;
        };
        m_model = std::make_unique<AppModel>(std::move(services));
        return *m_model;
    }
    DefaultsStore& defaults() { return *base.defaults; }

    ModelHarness base;
    ScriptedLanguageModel* languageModel = nullptr;

  private:
    std::unique_ptr<AppModel> m_model;
};

using widgettest::named;

}  // namespace settingstest
