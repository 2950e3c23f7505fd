// The grouped form the settings panes are laid out in: titled sections one below the other, each a
// group of labelled rows with an optional footer of secondary text under it, in a scroll area
// inset by 8 pixels, so a pane that outgrows the window scrolls instead of widening it.
//
// Secondary texts take the palette's placeholder colour through their foreground role, so they
// follow a change of appearance while the window is open. GUI thread.
#pragma once

#include <QList>
#include <QScrollArea>

#include <functional>

class QFormLayout;
class QGroupBox;
class QLabel;
class QMessageBox;
class QVBoxLayout;

class SettingsForm : public QScrollArea {
    Q_OBJECT

  public:
    struct Section {
        QGroupBox* box = nullptr;
        QFormLayout* rows = nullptr;
        QLabel* footer = nullptr;  // hidden while its text is empty
    };

    explicit SettingsForm(QWidget* parent = nullptr);

    // Appends a section; an empty title makes a group without a header.
    Section addSection(const QString& title, const QString& footer = QString());
    // Appends any widget between the sections.
    void addWidget(QWidget* widget);
    QWidget* content() const { return m_content; }

    // Wrapping text in the secondary colour.
    static QLabel* secondaryLabel(const QString& text, QWidget* parent);
    // Shows `text` in a footer, hiding it while the text is empty.
    static void setFooter(QLabel* footer, const QString& text);
    // A control that keeps its natural width in a row that would stretch it.
    static void keepNaturalWidth(QWidget* control);
    // Asks `title` with `message` below it, window-modal over `parent`, offering `action` (which
    // runs `act`) and Cancel; Cancel is the default. The question deletes itself when answered.
    static QMessageBox* confirm(QWidget* parent, const QString& title, const QString& message,
                                const QString& action, std::function<void()> act);

    // Gives the label columns of all sections one width, so the controls line up (also when
    // shown; again after rows were added).
    void alignLabels();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* m_content;
    QVBoxLayout* m_layout;
    QList<QFormLayout*> m_sections;
};
