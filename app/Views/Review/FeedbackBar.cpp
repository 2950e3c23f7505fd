/*
 * Shows a session's review comments as a bar: a summary link with the send error, the Send and
 * Copy buttons, or a "Sent to" line once they went out. The bar gets its state from the store (by
 * `m_key`), from `m_sender`, from the host's connection state and from the session info. `refresh`
 * recomputes every visible part and runs on store changes for this key, on sender changes, on host
 * state changes and after `setSession` or `setSessionGone`. The summary opens a popup list with a
 * link to each comment's file and a Remove button for each. While the list is open, `refresh`
 * rebuilds it. Focus is moved by hand whenever the control that holds it disappears.
 */
#include "Views/Review/FeedbackBar.hpp"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/PrintableName.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/BusyPushButton.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Review/ReviewLook.hpp"
#include "Views/Review/RowButton.hpp"

using ReviewLook::Tone;

namespace {

// Fixed width of the comment list popup in pixels; its height follows its rows.
constexpr int kListWidth = 380;

QFont linkFont(QFont font) {
    font.setUnderline(true);
    return font;
}

}  // namespace

FeedbackBar::FeedbackBar(FeedbackStore& store, HostConnection* host, const SessionInfo& session,
                         QString key, std::function<void(const QString&)> open, SleepClock& clock,
                         QWidget* parent)
    : QWidget(parent),
      m_store(store),
      m_host(host),
      m_session(session),
      m_key(std::move(key)),
      m_open(std::move(open)),
      m_sender(store, host, m_key, clock) {
    setAccessibleName(tr("Review Comments"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ReviewLook::divider(this));
    auto* rowBox = new QWidget(this);
    auto* row = new QHBoxLayout(rowBox);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    layout->addWidget(rowBox);

    m_comments = new QWidget(rowBox);
    auto* comments = new QHBoxLayout(m_comments);
    comments->setContentsMargins(0, 0, 0, 0);
    comments->setSpacing(8);
    comments->addWidget(
        ReviewLook::symbol(QStringLiteral("text.bubble"), 16, Tone::Secondary, m_comments));
    m_summary = new RowButton(m_comments);
    m_summaryText =
        ReviewLook::label(QString(), linkFont(Theme::metadataFont()), Tone::Accent, m_summary);
    m_summary->add(m_summaryText);
    m_summary->setToolTip(tr("Show the comments"));
    // The summary toggles the list: a click closes it while it is open, otherwise it opens a new
    // one.
    connect(m_summary, &QAbstractButton::clicked, this, [this] {
        if (popover())
            m_popover->close();
        else
            showList();
    });
    comments->addWidget(m_summary);
    m_error = ReviewLook::label(QString(), Theme::metadataFont(), Tone::Red, m_comments);
    // Read by its text; what it is goes into the description.
    m_error->setObjectName(QStringLiteral("Send Error"));
    m_error->setAccessibleDescription(tr("Send Error"));
    // The label takes whatever width is left without widening the bar; `refresh` puts the full
    // text into its tooltip.
    m_error->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    comments->addWidget(m_error, 1);
    row->addWidget(m_comments, 1);

    m_sent = new QWidget(rowBox);
    auto* sent = new QHBoxLayout(m_sent);
    sent->setContentsMargins(0, 0, 0, 0);
    sent->setSpacing(6);
    sent->addWidget(
        ReviewLook::symbol(QStringLiteral("checkmark.circle.fill"), 16, Tone::Green, m_sent));
    m_sentLabel = ReviewLook::label(QString(), Theme::metadataFont(), Tone::Green, m_sent);
    // Read by its text; what it is goes into the description.
    m_sentLabel->setObjectName(QStringLiteral("Sent"));
    m_sentLabel->setAccessibleDescription(tr("Sent"));
    sent->addWidget(m_sentLabel);
    sent->addStretch(1);
    row->addWidget(m_sent, 1);

    m_busy = new BusyIndicator(14, rowBox);
    row->addWidget(m_busy);
    // Disabled while it sends, it keeps the keyboard: Qt would hand it to the window's first
    // control.
    m_send = new BusyPushButton(tr("Send to Agent"), rowBox);
    m_send->setAccessibleName(tr("Send to Agent"));
    // As the default button, Send takes Return; `setSessionGone` hands that role to Copy.
    m_send->setDefault(true);
    m_send->setIcon(Symbols::icon(QStringLiteral("paperplane"), QPalette::ButtonText));
    connect(m_send, &QPushButton::clicked, this, &FeedbackBar::send);
    row->addWidget(m_send);
    m_copy = new QPushButton(tr("Copy Comments"), rowBox);
    m_copy->setAccessibleName(tr("Copy Comments"));
    m_copy->setToolTip(tr("Put the comments on the clipboard as one prompt"));
    m_copy->setIcon(Symbols::icon(QStringLiteral("doc.on.doc"), QPalette::ButtonText));
    connect(m_copy, &QPushButton::clicked, this, &FeedbackBar::copy);
    row->addWidget(m_copy);

    for (auto signal : {&FeedbackStore::commentsChanged, &FeedbackStore::draftsChanged}) {
        connect(&m_store, signal, this, [this](const QString& changed) {
            if (changed == m_key)
                refresh();
        });
    }
    // A sender change first updates the controls, then announces a finished send or a failure.
    connect(&m_sender, &FeedbackSender::changed, this, [this] {
        refresh();
        tellOutcome();
    });
    // The host's state decides whether Send is enabled, so state changes refresh the bar.
    if (m_host)
        connect(m_host, &HostConnection::stateChanged, this, &FeedbackBar::refresh);
    refresh();
}

FeedbackBar::~FeedbackBar() {
    delete m_popover;
}

void FeedbackBar::setSession(const SessionInfo& session) {
    m_session = session;
    refresh();
}

void FeedbackBar::setSessionGone(bool gone) {
    // Setting the same value again changes neither the default button nor the bar.
    if (gone == m_gone)
        return;
    m_gone = gone;
    // The keyboard moves with the default button: Return copies what can no longer be sent.
    m_copy->setDefault(gone);
    m_send->setDefault(!gone);
    refresh();
}

// For example, one comment gives "1 comment on 1 file", two comments on a single path give "2
// comments on 1 file", and three comments on two paths give "3 comments on 2 files".
QString FeedbackBar::summary(const QList<PatchComment>& comments) {
    QSet<QString> paths;
    for (const PatchComment& comment : comments)
        paths.insert(comment.path);
    if (comments.size() == 1)
        return tr("1 comment on 1 file");
    if (paths.size() == 1)
        return tr("%n comments on 1 file", nullptr, int(comments.size()));
    return tr("%n comments on %1 files", nullptr, int(comments.size())).arg(paths.size());
}

QFrame* FeedbackBar::popover() const {
    // The popup deletes itself when it closes, so a null or hidden popup both count as no list.
    return m_popover && m_popover->isVisible() ? m_popover.data() : nullptr;
}

void FeedbackBar::refresh() {
    const QList<PatchComment> comments = m_store.comments(m_key);
    const bool has = !comments.isEmpty();
    // Once nothing can be sent, drafts are copied like comments.
    const bool copies = m_gone && m_store.unsent(m_key) > 0;
    // Focus leaves the bar before the controls that may hold it are hidden.
    if (!has && !copies)
        handFocusBack();
    // For example, a gone session holding only drafts shows just the Copy button. With nothing
    // left and nothing sent, the whole bar hides; after a send it shows only the "Sent" line.
    setVisible(has || copies || m_sender.sent());
    m_comments->setVisible(has);
    m_sent->setVisible(!has && !copies);
    m_busy->setVisible(has && m_sender.sending());
    m_send->setVisible(has && !m_gone);
    m_copy->setVisible(copies);
    if (has) {
        m_summaryText->setText(summary(comments));
        m_summary->setAccessibleName(m_summaryText->text());
    }
    m_error->setText(m_sender.error().value_or(QString()));
    m_error->setVisible(m_sender.error().has_value());
    m_error->setToolTip(m_error->text());
    m_sentLabel->setText(tr("Sent to %1").arg(m_session.name));
    const bool exited = m_session.status == SessionStatus::Exited;
    const bool connected = m_host && m_host->state() == HostConnection::State::Connected;
    // Send works only while nothing is being sent, the host is connected and the session has not
    // exited.
    m_send->setEnabled(!m_sender.sending() && connected && !exited);
    m_send->setToolTip(
        exited ? tr("The session has ended")
               : tr("Type the comments into %1 as one prompt and send it").arg(m_session.name));
    if (m_popover) {
        // Removing the last comment closes the list.
        if (!has) {
            m_popover->close();
        } else {
            // The list follows removals while it is open.
            auto* column = static_cast<QVBoxLayout*>(m_popover->layout());
            fillList(column);
            m_popover->adjustSize();
        }
    }
}

void FeedbackBar::send() {
    // The outcome comes back through the sender's `changed` signal.
    m_sender.send(m_session.id);
}

void FeedbackBar::copy() {
    // Drafts are copied along with the comments. Nothing is copied when both lists are empty or no
    // copy handler is set.
    const QList<PatchComment> comments = m_store.comments(m_key) + m_store.draftComments(m_key);
    if (comments.isEmpty() || !m_copyText)
        return;
    m_copyText(FeedbackStore::prompt(comments));
    Announcement::say(this, tr("Comments copied"));
}

void FeedbackBar::focusAfterRemoval(int index) {
    Announcement::say(this, tr("Comment removed"));
    if (popover() && !m_removeButtons.isEmpty()) {
        // `m_removeButtons` holds the buttons of the list as last filled, and the index is clamped
        // to the last of them. For example, index 2 with two buttons moves focus to button 1.
        const int next = std::min(index, int(m_removeButtons.size()) - 1);
        if (QToolButton* remove = m_removeButtons[next])
            remove->setFocus(Qt::TabFocusReason);
        return;
    }
    // Without the list, focus goes to the summary, then to Copy, and otherwise out of the bar.
    if (m_summary->isVisible())
        m_summary->setFocus(Qt::TabFocusReason);
    else if (m_copy->isVisible())
        m_copy->setFocus(Qt::TabFocusReason);
    else
        handFocusBack();
}

void FeedbackBar::handFocusBack() {
    const QWidget* focus = window()->focusWidget();
    // Focus held outside the bar is left where it is.
    if (!focus || !isAncestorOf(focus))
        return;
    // Where the owner says, else to the control before the bar; never left to Qt, which would
    // pass it on to the window's first control.
    QWidget* target = m_focusAfterSend ? m_focusAfterSend() : nullptr;
    if (!target || !target->isVisible() || !target->isEnabled()) {
        target = nullptr;
        // Walks the focus chain backwards and skips the bar's own widgets, widgets in other
        // windows, and widgets that are hidden, disabled or not reachable by Tab. The walk stops
        // once it comes back round to the bar.
        for (QWidget* w = previousInFocusChain(); w && w != this; w = w->previousInFocusChain()) {
            if (!isAncestorOf(w) && w->window() == window() && w->isVisible() && w->isEnabled() &&
                (w->focusPolicy() & Qt::TabFocus)) {
                target = w;
                break;
            }
        }
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
}

void FeedbackBar::tellOutcome() {
    // "Sent" is announced only on the change into the sent state. An error is announced only when
    // a send has just ended, not on every refresh while the error stands.
    if (m_sender.sent() && !m_toldSent)
        Announcement::say(this, m_sentLabel->text());
    else if (m_wasSending && !m_sender.sending() && m_sender.error())
        Announcement::say(this, *m_sender.error());
    m_toldSent = m_sender.sent();
    m_wasSending = m_sender.sending();
}

void FeedbackBar::showList() {
    // Any earlier popup is deleted before a new one is built.
    delete m_popover;
    m_popover = new QFrame(this, Qt::Popup);
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    m_popover->setFrameShape(QFrame::StyledPanel);
    m_popover->setAccessibleName(tr("Comments"));
    m_popover->setFixedWidth(kListWidth);
    auto* column = new QVBoxLayout(m_popover);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    fillList(column);
    m_popover->adjustSize();
    const QPoint below = m_summary->mapToGlobal(QPoint(0, 0));
    // The popup opens upward, its bottom edge 4 pixels above the summary's top.
    m_popover->move(below.x(), below.y() - m_popover->sizeHint().height() - 4);
    m_popover->show();
}

void FeedbackBar::fillList(QVBoxLayout* column) {
    // A row may be the sender of the click that changed the list: its deletion waits.
    while (QLayoutItem* item = column->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    QWidget* list = column->parentWidget();
    // Buttons are kept in comment order, so position `index` belongs to `comments[index]`.
    m_removeButtons.clear();
    const QList<PatchComment> comments = m_store.comments(m_key);
    for (qsizetype index = 0; index < comments.size(); ++index) {
        const PatchComment& comment = comments[index];
        auto* row = new QWidget(list);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* link = new RowButton(row);
        const QString where = tr("%1, %2").arg(PrintableName::of(comment.path), comment.place());
        auto* linkText =
            ReviewLook::label(where, linkFont(Theme::technicalFont()), Tone::Accent, link);
        linkText->setWordWrap(true);
        link->add(linkText, 1);
        link->setAccessibleName(where);
        connect(link, &QAbstractButton::clicked, this, [this, path = comment.path] {
            if (m_popover)
                m_popover->close();
            // The popup is closed before the file opens, so the list does not stay over the opened
            // file.
            m_open(path);
        });
        texts->addWidget(link);
        auto* text = ReviewLook::label(comment.text, Theme::bodyFont(), Tone::Primary, row);
        text->setWordWrap(true);
        // Longer comment text is cut to three lines of the body font.
        text->setMaximumHeight(3 * QFontMetrics(Theme::bodyFont()).lineSpacing());
        texts->addWidget(text);
        line->addLayout(texts, 1);
        auto* remove = new QToolButton(row);
        remove->setAutoRaise(true);
        remove->setIcon(Symbols::icon(QStringLiteral("xmark"), QPalette::Text));
        remove->setToolTip(tr("Remove"));
        remove->setAccessibleName(tr("Remove"));
        // Which comment it removes, for a reader who reaches it by Tab.
        remove->setAccessibleDescription(where);
        // The captured index tells `focusAfterRemoval` which neighbouring Remove button gets the
        // keyboard.
        connect(remove, &QToolButton::clicked, this, [this, id = comment.id, index] {
            m_store.remove(id, m_key);
            focusAfterRemoval(int(index));
        });
        m_removeButtons << remove;
        line->addWidget(remove, 0, Qt::AlignTop);
        column->addWidget(row);
        // At once, not once the event loop turns: the keyboard may go to its Remove right away.
        if (list->isVisible())
            row->show();
    }
    column->addWidget(ReviewLook::divider(list));
    auto* discard = new QPushButton(tr("Discard All"), list);
    discard->setAccessibleName(tr("Discard All"));
    Tint::text(discard, [](const QPalette& palette) { return Theme::red(palette); });
    // The popup closes before the store clears this key's comments, so no rebuilt list shows the
    // empty state.
    connect(discard, &QPushButton::clicked, this, [this] {
        if (m_popover)
            m_popover->close();
        m_store.clear(m_key);
    });
    column->addWidget(discard, 0, Qt::AlignLeft);
}
