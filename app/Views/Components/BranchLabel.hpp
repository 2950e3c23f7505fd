// A git branch with its symbol before it: the pull symbol for a session in a worktree of its own,
// the branch symbol otherwise; one line, shortened in the middle when narrow, the whole name in the
// tooltip. Shown in the font and secondary colour of what holds it. GUI thread.
#pragma once

#include <QString>
#include <QWidget>

class BranchLabel : public QWidget {
    Q_OBJECT
  public:
    BranchLabel(const QString& branch, bool inWorktree, QWidget* parent = nullptr);

    void setBranch(const QString& branch, bool inWorktree);
    QString branch() const { return m_branch; }
    bool inWorktree() const { return m_inWorktree; }
    QString symbolName() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int symbolSize() const;

    QString m_branch;
    bool m_inWorktree = false;
};
