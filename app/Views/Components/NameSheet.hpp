// The small window-modal sheet that asks for one line of text: a new name for a project, a
// session or a server, or a branch prefix. It shows a title, one field labelled "Name" whose
// placeholder is the prompt, "Cancel" (Escape) and a confirm button that is the default button
// (Return). The confirm button is enabled only when empty answers are allowed or the text, trimmed
// of spaces and tabs, is not empty.
//
// The sheet applies nothing itself: `confirmed` hands the text as typed to the caller, and the
// sheet then closes (accepted); every other way of closing it rejects it without `confirmed`.
// Callers trim as their rule says. GUI thread.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

class NameSheet : public QDialog {
    Q_OBJECT

  public:
    struct Texts {
        QString title;
        QString confirm;  // the confirm button's text
        QString prompt;   // the field's placeholder
    };

    NameSheet(const Texts& texts, const QString& text, bool allowsEmpty, QWidget* parent = nullptr);

    QString text() const;
    void setText(const QString& text);
    bool allowsEmpty() const { return m_allowsEmpty; }

    QLineEdit* field() const { return m_field; }
    QPushButton* confirmButton() const { return m_confirm; }

    // Whether `text` may be confirmed.
    static bool canConfirm(const QString& text, bool allowsEmpty);
    // The name `text` confirms: one line (line breaks and other control characters become
    // spaces), without leading and trailing spaces.
    static QString confirmedName(const QString& text);

  signals:
    void textChanged(const QString& text);
    // The user confirmed `text` (as typed); the sheet closes right after.
    void confirmed(const QString& text);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void confirm();

    QLineEdit* m_field;
    QPushButton* m_confirm;
    bool m_allowsEmpty;
};
