// One way to finish a task in the finish-task sheet: a full-width button showing the option's
// title (red for a destructive one) over what it does or why it is unavailable, with a small
// spinner while its action runs. Unavailable options are drawn dimmed. Space, Return and Enter
// run the focused option. GUI thread.
#pragma once

#include <QAbstractButton>

class BusyIndicator;

class FinishOptionButton : public QAbstractButton {
    Q_OBJECT
  public:
    explicit FinishOptionButton(QWidget* parent = nullptr);

    void setOption(const QString& title, const QString& detail, bool destructive, bool available);
    void setWorking(bool working);
    QString detail() const { return m_detail; }
    bool isAvailable() const { return m_available; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Return and Enter run a focused option, as Space does.
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    QRect textRect(int width) const;
    int titleHeight() const;

    QString m_detail;
    bool m_destructive = false;
    bool m_available = true;
    BusyIndicator* m_busy;
};
