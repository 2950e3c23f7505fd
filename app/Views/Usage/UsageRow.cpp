/*
 * Builds one window's line: a fixed-width elided title, a stretching bar and a fixed-width
 * percentage. Under it goes an optional detail line indented to start below the bar. The title and
 * qualifier come from splitting the display label at `UsageWindow::separator()`. `tick` recomputes
 * the detail text from the current UTC time, writes it to the detail label if one exists, and
 * refreshes the row's accessible name. It runs once from the constructor and then every minute,
 * but only when the window has a reset time.
 */
#include "Views/Usage/UsageRow.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Usage/UsageFormat.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Usage/UsageBar.hpp"
#include "Views/Usage/UsageLook.hpp"

namespace {

constexpr int kTitleWidth = 52;
constexpr int kSpacing = 8;
constexpr int kPercentWidth = 34;
constexpr int kTickMs = 60 * 1000;

}  // namespace

UsageRow::UsageRow(const UsageWindow& window, QWidget* parent) : QWidget(parent), m_window(window) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto* line = new QHBoxLayout;
    line->setSpacing(kSpacing);
    auto* title = new ElidedLabel(Qt::ElideRight, this);
    title->setFullText(UsageRow::title(window));
    title->setFont(Theme::metadataFont());
    UsageLook::setTextColor(title, UsageLook::secondary(palette()));
    title->setFixedWidth(kTitleWidth);
    line->addWidget(title);
    auto* bar = new UsageBar(window.percent, this);
    bar->setFixedHeight(6);
    line->addWidget(bar, 1, Qt::AlignVCenter);
    const QString percent = UsageFormat::percent(window.percent) + QLatin1Char('%');
    auto* number = UsageLook::label(
        percent, Theme::systemFont(11, QFont::Medium),
        UsageLook::levelTextColor(window.percent, palette(), UsageLook::primary(palette())), this);
    number->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    number->setFixedWidth(kPercentWidth);
    line->addWidget(number);
    column->addLayout(line);
    // Built once because the title and percentage never change for this row. Only the detail part
    // is refreshed by `tick`.
    m_head = UsageRow::title(window) + QStringLiteral(", ") + percent;

    // The detail label exists only when there is a reset or a qualifier. Otherwise `m_detail`
    // stays null and `tick` only sets the accessible name.
    if (window.resetsAt || qualifier(window)) {
        // Shortened with an ellipsis in a narrow sidebar; the reset's date stays the tooltip.
        m_detail = new ElidedLabel(Qt::ElideRight, this);
        m_detail->setFont(Theme::metadataFont());
        UsageLook::setTextColor(m_detail, UsageLook::secondary(palette()));
        m_detail->setContentsMargins(kTitleWidth + kSpacing, 0, 0, 0);
        if (window.resetsAt)
            m_detail->setOwnToolTip(UsageFormat::dateAndTime(*window.resetsAt));
        column->addWidget(m_detail);
    }
    // The timer starts only when a reset time exists, since a qualifier alone never changes.
    if (window.resetsAt) {
        m_timer = new QTimer(this);
        m_timer->setInterval(kTickMs);
        connect(m_timer, &QTimer::timeout, this, &UsageRow::tick);
        m_timer->start();
    }
    // The first tick runs right away, so the text and accessible name are set before the first
    // minute passes.
    tick();
}

QString UsageRow::title(const UsageWindow& window) {
    const QString shown = window.displayLabel();
    const qsizetype at = shown.indexOf(UsageWindow::separator());
    // Without a separator the whole display label is the title; with one, only the part before its
    // first occurrence.
    return at < 0 ? shown : shown.left(at);
}

std::optional<QString> UsageRow::qualifier(const UsageWindow& window) {
    const QString shown = window.displayLabel();
    const qsizetype at = shown.indexOf(UsageWindow::separator());
    // There is no qualifier when the separator is missing or ends the label. This gives `nullopt`
    // rather than an empty string, so callers never join an empty qualifier.
    if (at < 0 || at + UsageWindow::separator().size() >= shown.size())
        return std::nullopt;
    return shown.mid(at + UsageWindow::separator().size());
}

QString UsageRow::detail(const UsageWindow& window, const QDateTime& now) {
    const auto qualifier = UsageRow::qualifier(window);
    // Without a reset the detail is just the qualifier, or empty.
    if (!window.resetsAt)
        return qualifier.value_or(QString());
    const QString resets = tr("Resets in %1").arg(UsageFormat::timeLeft(*window.resetsAt, now));
    // With both, the qualifier comes first, then the separator, then "Resets in …"; with only a
    // reset, just the countdown.
    return qualifier ? *qualifier + UsageWindow::separator() + resets : resets;
}

void UsageRow::tick() {
    const QString detail = UsageRow::detail(m_window, QDateTime::currentDateTimeUtc());
    if (m_detail)
        m_detail->setFullText(detail);
    // Example: head "Week, 42%" plus detail gives "Week, 42%, Resets in …"; an empty detail leaves
    // the head alone.
    setAccessibleName(detail.isEmpty() ? m_head : m_head + QStringLiteral(", ") + detail);
}
