// One review comment under the diff row that holds its last line: a speech-bubble symbol, the
// comment's text (selectable), and a button that removes it. Indented 80 points, on a light
// yellow band. What removing does is the patch view's business. GUI thread.
#pragma once

#include <QWidget>

#include "Model/Review/PatchComment.hpp"

class QLabel;
class QToolButton;

class CommentNote : public QWidget {
    Q_OBJECT
  public:
    explicit CommentNote(const PatchComment& comment, QWidget* parent = nullptr);

    const PatchComment& comment() const { return m_comment; }
    QToolButton* removeButton() const { return m_remove; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  signals:
    void removeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyColors();

    PatchComment m_comment;
    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    QToolButton* m_remove = nullptr;
};
