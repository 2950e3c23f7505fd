// A strip that carries one message with a symbol and action buttons at its trailing end, drawn on
// a rounded surface tinted with the message's colour. It keeps 12 pixels from the sides of what
// holds it and 8 above, so banners stacked in a vertical layout without spacing sit 8 apart.
//
// The texts it is given are shown as they are (callers translate them). It owns its buttons; what
// they do is connected by the caller. GUI thread.
#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class Banner : public QWidget {
    Q_OBJECT
  public:
    Banner(const QString& symbolName, const QColor& tint, const QString& message,
           QWidget* parent = nullptr);

    // Appends a small button titled `title` (also its accessible name); a destructive one is drawn
    // in the red of the appearance.
    QPushButton* addAction(const QString& title, const QString& toolTip = QString(),
                           bool destructive = false);

    QString symbolName() const { return m_symbolName; }
    QColor tint() const { return m_tint; }
    QString message() const;
    QList<QPushButton*> actions() const { return m_actions; }

    void setSymbol(const QString& symbolName, const QColor& tint);
    void setMessage(const QString& message);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void updateSymbol();
    void styleAction(QPushButton* button, bool destructive);

    QString m_symbolName;
    QColor m_tint;
    QLabel* m_symbol = nullptr;
    QLabel* m_message = nullptr;
    QHBoxLayout* m_actionRow = nullptr;
    QList<QPushButton*> m_actions;
};
