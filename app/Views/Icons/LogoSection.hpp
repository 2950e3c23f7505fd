// A section of web logos in the icon picker: its heading, then a row 44 pixels high that shows
// "Looking up logos…" while a search runs (also over earlier logos), else the logos side by side
// (scrolling sideways when they do not fit), else the section's text for no logos. Clicking a
// logo picks it. GUI thread.
#pragma once

#include <QList>
#include <QWidget>

#include <optional>

#include "Model/Icons/WebIconFinder.hpp"

class LogoButton;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedWidget;

class LogoSection : public QWidget {
    Q_OBJECT
  public:
    explicit LogoSection(const QString& title, QWidget* parent = nullptr);

    void setLogos(const QList<WebIconFinder::WebIcon>& logos, bool loading, const QString& empty);
    // Rings the logo equal to `chosen`; none rings none.
    void setChosen(const std::optional<WebIconFinder::WebIcon>& chosen);

    const QList<WebIconFinder::WebIcon>& logos() const { return m_logos; }
    bool isLoading() const;
    QString emptyText() const;

  signals:
    void picked(const WebIconFinder::WebIcon& logo);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QStackedWidget* m_content;
    QWidget* m_loading;
    QScrollArea* m_scroll;
    QWidget* m_row;
    QHBoxLayout* m_rowLayout;
    QLabel* m_empty;
    QList<WebIconFinder::WebIcon> m_logos;
    QList<LogoButton*> m_buttons;
    std::optional<WebIconFinder::WebIcon> m_chosen;
};
