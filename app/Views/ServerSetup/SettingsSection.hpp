// The shape the settings panes of the server set-up share: a pane that scrolls vertically with
// 8 pixels around its sections, and a section as a titled group of labelled rows with an optional
// footer note in the small secondary font below it. GUI thread.
#pragma once

#include <QString>

class QFormLayout;
class QGroupBox;
class QVBoxLayout;
class QWidget;
class SymbolText;

struct SettingsSection {
    QGroupBox* box = nullptr;
    QFormLayout* rows = nullptr;
    SymbolText* footer = nullptr;  // none without a footer text

    // Appends a section titled `title` to `pane`; `footer` may be empty.
    static SettingsSection add(QVBoxLayout* pane, const QString& title, const QString& footer);
    // Shows or hides the section with its footer.
    void setVisible(bool visible) const;
    // A row of `button` at its own width, on the leading side.
    void addButton(QWidget* button) const;
};

// Lays `pane` out as a vertical scroll area; the returned layout holds the sections.
QVBoxLayout* scrollingPane(QWidget* pane);
