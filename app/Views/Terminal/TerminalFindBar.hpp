// The find bar of a terminal view: a search field with previous and next buttons, a count of
// what was found, and a close button. It only asks; the view searches and answers with
// `setResult`. GUI thread.
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QToolButton;

class TerminalFindBar : public QFrame {
    Q_OBJECT

  public:
    explicit TerminalFindBar(QWidget* parent = nullptr);

    // Shows the bar with the field focused and its text selected.
    void open();
    QString text() const;
    // Whether the last search found something (the field shows when it did not).
    void setResult(bool found);

  signals:
    void findRequested(const QString& text, bool backwards);
    void closed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLineEdit* m_field;
    QToolButton* m_previous;
    QToolButton* m_next;
    QToolButton* m_close;
    QLabel* m_status;
};
