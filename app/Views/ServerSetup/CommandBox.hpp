// A command or a technical text for the user to copy: the text in the technical font, selectable,
// beside an icon-only copy button, on a rounded box a little apart from the window. The copy
// button puts exactly the text on the clipboard as plain text. GUI thread.
#pragma once

#include <QFrame>

class QLabel;
class QToolButton;

class CommandBox : public QFrame {
    Q_OBJECT
  public:
    // `copyName` names the copy button for screen readers and its tooltip ("Copy Command"); an
    // empty name shows no copy button.
    CommandBox(const QString& text, const QString& copyName, QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;
    QToolButton* copyButton() const { return m_copy; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyIcon();

    QLabel* m_text;
    QString m_command;
    QToolButton* m_copy;
};

// Puts `text` on the clipboard as the one plain text there.
void copyPlainText(const QString& text);
