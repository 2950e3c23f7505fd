/*
 * Builds the usage popover: a header with the title and a refresh button, then two agent sections
 * made by makeSection, each a heading row (glyph, name, as-of label), a body of rows and a footer.
 * refreshSections drives all content: it reads the store, sets the switch without echoing it back,
 * shows or hides each section by the store's state, rebuilds each body through fill, and calls
 * place to re-measure and position the frame. It runs once at construction, on each of the store's
 * four change signals and on palette changes. popUp records the anchor before placing and showing;
 * startRefresh lets one button-started refresh run at a time.
 */
#include "Views/Usage/UsageDetails.hpp"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Usage/UsageFormat.hpp"
#include "Model/Usage/UsageStore.hpp"
#include "Views/Components/AgentGlyph.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/FocusRingButton.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Usage/UsageBar.hpp"
#include "Views/Usage/UsageLook.hpp"

namespace {

// Fixed width of the popover; its height comes from the layout in place().
constexpr int kWidth = 300;
// Pixel size of the warning symbol in a problem line.
constexpr int kSymbol = 12;

QLabel* wrapping(QLabel* label) {
    label->setWordWrap(true);
    // The Minimum vertical policy lets the label grow to the height its wrapped lines need instead
    // of being squeezed to one line.
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    return label;
}

// A note under a section, in the secondary colour of whatever appearance is in use: the popover
// may stay open while the appearance switches.
QLabel* note(const QString& text, QWidget* parent) {
    // QColor() sets no fixed colour here; the colour comes from Tint::text with the secondary
    // function.
    QLabel* label = wrapping(UsageLook::label(text, Theme::metadataFont(), QColor(), parent));
    Tint::text(label, &UsageLook::secondary);
    return label;
}

}  // namespace

// Qt::Popup makes it a top-level window that closes on a click outside it.
UsageDetails::UsageDetails(UsageStore& store, QWidget* parent)
    : QFrame(parent, Qt::Popup),
      m_store(store),
      // The style's own focus cue shows only after a Tab in this window, so the popover opened
      // from the keyboard would show none where its focus starts.
      m_refresh(new FocusRingButton(this)),
      m_claudeSwitch(new QCheckBox(tr("Read Claude Code's saved login"), this)) {
    // Closing deletes the popover, so anything holding a pointer to it must expect it to vanish.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("usageDetails"));
    setAccessibleName(tr("Usage Limits"));
    setFrameShape(QFrame::StyledPanel);
    setFixedWidth(kWidth);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(16);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(tr("Usage Limits"), this);
    title->setFont(Theme::detailTitleFont());
    header->addWidget(title);
    header->addStretch(1);
    m_refresh->setAutoRaise(true);
    m_refresh->setToolTip(tr("Refresh"));
    m_refresh->setAccessibleName(tr("Refresh"));
    header->addWidget(m_refresh);
    column->addLayout(header);

    m_claudeSwitch->setFont(Theme::metadataFont());
    m_claudeSwitch->setAccessibleName(m_claudeSwitch->text());
    auto* claudeFooter = new QWidget(this);
    auto* claudeFooterColumn = new QVBoxLayout(claudeFooter);
    claudeFooterColumn->setContentsMargins(0, 0, 0, 0);
    claudeFooterColumn->setSpacing(8);
    claudeFooterColumn->addWidget(m_claudeSwitch);
    // The switch and its note form the first section's footer, so they are hidden along with that
    // section.
    claudeFooterColumn->addWidget(
        note(tr("Anthropic only tells logged-in clients. Your keyring may ask once; allow it. "
                "Pivra never renews the login."),
             claudeFooter));
    m_claude = makeSection(QStringLiteral("claude"), QStringLiteral("Claude Code"), claudeFooter);
    column->addWidget(m_claude.widget);
    m_codex = makeSection(QStringLiteral("codex"), QStringLiteral("Codex"),
                          note(tr("From Codex's last turn on this computer."), this));
    column->addWidget(m_codex.widget);

    connect(m_refresh, &QToolButton::clicked, this, &UsageDetails::startRefresh);
    connect(m_claudeSwitch, &QCheckBox::toggled, this,
            [this](bool on) { m_store.setClaudeEnabled(on); });
    // Any of these four store signals rebuilds both sections.
    for (auto signal : {&UsageStore::claudeChanged, &UsageStore::codexChanged,
                        &UsageStore::hasClaudeLoginChanged, &UsageStore::claudeEnabledChanged})
        connect(&m_store, signal, this, &UsageDetails::refreshSections);
    refreshSections();
}

QString UsageDetails::title(const UsageWindow& window) {
    // Only the exact label "Session" gets the fixed title; every other window uses its display
    // label.
    if (window.label == QLatin1String("Session"))
        return tr("Session (5 hours)");
    return window.displayLabel();
}

void UsageDetails::popUp(QWidget* anchor) {
    // Kept in a QPointer: should the anchor be deleted, place() still sizes the popover but no
    // longer moves it.
    m_anchor = anchor;
    place();
    show();
    // Focus starts on Refresh, so a keyboard user lands on the first control.
    m_refresh->setFocus();
}

void UsageDetails::place() {
    // The sections' rows were just made or taken away: their sizes are measured anew now, not
    // once their layouts get round to it, so that the popover also shrinks to what is left.
    for (const Section* section : {&m_claude, &m_codex}) {
        section->bodyLayout->invalidate();
        section->widget->layout()->invalidate();
        section->body->updateGeometry();
        section->widget->updateGeometry();
    }
    layout()->invalidate();
    // activate() computes the sizes now, and adjustSize() then fits the frame to them.
    layout()->activate();
    adjustSize();
    if (!m_anchor)
        return;
    // Beside the anchor's trailing edge, its middle level with the anchor's, within the screen.
    const QPoint corner =
        m_anchor->mapToGlobal(QPoint(m_anchor->width() + 4, m_anchor->height() / 2));
    // An anchor 24 wide and 40 high at (100, 300) gives the corner (128, 320); a popover 200 high
    // then starts at (128, 220).
    QPoint at(corner.x(), corner.y() - height() / 2);
    if (const QScreen* screen = m_anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // qMax keeps each range valid when the popover is taller or wider than the screen: with
        // room from 0 to 799 and height 900 the upper bound becomes 0, so the popover sits at the
        // top.
        at.setY(qBound(room.top(), at.y(), qMax(room.top(), room.bottom() - height())));
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
    }
    move(at);
}

// A press outside the frame that lands on the anchor sets WA_NoMouseReplay, so Qt does not deliver
// that press again to the anchor after the popup closes.
void UsageDetails::mousePressEvent(QMouseEvent* event) {
    // A press on the info button closes the popover, and stays with it: the button must not
    // open it again at once.
    if (m_anchor && !rect().contains(event->position().toPoint()) &&
        m_anchor->rect().contains(m_anchor->mapFromGlobal(event->globalPosition().toPoint())))
        setAttribute(Qt::WA_NoMouseReplay);
    // The base class handles the press, closing the popup when it falls outside.
    QFrame::mousePressEvent(event);
}

void UsageDetails::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    // Colours are set as fixed values from the palette, so a palette change rebuilds the sections
    // with the new ones.
    if (event->type() == QEvent::PaletteChange)
        refreshSections();
}

// Builds a section under this frame and returns handles to its parts; the as-of label starts empty
// for fill to set.
UsageDetails::Section UsageDetails::makeSection(const QString& presetID, const QString& name,
                                                QWidget* footer) {
    Section section;
    section.widget = new QWidget(this);
    section.widget->setAccessibleName(name);
    auto* column = new QVBoxLayout(section.widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* first = new QHBoxLayout;
    first->setSpacing(8);
    first->addWidget(new AgentGlyph(presetID, 18, section.widget));
    auto* title = new QLabel(name, section.widget);
    title->setFont(Theme::sectionFont());
    first->addWidget(title);
    first->addStretch(1);
    section.asOf = UsageLook::label(QString(), Theme::metadataFont(),
                                    UsageLook::secondary(palette()), section.widget);
    first->addWidget(section.asOf);
    column->addLayout(first);
    section.body = new QWidget(section.widget);
    section.bodyLayout = new QVBoxLayout(section.body);
    section.bodyLayout->setContentsMargins(0, 0, 0, 0);
    section.bodyLayout->setSpacing(8);
    column->addWidget(section.body);
    // The footer is reparented into the section, so hiding the section hides it too.
    footer->setParent(section.widget);
    column->addWidget(footer);
    return section;
}

void UsageDetails::fill(Section& section, const std::optional<AgentUsage>& usage) {
    // Every earlier row is taken out and deleted first, so each fill starts from an empty body.
    while (QLayoutItem* item = section.bodyLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // One timestamp for the whole fill, so all relative times in it agree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The as-of label shows only when there is usage with a timestamp.
    const bool hasAsOf = usage && usage->asOf;
    section.asOf->setVisible(hasAsOf);
    if (hasAsOf) {
        section.asOf->setText(UsageFormat::relative(*usage->asOf, now));
        section.asOf->setToolTip(tr("As of %1").arg(UsageFormat::dateAndTime(*usage->asOf)));
        UsageLook::setTextColor(section.asOf, UsageLook::secondary(palette()));
    }
    // Without usage the body keeps no rows.
    if (!usage)
        return;
    if (usage->problem) {
        auto* problem = new QWidget(section.body);
        auto* line = new QHBoxLayout(problem);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(6);
        auto* symbol = new QLabel(problem);
        symbol->setPixmap(Symbols::pixmap(QStringLiteral("exclamationmark.triangle"),
                                          UsageLook::orange(palette()), kSymbol,
                                          devicePixelRatioF()));
        line->addWidget(symbol, 0, Qt::AlignTop);
        auto* text = wrapping(UsageLook::label(*usage->problem, Theme::metadataFont(),
                                               Theme::orangeText(palette()), problem));
        text->setAccessibleName(*usage->problem);
        line->addWidget(text, 1);
        section.bodyLayout->addWidget(problem);
        // Widgets added to an already visible parent stay hidden until shown.
        problem->show();
    }
    for (const UsageWindow& window : usage->windows) {
        auto* entry = new QWidget(section.body);
        auto* column = new QVBoxLayout(entry);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(3);
        auto* line = new QHBoxLayout;
        const QString title = UsageDetails::title(window);
        const QString used = tr("%1% used").arg(UsageFormat::percent(window.percent));
        // A long model name gives way (elided, in full in its tooltip); the figure never does.
        auto* titleLabel = new ElidedLabel(Qt::ElideRight, entry);
        titleLabel->setTextFormat(Qt::PlainText);
        titleLabel->setFont(Theme::bodyFont());
        titleLabel->setFullText(title);
        UsageLook::setTextColor(titleLabel, UsageLook::primary(palette()));
        line->addWidget(titleLabel, 1);
        line->addSpacing(8);
        auto* usedLabel =
            UsageLook::label(used, Theme::bodyFont(), UsageLook::primary(palette()), entry);
        // The figure keeps its full width while the title takes the stretch and elides.
        usedLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        line->addWidget(usedLabel);
        column->addLayout(line);
        auto* bar = new UsageBar(window.percent, entry);
        bar->setFixedHeight(6);
        column->addWidget(bar);
        // The row's accessible name joins title, figure and reset line with commas, so it is read
        // as one item.
        QString spoken = title + QStringLiteral(", ") + used;
        if (window.resetsAt) {
            const QString resets = tr("Resets %1 · %2")
                                       .arg(UsageFormat::relative(*window.resetsAt, now),
                                            UsageFormat::resetMoment(*window.resetsAt, now));
            column->addWidget(UsageLook::label(resets, Theme::metadataFont(),
                                               UsageLook::secondary(palette()), entry));
            spoken += QStringLiteral(", ") + resets;
        }
        entry->setAccessibleName(spoken);
        section.bodyLayout->addWidget(entry);
        entry->show();
    }
    // A body with no rows is hidden, so it leaves no gap.
    section.body->setVisible(section.bodyLayout->count() > 0);
}

void UsageDetails::refreshSections() {
    // The icon is redrawn in the current palette's secondary colour.
    m_refresh->setIcon(
        Symbols::icon(QStringLiteral("arrow.clockwise"), UsageLook::secondary(palette())));
    {
        // The blocker keeps this setChecked from emitting toggled and writing the value back to
        // the store.
        const QSignalBlocker quiet(m_claudeSwitch);
        m_claudeSwitch->setChecked(m_store.claudeEnabled());
    }
    // The first section shows only with a saved login, the second only when the store has figures
    // for it.
    m_claude.widget->setVisible(m_store.hasClaudeLogin());
    fill(m_claude, m_store.shownClaude());
    m_codex.widget->setVisible(m_store.codex().has_value());
    fill(m_codex, m_store.codex());
    // The content may have grown or shrunk: stay beside the anchor and on the screen.
    place();
}

void UsageDetails::startRefresh() {
    // The button stays enabled during its pass, a press meanwhile doing nothing: a disabled
    // button would hand its focus on, to the switch below it, and a second Space meant for
    // Refresh would withdraw the consent.
    if (m_refreshing)
        return;
    m_refreshing = true;
    // The store may call back after the popover closed and deleted itself; the QPointer is then
    // null and nothing is touched.
    QPointer<UsageDetails> self(this);
    m_store.refresh(true, [self] {
        if (self)
            self->m_refreshing = false;
    });
}
