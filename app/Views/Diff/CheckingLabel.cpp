/*
 * Keeps the checking note's visibility tied to its feed's stale flag, and its text in a secondary
 * tone taken from the parent's palette. The constructor sets the text and font and applies the
 * tone before it attaches the feed. `setFeed` drops the links to the previous feed, follows the
 * new one, and shows or hides the label at once.
 */
#include "Views/Diff/CheckingLabel.hpp"

#include <QEvent>

#include "Design/Theme.hpp"
#include "Model/Diff/DiffFeed.hpp"
#include "Views/Diff/DiffTheme.hpp"

CheckingLabel::CheckingLabel(const DiffFeed& feed, QWidget* parent)
    : ElidedLabel(Qt::ElideRight, parent) {
    setTextFormat(Qt::PlainText);
    setFullText(tr("Checking for changes…"));
    setFont(Theme::metadataFont());
    applyTone();
    setFeed(feed);
}

void CheckingLabel::setFeed(const DiffFeed& feed) {
    // Only the old feed's links to this label are cut, so a replaced feed can no longer toggle the
    // label.
    if (m_feed)
        disconnect(m_feed, nullptr, this, nullptr);
    m_feed = &feed;
    connect(m_feed, &DiffFeed::staleChanged, this, &CheckingLabel::follow);
    follow();
}

void CheckingLabel::follow() {
    setVisible(m_feed->stale());
}

void CheckingLabel::changeEvent(QEvent* event) {
    ElidedLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTone();
}

void CheckingLabel::applyTone() {
    // The tone comes from the surroundings' palette: the label's own holds the tone already.
    const QPalette around = parentWidget() ? parentWidget()->palette() : palette();
    const QColor secondary = DiffTheme::secondaryText(around);
    // `setPalette` raises a PaletteChange, which calls `applyTone` again; returning once the
    // colour already matches ends that loop.
    if (palette().color(QPalette::WindowText) == secondary)
        return;
    QPalette tone = palette();
    tone.setColor(QPalette::WindowText, secondary);
    setPalette(tone);
}
