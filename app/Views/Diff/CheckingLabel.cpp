#include "Views/Diff/CheckingLabel.hpp"

#include <QEvent>

#include "Design/Theme.hpp"
#include "Model/Diff/DiffFeed.hpp"
#include "Views/Diff/DiffTheme.hpp"

CheckingLabel::CheckingLabel(const DiffFeed& feed, QWidget* parent)
    : QLabel(tr("Checking for changes…"), parent), m_feed(feed) {
    setTextFormat(Qt::PlainText);
    setAccessibleName(text());
    setFont(Theme::metadataFont());
    // Never cut short: in a narrow header the subtitle beside it elides instead.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    applyTone();
    connect(&m_feed, &DiffFeed::staleChanged, this, &CheckingLabel::follow);
    follow();
}

void CheckingLabel::follow() {
    setVisible(m_feed.stale());
}

void CheckingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyTone();
}

void CheckingLabel::applyTone() {
    // The tone comes from the surroundings' palette: the label's own holds the tone already.
    const QPalette around = parentWidget() ? parentWidget()->palette() : palette();
    const QColor secondary = DiffTheme::secondaryText(around);
    if (palette().color(QPalette::WindowText) == secondary)
        return;
    QPalette tone = palette();
    tone.setColor(QPalette::WindowText, secondary);
    setPalette(tone);
}
