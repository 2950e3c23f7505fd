/*
 * Shows up to two count pills side by side, and hides the whole widget when both counts are zero
 * or less. setCounts gives each pill its number, colour and tooltip, and hides a pill whose count
 * is not positive.
 */
#include "Views/Sidebar/AttentionCounts.hpp"

#include <QHBoxLayout>
#include <QLabel>

#include "Design/Theme.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

AttentionCounts::AttentionCounts(QWidget* parent)
    : QWidget(parent), m_blocked(new QLabel(this)), m_done(new QLabel(this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // The pills start hidden until setCounts gives them a positive count.
    for (QLabel* pill : {m_blocked, m_done}) {
        pill->setFont(SidebarStyle::pillFont());
        pill->setAlignment(Qt::AlignCenter);
        pill->hide();
        layout->addWidget(pill);
    }
}

void AttentionCounts::setCounts(int blocked, int done) {
    fillPill(m_blocked, blocked, Theme::orange(palette()),
             SidebarRowTexts::blockedTooltip(blocked));
    fillPill(m_done, done, Theme::green(palette()), SidebarRowTexts::doneTooltip(done));
    setVisible(blocked > 0 || done > 0);
}

void AttentionCounts::fillPill(QLabel* pill, int count, const QColor& colour,
                               const QString& tooltip) {
    pill->setVisible(count > 0);
    if (count <= 0)
        return;
    pill->setText(QString::number(count));
    pill->setToolTip(tooltip);
    pill->setAccessibleName(tooltip);
    // This makes a pill shape: the radius is half of the text height plus 2, and the minimum width
    // equals that height, so one digit gives a circle. Example: font height 14 gives height 16, an
    // 8-pixel radius and a width of at least 16.
    const int height = pill->fontMetrics().height() + 2;
    pill->setMinimumWidth(height);
    pill->setStyleSheet(QStringLiteral("QLabel { color: white; background: %1; border-radius: "
                                       "%2px; padding: 0px 5px; }")
                            .arg(colour.name())
                            .arg(height / 2));
}
