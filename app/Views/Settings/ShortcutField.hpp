// The recorder of one key combination in the Keyboard settings: a button that shows the
// combination (or "None"), and, beside it, "Turn Off" while there is one and "Use Default" while it
// differs from the default. A click on the button starts recording: an application-wide event
// filter then takes every key press of the app (so no menu command or terminal sees it) and
// judges it by the recording rules (ShortcutRecorder), until a combination is recorded, Escape
// cancels, the button is clicked again or the field is hidden. Switching to another window does
// not end a recording. When "Turn Off" or "Use Default" goes away with the keyboard on it, the
// keyboard moves to the field's own button.
//
// The field keeps only its recording state; the owner gives it the combination to show and acts
// on what it reports. Key characters come from the keyboard it was given (may be null: Qt's key
// codes). GUI thread.
#pragma once

#include <QWidget>

#include <functional>
#include <optional>

#include "Model/Shortcuts/KeyCombo.hpp"
#include "Model/Shortcuts/ShortcutRecorder.hpp"

class Keyboard;
class QPushButton;
class QToolButton;

class ShortcutField : public QWidget {
    Q_OBJECT

  public:
    // `name` is what the field records keys for ("New Session…"): screen readers hear it with
    // the keys shown and in the names of the buttons beside them, which would otherwise read the
    // same in every row.
    ShortcutField(const QString& name, const Keyboard* keyboard, QWidget* parent = nullptr);
    ~ShortcutField() override;

    // Renames what the field records keys for (a custom shortcut that was renamed).
    void setName(const QString& name);

    // The combination shown; `isDefault` hides "Use Default".
    void setCombo(const std::optional<KeyCombo>& combo, bool isDefault);
    const std::optional<KeyCombo>& combo() const { return m_combo; }

    bool isRecording() const { return m_recorder.isRecording(); }
    void start();
    void stop();
    // The button's text as shown now.
    QString label() const;

    // A recorded combination, or none from "Turn Off".
    std::function<void(const std::optional<KeyCombo>&)> onChange;
    // "Use Default".
    std::function<void()> onReset;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void refresh();

    const Keyboard* m_keyboard;
    QString m_name;
    ShortcutRecorder m_recorder;
    std::optional<KeyCombo> m_combo;
    bool m_isDefault = true;
    bool m_filtering = false;
    QPushButton* m_button = nullptr;
    QToolButton* m_turnOff = nullptr;
    QToolButton* m_useDefault = nullptr;
};
