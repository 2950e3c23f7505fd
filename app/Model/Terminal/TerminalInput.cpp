/*
 * Turns key presses, mouse events and focus changes into the bytes xterm would send, keeping no
 * state. encodeKey tries three sources in order: specialKey for cursor, editing, function and a
 * few control keys; then the control character of Ctrl with the key; then the text the layout
 * typed. Meta puts ESC in front of the result. encodeMouse drops events the tracking mode does not
 * report, builds the button code with modifier and motion bits, and writes it in the program's
 * coordinate encoding.
 */
#include "Model/Terminal/TerminalInput.hpp"

namespace TerminalInput {
namespace {

// xterm's modifier parameter: 1 + shift + 2 alt + 4 control.
int modifierParameter(bool shift, bool meta, bool control) {
    // Shift and Ctrl give 1 + 1 + 4 = 6, so Up becomes ESC [1;6A.
    return 1 + (shift ? 1 : 0) + (meta ? 2 : 0) + (control ? 4 : 0);
}

// A cursor-like key: CSI letter, SS3 letter in application mode, CSI 1;m letter with modifiers.
QByteArray letterKey(char letter, int modifiers, bool application) {
    // Any modifier (a parameter above 1) switches to the CSI form whatever the cursor mode:
    // Shift+Up is ESC [1;2A.
    if (modifiers > 1)
        return "\x1b[1;" + QByteArray::number(modifiers) + letter;
    // Unmodified, application cursor mode picks SS3, so Up is ESC O A there and ESC [A otherwise.
    return QByteArray(application ? "\x1bO" : "\x1b[") + letter;
}

// A key of the editing or function block: CSI n ~ or CSI n;m ~.
QByteArray tildeKey(int number, int modifiers) {
    QByteArray out = "\x1b[" + QByteArray::number(number);
    if (modifiers > 1)
        out += ';' + QByteArray::number(modifiers);
    return out + '~';
}

// The control character of Ctrl with `key`, as xterm makes it; -1 when there is none.
int controlCharacter(int key) {
    // Letters map to 1 to 26 in order: Ctrl+C gives 3.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return key - Qt::Key_A + 1;
    // Several keys share one code: Ctrl+2, Ctrl+@ and Ctrl+Space give NUL, and Ctrl+8 and Ctrl+?
    // give DEL.
    switch (key) {
        case Qt::Key_At:
        case Qt::Key_2:
        case Qt::Key_Space:
            return 0;
        case Qt::Key_BracketLeft:
        case Qt::Key_3:
            return 0x1b;
        case Qt::Key_Backslash:
        case Qt::Key_4:
            return 0x1c;
        case Qt::Key_BracketRight:
        case Qt::Key_5:
            return 0x1d;
        case Qt::Key_AsciiCircum:
        case Qt::Key_6:
            return 0x1e;
        case Qt::Key_Underscore:
        case Qt::Key_Slash:
        case Qt::Key_7:
        case Qt::Key_Minus:
            return 0x1f;
        case Qt::Key_8:
        case Qt::Key_Question:
            return 0x7f;
        default:
            return -1;
    }
}

QByteArray withMeta(QByteArray bytes, bool meta) {
    // An empty result stays empty, so a key that sends nothing never turns into a lone ESC.
    return meta && !bytes.isEmpty() ? "\x1b" + bytes : bytes;
}

// Keys whose bytes do not come from the text the layout typed; null when `key` is not one.
QByteArray specialKey(const KeyPress& press, const TerminalModes& modes, bool control) {
    const bool shift = (press.modifiers & Shift) != 0;
    const int m = modifierParameter(shift, press.meta, control);
    const bool app = modes.applicationCursorKeys;
    switch (press.key) {
        case Qt::Key_Up:
            return letterKey('A', m, app);
        case Qt::Key_Down:
            return letterKey('B', m, app);
        case Qt::Key_Right:
            return letterKey('C', m, app);
        case Qt::Key_Left:
            return letterKey('D', m, app);
        case Qt::Key_Home:
            return letterKey('H', m, app);
        case Qt::Key_End:
            return letterKey('F', m, app);
        case Qt::Key_Insert:
            return tildeKey(2, m);
        case Qt::Key_Delete:
            return tildeKey(3, m);
        case Qt::Key_PageUp:
            return tildeKey(5, m);
        case Qt::Key_PageDown:
            return tildeKey(6, m);
        case Qt::Key_F1:
        case Qt::Key_F2:
        case Qt::Key_F3:
        case Qt::Key_F4:
            // F1 to F4 always take the SS3 form when unmodified: F2 is 'P' + 1, ESC O Q, and with
            // Shift ESC [1;2Q.
            return letterKey(static_cast<char>('P' + press.key - Qt::Key_F1), m, true);
        default:
            break;
    }
    if (press.key >= Qt::Key_F5 && press.key <= Qt::Key_F12) {
        // Indexed from F5: F5 sends 15 and F12 24, with 16 and 22 left out.
        static const int numbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
        return tildeKey(numbers[press.key - Qt::Key_F5], m);
    }
    switch (press.key) {
        case Qt::Key_Backspace:
            return withMeta(control ? "\x08" : "\x7f", press.meta);
        case Qt::Key_Backtab:
            return "\x1b[Z";
        case Qt::Key_Tab:
            // Shift+Tab sends back-tab as Backtab does, and neither takes the Meta prefix.
            return shift ? QByteArray("\x1b[Z") : withMeta("\t", press.meta);
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Only a keypad Enter under application keypad mode sends SS3 M; the main Return
            // always sends CR.
            if (press.keypad && modes.applicationKeypad)
                return "\x1bOM";
            return withMeta("\r", press.meta);
        case Qt::Key_Escape:
            return withMeta("\x1b", press.meta);
        default:
            return {};
    }
}

}  // namespace

// Qt's Control becomes the command bit and Qt's Meta the control bit, giving the Linux key roles
// the header describes.
uint8_t modifiersFromQt(Qt::KeyboardModifiers modifiers) {
    uint8_t bits = 0;
    bits |= modifiers.testFlag(Qt::ControlModifier) ? Command : 0;
    bits |= modifiers.testFlag(Qt::AltModifier) ? Option : 0;
    bits |= modifiers.testFlag(Qt::ShiftModifier) ? Shift : 0;
    bits |= modifiers.testFlag(Qt::MetaModifier) ? Control : 0;
    return bits;
}

QByteArray encodeKey(const KeyPress& press, const TerminalModes& modes) {
    // The key that makes control characters: Ctrl, which is the command bit on Linux.
    const bool control = (press.modifiers & Command) != 0;
    // Special keys come first, so Ctrl+Up gives the modified cursor sequence rather than a control
    // character.
    const QByteArray special = specialKey(press, modes, control);
    if (!special.isEmpty())
        return special;
    if (control) {
        const int c = controlCharacter(press.key);
        if (c >= 0)
            return withMeta(QByteArray(1, static_cast<char>(c)), press.meta);
    }
    if (press.text.isEmpty())
        return {};
    return withMeta(press.text.toUtf8(), press.meta);
}

QByteArray encodeMouse(const MouseReport& report, const TerminalModes& modes) {
    const MouseTracking tracking = modes.mouseTracking;
    if (tracking == MouseTracking::Off)
        return {};
    const bool motion = report.event == MouseEvent::Motion;
    // Click mode reports no motion, drag mode only motion with a button held (3 means none); other
    // modes report all motion.
    if (motion && (tracking == MouseTracking::Click ||
                   (tracking == MouseTracking::Drag && report.button == 3)))
        return {};
    int code = report.button;
    if (report.event == MouseEvent::WheelUp)
        code = 64;
    else if (report.event == MouseEvent::WheelDown)
        code = 65;
    const bool release = report.event == MouseEvent::Release;
    const bool sgr = modes.mouseEncoding == MouseEncoding::Sgr;
    // Legacy encodings cannot name the released button and send 3; SGR keeps the button and marks
    // release with a final m.
    if (release && !sgr)
        code = 3;
    // Shift adds 4, Alt 8, Ctrl 16 and motion 32: a left-button drag with Ctrl gives 0 + 16 + 32 =
    // 48.
    code += (report.modifiers & Shift) ? 4 : 0;
    code += (report.modifiers & Option) ? 8 : 0;
    code += (report.modifiers & Command) ? 16 : 0;
    code += motion ? 32 : 0;
    const int x = report.col + 1;
    const int y = report.row + 1;
    switch (modes.mouseEncoding) {
        case MouseEncoding::Sgr:
            return "\x1b[<" + QByteArray::number(code) + ';' + QByteArray::number(x) + ';' +
                   QByteArray::number(y) + (release ? 'm' : 'M');
        case MouseEncoding::Urxvt:
            return "\x1b[" + QByteArray::number(code + 32) + ';' + QByteArray::number(x) + ';' +
                   QByteArray::number(y) + 'M';
        case MouseEncoding::Utf8: {
            // Each value is one UTF-8 character of at most two bytes, hence the cap of 2047;
            // column 99 gives 132, bytes C2 84.
            if (x + 32 > 2047 || y + 32 > 2047)
                return {};
            QByteArray out = "\x1b[M";
            out += static_cast<char>(code + 32);
            out += QString(QChar(x + 32)).toUtf8();
            out += QString(QChar(y + 32)).toUtf8();
            return out;
        }
        case MouseEncoding::Default:
            break;
    }
    // Each coordinate is one raw byte, so only columns and rows up to 223 (1-based) fit; beyond
    // that nothing is sent.
    if (x + 32 > 255 || y + 32 > 255)
        return {};
    QByteArray out = "\x1b[M";
    out += static_cast<char>(code + 32);
    out += static_cast<char>(x + 32);
    out += static_cast<char>(y + 32);
    return out;
}

QByteArray focusReport(bool focused) {
    return focused ? QByteArray("\x1b[I") : QByteArray("\x1b[O");
}

}  // namespace TerminalInput
