// The session terminal's view: a `TerminalView` that sends the user's terminal key map in place
// of mapped keys, sends Alt with a key as Escape and the key (as Linux terminals do), types text
// as a paste, lets the Clear command reach the daemon, and takes dropped and pasted files and
// images (handing them to `onDrop`). Alt with a menu's access key opens that menu of the window's
// menu bar only when the user gave that Alt key (left or right, by the side that is held) to the
// menus and the user's key map gives the combination no bytes of its own.
//
// Keys are read through the app's `Keyboard` (the character of a key in the user's layout, which
// Alt keys are held); without one (tests) characters come from Qt's key codes and a held Alt
// counts as the left one. Created and configured by `TerminalPane`; GUI thread.
#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <functional>
#include <optional>

#include "Model/Settings/AppSettings.hpp"
#include "Model/Shortcuts/TerminalKeymap.hpp"
#include "Model/Terminal/DroppedItems.hpp"
#include "Views/Terminal/TerminalView.hpp"

class Keyboard;
class QMimeData;

class PivraTerminalView : public TerminalView {
    Q_OBJECT

  public:
    // What a drag or a paste brings: files and folders, or one image (always PNG).
    using Dropped = DroppedItems;

    explicit PivraTerminalView(QWidget* parent = nullptr);

    std::function<void(const Dropped&)> onDrop;
    // Called by the Clear command after it cleared the view.
    std::function<void()> onClearScrollback;

    void setOptionKey(TerminalOptionKey key) { m_optionKey = key; }
    TerminalOptionKey optionKey() const { return m_optionKey; }
    void setKeymap(const TerminalKeymap& keymap) { m_keymap = keymap; }
    const TerminalKeymap& keymap() const { return m_keymap; }
    // The keyboard keys are read with; it must outlive the view (none: see above).
    void setKeyboard(const Keyboard* keyboard) { m_keyboard = keyboard; }

    // Types `text` as one paste (bracketed when the program asked).
    void insertPasted(const QString& text);
    // The Clear command: cursor home, erase the display and the scrollback, tell the owner
    // (`onClearScrollback`), then send Control-L so the program redraws.
    void clearCommand() override;
    // Text wins over files and images; files and images go to `onDrop`.
    void paste() override;

    // The session terminal `widget` is or lies in (its find bar, for one); none when there is none.
    static PivraTerminalView* containing(QWidget* widget);

    // Files first (file URLs only), then PNG data, then any other image converted to PNG.
    static std::optional<Dropped> dropped(const QMimeData* mime);

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    // Whether the press is Alt with the access key of a menu in the window's menu bar, with an Alt
    // key the user gave to the menus and no bytes of the user's key map. Every other Alt key stays
    // the program's.
    bool opensMenu(const QKeyEvent& event) const;

    TerminalOptionKey m_optionKey = TerminalOptionKey::Both;
    TerminalKeymap m_keymap;
    const Keyboard* m_keyboard = nullptr;
};
