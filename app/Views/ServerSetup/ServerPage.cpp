/*
 * Builds the wizard page that picks the server, with two-way binding to ServerWizardModel. Every
 * text change in the two fields is pushed into the model, and every changed signal from the model
 * calls refresh, which writes the model's values back only where they differ, shows the input
 * problem and rebuilds the alias list when the offered aliases or the trimmed destination changed.
 * Clicking an alias row sets the model's destination, which comes back through refresh into the
 * field and the highlight.
 */
#include "Views/ServerSetup/ServerPage.hpp"

#include <QAbstractButton>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include "Design/Theme.hpp"
#include "Model/ServerSetup/ServerWizardModel.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/ServerSetup/SymbolText.hpp"

namespace {

// One alias of the SSH configuration: the server symbol and the alias across the full width,
// clickable everywhere, in the accent colour when it is the typed destination.
class AliasRow : public QAbstractButton {
  public:
    AliasRow(const QString& alias, bool chosen, QWidget* parent)
        : QAbstractButton(parent), m_chosen(chosen) {
        setText(alias);
        setAccessibleName(alias);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // Example: a text 100 px wide in a font 16 px high asks for 140 × 24.
        return {metrics.horizontalAdvance(text()) + 40, metrics.height() + 8};
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Under the mouse or with focus, a rounded rectangle is filled with the separator colour,
        // and it is outlined with the focus-ring colour only while the row has focus. The
        // half-pixel inset keeps the 1 px outline on whole pixels.
        if (underMouse() || hasFocus()) {
            painter.setPen(hasFocus() ? QPen(Theme::focusRing(Theme::isDark(palette())), 1)
                                      : Qt::NoPen);
            painter.setBrush(SheetLook::separator(this));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        }
        // Symbol and text share one colour: the palette's link colour for the chosen alias, the
        // window text colour otherwise.
        const QColor colour = palette().color(m_chosen ? QPalette::Link : QPalette::WindowText);
        const int size = fontMetrics().height();
        const QPixmap symbol =
            Symbols::pixmap(QStringLiteral("server.rack"), colour, size, devicePixelRatioF());
        painter.drawPixmap(6, (height() - size) / 2, symbol);
        painter.setPen(colour);
        painter.drawText(rect().adjusted(size + 12, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         fontMetrics().elidedText(text(), Qt::ElideMiddle, width() - size - 18));
    }

  private:
    bool m_chosen;
};

}  // namespace

ServerPage::ServerPage(ServerWizardModel& wizard, QWidget* parent)
    : QWidget(parent), m_wizard(wizard) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    QLabel* title = SheetLook::titleLabel(tr("Which server?"), this);
    title->setWordWrap(true);
    column->addWidget(title);
    column->addWidget(secondaryText(
        tr("Choose a server from your SSH settings, or enter the destination you use in a "
           "terminal."),
        this));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);
    m_destination = new QLineEdit(this);
    m_destination->setAccessibleName(tr("Server"));
    m_destination->setPlaceholderText(tr("SSH alias or user@host"));
    m_destination->setFont(Theme::technicalFont());
    m_name = new QLineEdit(this);
    m_name->setAccessibleName(tr("Name in sidebar"));
    m_name->setPlaceholderText(tr("Optional"));
    // setBuddy lets a label's mnemonic move the focus to its field.
    const auto addRow = [&](int row, const QString& text, QLineEdit* field) {
        auto* label = new QLabel(text, this);
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, 1);
    };
    addRow(0, tr("Server"), m_destination);
    addRow(1, tr("Name in sidebar"), m_name);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    m_problem = new SymbolText(QStringLiteral("exclamationmark.circle"), SymbolText::Tint::Orange,
                               QString(), this);
    // Orange text would be too faint on a light window; the symbol carries the colour.
    m_problem->setTextTinted(false);
    column->addWidget(m_problem);

    m_aliasHeading = secondaryText(tr("From your SSH settings"), this);
    m_aliasHeading->setTextFont(Theme::sectionFont());
    m_aliasHeading->setContentsMargins(0, 8, 0, 0);
    column->addWidget(m_aliasHeading);
    m_aliases = new QWidget(this);
    m_aliasColumn = new QVBoxLayout(m_aliases);
    m_aliasColumn->setContentsMargins(0, 0, 0, 0);
    m_aliasColumn->setSpacing(2);
    column->addWidget(m_aliases);
    column->addStretch(1);
    // Shown by the first list that has aliases in it.
    m_aliasHeading->hide();
    // Hidden until rebuildAliases finds aliases to show; it also hides them again when the list
    // becomes empty.
    m_aliases->hide();

    // Every change of the fields, not only typed edits: voice control and screen readers set the
    // text whole. The model ignores a value it holds, so its own updates do not come back.
    connect(m_destination, &QLineEdit::textChanged, &m_wizard, &ServerWizardModel::setDestination);
    connect(m_name, &QLineEdit::textChanged, &m_wizard, &ServerWizardModel::setName);
    connect(&m_wizard, &ServerWizardModel::changed, this, &ServerPage::refresh);
    refresh();
}

void ServerPage::refresh() {
    // Written back only when different, because setText emits textChanged again and moves the
    // cursor to the end.
    if (m_destination->text() != m_wizard.destination())
        m_destination->setText(m_wizard.destination());
    if (m_name->text() != m_wizard.name())
        m_name->setText(m_wizard.name());
    m_problem->setText(m_wizard.inputProblem().value_or(QString()));
    m_problem->setVisible(m_wizard.inputProblem().has_value());
    const QStringList aliases = m_wizard.offeredAliases();
    const QString query = ServerWizardModel::trimmed(m_wizard.destination());
    // Rebuilt only when the list or the trimmed destination changed, since the destination decides
    // which row is highlighted.
    if (aliases != m_shownAliases || query != m_shownQuery)
        rebuildAliases(aliases, query);
}

void ServerPage::rebuildAliases(const QStringList& aliases, const QString& query) {
    m_shownAliases = aliases;
    m_shownQuery = query;
    // A row may be the one whose click led here: it goes once its signal has returned.
    while (QLayoutItem* item = m_aliasColumn->takeAt(0)) {
        // Every item in this column is a row added below, so each one has a widget.
        item->widget()->hide();
        item->widget()->deleteLater();
        delete item;
    }
    m_aliasHeading->setVisible(!aliases.isEmpty());
    m_aliases->setVisible(!aliases.isEmpty());
    for (const QString& alias : aliases) {
        // Highlighted when the alias equals the trimmed destination, so surrounding spaces in the
        // field still highlight it.
        auto* row = new AliasRow(alias, alias == query, m_aliases);
        connect(row, &QAbstractButton::clicked, this,
                [this, alias] { m_wizard.setDestination(alias); });
        m_aliasColumn->addWidget(row);
        // The column is already visible, so a row added now must be shown explicitly.
        row->show();
    }
}
