#include "Views/Usage/UsageSummary.hpp"

UsageSummary::UsageSummary(AppModel& model, QWidget* parent) : QWidget(parent) {
    Q_UNUSED(model);
    setAccessibleName(tr("Usage"));
    setFixedHeight(0);
}
