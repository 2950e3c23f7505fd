// One changed file's page in the Changes window: a header with the file's path (shortened at its
// start), "Changed since you viewed it" when that is so, the language hint, the line counts and
// the "Viewed" box that marks the file and moves on to the next one; below it the file's
// `WholeFileView`. A page is made fresh for every file the user selects; a new diff of the same
// file updates it in place.
//
// GUI thread; the browser model must outlive the page.
#pragma once

#include <QWidget>

#include <functional>

#include "Views/Review/WholeFileView.hpp"

class ChangesBrowserModel;
class DefaultsStore;
class ElidedLabel;
class LanguageHint;
class LanguageStore;
class LineCounts;
class QCheckBox;
class QLabel;

class FilePage : public QWidget {
    Q_OBJECT
  public:
    // `openSettings` opens (or raises) the settings window; the language hint stores its tab first.
    FilePage(ChangesBrowserModel& browser, WholeFileView::Input input, LanguageStore* languages,
             DefaultsStore* defaults, std::function<void()> openSettings,
             QWidget* parent = nullptr);

    const QString& path() const { return m_path; }
    // The file's entry in the current diff.
    void setFile(const DiffFile& file);

    WholeFileView* body() const { return m_body; }
    QCheckBox* viewedBox() const { return m_viewed; }
    QWidget* changedNote() const { return m_changed; }
    LineCounts* lineCounts() const { return m_counts; }

  private:
    void refreshMark();

    ChangesBrowserModel& m_browser;
    QString m_path;
    DiffFile m_file;
    ElidedLabel* m_pathLabel = nullptr;
    QWidget* m_changed = nullptr;
    LanguageHint* m_hint = nullptr;
    LineCounts* m_counts = nullptr;
    QCheckBox* m_viewed = nullptr;
    WholeFileView* m_body = nullptr;
};
