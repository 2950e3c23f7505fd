// The heading of a section of the icon picker: a symbol and a title in the section font, both in
// the secondary text colour, with room for a control at its trailing end. GUI thread.
#pragma once

#include <QWidget>

class QHBoxLayout;

class SectionHeader : public QWidget {
    Q_OBJECT
  public:
    SectionHeader(const QString& title, const QString& symbol, QWidget* parent = nullptr);

    // Puts `control` at the trailing end, after a flexible space.
    void addTrailing(QWidget* control);

  private:
    QHBoxLayout* m_layout;
};
