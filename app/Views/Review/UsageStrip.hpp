// The band at the top of a file's page that names the definitions the change touches and says
// whether, and where, the rest of the repository uses them: one line while collapsed ("Changes
// parse, Widget (removed) · used 5 times in 2 files"), orange when a removed definition is still
// used; expanded, each symbol with its kind, its count and up to 12 of its matches, each a button
// that shows that place.
//
// Follows a `FileUsage` (which must outlive it) as its load goes on; hidden while there are no
// symbols (but while they are being found, when asked to keep its place, and then it says that it
// looks for them). Matched lines and paths are plain text. GUI thread.
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class FileUsage;
class QAbstractButton;
class ElidedLabel;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class UsageStrip : public QWidget {
    Q_OBJECT
  public:
    using Open = std::function<void(const QString& path, qint64 line)>;

    // The most matches listed under one symbol.
    static constexpr qsizetype kShownMatches = 12;

    UsageStrip(FileUsage& usage, QString hostName, Open open, QWidget* parent = nullptr);

    // The page shows the strip only beside a whole-file diff; it hides itself without symbols.
    void setActive(bool active);
    // Whether the strip keeps its place while the file's definitions are being found (for a
    // file whose language has definitions to find).
    void reservePlace(bool reserve);
    // The most height the list of uses takes; it scrolls beyond.
    void setListMaximumHeight(int height);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QAbstractButton* header() const { return m_header; }
    // The buttons of the listed matches, in order (none while collapsed or without uses).
    QList<QAbstractButton*> matchButtons() const;
    QWidget* list() const { return m_list; }

    // The header's texts.
    static QString names(const FileUsage& usage);
    static QString summary(const FileUsage& usage, const QString& hostName);
    static bool stillUsedAfterRemoval(const FileUsage& usage);

  protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void refresh();
    void rebuildList();

    FileUsage& m_usage;
    QString m_hostName;
    Open m_open;
    bool m_expanded = false;
    bool m_active = true;
    bool m_reserve = false;
    QAbstractButton* m_header = nullptr;
    QLabel* m_chevron = nullptr;
    QLabel* m_function = nullptr;
    ElidedLabel* m_names = nullptr;
    ElidedLabel* m_summary = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_list = nullptr;
    QVBoxLayout* m_listLayout = nullptr;
    QList<QPointer<QAbstractButton>> m_matches;  // of the list shown now
};
