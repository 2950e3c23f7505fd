// The Terminal tab of the settings window: the session terminals' font family and size, colour
// theme, cursor shape and blinking, whether Alt with a menu's letter goes to the program or the
// menus, and the lines of scrollback, above a live preview painted as a session terminal paints
// (TerminalPreview).
//
// Each control writes its setting at once; the settings clamp the size and the scrollback, and the
// open terminals follow them by themselves. The scrollback field is read when the edit ends
// (Return or leaving the field): a number is stored (clamped), anything else is dropped, and the
// field shows the stored number again. The pane keeps no state.
//
// The settings and the font catalog must outlive the pane. GUI thread.
#pragma once

#include <QStringList>
#include <QWidget>

#include <optional>

class AppSettings;
class FontCatalog;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QLocale;
class QSpinBox;
class TerminalPreview;

class TerminalSettingsPane : public QWidget {
    Q_OBJECT

  public:
    TerminalSettingsPane(AppSettings& settings, FontCatalog& fonts, QWidget* parent = nullptr);

    // The families the font picker offers: the catalog's, with the current family in front when
    // the catalog lacks it (uninstalled, or the first scan not done yet), so it stays selected.
    static QStringList fontChoices(const QStringList& families, const QString& current);
    // The scrollback field's text as a whole number in `locale` (spaces around it allowed); none
    // for anything else.
    static std::optional<qint64> parseLines(const QString& text, const QLocale& locale);
    // The number as the field shows it: the locale's digits, no grouping.
    static QString linesText(qint64 lines, const QLocale& locale);

    TerminalPreview* preview() const { return m_preview; }

  protected:
    void changeEvent(QEvent* event) override;

  private:
    void fillFonts();
    void refresh();
    void commitScrollback();

    AppSettings& m_settings;
    FontCatalog& m_fonts;
    QComboBox* m_family = nullptr;
    QSpinBox* m_size = nullptr;
    QComboBox* m_theme = nullptr;
    QComboBox* m_cursor = nullptr;
    QCheckBox* m_blink = nullptr;
    QComboBox* m_metaKey = nullptr;
    QLineEdit* m_scrollback = nullptr;
    TerminalPreview* m_preview = nullptr;
};
