// A symbol beside a message in one colour: the sheets' red failure line and green success line.
// The text wraps and can be selected and copied; the widget hides itself while it has no text.
// GUI thread.
#pragma once

#include <QWidget>

#include <optional>

class QLabel;

class SheetMessage : public QWidget {
    Q_OBJECT
  public:
    enum class Tone { Failure, Warning, Success };

    SheetMessage(Tone tone, QWidget* parent = nullptr);

    // None (or an empty text) hides the message.
    void setMessage(const std::optional<QString>& text);
    QString text() const;
    QLabel* textLabel() const { return m_text; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyColours();

    Tone m_tone;
    QLabel* m_icon;
    QLabel* m_text;
};
