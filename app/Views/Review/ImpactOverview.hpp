// The Overview page of the Changes window: how many files changed with how many lines, the slot
// of the whole change's on-device assessment, the findings of the impact analysis as cards in
// "Worth a Look" and "Also Changed" (or "Nothing stands out" without any), and the changed lines
// per kind of file. Every path on a card opens that file's page.
//
// A scroll area over the text background, rebuilt whenever the browser hands it a new analysis.
// GUI thread.
#pragma once

#include <QScrollArea>

#include <functional>

#include "Model/Review/ImpactAnalysis.hpp"

class QVBoxLayout;

class ImpactOverview : public QScrollArea {
    Q_OBJECT
  public:
    struct Input {
        ImpactAnalysis analysis;
        QString assessmentKey;  // the whole change's assessment ("overview|" + fingerprints)
        qint64 additions = 0;
        qint64 deletions = 0;
        qint64 fileCount = 0;
    };

    explicit ImpactOverview(std::function<void(const QString& path)> open,
                            QWidget* parent = nullptr);

    // Shows `input`; an equal input leaves the page as it is (and where it is scrolled).
    void setInput(const Input& input);
    const Input& input() const { return m_input; }
    // The empty container of the whole change's assessment.
    QWidget* assessmentSlot() const { return m_assessment; }

  private:
    void rebuild();
    QWidget* section(const QString& heading, QWidget* parent);

    std::function<void(const QString&)> m_open;
    Input m_input;
    bool m_hasInput = false;
    QWidget* m_page = nullptr;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_assessment = nullptr;
};
