// The session header's second line: where the session runs, as the host's symbol and name, the
// folder and the git branch, with "·" between them. Laid out by hand, because a narrow header
// should not shorten every part to "…": when the line cannot show each part readably, the least
// useful part goes first (the host's name, which the sidebar's grouping and the symbol already
// tell, then the folder), and the least useful part kept is the one shortened; the branch, what
// the agent works on, goes last. The host's symbol always stays. The whole line is in the tooltip
// and the accessible description, however much of it shows. GUI thread.
#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class BranchLabel;
class ElidedLabel;
class QLabel;

class SessionPlaceLine : public QWidget {
    Q_OBJECT
  public:
    struct Place {
        QString hostName;
        QString folder;  // as written for people ("~/src/app")
        QString path;    // the whole path, for the tooltip
        std::optional<QString> branch;
        bool inWorktree = false;
    };

    explicit SessionPlaceLine(QWidget* parent = nullptr);

    void setPlace(const Place& place);
    // The host's symbol and what a screen reader calls it.
    void setHostSymbol(const QPixmap& pixmap, const QString& name);
    // "host · folder · branch" as written when everything fits.
    QString text() const;

    // The least width at which the line still reads: the host's symbol and the most useful part
    // kept (the branch, else the folder, else the host's name) at its readable width. A header
    // gives up other things before the line goes below it.
    int readableWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void arrange();

    Place m_place;
    QLabel* m_hostSymbol;
    ElidedLabel* m_hostName;
    QLabel* m_firstDot;
    ElidedLabel* m_folder;
    QLabel* m_secondDot;
    BranchLabel* m_branch;
};
