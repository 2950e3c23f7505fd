// A centred message for a panel with nothing to list: a large symbol, a title and a
// description in the secondary style. GUI thread.
#pragma once

#include <QWidget>

#include "Views/Diff/DiffIcons.hpp"

class QLabel;

class EmptyStateView : public QWidget {
    Q_OBJECT
  public:
    explicit EmptyStateView(QWidget* parent = nullptr);

    void setContent(DiffIcons::Symbol symbol, const QString& title, const QString& description);
    QString title() const;
    QString description() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void applyColors();

    DiffIcons::Symbol m_symbol = DiffIcons::Symbol::CheckCircle;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_description = nullptr;
};
