// The icon picker for the folder of one session. Not built yet: this stand-in shows which session
// it is for. Window-modal; GUI thread.
#pragma once

#include <QDialog>

#include "Connection/SessionRecords.hpp"

class IconPickerSheet : public QDialog {
    Q_OBJECT

  public:
    IconPickerSheet(const QString& hostID, const SessionInfo& session, bool isLocal,
                    QWidget* parent = nullptr);
};
