// The notices of the main window (Model/WindowNotices), one banner each, stacked above the window's
// content, each with a Dismiss button, after an Open Log button for a notice that names a log. With
// none the group takes no space.
//
// The notices must outlive the view. GUI thread.
#pragma once

#include <QList>
#include <QWidget>

class Banner;
class QVBoxLayout;
class WindowNotices;

class NoticeBanners : public QWidget {
    Q_OBJECT
  public:
    explicit NoticeBanners(WindowNotices& notices, QWidget* parent = nullptr);

    // The banners shown now, oldest first.
    const QList<Banner*>& banners() const { return m_banners; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void rebuild();

    WindowNotices& m_notices;
    QVBoxLayout* m_column = nullptr;
    QList<Banner*> m_banners;
};
