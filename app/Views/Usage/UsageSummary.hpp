// The agents' usage block at the foot of the sidebar. Not built yet: the stand-in takes the root
// model and shows nothing, so the sidebar keeps its place. GUI thread.
#pragma once

#include <QWidget>

class AppModel;

class UsageSummary : public QWidget {
    Q_OBJECT

  public:
    explicit UsageSummary(AppModel& model, QWidget* parent = nullptr);
};
