/*
 * Builds the Terminal settings form in three sections (text, input and history, preview) and keeps
 * it in step with AppSettings in both directions. Each control's handler writes its setting
 * straight away, and every terminal setting's change signal runs refresh, which puts the stored
 * values back into the controls and gives the preview a new TerminalConfig. The font list is
 * rebuilt from the catalog when the catalog's families or the chosen family change, so the stored
 * family is always among the items. Only the scrollback field waits for its edit to end before it
 * writes.
 */
#include "Views/Settings/TerminalSettingsPane.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "Model/Settings/AppSettings.hpp"
#include "Platform/FontCatalog.hpp"
#include "Views/Settings/SettingsForm.hpp"
#include "Views/Settings/TerminalPreview.hpp"

namespace {

// The name under which the font catalog offers the system's monospaced font.
const QString kSystemFamily = QStringLiteral("SF Mono");

}  // namespace

TerminalSettingsPane::TerminalSettingsPane(AppSettings& settings, FontCatalog& fonts,
                                           QWidget* parent)
    : QWidget(parent), m_settings(settings), m_fonts(fonts) {
    setAccessibleName(tr("Terminal Settings"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new SettingsForm(this);
    layout->addWidget(form);

    const auto text = form->addSection(tr("Text"));
    m_family = new QComboBox(text.box);
    m_family->setAccessibleName(tr("Font family"));
    // activated fires only when the user picks an item, not when fillFonts calls setCurrentIndex.
    // The item data holds the catalog's name, which differs from the shown label for the system
    // font.
    connect(m_family, &QComboBox::activated, this, [this](int index) {
        m_settings.setTerminalFontFamily(m_family->itemData(index).toString());
    });
    m_size = new QSpinBox(text.box);
    m_size->setAccessibleName(tr("Font size"));
    m_size->setRange(int(AppSettings::kMinFontSize), int(AppSettings::kMaxFontSize));
    m_size->setSuffix(tr(" pt"));
    m_size->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Each step or typed value is written at once. refresh blocks this signal while it shows the
    // stored size, so that showing a size does not write it back.
    connect(m_size, &QSpinBox::valueChanged, this,
            [this](int size) { m_settings.setTerminalFontSize(size); });
    m_theme = settingPicker<TerminalThemeChoice>(
        tr("Theme"),
        {{tr("Follow Appearance"), TerminalThemeChoice::FollowAppearance},
         {tr("Pivra Light"), TerminalThemeChoice::Light},
         {tr("Pivra Dark"), TerminalThemeChoice::Dark}},
        text.box, m_settings, &AppSettings::setTerminalTheme);
    // With a minimum length of 28 characters, the combo's width does not follow the longest family
    // name in the list.
    m_family->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_family->setMinimumContentsLength(28);
    SettingsForm::keepNaturalWidth(m_family);
    text.rows->addRow(tr("Font family"), m_family);
    text.rows->addRow(tr("Font size"), m_size);
    text.rows->addRow(tr("Theme"), m_theme);

    const auto input = form->addSection(
        tr("Input & history"),
        tr("Alt with a key reaches the program as Escape and the key, for the word keys of shells "
           "and agents. F10 opens the menu bar. 1,000–100,000 lines of local view history. "
           "Reconnecting restores the screen, not the complete history."));
    m_cursor = settingPicker<TerminalCursorStyle>(
        tr("Cursor style"),
        {{tr("Block"), TerminalCursorStyle::Block},
         {tr("Underline"), TerminalCursorStyle::Underline},
         {tr("Bar"), TerminalCursorStyle::Bar}},
        input.box, m_settings, &AppSettings::setTerminalCursorStyle);
    m_blink = settingToggle(tr("Blink cursor"), input.box, m_settings,
                            &AppSettings::setTerminalCursorBlink);
    // Every choice sends Escape before the key for Alt keys no menu takes.
    m_metaKey = settingPicker<TerminalOptionKey>(
        tr("Alt key"),
        {{tr("Alt sends Escape before the key (as in most Linux terminals)"),
          TerminalOptionKey::Both},
         {tr("Left Alt sends Escape, right Alt opens menus"), TerminalOptionKey::Left},
         {tr("Right Alt sends Escape, left Alt opens menus"), TerminalOptionKey::Right},
         {tr("Alt with a menu's letter opens the menu; others send Escape"),
          TerminalOptionKey::MenuLetters}},
        input.box, m_settings, &AppSettings::setTerminalOptionKey);
    m_scrollback = new QLineEdit(input.box);
    m_scrollback->setAccessibleName(tr("Scrollback lines"));
    // The text is committed only when the edit ends, so a half-typed number is never stored.
    SettingsForm::onEditEnded(m_scrollback, this, [this] { commitScrollback(); });
    m_scrollback->setFixedWidth(120);
    input.rows->addRow(tr("Cursor style"), m_cursor);
    input.rows->addRow(m_blink);
    input.rows->addRow(tr("Alt key"), m_metaKey);
    input.rows->addRow(tr("Scrollback lines"), m_scrollback);

    const auto preview = form->addSection(tr("Preview"));
    m_preview = new TerminalPreview(preview.box);
    preview.rows->addRow(m_preview);

    // Every terminal setting runs refresh, so a change made here or elsewhere reaches both the
    // controls and the preview.
    for (auto signal :
         {&AppSettings::terminalFontFamilyChanged, &AppSettings::terminalFontSizeChanged,
          &AppSettings::terminalThemeChanged, &AppSettings::terminalCursorStyleChanged,
          &AppSettings::terminalCursorBlinkChanged, &AppSettings::terminalOptionKeyChanged,
          &AppSettings::terminalScrollbackLinesChanged})
        connect(&m_settings, signal, this, &TerminalSettingsPane::refresh);
    // A family that the catalog lacks has to be added to the list, so a change of family rebuilds
    // the list, and so does a new catalog scan.
    connect(&m_fonts, &FontCatalog::familiesChanged, this, &TerminalSettingsPane::fillFonts);
    connect(&m_settings, &AppSettings::terminalFontFamilyChanged, this,
            &TerminalSettingsPane::fillFonts);
    // The list is filled before refresh so that refresh can find the stored family among the
    // items.
    fillFonts();
    refresh();
}

// Example: families {A, B} with current C give {C, A, B}. With current A the list is returned
// unchanged.
QStringList TerminalSettingsPane::fontChoices(const QStringList& families, const QString& current) {
    if (families.contains(current))
        return families;
    return QStringList{current} + families;
}

std::optional<qint64> TerminalSettingsPane::parseLines(const QString& text, const QLocale& locale) {
    bool ok = false;
    // toLongLong reads the locale's digits and group separators, so "10,000" reads as 10000 in an
    // English locale. Fractions, letters, an empty field and numbers outside qint64 all fail and
    // give none.
    const qint64 lines = locale.toLongLong(text.trimmed(), &ok);
    return ok ? std::optional<qint64>(lines) : std::nullopt;
}

QString TerminalSettingsPane::linesText(qint64 lines, const QLocale& locale) {
    QLocale plain = locale;
    // Without grouping, the field shows plain digits, for example 10000 rather than 10,000.
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(lines);
}

void TerminalSettingsPane::fillFonts() {
    const QString current = m_settings.terminalFontFamily();
    // The block stops the combo from emitting index changes while its items are cleared and added
    // again.
    const QSignalBlocker blocker(m_family);
    m_family->clear();
    for (const QString& family : fontChoices(m_fonts.families(), current))
        m_family->addItem(family == kSystemFamily ? tr("System monospaced font") : family, family);
    // fontChoices guarantees the current family is an item, so findData finds an index for it.
    m_family->setCurrentIndex(m_family->findData(current));
}

void TerminalSettingsPane::refresh() {
    SettingsForm::showChoice(m_family, m_settings.terminalFontFamily());
    {
        const QSignalBlocker blocker(m_size);
        // The label shows whole points, as the size is stepped; a stored fraction is cut.
        m_size->setValue(int(m_settings.terminalFontSize()));
    }
    SettingsForm::showChoice(m_theme, rawValue(m_settings.terminalTheme()));
    SettingsForm::showChoice(m_cursor, rawValue(m_settings.terminalCursorStyle()));
    {
        const QSignalBlocker blocker(m_blink);
        m_blink->setChecked(m_settings.terminalCursorBlink());
    }
    SettingsForm::showChoice(m_metaKey, rawValue(m_settings.terminalOptionKey()));
    // An edit in progress keeps its text until it ends.
    if (!m_scrollback->hasFocus())
        SettingsForm::showText(m_scrollback,
                               linesText(m_settings.terminalScrollbackLines(), locale()));
    // The config is built from the settings on every refresh, so any terminal setting's change
    // repaints the preview.
    m_preview->setConfig(TerminalConfig::fromSettings(m_settings, false));
}

void TerminalSettingsPane::commitScrollback() {
    // Text that does not parse stores nothing, and a parsed number is clamped by the settings. In
    // both cases the field then shows the stored value, so "abc" turns back into the previous
    // number.
    if (const auto lines = parseLines(m_scrollback->text(), locale()))
        m_settings.setTerminalScrollbackLines(*lines);
    SettingsForm::showText(m_scrollback, linesText(m_settings.terminalScrollbackLines(), locale()));
}

void TerminalSettingsPane::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A locale change alters how the scrollback number is written, so the field is rewritten
    // through refresh.
    if (event->type() == QEvent::LocaleChange)
        refresh();
}
