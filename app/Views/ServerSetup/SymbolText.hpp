// A symbol beside a text, both in one tint of the current palette (green, orange, red, the accent,
// the primary, secondary or tertiary text colour), recoloured when the palette changes: the
// status lines, headlines and notes of the server set-up. The text is plain (never rich), wraps,
// and can be made selectable; the widget is one accessible element named by its text. Without a
// symbol it is a tinted text that follows the palette. GUI thread.
#pragma once

#include <QWidget>

#include <optional>

#include "Views/Components/BreakableText.hpp"

class QLabel;

class SymbolText : public QWidget {
    Q_OBJECT
  public:
    enum class Tint { Primary, Secondary, Tertiary, Accent, Green, Orange, Red };

    SymbolText(const QString& symbol, Tint tint, const QString& text = QString(),
               QWidget* parent = nullptr);

    void setSymbol(const QString& symbol, Tint tint);
    void setText(const QString& text);
    QString text() const;
    void setTextFont(const QFont& font);
    // Whether the text takes the tint too (the default) or stays in the primary colour.
    void setTextTinted(bool tinted);
    void setSelectable(bool selectable);
    // The symbol's size in pixels; 0 (the default) follows the text's line height.
    void setSymbolSize(int size);
    // One line, shortened with an ellipsis where the width runs out (a name), instead of wrapping.
    void setElided(Qt::TextElideMode mode);
    QLabel* textLabel() const { return m_text; }

    // The tint's colour in `widget`'s palette.
    static QColor color(Tint tint, const QWidget* widget);

  protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void applyColours();
    void showText();

    QString m_symbol;
    Tint m_tint;
    bool m_textTinted = true;
    int m_symbolSize = 0;
    QString m_full;
    std::optional<Qt::TextElideMode> m_elide;
    QLabel* m_icon;
    QLabel* m_text;
};

// A wrapping text in the secondary colour that follows the palette.
SymbolText* secondaryText(const QString& text, QWidget* parent);
