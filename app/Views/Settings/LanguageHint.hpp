// The link the Changes window shows beside a file that has no colouring yet although the catalog
// offers a grammar for it: "Colours for Go…". Hidden for files with a built-in grammar, files no
// catalog entry serves, and languages that are installed, downloading or failed (the Languages pane
// shows those). Pressing it stores the Languages tab as the settings window's tab and opens the
// window through the action it was given (AppModel::openSettings in the app), so the window opens
// on Languages or, when open, switches to it. Follows the store's states.
//
// GUI thread only.
#pragma once

#include <QPushButton>

#include <functional>

class DefaultsStore;
class LanguageStore;

class LanguageHint : public QPushButton {
    Q_OBJECT

  public:
    LanguageHint(LanguageStore* store, DefaultsStore* defaults, std::function<void()> openSettings,
                 QWidget* parent = nullptr);

    void setPath(const QString& path);
    const QString& path() const { return m_path; }

  private:
    void refresh();

    LanguageStore* m_store;
    DefaultsStore* m_defaults;
    std::function<void()> m_openSettings;
    QString m_path;
};
