// The state of the project sheet: a new project's name, or the project to link; the host and the
// folder that name its git repository; and the confirmation, which asks that host's daemon for the
// repository's root (`task.repo`) so a project always stores the root, never the typed folder.
//
// A repository link that cannot be made (the host is gone, not connected, or the daemon refuses
// the folder) is an error shown in the sheet, and nothing is created or changed. A confirmation
// that is under way when the form goes away still creates or links the project.
//
// GUI thread only; the root model must outlive the form.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

#include "Model/Projects/ProjectSheetMode.hpp"

class AppModel;
class HostConnection;

class ProjectForm : public QObject {
    Q_OBJECT
  public:
    ProjectForm(AppModel& model, ProjectSheetMode mode, QObject* parent = nullptr);

    const ProjectSheetMode& mode() const { return m_mode; }
    bool isNew() const { return m_mode.kind == ProjectSheetMode::Kind::New; }
    // Link mode: the oldest member's host and repository folder.
    void prefill();

    const QString& name() const { return m_name; }
    void setName(const QString& name);
    const QString& hostID() const { return m_hostID; }
    // Keeps the folder as it is.
    void setHostID(const QString& id);
    const QString& directory() const { return m_directory; }
    void setDirectory(const QString& directory);
    bool isWorking() const { return m_working; }
    const std::optional<QString>& error() const { return m_error; }

    HostConnection* host() const;
    bool isLocalHost() const;
    bool canConfirm() const;
    // Creates or links the project; `finished` follows a success, `error` a failure.
    void confirm();

  signals:
    void changed();
    void finished();

  private:
    void fail(const QString& message);
    void confirmLink();
    void confirmNew();

    AppModel& m_model;
    ProjectSheetMode m_mode;
    QString m_name;
    QString m_hostID = QStringLiteral("local");
    QString m_directory;
    bool m_working = false;
    std::optional<QString> m_error;
};
