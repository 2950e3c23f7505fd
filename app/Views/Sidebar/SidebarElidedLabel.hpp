// A one-line label that shortens its text with an ellipsis to the width it is given (in the
// middle, at the end, ...), keeping the whole text for its accessible name. GUI thread.
#pragma once

#include <QLabel>

class SidebarElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit SidebarElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_text; }

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Qt::TextElideMode m_mode;
    QString m_text;
};
