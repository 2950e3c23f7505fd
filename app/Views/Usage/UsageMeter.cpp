/*
 * Lays out one compact meter in a single tight row: the short label in the secondary colour, a
 * fixed 28 by 4 bar, and the percentage. The percentage text takes its colour from the window's
 * level, falling back to secondary.
 */
#include "Views/Usage/UsageMeter.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Model/Usage/UsageFormat.hpp"
#include "Views/Usage/UsageBar.hpp"
#include "Views/Usage/UsageLook.hpp"

UsageMeter::UsageMeter(const QString& label, const UsageWindow& window, QWidget* parent)
    : QWidget(parent) {
    const QFont font = Theme::systemFont(10);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(UsageLook::label(label, font, UsageLook::secondary(palette()), this));
    auto* bar = new UsageBar(window.percent, this);
    bar->setFixedSize(28, 4);
    row->addWidget(bar, 0, Qt::AlignVCenter);
    // The text is the rounded percentage plus "%". The colour comes from the unrounded value, so
    // 74.6 can read "75%" yet stay secondary.
    auto* percent = UsageLook::label(
        UsageFormat::percent(window.percent) + QLatin1Char('%'), font,
        UsageLook::levelTextColor(window.percent, palette(), UsageLook::secondary(palette())),
        this);
    // Named so that this label can be found by object name.
    percent->setObjectName(QStringLiteral("percent"));
    row->addWidget(percent);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QString UsageMeter::shortLabel(const UsageWindow& window) {
    // Only the exact label "Session" gives "5h". Any other label, an empty one included, gives
    // "Wk".
    if (window.label == QLatin1String("Session"))
        return tr("5h", "Short label of the 5-hour usage limit");
    return tr("Wk", "Short label of the weekly usage limit");
}
