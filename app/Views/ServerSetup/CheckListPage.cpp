/*
 * Shows the wizard's Check step as one row per CheckRow, each styled from the wizard's current
 * CheckState, with a fix widget inserted directly under the blocked row. The wizard's changed
 * signal drives refresh. Refresh restyles every row and toggles the technical details and the
 * saved note. Through replaceFix and makeFix it rebuilds the fix, but only when the (state, host
 * id) pair or the server's shell-path reason differs from the one the fix was made for. Buttons
 * inside the fix are watched by eventFilter, so fixActionChanged can tell listeners when fixAction
 * may answer a different button.
 */
#include "Views/ServerSetup/CheckListPage.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/ShellPathProblem.hpp"
#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/Disclosure.hpp"
#include "Views/ServerSetup/HostKeyPanel.hpp"
#include "Views/ServerSetup/LoginHelp.hpp"
#include "Views/ServerSetup/ServiceFix.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

// One row of the checklist: the state's symbol (or a spinner while checking) in an 18-pixel
// column, the row's title, and the state's word on the right. One accessible element.
class CheckListPage::Row : public QWidget {
  public:
    // The symbol and the spinner share one fixed-width cell, and setState shows exactly one of
    // them, so the title does not shift sideways when a check starts or ends.
    Row(CheckRow row, QWidget* parent)
        : QWidget(parent),
          m_title(ConnectionCheck::title(row)),
          m_symbol(new SymbolText({}, {})),
          m_busy(new BusyIndicator(14)),
          m_state(secondaryText(QString(), this)) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        auto* icon = new QWidget(this);
        icon->setFixedWidth(18);
        auto* iconLayout = new QHBoxLayout(icon);
        iconLayout->setContentsMargins(0, 0, 0, 0);
        iconLayout->addWidget(m_symbol, 0, Qt::AlignCenter);
        iconLayout->addWidget(m_busy, 0, Qt::AlignCenter);
        m_symbol->setParent(icon);
        m_busy->setParent(icon);
        line->addWidget(icon);
        auto* title = new QLabel(m_title, this);
        line->addWidget(title, 1);
        m_state->setTextFont(Theme::metadataFont());
        // A short word that reads badly broken in two; the title takes the wrapping instead.
        m_state->textLabel()->setWordWrap(false);
        title->setWordWrap(true);
        line->addWidget(m_state);
    }

    void setState(RowState state) {
        struct Look {
            const char* symbol;
            SymbolText::Tint tint;
        };
        // Done gives a green check and NeedsAttention an orange triangle; every other state gets a
        // tertiary circle, which is hidden while Checking so the spinner shows instead.
        const Look look = state == RowState::Done
                              ? Look{"checkmark.circle.fill", SymbolText::Tint::Green}
                          : state == RowState::NeedsAttention
                              ? Look{"exclamationmark.triangle.fill", SymbolText::Tint::Orange}
                              : Look{"circle", SymbolText::Tint::Tertiary};
        m_symbol->setSymbol(QString::fromLatin1(look.symbol), look.tint);
        m_symbol->setVisible(state != RowState::Checking);
        m_busy->setVisible(state == RowState::Checking);
        const QString word = ConnectionCheck::label(state);
        m_state->setText(word);
        // The row reads as one element: a title T in a state whose word is W is named "T, W". The
        // fix and outcome reuse this name.
        setAccessibleName(m_title + QStringLiteral(", ") + word);
    }

  private:
    QString m_title;
    SymbolText* m_symbol;
    BusyIndicator* m_busy;
    SymbolText* m_state;
};

CheckListPage::CheckListPage(ServerWizardModel& wizard, QWidget* parent)
    : QWidget(parent), m_wizard(wizard) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_title = new SymbolText(QString(), SymbolText::Tint::Primary, QString(), this);
    m_title->setTextFont(Theme::sheetTitleFont());
    // One line: a long destination shortens in the middle (the whole title is its tooltip and
    // accessible name) rather than filling the page.
    m_title->setElided(Qt::ElideMiddle);
    column->addWidget(m_title);
    column->addWidget(secondaryText(tr("Pivra checks access and its background service. If "
                                       "something needs your attention, you can fix it here."),
                                    this));
    m_rows = new QVBoxLayout;
    m_rows->setContentsMargins(0, 8, 0, 0);
    m_rows->setSpacing(8);
    for (CheckRow row : allCheckRows) {
        auto* view = new Row(row, this);
        m_rowViews[row] = view;
        m_rows->addWidget(view);
    }
    column->addLayout(m_rows);

    m_details = new Disclosure(tr("Technical Details"), this);
    m_details->setTitleFont(Theme::metadataFont());
    m_detailsText = new CommandBox(QString(), tr("Copy Details"), m_details);
    m_details->contentLayout()->addWidget(m_detailsText);
    column->addWidget(m_details);
    m_saved = new SymbolText(QString(), SymbolText::Tint::Tertiary,
                             tr("Saved in your sidebar. You can reconnect later."), this);
    m_saved->setTextFont(Theme::metadataFont());
    column->addWidget(m_saved);
    column->addStretch(1);

    connect(&m_wizard, &ServerWizardModel::changed, this, &CheckListPage::refresh);
    refresh();
}

void CheckListPage::refresh() {
    const CheckState& check = m_wizard.check();
    m_title->setText(tr("Connecting to %1").arg(m_wizard.displayName()));
    setAccessibleName(m_title->text());
    for (const auto& [row, view] : m_rowViews)
        view->setState(ConnectionCheck::rowState(check, row));
    replaceFix();
    // Details appear only for a finished check whose blocker carries text. The disclosure
    // collapses again only when that text changes, so a user who opened it keeps it open across
    // refreshes of the same failure.
    const bool details = !check.running && check.blocker.hasText();
    if (details && m_detailsText->text() != check.blocker.text) {
        m_detailsText->setText(check.blocker.text);
        m_details->setExpanded(false);
    }
    m_details->setVisible(details);
    m_saved->setVisible(!m_wizard.isRepair() && !check.running);
}

void CheckListPage::replaceFix() {
    const CheckState& check = m_wizard.check();
    HostConnection* host = m_wizard.host();
    // The key is the finished check plus the host it ran against. While running or without a host
    // there is no key, which removes any fix.
    std::optional<std::pair<CheckState, QString>> wanted;
    if (!check.running && host)
        wanted = std::make_pair(check, host->host().id);
    // A reason read later from the server changes the fix of the same check.
    if (wanted == m_fixFor && m_wizard.shellPathWhy() == m_fixWhy)
        return;
    m_fixFor = wanted;
    m_fixWhy = m_wizard.shellPathWhy();
    // Cleared first because only makeFix's text helper sets it, so a fix built from other widgets
    // leaves no stale words for outcome.
    m_fixWords.clear();
    // The old fix is hidden at once but destroyed through deleteLater, so its widgets are not
    // destroyed while one of their own handlers may still be running.
    if (m_fix) {
        m_fix->hide();
        m_fix->deleteLater();
        m_fix = nullptr;
    }
    if (!wanted)
        return;
    QWidget* content = makeFix(check.blocker);
    // makeFix answers null for a Login blocker on a non-ssh host; the row then stands without a
    // fix.
    if (!content)
        return;
    m_fix = new QWidget(this);
    m_fix->setAccessibleName(m_rowViews[check.row]->accessibleName());
    for (QPushButton* button : content->findChildren<QPushButton*>())
        button->installEventFilter(this);
    auto* indent = new QVBoxLayout(m_fix);
    indent->setContentsMargins(24, 0, 0, 8);
    indent->addWidget(content);
    content->setParent(m_fix);
    // Inserted one place after the blocked row, so the fix reads as that row's continuation,
    // indented by the left margin set above.
    m_rows->insertWidget(m_rows->indexOf(m_rowViews[check.row]) + 1, m_fix);
    m_fix->show();
}

QWidget* CheckListPage::makeFix(const Blocker& blocker) {
    // Reached only from replaceFix after it found a host, so host is used here without a test.
    HostConnection* host = m_wizard.host();
    const auto text = [this](const QString& words) {
        m_fixWords = words;
        auto* label = new QLabel(this);
        label->setWordWrap(true);
        // An ssh message may repeat a long destination: it wraps inside it.
        setBreakableText(label, words);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        return label;
    };
    switch (blocker.kind) {
        case Blocker::Kind::Unreachable:
            return text(
                tr("The server didn't respond. Check its address, your network or VPN, "
                   "and whether it's running."));
        case Blocker::Kind::Login:
            if (host->host().kind != Host::Kind::Ssh)
                return nullptr;
            return new LoginHelp(host->host().alias, this);
        case Blocker::Kind::MissingService:
            return new ServiceFix(m_wizard, ServiceFix::Form::Install, this);
        case Blocker::Kind::ShellPath: {
            // The shell is recognised from the failure text; an unrecognised one falls back to
            // Other. The words prefer the reason read from the server. Next comes the
            // still-lacking text when the wizard reports the problem again, and otherwise the
            // first explanation.
            const auto shell =
                ShellPathProblem::find(blocker.text).value_or(ShellPathProblem::Shell::Other);
            // Found again after this explanation was shown: why its line may have done nothing.
            const QString why = m_wizard.shellPathWhy();
            QLabel* words =
                text(!why.isEmpty()                ? why
                     : m_wizard.isShellPathAgain() ? ShellPathProblem::stillLacking(shell)
                                                   : ShellPathProblem::explanation(shell));
            const QString line = ShellPathProblem::fixLine(shell);
            // A shell with no line to add gets the words alone; otherwise the words sit above a
            // box that copies the line.
            if (line.isEmpty())
                return words;
            auto* fix = new QWidget(this);
            auto* column = new QVBoxLayout(fix);
            column->setContentsMargins(0, 0, 0, 0);
            column->setSpacing(8);
            words->setParent(fix);
            column->addWidget(words);
            column->addWidget(new CommandBox(line, tr("Copy Line"), fix));
            return fix;
        }
        case Blocker::Kind::DifferentService:
            return new ServiceFix(m_wizard, ServiceFix::Form::Update, this);
        case Blocker::Kind::Other:
            // The host's explanation, as the sidebar gives it; the whole output, the server's
            // login banner with it, stays for the technical details.
            return text(host->explain(blocker.text));
        case Blocker::Kind::HostKey:
            break;
    }
    // The panel's callback may fire after the wizard is gone, and the QPointer turns that into a
    // no-op. The panel is made without a parent and adopted by m_fix in replaceFix.
    QPointer<ServerWizardModel> wizard(&m_wizard);
    return new HostKeyPanel(*host, tr("Trust and Continue"), nullptr, [wizard] {
        if (wizard)
            wizard->evaluate();
    });
}

QWidget* CheckListPage::fixAction() const {
    if (!m_fix)
        return nullptr;
    // Answers the first button, in findChildren order, that is both visible and enabled; a fix
    // whose buttons are all hidden or disabled gives none.
    for (QPushButton* button : m_fix->findChildren<QPushButton*>())
        if (button->isVisible() && button->isEnabled())
            return button;
    return nullptr;
}

QString CheckListPage::outcome() const {
    const CheckState& check = m_wizard.check();
    if (check.running)
        return {};
    // Parts are joined by ". ", e.g. "T, W" and "Check the address" give "T, W. Check the
    // address". isHidden is used instead of isVisible so the note still counts when the page
    // itself is not on screen.
    QStringList parts{m_rowViews.at(check.row)->accessibleName()};
    if (!m_fixWords.isEmpty())
        parts << m_fixWords;
    if (!m_saved->isHidden())
        parts << m_saved->text();
    return parts.join(QStringLiteral(". "));
}

bool CheckListPage::eventFilter(QObject* watched, QEvent* event) {
    // Only enable changes and a button being shown matter. The signal is queued, so listeners call
    // fixAction after this event has been handled rather than from inside it; the event itself
    // still passes on.
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::ShowToParent)
        QMetaObject::invokeMethod(this, &CheckListPage::fixActionChanged, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}
