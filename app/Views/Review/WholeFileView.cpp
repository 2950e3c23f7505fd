/*
 * Lays out a file's page as a vertical stack: update banner, too-large notice, usage strip,
 * assessment slot, then the PatchView, which takes the remaining height. The view owns a
 * WholeFileModel; the constructor connects its changed signal to refresh before calling setFile,
 * and refresh decides which bands show and whether the PatchView gets the whole-file diff with
 * folds or the model's ordinary changes. resizeEvent caps the usage list and the assessment by the
 * page's height. setFile, setPatchLayout and setComments pass straight through to the model or the
 * PatchView.
 */
#include "Views/Review/WholeFileView.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Diff/PatchView.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Review/UsageStrip.hpp"

using ReviewLook::Tone;

WholeFileView::WholeFileView(Input input, QWidget* parent)
    : QWidget(parent),
      m_model(input.host, input.sessionID),
      m_impactTitles(std::move(input.impactTitles)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_banner = makeBanner();
    layout->addWidget(m_banner);
    m_tooLarge = makeTooLargeNotice();
    layout->addWidget(m_tooLarge);
    // Without a host connection the strip gets an empty host name.
    const QString hostName = input.host ? input.host->host().name : QString();
    m_usage = new UsageStrip(m_model.usage(), hostName, std::move(input.open), this);
    // Only a path that maps to a syntax language reserves the strip's place, since other files
    // have no definitions to find.
    m_usage->reservePlace(syntaxLanguageForPath(input.file.path).has_value());
    layout->addWidget(m_usage);
    // The file's on-device assessment: the changes browser puts it here.
    m_assessment = new QWidget(this);
    m_assessment->setAccessibleName(tr("Assessment"));
    // A bare layout the browser fills through m_assessment->layout().
    new QVBoxLayout(m_assessment);
    m_assessment->layout()->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_assessment);
    m_patch = new PatchView(input.grammars, this);
    m_patch->setPatchLayout(input.layout);
    m_patch->setComments(std::move(input.comments));
    // Stretch 1 gives the diff all the height the bands above leave.
    layout->addWidget(m_patch, 1);

    // Connected before setFile, so a change it emits reaches refresh; the explicit refresh covers
    // the case where none is emitted.
    connect(&m_model, &WholeFileModel::changed, this, &WholeFileView::refresh);
    m_model.setFile(input.file);
    refresh();
}

WholeFileView::~WholeFileView() = default;

void WholeFileView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The uses of the changed definitions leave at least half the page to the diff, and the
    // assessment (which scrolls inside itself) takes at most a third.
    m_usage->setListMaximumHeight(height() / 2);
    m_assessment->setMaximumHeight(height() / 3);
}

QWidget* WholeFileView::makeBanner() {
    auto* banner = new QWidget(this);
    banner->setAccessibleName(tr("Update Banner"));
    banner->setAutoFillBackground(true);
    Tint::role(banner, QPalette::Window, ReviewLook::bandColor);
    auto* row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(
        ReviewLook::symbol(QStringLiteral("arrow.up.circle"), 16, Tone::Secondary, banner));
    m_bannerText = ReviewLook::label(QString(), Theme::metadataFont(), Tone::Secondary, banner);
    m_bannerText->setWordWrap(true);
    row->addWidget(m_bannerText, 1);
    m_bannerBusy = new BusyIndicator(12, banner);
    row->addWidget(m_bannerBusy);
    m_bannerButton = new QPushButton(banner);
    row->addWidget(m_bannerButton);
    // The model does the update; its changed signal drives refresh, which disables the button and
    // shows the busy indicator.
    connect(m_bannerButton, &QPushButton::clicked, this, [this] { m_model.update(); });
    return banner;
}

QWidget* WholeFileView::makeTooLargeNotice() {
    auto* notice = new QWidget(this);
    notice->setAccessibleName(tr("Too Large Notice"));
    notice->setAutoFillBackground(true);
    Tint::role(notice, QPalette::Window, ReviewLook::bandColor);
    auto* row = new QHBoxLayout(notice);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    row->addWidget(
        ReviewLook::symbol(QStringLiteral("exclamationmark.circle"), 16, Tone::Secondary, notice));
    auto* text = ReviewLook::label(tr("This file is too large to show whole, so only its changes "
                                      "are shown, with a few lines around each."),
                                   Theme::metadataFont(), Tone::Secondary, notice);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    return notice;
}

void WholeFileView::setFile(const DiffFile& file) {
    m_model.setFile(file);
}

void WholeFileView::setPatchLayout(PatchLayout layout) {
    m_patch->setPatchLayout(layout);
}

void WholeFileView::setComments(std::optional<CommentContext> comments) {
    m_patch->setComments(std::move(comments));
}

bool WholeFileView::showsWholeFile() const {
    const DiffFile* whole = m_model.whole();
    // False while there is no whole-file diff, and also while the PatchView still shows an older
    // file.
    return whole && m_patch->file() == *whole;
}

void WholeFileView::refresh() {
    m_banner->setVisible(m_model.needsUpdate());
    // The banner's texts are set only while it shows.
    if (m_model.needsUpdate()) {
        const bool remote = m_model.isRemote();
        const QString hostName = m_model.host() ? m_model.host()->host().name : QString();
        m_bannerText->setText(
            remote ? tr("Update Pivra on %1 to see whole files and unfold unchanged lines.")
                         .arg(hostName)
                   : tr("Restart the background service to see whole files and unfold unchanged "
                        "lines."));
        m_bannerButton->setText(remote ? tr("Update") : tr("Restart"));
        m_bannerButton->setAccessibleName(m_bannerButton->text());
        // Disabled while an update runs, with the busy indicator beside it.
        m_bannerButton->setEnabled(!m_model.updating());
        m_bannerBusy->setVisible(m_model.updating());
    }
    m_tooLarge->setVisible(m_model.tooLarge());
    const DiffFile* whole = m_model.whole();
    // The strip belongs to the whole-file diff: it shows only beside it.
    m_usage->setActive(whole != nullptr);
    // Folding only with the whole-file diff.
    m_patch->setFolds(whole != nullptr);
    // Until the whole-file diff arrives, and when it can't be had, the model's ordinary patch is
    // shown.
    m_patch->setFile(whole ? *whole : m_model.changes());
}
