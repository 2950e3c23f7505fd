/*
 * Builds the server sheet's widgets and keeps them in step with `ServerWizardModel`. The
 * constructor lays out the header, the stacked pages inside a scroll area and the footer, then
 * connects the model's `changed` signal to `refresh`, which picks the page, the footer buttons and
 * the Ready texts from the model. `showEvent` starts the model and places the first focus, once.
 * `refresh` also remembers the step last shown, whether a check was running, and the check stop
 * and installation error last announced. That lets `finishCheck` move the keyboard and speak the
 * outcome once for each ending rather than on every change.
 */
#include "Views/ServerSetup/ServerWizard.hpp"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Model/Hosts/HostConnection.hpp"
#include "Model/Hosts/SSHConfig.hpp"
#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "Views/Components/Announcement.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/ServerSetup/CheckListPage.hpp"
#include "Views/ServerSetup/ServerPage.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

using Step = ServerWizardModel::Step;
using Primary = ServerWizardModel::Primary;

namespace {

// The accessibility factory recognises the strip only by this exact object name, so the name and
// the factory must stay in agreement.
const char* const kStripName = "wizardSteps";

// The step strip is read as a group named after the current step, holding the steps' titles.
QAccessibleInterface* stripAccessible(const QString& className, QObject* object) {
    // Qt asks the factory about every accessible object; returning nullptr leaves all other
    // widgets to Qt's default interfaces.
    if (className != QLatin1String("QWidget") || !object || !object->isWidgetType() ||
        object->objectName() != QLatin1String(kStripName))
        return nullptr;
    // The Grouping role makes assistive tools read the strip as a group; its name is set in
    // `present`.
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
}

}  // namespace

// The strip of step titles with chevrons between them: the current step semibold in the accent
// colour, earlier ones in the primary colour, later ones in the secondary colour. A group that
// reads "Step 2 of 4, Server", whose current title is described as the current step.
class ServerWizard::StepStrip : public QWidget {
  public:
    StepStrip(const ServerWizardModel& wizard, QWidget* parent) : QWidget(parent) {
        // A function-local static runs the lambda once per process, so the factory is installed
        // only once however many strips are built.
        static const bool readable = [] {
            QAccessible::installFactory(&stripAccessible);
            return true;
        }();
        (void)readable;
        setObjectName(QLatin1String(kStripName));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // The titles appear in the order `strip()` returns, and that order is fixed when the strip
        // is built; later changes only restyle them.
        const QList<Step> steps = wizard.strip();
        for (Step step : steps) {
            auto* title = new SymbolText(QString(), SymbolText::Tint::Secondary,
                                         ServerWizardModel::title(step), this);
            m_titles << std::make_pair(step, title);
            row->addWidget(title);
            // Every title except Ready's is followed by a chevron.
            if (step != Step::Ready) {
                auto* chevron = new SymbolText(QStringLiteral("chevron.right"),
                                               SymbolText::Tint::Tertiary, QString(), this);
                chevron->setSymbolSize(9);
                row->addWidget(chevron, 0, Qt::AlignVCenter);
            }
        }
        // The stretch keeps the titles packed to the left instead of spreading across the header.
        row->addStretch(1);
    }

    // Called on each refresh. The font is rebuilt from the application font every time, so the
    // weight always reflects the current step. The tint follows the Step order: on Check, About
    // and Server are Primary, Check is Accent and Ready is Secondary.
    void present(const ServerWizardModel& wizard) {
        for (const auto& [step, title] : m_titles) {
            QFont font = QApplication::font();
            font.setPixelSize(12);
            font.setWeight(step == wizard.step() ? QFont::DemiBold : QFont::Normal);
            title->setTextFont(font);
            const auto tint = step == wizard.step()  ? SymbolText::Tint::Accent
                              : step < wizard.step() ? SymbolText::Tint::Primary
                                                     : SymbolText::Tint::Secondary;
            title->setSymbol(QString(), tint);
            title->setAccessibleDescription(step == wizard.step() ? ServerWizard::tr("Current step")
                                                                  : QString());
        }
        // The group's accessible name is refreshed along with the styling.
        setAccessibleName(wizard.stripDescription());
    }

  private:
    QList<std::pair<Step, SymbolText*>> m_titles;
};

// `configured`, when given, replaces the aliases read through `SSHConfig::hostAliases`. The model
// is parented to the dialog, so it is deleted with the dialog.
ServerWizard::ServerWizard(AppModel& model, const ServerWizardMode& mode, QWidget* parent,
                           std::optional<QStringList> configured)
    : QDialog(parent),
      m_model(model),
      m_wizard(new ServerWizardModel(model, mode,
                                     configured ? *configured : SSHConfig::hostAliases(), this)) {
    setObjectName(QStringLiteral("serverWizard"));
    // Window-modal blocks only the parent window, not the whole application.
    setWindowModality(Qt::WindowModal);
    setWindowTitle(m_wizard->isRepair() ? tr("Reconnect Server") : tr("Add Server"));
    // Its pages scroll: it opens no taller than the window below and fits one at its smallest.
    setMinimumSize(560, 360);
    // The height is capped by the parent window. For example, a 900-tall window gives 560×580 and
    // a 500-tall one gives 560×500; the 360 minimum still holds when the window is shorter than
    // that.
    resize(parent ? QSize(560, 580).boundedTo(QSize(560, parent->window()->height()))
                  : QSize(560, 580));

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    // `buildHeader` reads `windowTitle()`, so it has to run after `setWindowTitle`.
    root->addWidget(buildHeader());

    // The stack is created before `buildAbout` and `buildReady` run, because they parent their
    // pages to `m_pages`.
    m_pages = new QStackedWidget(this);
    m_serverPage = new ServerPage(*m_wizard, m_pages);
    m_checkList = new CheckListPage(*m_wizard, m_pages);
    // `refresh` selects the page by `int(step)`, so this insertion order must match the numeric
    // order of Step's values.
    m_pages->addWidget(buildAbout());
    m_pages->addWidget(m_serverPage);
    m_pages->addWidget(m_checkList);
    m_pages->addWidget(buildReady());
    auto* scroll = new QScrollArea(this);
    // A resizable widget follows the viewport's width. With the horizontal bar off, wrapped labels
    // break lines instead of scrolling sideways.
    scroll->setWidgetResizable(true);
    // Not a stop of its own: Tab goes through its controls, which are brought into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* area = new QWidget(scroll);
    auto* padding = new QVBoxLayout(area);
    // The padding sits inside the scrolled area, so it scrolls with the page.
    padding->setContentsMargins(24, 16, 24, 16);
    padding->addWidget(m_pages);
    scroll->setWidget(area);
    root->addWidget(scroll, 1);

    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    root->addWidget(divider);
    root->addWidget(buildFooter());

    connect(m_wizard, &ServerWizardModel::changed, this, &ServerWizard::refresh);
    connect(m_checkList, &CheckListPage::fixActionChanged, this, &ServerWizard::fixActionChanged);
    // On this first pass `m_shownStep` is still -1, so no focus is scheduled for the Server field
    // and the pass does not count as becoming Ready.
    refresh();
}

QWidget* ServerWizard::buildHeader() {
    auto* header = new QWidget(this);
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(24, 24, 24, 8);
    column->setSpacing(8);
    // Uses the title already chosen for add or repair.
    auto* title = secondaryText(windowTitle(), header);
    title->setTextFont(Theme::metadataFont());
    column->addWidget(title);
    m_strip = new StepStrip(*m_wizard, header);
    column->addWidget(m_strip);
    return header;
}

QWidget* ServerWizard::buildAbout() {
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    QLabel* title = SheetLook::titleLabel(tr("Run sessions on another server"), page);
    title->setWordWrap(true);
    column->addWidget(title);
    // Each paragraph is a wrapping label owned by the page.
    const auto paragraph = [page](const QString& text) {
        auto* label = new QLabel(text, page);
        label->setWordWrap(true);
        return label;
    };
    column->addWidget(paragraph(
        tr("Your agents and files stay on the server. Pivra lets you work with them from this "
           "computer, and sessions keep running when you close the app or disconnect.")));
    column->addWidget(paragraph(
        tr("You'll need SSH access from this computer and the agents you want to use installed "
           "on the server. Pivra uses your existing SSH settings and keys. It never asks for "
           "passwords or opens network ports.")));
    column->addWidget(new SymbolText(QStringLiteral("shippingbox"), SymbolText::Tint::Secondary,
                                     tr("If needed, Pivra installs its small background service "
                                        "on the server, without administrator access."),
                                     page));
    column->addStretch(1);
    return page;
}

QWidget* ServerWizard::buildReady() {
    auto* page = new QWidget(m_pages);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto* mark = new SymbolText(QStringLiteral("checkmark.circle.fill"), SymbolText::Tint::Green,
                                QString(), page);
    mark->setSymbolSize(40);
    column->addWidget(mark, 0, Qt::AlignLeft);
    // The Ready texts start empty; `refresh` fills them from the model's display name and mode.
    m_readyTitle = new SymbolText(QString(), SymbolText::Tint::Primary, QString(), page);
    m_readyTitle->setTextFont(Theme::sheetTitleFont());
    column->addWidget(m_readyTitle);
    m_readyText = new SymbolText(QString(), SymbolText::Tint::Primary, QString(), page);
    column->addWidget(m_readyText);
    m_readyHost =
        new SymbolText(QStringLiteral("server.rack"), SymbolText::Tint::Secondary, QString(), page);
    column->addWidget(m_readyHost);
    column->addStretch(1);
    return page;
}

// Auto-default is off, so focus alone never makes a button the default. `refresh` sets the default
// explicitly from the "primary" property. The accessible name repeats the visible text.
QPushButton* ServerWizard::footerButton(const QString& text, bool primary) {
    auto* button = new QPushButton(text, this);
    button->setAccessibleName(text);
    button->setAutoDefault(false);
    button->setProperty("primary", primary);
    return button;
}

QWidget* ServerWizard::buildFooter() {
    auto* footer = new QWidget(this);
    auto* row = new QHBoxLayout(footer);
    row->setContentsMargins(16, 16, 16, 16);
    m_back = footerButton(tr("Back"), false);
    m_cancel = footerButton(tr("Cancel"), false);
    m_continue = footerButton(tr("Continue"), true);
    m_checkConnection = footerButton(tr("Check Connection"), true);
    m_checking = footerButton(tr("Checking…"), false);
    m_checking->setEnabled(false);
    m_retry = footerButton(tr("Retry"), true);
    m_done = footerButton(tr("Done"), false);
    m_startSession = footerButton(tr("Start a Session…"), true);
    row->addWidget(m_back);
    row->addStretch(1);
    // Every button is added now; `refresh` hides the ones the current step does not use.
    for (QPushButton* button :
         {m_cancel, m_continue, m_checkConnection, m_checking, m_retry, m_done, m_startSession})
        row->addWidget(button);

    connect(m_back, &QPushButton::clicked, this, [this] {
        // Back from Check returns to Server; from any other step it returns to About.
        m_wizard->setStep(m_wizard->step() == Step::Check ? Step::Server : Step::About);
    });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_continue, &QPushButton::clicked, this, [this] { m_wizard->setStep(Step::Server); });
    connect(m_checkConnection, &QPushButton::clicked, m_wizard,
            &ServerWizardModel::checkConnection);
    connect(m_retry, &QPushButton::clicked, m_wizard, &ServerWizardModel::runCheck);
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    // The request is copied before the sheet closes.
    connect(m_startSession, &QPushButton::clicked, this, &ServerWizard::startSession);
    return footer;
}

// Runs on every show; `m_started` limits starting the model and the first focus to the first show.
void ServerWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The step is read after `start()`, so the focus choice reflects where starting left the
    // wizard.
    m_wizard->start();
    // The keyboard starts where Return does what the step is for: the server field on its page,
    // else the step's main button (not Cancel, the first in the Tab chain).
    if (m_wizard->step() == Step::Server) {
        m_serverPage->destinationField()->setFocus();
        return;
    }
    // The first visible, enabled button in this order takes the focus. The disabled Checking…
    // button is never a candidate.
    for (QPushButton* primary : {m_continue, m_checkConnection, m_retry, m_done, m_startSession}) {
        if (!primary->isHidden() && primary->isEnabled()) {
            primary->setFocus();
            break;
        }
    }
}

// Runs on every model change, so each step below must give the same result when nothing has
// changed.
void ServerWizard::refresh() {
    const Step step = m_wizard->step();
    m_strip->present(*m_wizard);
    m_pages->setCurrentIndex(int(step));
    // A check that ends well may come straight to Ready (trusting a key connects at once).
    const bool becameReady =
        step == Step::Ready && m_shownStep != int(Step::Ready) && m_shownStep != -1;
    if (int(step) != m_shownStep) {
        // Entering Server when the sheet first appears is excluded here, because `showEvent`
        // focuses the field itself.
        const bool toServer = step == Step::Server && m_shownStep != -1;
        m_shownStep = int(step);
        // The field takes the focus once the page is on screen.
        if (toServer)
            QTimer::singleShot(0, m_serverPage->destinationField(),
                               [field = m_serverPage->destinationField()] { field->setFocus(); });
    }

    // The keyboard rests on the check's page while a check runs: the button that started it
    // goes, and Qt would hand the focus to whatever control follows it.
    const bool checking = step == Step::Check && m_wizard->check().running;
    // Only the move from not checking to checking takes the focus, so later refreshes during the
    // run leave it alone.
    if (checking && !m_wasChecking)
        m_checkList->setFocus(Qt::OtherFocusReason);

    const auto footer = m_wizard->footer();
    m_back->setVisible(footer.back);
    m_cancel->setVisible(footer.cancel);
    // Ready shows both Done and Start a Session…, but only Start is marked primary, so only Start
    // becomes the default.
    const std::pair<QPushButton*, bool> primaries[] = {
        {m_continue, footer.primary == Primary::Continue},
        {m_checkConnection, footer.primary == Primary::CheckConnection},
        {m_checking, footer.primary == Primary::Checking},
        {m_retry, footer.primary == Primary::Retry},
        {m_done, footer.primary == Primary::Ready},
        {m_startSession, footer.primary == Primary::Ready},
    };
    for (const auto& [button, shown] : primaries) {
        button->setVisible(shown);
        // Hidden buttons are never the default, so Return presses only the visible primary action.
        button->setDefault(shown && button->property("primary").toBool());
    }
    m_checkConnection->setEnabled(m_wizard->canCheckConnection());

    const QString name = m_wizard->displayName();
    m_readyTitle->setText(m_wizard->isRepair() ? tr("%1 is connected again").arg(name)
                                               : tr("%1 is ready").arg(name));
    m_readyText->setText(m_wizard->isRepair()
                             ? tr("Its sessions are available again.")
                             : tr("You can now start a session on this server. Its sessions keep "
                                  "running when you disconnect from Pivra."));
    HostConnection* host = m_wizard->host();
    // The host may be null; the line about the connected host appears only for SSH hosts.
    const bool ssh = host && host->host().kind == Host::Kind::Ssh;
    m_readyHost->setVisible(ssh);
    if (ssh)
        m_readyHost->setText(tr("%1 · Connected").arg(host->host().alias));

    // A check ends when it stops running and when a fix moves it on to another stop without a
    // run of its own (trusting a key, installing the service).
    const bool stopped = step == Step::Check && !checking;
    // When a check stops at state S, nothing has been told yet, so `finishCheck` runs. The next
    // refresh with the same S matches `m_toldCheck` and stays quiet. A fix that moves the check to
    // a different stop without a run differs from S, so the outcome is told again.
    if ((stopped && m_wizard->check() != m_toldCheck) || becameReady)
        finishCheck();
    // Cleared whenever the check is not stopped, so the next stop is told even if it equals the
    // previous one.
    m_toldCheck = stopped ? std::optional(m_wizard->check()) : std::nullopt;
    m_wasChecking = checking;
    // A failed installation keeps the keyboard on its button, which offers to try again.
    if (m_wizard->installError() && m_wizard->installError() != m_toldInstallError)
        Announcement::say(this, *m_wizard->installError());
    m_toldInstallError = m_wizard->installError();
}

// On any step other than Ready or Check the target stays null and the outcome stays empty.
void ServerWizard::finishCheck() {
    // The keyboard goes where the user acts next, and the outcome is said: the ready server's
    // next step, or the fix (its button, or the fix itself until its button comes), else Retry.
    QWidget* target = nullptr;
    QString outcome;
    if (m_wizard->step() == Step::Ready) {
        target = m_startSession;
        outcome = m_readyTitle->text() + QStringLiteral(". ") + m_readyText->text();
    } else if (m_wizard->step() == Step::Check) {
        // Preference order: the fix's action button, then the fix widget if it already holds a
        // push button, then Retry when shown.
        target = m_checkList->fixAction();
        if (!target && m_checkList->fix() && m_checkList->fix()->findChild<QPushButton*>())
            target = m_checkList->fix();
        if (!target && !m_retry->isHidden())
            target = m_retry;
        outcome = m_checkList->outcome();
    }
    if (target)
        target->setFocus(Qt::OtherFocusReason);
    Announcement::say(this, outcome);
}

void ServerWizard::fixActionChanged() {
    QWidget* action = m_checkList->fixAction();
    // The focus moves only if it is parked on the fix or on the check page, so a control the user
    // moved to keeps it.
    const QWidget* focus = focusWidget();
    if (action && (focus == m_checkList->fix() || focus == m_checkList))
        action->setFocus(Qt::OtherFocusReason);
}

void ServerWizard::startSession() {
    const NewSessionRequest request = m_wizard->sessionRequest();
    // The sheet closes first, and the root model is asked for the new session afterwards.
    accept();
    m_model.setNewSessionRequest(request);
}
