// A session's icon: the project's chosen symbol or logo, else (on this computer) the project
// folder's own icon, each with the agent's glyph as a badge over its bottom-trailing corner; else
// the agent's glyph alone. The badge overhangs the icon, so the widget is a fifth larger than
// `size` to the right and below.
//
// While shown it asks the root model's icon store to look the folder's icon up (local sessions
// only), again whenever the folder or the session's status changes, and repaints when the stores
// change. The model must outlive it. GUI thread.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "Connection/SessionRecords.hpp"

class AppModel;

class SessionIcon : public QWidget {
    Q_OBJECT
  public:
    enum class Kind { ProjectSymbol, FolderIcon, AgentGlyph };

    SessionIcon(AppModel& model, const SessionInfo& session, const QString& hostID, bool isLocal,
                const std::optional<QString>& presetID, int size, QWidget* parent = nullptr);

    void setSession(const SessionInfo& session);
    void setHost(const QString& hostID, bool isLocal);
    void setPresetID(const std::optional<QString>& presetID);
    // On a selection's highlight the icon stands on a plate of the theme's base colour, so that
    // its tint keeps the contrast it has on the sidebar.
    void setPlated(bool plated);

    // What the icon draws now.
    Kind kind() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void lookUp();
    void paintBadge(QPainter& painter, bool dark) const;

    AppModel& m_model;
    SessionInfo m_session;
    QString m_hostID;
    bool m_isLocal;
    std::optional<QString> m_presetID;
    int m_size;
    QString m_lookedUp;  // the folder and status of the last look-up
    bool m_plated = false;
};
