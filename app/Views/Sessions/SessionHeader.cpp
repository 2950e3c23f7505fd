/*
 * Lays out a session's header row: its icon, its name with a status beside it and a place line
 * below, then up to five symbol buttons and a "More" menu button. `setState` takes the whole state
 * at once and redoes the enabling, texts, icon, button folding and status style from it. When the
 * row is short, `fitButtons` hides buttons in the order `foldable` lists them, and `rebuildMenu`
 * puts the hidden ones at the top of the "More" menu, where choosing one clicks its button.
 * Separately, a resize of the title row makes `fitStatus` pick the status's full or compact form.
 * Every action is a handler supplied by the owner; an empty one leaves its button or item inert.
 */
#include "Views/Sessions/SessionHeader.hpp"

#include <QEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Settings/AppSettings.hpp"
#include "Views/Components/AbbreviatedPath.hpp"
#include "Views/Components/ElidedLabel.hpp"
#include "Views/Components/MenuButton.hpp"
#include "Views/Components/MenuText.hpp"
#include "Views/Components/SessionIcon.hpp"
#include "Views/Components/StatusLabel.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Sessions/SessionPlaceLine.hpp"
#include "Views/Sidebar/SidebarRowTexts.hpp"
#include "Views/Sidebar/SidebarStyle.hpp"

namespace {

constexpr int kIconSize = 28;
constexpr int kTitleSpacing = 8;  // between the name and the status
constexpr int kMargin = 16;       // left and right
constexpr int kRowSpacing = 12;
constexpr int kFlexibleSpace = 16;  // at least, between the title and the buttons
// The side of each square button, also used by `fitButtons` to size the button row.
constexpr int kButton = 30;
constexpr int kButtonSpacing = 8;
// A name keeps this many characters' width before a button makes way for it.
constexpr int kReadableNameCharacters = 16;

// The symbol from the icon theme; when the theme has none, a drawn stand-in, so that no button is
// left blank or shows its title squeezed into an icon's room.
QIcon symbolIcon(const QString& name, const QColor& colour) {
    // The symbol set is tried first, then the theme. Only when both lack the name is text drawn: a
    // few names have set text, any other its first letter in upper case.
    if (Symbols::contains(name))
        return Symbols::icon(name, colour);
    const QIcon themed = SidebarStyle::symbol(name, colour);
    if (!themed.isNull())
        return themed;
    static const QHash<QString, QString> drawn{
        {QStringLiteral("plus.forwardslash.minus"), QStringLiteral("±")},
        {QStringLiteral("apple.intelligence"), QStringLiteral("✦")},
        {QStringLiteral("terminal"), QStringLiteral(">_")},
        {QStringLiteral("ellipsis"), QStringLiteral("•••")},
    };
    const QString text = drawn.value(name, name.left(1).toUpper());
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setBold(true);
    // Longer text gets a smaller font on the 64-pixel square. For example, "•••" (3 characters)
    // gets 18 px, ">_" gets 30 px, and a single letter 44 px.
    font.setPixelSize(text.size() > 2 ? 18 : text.size() == 2 ? 30 : 44);
    painter.setFont(font);
    // An invalid colour draws in gray, so the text still shows.
    painter.setPen(colour.isValid() ? colour : QColor(Qt::gray));
    painter.drawText(pixmap.rect(), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

}  // namespace

// The status starts as idle and unknown until the first `setState` gives it the session's own.
SessionHeader::SessionHeader(AppModel& model, Handlers handlers, QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_settings(model.settings()),
      m_handlers(std::move(handlers)),
      m_icon(new QWidget(this)),
      m_name(new ElidedLabel(Qt::ElideRight, this)),
      m_status(new StatusLabel(SessionStatus::Idle, std::nullopt, false, std::nullopt,
                               StatusLabel::Style::Full, this)),
      m_titleRow(new QWidget(this)),
      m_place(new SessionPlaceLine(this)),
      m_menu(new QMenu(this)) {
    setFixedHeight(kHeight);
    setAccessibleName(tr("Session Header"));
    auto* iconSlot = new QHBoxLayout(m_icon);
    iconSlot->setContentsMargins(0, 0, 0, 0);
    m_name->setFont(Theme::detailTitleFont());
    // Watched so a double-click on the name starts renaming.
    m_name->installEventFilter(this);
    // Read by the session's name, as it shows; the tests know it by this.
    m_name->setObjectName(QStringLiteral("Session Name"));

    auto* titleRow = new QHBoxLayout(m_titleRow);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->setSpacing(kTitleSpacing);
    titleRow->addWidget(m_name);
    titleRow->addWidget(m_status, 0, Qt::AlignVCenter);
    titleRow->addStretch(1);
    // Watched so a resize of the title row refits the status; the header's own resize only refits
    // the buttons.
    m_titleRow->installEventFilter(this);

    auto* titleBlock = new QVBoxLayout;
    titleBlock->setSpacing(3);
    titleBlock->addStretch(1);
    titleBlock->addWidget(m_titleRow);
    titleBlock->addWidget(m_place);
    titleBlock->addStretch(1);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    row->setSpacing(kRowSpacing);
    row->addWidget(m_icon, 0, Qt::AlignVCenter);
    // The title block stretches, so the title row gets whatever the icon and buttons leave. That
    // width is what `fitStatus` measures.
    row->addLayout(titleBlock, 1);
    row->addSpacing(kFlexibleSpace);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(kButtonSpacing);
    row->addLayout(buttons);

    m_changes = addButton(QStringLiteral("plus.forwardslash.minus"), m_handlers.toggleChanges);
    m_summary = addButton(QStringLiteral("apple.intelligence"), m_handlers.toggleSummary);
    m_terminal = addButton(QStringLiteral("terminal"), m_handlers.toggleTerminal);
    m_reveal = addButton(QStringLiteral("folder"), m_handlers.reveal);
    m_copy = addButton(QStringLiteral("doc.on.doc"), m_handlers.copyDirectory);
    // "More" has no click handler; its menu is its action.
    m_more = addButton(QStringLiteral("ellipsis"), {}, new MenuButton(this));
    m_more->setMenu(m_menu);
    // No menu indicator: the ellipsis says it all.
    m_more->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    // This is the row's order, left to right. `foldable` lists the same buttons from the right,
    // which is the order they fold in.
    for (QToolButton* button : {m_changes, m_summary, m_terminal, m_reveal, m_copy, m_more})
        buttons->addWidget(button);
    // Rebuilt on each opening, so the folded buttons and the exited-or-running items match the
    // state at that moment.
    connect(m_menu, &QMenu::aboutToShow, this, &SessionHeader::rebuildMenu);
    // Tooltips carry the shortcuts, so they follow shortcut changes.
    connect(&m_settings, &AppSettings::shortcutsChanged, this, &SessionHeader::updateTexts);
}

// For example, with a room of 200 and a name 150 wide, 8 + a full status 60 wide needs 218, so the
// status goes compact. A row never laid out has a room of 0 and keeps the full form.
void SessionHeader::fitStatus() {
    // The row's width is what the header leaves for the title (the row stretches), whatever the
    // status's style: choosing the style cannot change the room it was chosen for.
    const int room = m_titleRow->width();
    const int needed = m_name->fontMetrics().horizontalAdvance(m_state.session.name) +
                       kTitleSpacing + m_status->sizeHintIn(StatusLabel::Style::Full).width();
    m_status->setStyle(room > 0 && needed > room ? StatusLabel::Style::Compact
                                                 : StatusLabel::Style::Full);
}

QToolButton* SessionHeader::addButton(const QString& symbol, const Action& action,
                                      QToolButton* button) {
    if (!button)
        button = new QToolButton(this);
    // Stored so `updateIcon` can redraw each button's icon from its symbol when the palette
    // changes.
    button->setProperty("symbol", symbol);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setAutoRaise(true);
    button->setFixedSize(kButton, kButton);
    button->setIconSize(QSize(16, 16));
    // The action is copied into the connection; an empty one connects nothing, so the button does
    // nothing.
    if (action)
        connect(button, &QToolButton::clicked, this, [action] { action(); });
    return button;
}

// The state is stored before the fitting and text steps, since they all read `m_state`. Only the
// changes and terminal buttons turn off when disconnected.
void SessionHeader::setState(const State& state) {
    m_state = state;
    const SessionInfo& session = m_state.session;
    m_changes->setEnabled(m_state.connected);
    m_terminal->setEnabled(m_state.connected);

    m_name->setFullText(session.name);
    m_place->setPlace({m_state.hostName, abbreviatedPath(session.cwd, m_state.local), session.cwd,
                       session.gitBranch, session.worktree.has_value()});
    // Away from its daemon the session may be doing anything.
    m_status->setKnown(m_state.connected);
    m_status->setStatus(session.status, session.exitCode, false, session.statusSince);
    fitButtons();
    fitStatus();
    updateTexts();
    updateIcon();
}

// The order is the fold order, rightmost first. The flag says whether the header offers the button
// at all: reveal only for a local session, summary only with an agent, changes only with a git
// branch. "More" is not listed, so it never folds.
QList<std::pair<QToolButton*, bool>> SessionHeader::foldable() const {
    const SessionInfo& session = m_state.session;
    return {{m_copy, true},
            {m_reveal, m_state.local},
            {m_terminal, true},
            {m_summary, session.agent.has_value()},
            {m_changes, session.gitBranch.has_value()}};
}

// For example, fixed = 32 + 28 + 36 + 16 = 112. With a title of 300 and five wanted buttons, 112 +
// 300 + (6·30 + 5·8) = 632. In a width of 600 that folds one: with four buttons, 112 + 300 + 182 =
// 594 fits, so only copy hides.
void SessionHeader::fitButtons() {
    // What the title needs to read: the name (with the status's compact form beside it) and the
    // place line, each at its readable width.
    const QFontMetrics nameMetrics(m_name->font());
    // The name's width is capped at 16 average characters, so a long name elides instead of
    // folding every button.
    const int name = std::min(nameMetrics.horizontalAdvance(m_state.session.name),
                              nameMetrics.averageCharWidth() * kReadableNameCharacters) +
                     kTitleSpacing + m_status->sizeHintIn(StatusLabel::Style::Compact).width();
    const int title = std::max(name, m_place->readableWidth());
    // Three spacings sit between the four row items: icon, title block, flexible space, buttons.
    const int fixed = 2 * kMargin + kIconSize + 3 * kRowSpacing + kFlexibleSpace;
    QList<QToolButton*> wanted;
    for (const auto& [button, wants] : foldable())
        if (wants)
            wanted << button;
    const auto buttonsWidth = [&](qsizetype shown) {
        return int(shown + 1) * kButton + int(shown) * kButtonSpacing;  // with "More"
    };
    // Only a header that has been given a width folds anything (one never laid out has none).
    m_folded = 0;
    if (testAttribute(Qt::WA_Resized) || isVisible())
        while (m_folded < wanted.size() &&
               fixed + title + buttonsWidth(wanted.size() - m_folded) > width())
            ++m_folded;
    for (const auto& [button, wants] : foldable())
        button->setVisible(wants && wanted.indexOf(button) >= m_folded);
}

// Counts only buttons the header offers, so a button hidden for being unwanted never reaches the
// menu.
QList<QToolButton*> SessionHeader::foldedButtons() const {
    QList<QToolButton*> out;
    for (const auto& [button, wants] : foldable())
        if (wants && button->isHidden())
            out << button;
    // In the order the row shows them.
    std::reverse(out.begin(), out.end());
    return out;
}

// Includes "More", which is always shown.
QList<QToolButton*> SessionHeader::shownButtons() const {
    QList<QToolButton*> out;
    for (QToolButton* button : {m_changes, m_summary, m_terminal, m_reveal, m_copy, m_more})
        if (!button->isHidden())
            out << button;
    return out;
}

QString SessionHeader::metadataText() const {
    return m_place->text();
}

QMenu* SessionHeader::moreMenu() {
    rebuildMenu();
    return m_menu;
}

// Each button's text is set though only its icon shows: folded menu items and accessibility read
// the text. The tooltip goes with its shortcut command to the settings' `help`.
void SessionHeader::updateTexts() {
    struct Texts {
        QToolButton* button;
        QString title;
        QString tooltip;
        ShortcutCommand command;
    };
    const bool changes = m_state.showsChanges;
    const bool summary = m_state.showsSummary;
    const bool companion = m_state.showsCompanion;
    const Texts texts[] = {
        {m_changes, changes ? tr("Hide Changes") : tr("Show Changes"),
         changes ? tr("Hide Changes") : tr("Show what changed in this repository"),
         ShortcutCommand::toggleChanges},
        {m_summary, summary ? tr("Hide Summary") : tr("Show Summary"),
         summary ? tr("Hide Summary") : tr("Summarize the agent's last answer"),
         ShortcutCommand::toggleSummary},
        {m_terminal, companion ? tr("Hide Terminal") : tr("Open Terminal"),
         companion ? tr("Hide Terminal") : tr("Open a shell in this directory"),
         ShortcutCommand::toggleTerminal},
    };
    for (const Texts& text : texts) {
        text.button->setText(text.title);
        text.button->setAccessibleName(text.title);
        text.button->setToolTip(m_settings.help(text.tooltip, text.command));
    }
    const std::pair<QToolButton*, QString> plain[] = {{m_reveal, tr("Show in File Manager")},
                                                      {m_copy, tr("Copy Directory")},
                                                      {m_more, tr("More")}};
    for (const auto& [button, title] : plain) {
        button->setText(title);
        button->setAccessibleName(title);
        button->setToolTip(title);
    }
    m_name->setOwnToolTip(tr("%1\nDouble-click to rename").arg(m_state.session.name));
}

// The host symbol and the button icons take colours from the palette, which is why a palette
// change calls this again.
void SessionHeader::updateIcon() {
    const SessionInfo& session = m_state.session;
    m_place->setHostSymbol(SidebarStyle::glyph(m_state.local ? QStringLiteral("laptopcomputer")
                                                             : QStringLiteral("server.rack"),
                                               palette())
                               .pixmap(12, 12),
                           m_state.local ? tr("This Computer") : tr("Server"));

    const std::optional<QString> presetID = SidebarRowTexts::presetID(session, m_state.preset);
    // A new icon widget is built only at first or when the host or locality changes. Otherwise the
    // existing one takes the new session and preset in place.
    if (!m_sessionIcon || m_iconHostID != m_state.hostID || m_iconLocal != m_state.local) {
        delete m_sessionIcon;
        m_sessionIcon = new SessionIcon(m_model, session, m_state.hostID, m_state.local, presetID,
                                        kIconSize, m_icon);
        m_iconHostID = m_state.hostID;
        m_iconLocal = m_state.local;
        m_icon->layout()->addWidget(m_sessionIcon);
    } else {
        m_sessionIcon->setSession(session);
        m_sessionIcon->setPresetID(presetID);
    }
    // The tooltip and accessible name show the preset's name when there is one, else the raw
    // command.
    m_sessionIcon->setToolTip(m_state.preset ? m_state.preset->name : session.command);
    m_sessionIcon->setAccessibleName(m_state.preset ? m_state.preset->name : tr("Custom command"));
    for (QToolButton* button : {m_changes, m_summary, m_terminal, m_reveal, m_copy, m_more})
        button->setIcon(
            symbolIcon(button->property("symbol").toString(), SidebarStyle::secondary(palette())));
}

void SessionHeader::rebuildMenu() {
    m_menu->clear();
    auto add = [this](const QString& title, const char* symbol, const Action& action) {
        QAction* item =
            m_menu->addAction(SidebarStyle::glyph(QLatin1String(symbol), palette()), title);
        if (action)
            connect(item, &QAction::triggered, this, [action] { action(); });
    };
    // The buttons a narrow header has no room for come first, as their buttons would act.
    const QList<QToolButton*> folded = foldedButtons();
    // Each item copies its button's enabled state, and choosing it clicks the hidden button, so
    // the same handler runs as from the row.
    for (QToolButton* button : folded) {
        QAction* item = m_menu->addAction(button->icon(), button->text());
        item->setEnabled(button->isEnabled());
        connect(item, &QAction::triggered, button, &QToolButton::click);
    }
    if (!folded.isEmpty())
        m_menu->addSeparator();
    add(tr("New Session Here"), "plus", m_handlers.newSessionHere);
    if (m_state.offersNewTask)
        add(tr("New Task…"), "arrow.triangle.branch", m_handlers.newTask);
    add(tr("Rename…"), "pencil", m_handlers.rename);
    add(tr("Choose Icon…"), "paintpalette", m_handlers.chooseIcon);
    add(tr("Run Doctor"), "stethoscope", m_handlers.doctor);
    m_menu->addSeparator();
    // An exited session restarts and is removed at once; a live one stops or is removed only
    // through a confirmation.
    if (m_state.session.status == SessionStatus::Exited) {
        add(tr("Restart Session"), "arrow.clockwise", m_handlers.restart);
        add(tr("Remove Session"), "trash", m_handlers.remove);
    } else {
        add(tr("Stop Session…"), "stop.circle", m_handlers.confirmStop);
        add(tr("Remove Session…"), "trash", m_handlers.confirmRemove);
    }
    MenuText::markMnemonics(m_menu);
}

bool SessionHeader::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_titleRow && event->type() == QEvent::Resize)
        fitStatus();
    // The double-click is consumed only when a rename handler exists; without one it passes on as
    // usual.
    if (watched == m_name && event->type() == QEvent::MouseButtonDblClick && m_handlers.rename) {
        m_handlers.rename();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// A change in the header's width can fold or unfold buttons.
void SessionHeader::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitButtons();
}

void SessionHeader::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        updateIcon();
}
