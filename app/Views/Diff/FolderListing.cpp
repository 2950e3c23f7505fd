/*
 * Builds the panel for an untracked folder that the diff lists as one entry: a fixed title, a
 * word-wrapped selectable summary, and a list of sampled file names, each with a document icon.
 * `setFile` stores the file, rewrites the summary and the accessible description, and refills the
 * list. `applyColors` then tints the summary and sets the icons from the current palette, and
 * `changeEvent` reruns it whenever the palette changes. When the sample is empty the list is
 * hidden and a stretching spacer takes its place, so the header stays at the top.
 */
#include "Views/Diff/FolderListing.hpp"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Diff/DiffIcons.hpp"
#include "Views/Diff/DiffTheme.hpp"

FolderListing::FolderListing(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* header = new QVBoxLayout;
    header->setContentsMargins(12, 12, 12, 0);
    header->setSpacing(4);
    auto* title = new QLabel(tr("New folder"), this);
    title->setFont(Theme::detailTitleFont());
    m_summary = new QLabel(this);
    m_summary->setFont(Theme::metadataFont());
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    header->addWidget(title);
    header->addWidget(m_summary);
    layout->addLayout(header);

    m_sample = new QListWidget(this);
    m_sample->setFrameShape(QFrame::NoFrame);
    m_sample->setFont(Theme::technicalFont());
    m_sample->setTextElideMode(Qt::ElideMiddle);
    m_sample->setSelectionMode(QAbstractItemView::NoSelection);
    m_sample->setFocusPolicy(Qt::NoFocus);
    m_sample->setIconSize(QSize(14, 14));
    m_sample->setAccessibleName(tr("Files in the folder"));
    layout->addWidget(m_sample, 1);
    // The spacer has the same stretch as the list, and `setFile` shows only one of the two, so the
    // free space always goes below the header.
    m_spacer = new QWidget(this);
    layout->addWidget(m_spacer, 1);
    applyColors();
}

void FolderListing::setFile(const DiffFile& file) {
    m_file = file;
    m_summary->setText(summary(file));
    setAccessibleName(tr("New folder"));
    setAccessibleDescription(m_summary->text());
    m_sample->clear();
    const QStringList sample = file.folder ? file.folder->sample : QStringList();
    for (const QString& name : sample) {
        auto* item = new QListWidgetItem(PrintableName::of(name), m_sample);
        // The tooltip is the folder's path followed directly by the sampled name, passed through
        // `PrintableName` so that control characters show as marks.
        item->setToolTip(PrintableName::of(file.path + name));
    }
    // Rerun after refilling because the items created above have no icon yet.
    applyColors();
    m_sample->setVisible(!sample.isEmpty());
    m_spacer->setVisible(sample.isEmpty());
}

QString FolderListing::summary(const DiffFile& file) {
    const QString first = tr("Git doesn't track anything in %1 yet, so it shows the folder as one "
                             "entry. Add it to .gitignore if it shouldn't be committed.")
                              .arg(PrintableName::of(file.path));
    if (!file.folder)
        return first;
    // An empty folder gets its own sentence and never the "first N are listed" note.
    if (file.folder->files == 0)
        return first + u' ' + tr("It holds no files.");
    QString text = first + u' ' + tr("It holds %1.").arg(file.folder->countText());
    // The note is added when the sample is shorter than the count or `more` is set; for example,
    // 120 files with 50 sampled appends "The first 50 are listed."
    if (file.folder->sample.size() < file.folder->files || file.folder->more)
        text += u' ' + tr("The first %1 are listed.").arg(file.folder->sample.size());
    return text;
}

void FolderListing::changeEvent(QEvent* event) {
    // The null check skips palette changes that arrive while `m_summary` is still null, before the
    // constructor has created it.
    if (event->type() == QEvent::PaletteChange && m_summary)
        applyColors();
    QWidget::changeEvent(event);
}

void FolderListing::applyColors() {
    const QPalette& p = palette();
    QPalette summaryPalette = m_summary->palette();
    summaryPalette.setColor(QPalette::WindowText, DiffTheme::secondaryText(p));
    m_summary->setPalette(summaryPalette);
    // The icon is drawn in the palette's text colour, which is why it is rebuilt on every palette
    // change.
    const QIcon doc = DiffIcons::icon(DiffIcons::Symbol::Document, p.color(QPalette::Text));
    for (int i = 0; i < m_sample->count(); ++i)
        m_sample->item(i)->setIcon(doc);
}
