// The editor of a new review comment, under the diff row that holds the last picked line: a text
// editor that takes the focus when it appears, a caption naming where the comment will sit
// ("Comment lines 4–6 for the agent"), "Cancel" (Escape) and "Add Comment" (Ctrl+Return, only
// while the text holds more than white space). The draft belongs to the patch view, which hands it
// in and hears of every edit. When the picked lines change under it, the composer stays with its
// draft and its keyboard, says that its lines changed and adds nothing until lines are picked
// again. GUI thread.
#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class CommentComposer : public QWidget {
    Q_OBJECT
  public:
    CommentComposer(const QString& place, const QString& draft, QWidget* parent = nullptr);

    QString draft() const;
    // Whether the editor takes the keyboard once the composer is on screen (it does unless told
    // otherwise: a draft shown again waits for the user to come to it).
    void setTakesFocus(bool takes) { m_takesFocus = takes; }
    // Where the comment will sit, once a new patch moved its lines.
    void setPlace(const QString& place);
    // The picked lines (one or several) changed or went: nothing is added until lines are
    // picked again. Screen readers hear it.
    enum class Lines { Picked, OneChanged, SeveralChanged };
    void setLines(Lines lines);
    Lines lines() const { return m_lines; }
    QLabel* caption() const { return m_caption; }
    QPlainTextEdit* editor() const { return m_editor; }
    QPushButton* addButton() const { return m_add; }
    QPushButton* cancelButton() const { return m_cancel; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  signals:
    void draftChanged(const QString& draft);
    void cancelled();
    void added();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void applyColors();
    void updateAddButton();
    void updateCaption();

    QPlainTextEdit* m_editor = nullptr;
    QLabel* m_caption = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_add = nullptr;
    QString m_place;
    Lines m_lines = Lines::Picked;
    bool m_takesFocus = true;
};
