/*
 * Builds one changed file's page: a fixed-height header row over the file's WholeFileView. The
 * constructor lays out the row, connects the Viewed box and the browser's marksChanged to
 * refreshMark, and ends with one setFile call, so the counts, body and mark all start from the
 * same entry. Later diffs go through setFile too. The box and the changed note are re-read from
 * the browser model on every setFile, every click and every marksChanged, so they show the model's
 * mark rather than their own state.
 */
#include "Views/Review/FilePage.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/PrintableName.hpp"
#include "Model/Review/ChangesBrowserModel.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Diff/LineCounts.hpp"
#include "Views/Review/ChangesTreeModel.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Settings/LanguageHint.hpp"

using ReviewLook::Tone;

namespace {

constexpr int kHeaderHeight = 32;

// The tree order of `files`' paths, as the sidebar lists them.
QStringList treeOrder(const QHash<QString, DiffFile>& files) {
    // DiffTree::build groups the paths into nodes; joining each node's files() gives the flat
    // sidebar order that is handed to toggleViewed with the file.
    QStringList order;
    for (const DiffTree& node : DiffTree::build(files.keys()))
        order << node.files();
    return order;
}

}  // namespace

FilePage::FilePage(ChangesBrowserModel& browser, WholeFileView::Input input,
                   LanguageStore* languages, DefaultsStore* defaults,
                   std::function<void()> openSettings, QWidget* parent)
    : QWidget(parent), m_browser(browser), m_path(input.file.path), m_file(input.file) {
    setAccessibleName(tr("File Page"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setFixedHeight(kHeaderHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    // One line whatever the path holds (a line feed shows as its symbol), shortened in the
    // middle, with the changed mark right after it.
    m_pathLabel = new ElidedLabel(Qt::ElideMiddle, header);
    m_pathLabel->setFont(Theme::technicalFont());
    m_pathLabel->setFullText(PrintableName::of(m_path));
    m_pathLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pathLabel->setObjectName(QStringLiteral("Path"));
    row->addWidget(m_pathLabel);

    m_changed = new QWidget(header);
    auto* changed = new QHBoxLayout(m_changed);
    changed->setContentsMargins(0, 0, 0, 0);
    changed->setSpacing(4);
    changed->addWidget(ReviewLook::symbol(QStringLiteral("arrow.triangle.2.circlepath"), 12,
                                          Tone::Orange, m_changed));
    auto* changedText = ReviewLook::label(tr("Changed since you viewed it"), Theme::metadataFont(),
                                          Tone::Orange, m_changed);
    changed->addWidget(changedText);
    m_changed->setAccessibleName(changedText->text());
    row->addWidget(m_changed);
    row->addStretch(1);

    // The hint is built only when both stores are given; otherwise m_hint stays null and the
    // header has no hint.
    if (languages && defaults) {
        m_hint = new LanguageHint(languages, defaults, std::move(openSettings), header);
        m_hint->setPath(m_path);
        row->addWidget(m_hint);
    }
    m_counts = new LineCounts(header);
    row->addWidget(m_counts);
    m_viewed = new QCheckBox(tr("Viewed"), header);
    m_viewed->setAccessibleName(tr("Viewed"));
    row->addWidget(m_viewed);
    connect(m_viewed, &QCheckBox::clicked, this, [this] {
        // The box shows the mark, whatever the click did to it.
        m_browser.toggleViewed(m_file, treeOrder(m_browser.files()));
        refreshMark();
    });
    layout->addWidget(header);
    layout->addWidget(ReviewLook::divider(this));

    m_body = new WholeFileView(std::move(input), this);
    layout->addWidget(m_body, 1);

    connect(&m_browser, &ChangesBrowserModel::marksChanged, this, &FilePage::refreshMark);
    // The constructor goes through setFile, the same path later diffs take, so counts, body and
    // mark are filled in one place.
    setFile(m_file);
}

void FilePage::setFile(const DiffFile& file) {
    m_file = file;
    m_counts->setCounts(file.additions, file.deletions);
    // Counts hide for a directory entry (a path ending in '/') and for binary files; every other
    // file shows its additions and deletions.
    m_counts->setVisible(!file.path.endsWith(u'/') && !file.binary);
    m_body->setFile(file);
    refreshMark();
}

void FilePage::refreshMark() {
    const ReviewMark mark = m_browser.mark(m_file);
    const bool canMark = m_browser.canMark(m_file);
    // Viewed and ChangedSinceViewed are separate marks: a file changed after it was viewed shows
    // the orange note with the box unchecked.
    m_changed->setVisible(mark == ReviewMark::ChangedSinceViewed);
    m_viewed->setChecked(mark == ReviewMark::Viewed);
    m_viewed->setEnabled(canMark);
    // A file that cannot be marked gets a disabled box and the tree model's help text as its
    // tooltip.
    m_viewed->setToolTip(canMark ? tr("Mark as viewed and go to the next file")
                                 : ChangesTreeModel::cannotMarkHelp());
}
