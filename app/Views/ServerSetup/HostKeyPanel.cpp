/*
 * Shows the state of one HostKeyReview as one of four blocks: the asking row while the review has
 * no check yet, then the unknown, changed or failed block according to the check's kind. Every
 * changed signal of the review and every hostChanged of the host call refresh, which sets
 * visibility, texts and the trust button from the review's state. The trust button calls trust on
 * the review, whose trusted signal calls onTrusted if one was given. Each show made by the
 * application starts a new fetch.
 */
#include "Views/ServerSetup/HostKeyPanel.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/ServerSetup/HostKeyReview.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/BusyPushButton.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/ServerSetup/CommandBox.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

namespace {

// Returns a margin-free column widget and hands its layout back through layout, so the caller can
// fill it after placing the widget.
QWidget* column(QWidget* parent, QVBoxLayout** layout, int spacing = 8) {
    auto* widget = new QWidget(parent);
    *layout = new QVBoxLayout(widget);
    (*layout)->setContentsMargins(0, 0, 0, 0);
    (*layout)->setSpacing(spacing);
    return widget;
}

}  // namespace

HostKeyPanel::HostKeyPanel(HostConnection& host, const QString& trustLabel,
                           std::function<void()> onClose, std::function<void()> onTrusted,
                           QWidget* parent)
    : QWidget(parent),
      m_review(new HostKeyReview(host, this)),
      m_trustLabel(trustLabel),
      m_sheet(bool(onClose)) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(16);
    QVBoxLayout* content = nullptr;
    outer->addWidget(column(this, &content));

    m_asking = new QWidget(this);
    auto* askingRow = new QHBoxLayout(m_asking);
    askingRow->setContentsMargins(0, 0, 0, 0);
    askingRow->setSpacing(8);
    askingRow->addWidget(new BusyIndicator(16, m_asking));
    m_askingText = secondaryText(QString(), m_asking);
    askingRow->addWidget(m_askingText, 1);
    content->addWidget(m_asking);

    QVBoxLayout* unknown = nullptr;
    m_unknown = column(this, &unknown);
    m_unknownTitle = new SymbolText(QStringLiteral("questionmark.diamond"),
                                    SymbolText::Tint::Primary, QString(), m_unknown);
    m_unknownTitle->setTextFont(SheetLook::headlineFont());
    unknown->addWidget(m_unknownTitle);
    unknown->addWidget(secondaryText(
        tr("Check that the server's key matches before you trust it, for example with whoever "
           "runs the server."),
        m_unknown));
    auto* prints = new CommandBox(QString(), QString(), m_unknown);
    prints->setAccessibleName(tr("Fingerprints"));
    // The fingerprints go into a label found inside the box. Turning wrapping off keeps each
    // fingerprint on its own line, since refresh joins them with newlines.
    m_fingerprints = prints->findChild<QLabel*>();
    m_fingerprints->setWordWrap(false);
    unknown->addWidget(prints);
    m_error = new SymbolText(QStringLiteral("xmark.circle.fill"), SymbolText::Tint::Red, QString(),
                             m_unknown);
    m_error->setSelectable(true);
    unknown->addWidget(m_error);
    content->addWidget(m_unknown);

    // Created before the branch below, which places it either in the sheet's footer or in a row
    // under the unknown block.
    m_trust = new BusyPushButton(this);
    m_trust->setAutoDefault(false);
    m_trustBusy = new BusyIndicator(16, this);

    QVBoxLayout* changed = nullptr;
    m_changed = column(this, &changed);
    m_changedTitle = new SymbolText(QStringLiteral("exclamationmark.shield.fill"),
                                    SymbolText::Tint::Red, QString(), m_changed);
    m_changedTitle->setTextFont(SheetLook::headlineFont());
    changed->addWidget(m_changedTitle);
    changed->addWidget(secondaryText(
        tr("That happens when a server is reinstalled, but it can also mean someone is "
           "intercepting the connection. Pivra doesn't accept it. If you know why the key "
           "changed, remove the old one in a terminal and connect again:"),
        m_changed));
    m_command = new CommandBox(QString(), tr("Copy"), m_changed);
    changed->addWidget(m_command);
    content->addWidget(m_changed);

    m_failed =
        new SymbolText(QStringLiteral("xmark.circle.fill"), SymbolText::Tint::Red, QString(), this);
    m_failed->setSelectable(true);
    content->addWidget(m_failed);

    if (m_sheet) {
        // The sheet's footer: Close (Escape) and, while the key is unknown, the trust button.
        auto* footer = new QHBoxLayout;
        footer->setContentsMargins(0, 8, 0, 0);
        footer->addStretch(1);
        footer->addWidget(m_trustBusy);
        m_close = new QPushButton(tr("Close"), this);
        m_close->setAutoDefault(false);
        // onClose is captured by value, so the callable lives as long as this connection.
        connect(m_close, &QPushButton::clicked, this, [onClose] { onClose(); });
        footer->addWidget(m_close);
        footer->addWidget(m_trust);
        m_trust->setDefault(true);
        outer->addLayout(footer);
    } else {
        auto* trustRow = new QHBoxLayout;
        trustRow->setSpacing(6);
        trustRow->addWidget(m_trust);
        trustRow->addWidget(m_trustBusy);
        trustRow->addStretch(1);
        unknown->addLayout(trustRow);
    }
    connect(m_trust, &QPushButton::clicked, m_review, &HostKeyReview::trust);
    connect(m_review, &HostKeyReview::changed, this, &HostKeyPanel::refresh);
    connect(m_review, &HostKeyReview::trusted, this, [onTrusted] {
        // onTrusted may be empty, so it is tested before each call.
        if (onTrusted)
            onTrusted();
    });
    connect(&host, &HostConnection::hostChanged, this, &HostKeyPanel::refresh);
    refresh();
}

void HostKeyPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous shows come from the window system, for example when a minimised window is
    // restored; only shows that the application makes fetch the key again.
    if (!event->spontaneous())
        m_review->fetch();
}

void HostKeyPanel::refresh() {
    using Kind = HostKeyTrust::Check::Kind;
    // The review's host pointer may be null, in which case every text below uses an empty name.
    const QString name = m_review->host() ? m_review->host()->host().name : QString();
    const auto& check = m_review->check();
    m_askingText->setText(tr("Asking %1 for its key…").arg(name));
    // With no check the fetch is still under way, so only the asking row shows; at most one of the
    // four blocks is visible at a time.
    m_asking->setVisible(!check);
    m_unknown->setVisible(check && check->kind == Kind::Unknown);
    m_changed->setVisible(check && check->kind == Kind::Changed);
    m_failed->setVisible(check && check->kind == Kind::Failed);
    m_unknownTitle->setText(tr("This computer hasn't connected to %1 before.").arg(name));
    m_changedTitle->setText(tr("%1 shows a different key than last time.").arg(name));
    if (check) {
        m_fingerprints->setText(check->fingerprints.join(QLatin1Char('\n')));
        m_fingerprints->setAccessibleName(check->fingerprints.join(QStringLiteral(", ")));
        m_command->setText(m_review->removalCommand());
        m_failed->setText(check->message);
    }
    // m_error sits inside the unknown block, so it is seen only while the key is unknown, even
    // when the review holds an error.
    m_error->setText(m_review->error().value_or(QString()));
    m_error->setVisible(m_review->error().has_value());

    const bool unknown = check && check->kind == Kind::Unknown;
    // While the review is trusting, the caption reads "Connecting…", but the accessible name stays
    // the trust label.
    m_trust->setText(m_review->isTrusting() ? tr("Connecting…") : m_trustLabel);
    m_trust->setAccessibleName(m_trustLabel);
    m_trust->setEnabled(m_review->canTrust());
    // Read before the visibility changes, so it records whether the button was already offered.
    // Example: during the fetch it is hidden, so offered is false; when an unknown key arrives the
    // button appears and takes the focus once, and later refreshes leave the focus alone.
    const bool offered = m_trust->isVisibleTo(this);
    m_trust->setVisible(unknown);
    // Drawn as the default only in the sheet while the key is unknown; embedded in the wizard it
    // never takes Return.
    m_trust->setDefault(m_sheet && unknown);
    // In the sheet the keyboard goes where Return acts: to the trust button once it is offered,
    // not left on Close, which had it while the key was being fetched.
    if (m_sheet && unknown && !offered && m_trust->isEnabled())
        m_trust->setFocus(Qt::OtherFocusReason);
    // The spinner beside the trust button follows the review's trusting state.
    m_trustBusy->setVisible(m_review->isTrusting());
}
