// The body of a changed file's page in the Changes window, under the header the browser draws:
// the file's whole-file diff with unchanged runs folded, the uses of its changed definitions
// above it (`UsageStrip`) and the slot of its on-device assessment; until the whole-file diff of
// the current patch is there, and whenever it cannot be had, the file's ordinary patch; for a file
// too large to show whole, its changes with git's usual context under a notice that says so. A
// daemon too old for whole files gets a banner that offers to update it (a server) or restart it
// (this computer).
//
// Owns its `WholeFileModel` (fresh for every page). GUI thread; the host connection is held
// weakly, the grammar source must outlive the view.
#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

#include "Connection/GitRecords.hpp"
#include "Model/Diff/PatchLayout.hpp"
#include "Model/Review/WholeFileModel.hpp"
#include "Views/Diff/CommentContext.hpp"

class BusyIndicator;
class HostConnection;
class PatchGrammarSource;
class PatchView;
class QLabel;
class QPushButton;
class UsageStrip;

class WholeFileView : public QWidget {
    Q_OBJECT
  public:
    using Open = std::function<void(const QString& path, qint64 line)>;

    struct Input {
        HostConnection* host = nullptr;
        QString sessionID;
        DiffFile file;
        PatchLayout layout = PatchLayout::Split;
        Open open;
        // The English titles of the impact findings that name this file, for its assessment.
        QStringList impactTitles;
        std::optional<CommentContext> comments;
        PatchGrammarSource* grammars = nullptr;
    };

    explicit WholeFileView(Input input, QWidget* parent = nullptr);
    ~WholeFileView() override;

    // The file's entry in the current diff (a new patch shows at once; its whole file follows).
    void setFile(const DiffFile& file);
    void setPatchLayout(PatchLayout layout);
    void setComments(std::optional<CommentContext> comments);
    void setImpactTitles(const QStringList& titles) { m_impactTitles = titles; }

    WholeFileModel& model() { return m_model; }
    PatchView* patchView() const { return m_patch; }
    UsageStrip* usageStrip() const { return m_usage; }
    QWidget* updateBanner() const { return m_banner; }
    QWidget* tooLargeNotice() const { return m_tooLarge; }
    QWidget* assessmentSlot() const { return m_assessment; }
    const QStringList& impactTitles() const { return m_impactTitles; }
    // Whether the patch view shows the whole-file diff (else the ordinary patch).
    bool showsWholeFile() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QWidget* makeBanner();
    QWidget* makeTooLargeNotice();
    void refresh();

    WholeFileModel m_model;
    QStringList m_impactTitles;
    QWidget* m_banner = nullptr;
    QLabel* m_bannerText = nullptr;
    BusyIndicator* m_bannerBusy = nullptr;
    QPushButton* m_bannerButton = nullptr;
    QWidget* m_tooLarge = nullptr;
    UsageStrip* m_usage = nullptr;
    QWidget* m_assessment = nullptr;
    PatchView* m_patch = nullptr;
};
