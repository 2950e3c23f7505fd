/*
 * Builds one card for an impact finding: a symbol on the left, picked by the finding's id and
 * orange only at the Attention level, then a column with the wrapped title, the wrapped detail and
 * up to kShownFiles path links. Each link is a RowButton holding a left-elided label, so a long
 * path keeps its end in view. A click calls `open` with the raw path, while the label and tooltip
 * show its printable form. Paths past the first kShownFiles are only counted. paintEvent fills a
 * rounded band behind the children and draws nothing else.
 */
#include "Views/Review/SignalCard.hpp"

#include <QHBoxLayout>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Review/RowButton.hpp"

using ReviewLook::Tone;

// Any id not in the table, an unknown or empty one alike, gets the generic circle symbol.
QString SignalCard::symbol(const QString& id) {
    // Static, so the table is built once on the first call and shared by every card.
    static const QHash<QString, QString> symbols{
        {"untested", "testtube.2"},
        {"dependencies", "shippingbox"},
        {"lockfile", "lock.rotation"},
        {"sensitive", "key"},
        {"migrations", "cylinder.split.1x2"},
        {"deleted", "trash"},
        {"build", "hammer"},
        {"large", "text.alignleft"},
        {"folders", "folder.badge.questionmark"},
        {"binary", "doc.zipper"},
    };
    return symbols.value(id, QStringLiteral("exclamationmark.circle"));
}

SignalCard::SignalCard(const ImpactSignal& signal, std::function<void(const QString&)> open,
                       QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(signal.title);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    const bool attention = signal.level == ImpactSignal::Level::Attention;
    auto* icon =
        ReviewLook::symbol(symbol(signal.id), 18, attention ? Tone::Orange : Tone::Secondary, this);
    row->addWidget(icon, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(4);
    // The title wraps too: a long one (in German, say) must not widen the overview past a small
    // window.
    auto* title = ReviewLook::label(signal.title, Theme::detailTitleFont(), Tone::Primary, this);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* detail = ReviewLook::label(signal.detail, Theme::bodyFont(), Tone::Secondary, this);
    detail->setWordWrap(true);
    column->addWidget(detail);
    auto* files = new QVBoxLayout;
    files->setContentsMargins(0, 2, 0, 0);
    files->setSpacing(2);
    // With 11 paths and kShownFiles at 8, links are made for indexes 0 to 7 and the other 3 go
    // into the count below.
    for (qsizetype i = 0; i < std::min(kShownFiles, signal.files.size()); ++i) {
        const QString path = signal.files[i];
        auto* link = new RowButton(this);
        auto* text = new ElidedLabel(Qt::ElideLeft, link);
        text->setFullText(PrintableName::of(path));
        text->setFont(Theme::technicalFont());
        ReviewLook::setTone(text, Tone::Accent);
        link->add(text, 1);
        const QString help = tr("Show %1").arg(PrintableName::of(path));
        link->setToolTip(help);
        link->setAccessibleName(help);
        // The path is captured by value, so each link opens its own path rather than whatever the
        // loop variable last held.
        connect(link, &QAbstractButton::clicked, this, [open, path] { open(path); });
        files->addWidget(link);
    }
    // For 11 paths this adds "and 3 more"; exactly 8 paths add no line.
    if (signal.files.size() > kShownFiles)
        files->addWidget(
            ReviewLook::label(tr("and %n more", nullptr, int(signal.files.size() - kShownFiles)),
                              Theme::metadataFont(), Tone::Secondary, this));
    column->addLayout(files);
    // Stretch 1 gives the text column all the width the icon leaves.
    row->addLayout(column, 1);
}

void SignalCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // An 8 px radius with antialiasing on; the children paint over this fill.
    card.addRoundedRect(QRectF(rect()), 8, 8);
    painter.fillPath(card, ReviewLook::bandColor(palette()));
}
