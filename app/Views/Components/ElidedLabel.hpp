// A one-line label that shortens its text with an ellipsis to the width it is given (at the start,
// in the middle or at the end), keeping the whole text as its accessible name and, while it is
// shortened, as its tooltip. Given more lines, it wraps its text onto at most that many (between
// words, or inside a word too long for a line) and ends the last one with an ellipsis when the
// text goes on. GUI thread.
#pragma once

#include <QLabel>

class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_text; }
    Qt::TextElideMode elideMode() const { return m_mode; }
    // A tooltip of the caller's, shown whether or not the text is shortened (it should hold the
    // full text); empty goes back to the full text while shortened.
    void setOwnToolTip(const QString& tip);
    // At most `lines` lines (1, the default: one line shortened by the mode).
    void setMaximumLines(int lines);
    int maximumLines() const { return m_maximumLines; }
    // The lines painted at `width`, the last one shortened when the text goes on.
    QStringList shownLines(int width) const;

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void updateToolTip();
    bool shortened() const;

    Qt::TextElideMode m_mode;
    int m_maximumLines = 1;
    QString m_text;
    QString m_ownToolTip;
};
