// A titled group whose content shows only while it is expanded: a flat toggle button with a
// chevron (right when collapsed, down when expanded) above the content. Starts collapsed. The
// toggle is reached by Tab and named by its title for screen readers. GUI thread.
#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

class Disclosure : public QWidget {
    Q_OBJECT
  public:
    Disclosure(const QString& title, QWidget* parent = nullptr);

    void setTitle(const QString& title);
    void setTitleFont(const QFont& font);
    // The layout to put the content in.
    QVBoxLayout* contentLayout() const { return m_contentLayout; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QToolButton* toggle() const { return m_toggle; }

  signals:
    void expandedChanged(bool expanded);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyIcon();

    QToolButton* m_toggle;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
};
