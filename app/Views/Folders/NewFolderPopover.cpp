/*
 * Shows a small popup frame for naming a new folder, while a `NewFolderForm` holds the name, the
 * busy state and the last error. The frame only mirrors that form. Edits to the field go to
 * `setName`, and Return or Create call `create`. Each `changed` signal from the form runs
 * `refresh`, which rewrites the button, the message and the height. A caller builds the frame,
 * then calls `popUp` to place and show it.
 */
#include "Views/Folders/NewFolderPopover.hpp"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Tint.hpp"

NewFolderPopover::NewFolderPopover(HostConnection* host, const QString& parent,
                                   NewFolderForm::Callbacks callbacks, QWidget* parentWidget)
    : QFrame(parentWidget, Qt::Popup),
      m_form(new NewFolderForm(host, parent, std::move(callbacks), this)),
      m_name(new QLineEdit(this)),
      m_message(new QLabel(this)),
      m_busy(new BusyIndicator(14, this)),
      m_create(new QPushButton(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("newFolderPopover"));
    setAccessibleName(tr("New Folder"));
    setFrameShape(QFrame::StyledPanel);
    // The width is fixed, so the `adjustSize` calls in `popUp` and `refresh` only change the
    // height as the message appears or goes.
    setFixedWidth(280);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto* title = new QLabel(tr("New Folder"), this);
    title->setFont(Theme::detailTitleFont());
    column->addWidget(title);

    m_name->setPlaceholderText(tr("Name"));
    m_name->setAccessibleName(tr("Name"));
    // The field is seeded before `textChanged` is connected below, so this first `setText` is not
    // echoed back into `setName`.
    m_name->setText(m_form->name());
    column->addWidget(m_name);

    m_message->setWordWrap(true);
    m_message->setFont(Theme::metadataFont());
    m_message->setAccessibleName(tr("Message"));
    column->addWidget(m_message);

    auto* row = new QHBoxLayout;
    row->setSpacing(8);
    row->addWidget(m_busy);
    row->addStretch(1);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setAccessibleName(tr("Cancel"));
    cancel->setAutoDefault(false);
    row->addWidget(cancel);
    m_create->setAccessibleName(tr("Create"));
    m_create->setAutoDefault(false);
    row->addWidget(m_create);
    column->addLayout(row);

    connect(m_name, &QLineEdit::textChanged, m_form, &NewFolderForm::setName);
    // Return is not gated by Create's enabled state, and the popover itself never checks validity
    // before calling `create`. Any such check is left to the form.
    connect(m_name, &QLineEdit::returnPressed, m_form, &NewFolderForm::create);
    connect(m_create, &QPushButton::clicked, m_form, &NewFolderForm::create);
    connect(cancel, &QPushButton::clicked, this, &QWidget::close);
    connect(m_form, &NewFolderForm::changed, this, &NewFolderPopover::refresh);
    // Shows the form's starting state before the form has sent any `changed` signal.
    refresh();
}

void NewFolderPopover::popUp(QWidget* anchor) {
    // Sizes the frame to its current content first, so the `height()` and `width()` read below are
    // up to date.
    adjustSize();
    // Places the frame 4 px below the anchor's bottom-left corner. For example, a 30 px tall
    // anchor puts it 34 px below the anchor's top.
    QPoint at = anchor->mapToGlobal(QPoint(0, anchor->height() + 4));
    if (const QScreen* screen = anchor->screen()) {
        const QRect room = screen->availableGeometry();
        // Flips the frame above the anchor when it would pass the screen's usable bottom. For
        // example, with the anchor's bottom at y 1000, a height of 150 and a usable bottom of
        // 1079, 1004 + 150 = 1154 > 1079, so y becomes the anchor's top minus 154.
        if (at.y() + height() > room.bottom())
            at.setY(anchor->mapToGlobal(QPoint(0, 0)).y() - height() - 4);
        // Keeps the right edge on screen. The `qMax` stops the upper bound from falling below the
        // lower bound on a screen narrower than the frame. For example, with a usable range of 0
        // to 1919 and a width of 280, an x of 1800 becomes 1639.
        at.setX(qBound(room.left(), at.x(), qMax(room.left(), room.right() - width())));
    }
    move(at);
    show();
    m_name->setFocus();
    // Once the field has the focus, select the whole default name so typing replaces it.
    QTimer::singleShot(0, m_name, [field = m_name] { field->selectAll(); });
}

void NewFolderPopover::keyPressEvent(QKeyEvent* event) {
    // Escape closes the frame, which also deletes it because of `WA_DeleteOnClose`. Every other
    // key takes the normal `QFrame` path.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void NewFolderPopover::refresh() {
    const bool working = m_form->isWorking();
    m_create->setText(working ? tr("Creating…") : tr("Create"));
    // Create is clickable only while the form reports a name that is not invalid and no request
    // under way.
    m_create->setEnabled(!m_form->isInvalid() && !working);
    m_busy->setVisible(working);
    // A failure from the last attempt wins over the slash hint, and with neither the message is
    // emptied.
    if (m_form->error()) {
        m_message->setText(*m_form->error());
        Tint::text(m_message, [](const QPalette& palette) { return Theme::red(palette); });
    } else if (m_form->showsSlashHint()) {
        m_message->setText(tr("Use a name without slashes."));
        Tint::text(m_message, Tint::secondary);
    } else {
        m_message->clear();
    }
    // An empty message is hidden so it takes no room, and the `adjustSize` below then shrinks or
    // grows the frame to match.
    m_message->setVisible(!m_message->text().isEmpty());
    adjustSize();
}
