// A text with a symbol before it, both in one tone (ToneLabel): the messages, reasons and list
// entries of the assessment and summary views. The symbol sits beside the text's first line.
// GUI thread.
#pragma once

#include <QWidget>

#include "Views/Assessments/ToneLabel.hpp"

class QLabel;

class SymbolLabel : public QWidget {
    Q_OBJECT
  public:
    SymbolLabel(const QString& symbol, const QString& text, ToneLabel::Tone tone, const QFont& font,
                ToneLabel::Selection selection = ToneLabel::Selection::None,
                QWidget* parent = nullptr);

    QString symbol() const { return m_symbol; }
    QString text() const;
    ToneLabel* label() const { return m_text; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void paintSymbol();

    QString m_symbol;
    QLabel* m_icon;
    ToneLabel* m_text;
};
