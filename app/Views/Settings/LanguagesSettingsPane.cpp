/*
 * Builds the Languages pane and its per-language rows. The pane is a frameless scroll area whose
 * content stacks three things: a Built In group naming the built-in languages, a More Languages
 * group with one LanguageRow per catalog entry, and a footer, with a trailing stretch that keeps
 * them at the top. Each row holds its own copy of the entry, sends its buttons to the store's
 * install or remove, and reruns refresh on every statesChanged, so its visible controls follow the
 * store's state for that entry. The static builtInNames and details build the texts shown.
 */
#include "Views/Settings/LanguagesSettingsPane.hpp"

#include "Design/Theme.hpp"
#include "Model/Syntax/LanguageStore.hpp"
#include "Model/Syntax/SyntaxLanguage.hpp"
#include "Views/Components/Tint.hpp"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Has a case for each listed SyntaxLanguage; a value outside them falls through to an empty name.
QString displayName(SyntaxLanguage language) {
    switch (language) {
        case SyntaxLanguage::Swift:
            return QStringLiteral("Swift");
        case SyntaxLanguage::Rust:
            return QStringLiteral("Rust");
        case SyntaxLanguage::TypeScript:
            return QStringLiteral("TypeScript");
        case SyntaxLanguage::Tsx:
            return QStringLiteral("TSX");
        case SyntaxLanguage::JavaScript:
            return QStringLiteral("JavaScript");
        case SyntaxLanguage::Python:
            return QStringLiteral("Python");
        case SyntaxLanguage::Kotlin:
            return QStringLiteral("Kotlin");
        case SyntaxLanguage::Json:
            return QStringLiteral("JSON");
        case SyntaxLanguage::Yaml:
            return QStringLiteral("YAML");
        case SyntaxLanguage::Markdown:
            return QStringLiteral("Markdown");
    }
    return {};
}

// Scales the widget's own point size by 11/13, so a 13-point font gives 11 points.
QFont metadataFont(const QWidget* widget) {
    QFont font = widget->font();
    font.setPointSizeF(font.pointSizeF() * 11.0 / 13.0);
    return font;
}

void setSecondary(QLabel* label) {
    Tint::secondaryText(label);
}

// One downloadable language: its name, details and last failure, and the buttons its state
// offers. It reads the state from the store whenever the store's states change.
class LanguageRow : public QWidget {
    // Its texts belong to the pane's translation context.
    Q_DECLARE_TR_FUNCTIONS(LanguagesSettingsPane)

  public:
    // The entry is copied into m_entry, a value member. The text column takes the layout's
    // stretch, and the controls keep their size at its right.
    LanguageRow(const LanguageCatalog::Entry& entry, LanguageStore* store, QWidget* parent)
        : QWidget(parent), m_entry(entry), m_store(store) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 2, 0, 2);
        layout->setSpacing(8);
        auto* column = new QVBoxLayout;
        column->setSpacing(2);
        auto* name = new QLabel(entry.name, this);
        m_details = new QLabel(LanguagesSettingsPane::details(entry), this);
        m_details->setFont(metadataFont(this));
        setSecondary(m_details);
        // One line that narrows with the pane rather than widening it.
        m_details->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // The tooltip carries the whole details text, which the Ignored width policy may cut off.
        m_details->setToolTip(m_details->text());
        m_failure = new QLabel(this);
        m_failure->setFont(metadataFont(this));
        m_failure->setWordWrap(true);
        // The red made for text: it reads on the row's card too, not only on the window.
        Tint::text(m_failure, [](const QPalette& palette) { return Theme::redText(palette); });
        column->addWidget(name);
        column->addWidget(m_details);
        column->addWidget(m_failure);
        layout->addLayout(column, 1);

        m_progress = new QProgressBar(this);
        // A range of 0 to 0 makes Qt draw a busy indicator with no percentage.
        m_progress->setRange(0, 0);
        m_progress->setFixedWidth(60);
        m_progress->setMaximumHeight(8);
        m_progress->setTextVisible(false);
        m_progress->setAccessibleName(tr("Downloading %1").arg(entry.name));
        m_install = new QPushButton(this);
        m_update = new QPushButton(tr("Update"), this);
        m_update->setAccessibleName(tr("Update %1").arg(entry.name));
        m_remove = new QPushButton(tr("Remove"), this);
        m_remove->setAccessibleName(tr("Remove %1").arg(entry.name));
        for (QWidget* control :
             {static_cast<QWidget*>(m_progress), static_cast<QWidget*>(m_install),
              static_cast<QWidget*>(m_update), static_cast<QWidget*>(m_remove)}) {
            layout->addWidget(control, 0, Qt::AlignVCenter);
        }
        connect(m_install, &QPushButton::clicked, this, [this] { m_store->install(m_entry); });
        // Update goes through the same install call as Download and Try Again.
        connect(m_update, &QPushButton::clicked, this, [this] { m_store->install(m_entry); });
        connect(m_remove, &QPushButton::clicked, this, [this] { m_store->remove(m_entry); });
        connect(store, &LanguageStore::statesChanged, this, [this] { refresh(); });
        refresh();
    }

  private:
    // Chooses the controls from the store's state for the entry. With no state it shows Download.
    // Downloading shows only the progress bar. Failed shows the state's text as the failure, with
    // Try Again. Installed shows Remove, plus Update when the state's text differs from the
    // catalog version: an installed text of 0.20.7 against a catalog version of 0.20.8 shows
    // Update.
    void refresh() {
        using Kind = LanguageStore::State::Kind;
        const auto state = m_store->state(m_entry.id);
        const bool installed = state && state->kind == Kind::Installed;
        const bool failed = state && state->kind == Kind::Failed;
        m_failure->setVisible(failed);
        m_failure->setText(failed ? state->text : QString());
        m_progress->setVisible(state && state->kind == Kind::Downloading);
        m_install->setVisible(!state || failed);
        // The install button's text and accessible name are set even while it is hidden, so they
        // are already right when it shows.
        m_install->setText(failed ? tr("Try Again") : tr("Download"));
        m_install->setAccessibleName(
            (failed ? tr("Try Again %1") : tr("Download %1")).arg(m_entry.name));
        m_update->setVisible(installed && state->text != m_entry.version);
        m_remove->setVisible(installed);
    }

    LanguageCatalog::Entry m_entry;
    LanguageStore* m_store;
    QLabel* m_details;
    QLabel* m_failure;
    QProgressBar* m_progress;
    QPushButton* m_install;
    QPushButton* m_update;
    QPushButton* m_remove;
};

}  // namespace

LanguagesSettingsPane::LanguagesSettingsPane(LanguageStore* store, QWidget* parent)
    : QWidget(parent) {
    setAccessibleName(tr("Languages"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    // Not a stop of its own: Tab goes through its controls, which are brought into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    auto* content = new QWidget(scroll);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(8, 8, 8, 8);

    auto* builtIn = new QGroupBox(tr("Built In"), content);
    auto* builtInLayout = new QVBoxLayout(builtIn);
    auto* names = new QLabel(builtInNames(), builtIn);
    names->setWordWrap(true);
    setSecondary(names);
    builtInLayout->addWidget(names);
    layout->addWidget(builtIn);

    auto* more = new QGroupBox(tr("More Languages"), content);
    auto* moreLayout = new QVBoxLayout(more);
    // One row per catalog language, in the catalog's order; each row subscribes to statesChanged
    // itself, so the pane keeps no state.
    for (const LanguageCatalog::Entry& entry : store->catalog().languages()) {
        moreLayout->addWidget(new LanguageRow(entry, store, more));
    }
    layout->addWidget(more);
    auto* footer = new QLabel(
        tr("Grammars come from the languages' projects on GitHub. Pivra checks each download "
           "against a checksum it ships with, and runs the grammar as WebAssembly, apart from the "
           "rest of your computer."),
        content);
    footer->setWordWrap(true);
    footer->setFont(metadataFont(this));
    setSecondary(footer);
    layout->addWidget(footer);
    layout->addStretch(1);
    // Set last, after the content is built. With widgetResizable the content follows the area's
    // width, and with the horizontal bar off, long texts wrap or narrow instead of scrolling
    // sideways.
    scroll->setWidget(content);
}

// The names follow the order of allSyntaxLanguages.
QString LanguagesSettingsPane::builtInNames() {
    QStringList names;
    for (SyntaxLanguage language : allSyntaxLanguages) {
        names.append(displayName(language));
    }
    return names.join(QStringLiteral(", "));
}

QString LanguagesSettingsPane::details(const LanguageCatalog::Entry& entry) {
    QStringList parts;
    for (const QString& extension : entry.extensions) {
        parts.append(u'.' + extension);
    }
    parts += entry.fileNames;
    const QString separator = QStringLiteral(" \u00b7 ");
    return parts.join(u' ') + separator + entry.version + separator +
           QLocale().formattedDataSize(entry.downloadSize(), 1, QLocale::DataSizeSIFormat);
}
