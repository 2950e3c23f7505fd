// What the patch view shows for an untracked folder that the diff lists as one entry: "New
// folder", a summary (git does not track it yet; how many files it holds; whether only the first
// ones are listed), and the sampled file names. GUI thread.
#pragma once

#include <QWidget>

#include "Connection/GitRecords.hpp"

class QLabel;
class QListWidget;

class FolderListing : public QWidget {
    Q_OBJECT
  public:
    explicit FolderListing(QWidget* parent = nullptr);

    void setFile(const DiffFile& file);

    static QString summary(const DiffFile& file);

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyColors();

    QLabel* m_summary = nullptr;
    QListWidget* m_sample = nullptr;
    QWidget* m_spacer = nullptr;
    DiffFile m_file;
};
