#include "terminal/terminal_modes.hpp"

#include <vterm.h>

#include <algorithm>
#include <cstring>

namespace pivrad {
namespace {

bool is(const char* text, const char* expected) {
    return std::strcmp(text ? text : "", expected) == 0;
}

// How many arguments after a 38 or 48 describe the colour, as libvterm counts them: 5;n or
// 2;r;g;b (or as many of them as there are), else only the kind.
int colour_argument_count(const long args[], int argcount) {
    if (argcount < 1) {
        return 0;
    }
    switch (CSI_ARG(args[0])) {
        case 5:
            return argcount >= 2 ? 2 : 1;
        case 2:
            return argcount >= 4 ? 4 : argcount;
        default:
            return 1;
    }
}

}  // namespace

ModeTracker::ModeTracker() : vt_(vterm_new(1, 1)) {
    static const VTermParserCallbacks callbacks = {
        .text = &ModeTracker::on_text,
        .control = &ModeTracker::on_control,
        .escape = &ModeTracker::on_escape,
        .csi = &ModeTracker::on_csi,
        .osc = &ModeTracker::on_string,
        .dcs = &ModeTracker::on_string,
        .resize = nullptr,
    };
    // Same decoding as the screen's instance, so bytes 0x80-0x9f are text in both.
    vterm_set_utf8(vt_, 1);
    vterm_parser_set_callbacks(vt_, &callbacks, this);
}

ModeTracker::~ModeTracker() {
    vterm_free(vt_);
}

size_t ModeTracker::step(std::string_view bytes, size_t pos) {
    size_t len = 1;
    const bool escape = bytes[pos] == '\x1b';
    if (!in_sequence_ && !escape) {
        // Plain text up to the next ESC cannot finish a sequence: one call for all of it.
        const size_t next = bytes.find('\x1b', pos);
        len = (next == std::string_view::npos ? bytes.size() : next) - pos;
    }
    vterm_input_write(vt_, bytes.data() + pos, len);
    if (escape) {
        in_sequence_ = true;
    }
    return pos + len;
}

int ModeTracker::on_text(const char* bytes, size_t len, void* user) {
    static_cast<ModeTracker*>(user)->in_sequence_ = false;
    // The parser hands over everything up to the end of the buffer; text stops at a control.
    size_t eaten = 0;
    while (eaten < len) {
        const auto byte = static_cast<unsigned char>(bytes[eaten]);
        if (byte < 0x20 || byte == 0x7f) {
            break;
        }
        ++eaten;
    }
    return static_cast<int>(eaten);
}

int ModeTracker::on_control(unsigned char control, void* user) {
    auto* self = static_cast<ModeTracker*>(user);
    if (control == 0x0e) {
        self->screen_.shift = 1;  // SO
    } else if (control == 0x0f) {
        self->screen_.shift = 0;  // SI
    }
    return 1;
}

int ModeTracker::on_escape(const char* bytes, size_t len, void* user) {
    auto* self = static_cast<ModeTracker*>(user);
    self->in_sequence_ = false;
    const std::string_view sequence(bytes, len);
    if (sequence == "=") {
        self->modes_.application_keypad = true;
    } else if (sequence == ">") {
        self->modes_.application_keypad = false;
    } else if (sequence == "c") {
        self->reset();
    } else if (sequence == "7") {
        self->saved_pen_ = self->pen_;
    } else if (sequence == "8") {
        self->pen_ = self->saved_pen_;
        self->cursor_restored_ = true;
    } else if (sequence == "n" || sequence == "o") {
        self->screen_.shift = sequence == "n" ? 2 : 3;  // LS2, LS3
    } else {
        self->designate(sequence);
    }
    return 1;
}

// ESC ( F to ESC + F designate G0 to G3; a set libvterm does not know leaves the one before.
void ModeTracker::designate(std::string_view sequence) {
    if (sequence.size() != 2 || sequence[0] < '(' || sequence[0] > '+') {
        return;
    }
    if (sequence[1] == '0' || sequence[1] == 'A' || sequence[1] == 'B') {
        screen_.charsets[sequence[0] - '('] = sequence[1];
    }
}

int ModeTracker::on_csi(const char* leader, const long args[], int argcount, const char* intermed,
                        char command, void* user) {
    auto* self = static_cast<ModeTracker*>(user);
    self->in_sequence_ = false;
    // libvterm 0.1.4 saves no pen with CSI s (SCOSC), so neither does this.
    if (is(leader, "") && is(intermed, "") && command == 'm') {
        self->apply_sgr(args, argcount);
    } else if (is(leader, "") && is(intermed, "") && command == 'u') {
        self->cursor_restored_ = true;
    } else if (is(leader, "") && is(intermed, "") && command == 'r') {
        self->set_region(args, argcount);
    } else if (is(leader, "") && is(intermed, "") && (command == 'h' || command == 'l') &&
               argcount > 0) {
        // As for the private modes, libvterm 0.1.4 sets only the first.
        const long mode = CSI_ARG(args[0]);
        if (mode == 4) {
            self->screen_.insert = command == 'h';
        } else if (mode == 20) {
            self->screen_.newline = command == 'h';
        }
    } else if (is(leader, "?") && is(intermed, "") && (command == 'h' || command == 'l')) {
        for (int i = 0; i < argcount; ++i) {
            self->set_private_mode(CSI_ARG(args[i]), command == 'h', i == 0);
        }
    }
    return 1;
}

int ModeTracker::on_string(const char* /*command*/, size_t /*len*/, void* user) {
    static_cast<ModeTracker*>(user)->in_sequence_ = false;
    return 1;
}

// Walks the arguments the way libvterm's pen does, so that the 2 of 38;5;2 is a colour and
// not faint, and sub-parameters (4:3) stay with their attribute.
void ModeTracker::apply_sgr(const long args[], int argcount) {
    int i = 0;
    while (i < argcount) {
        const long arg = CSI_ARG_IS_MISSING(args[i]) ? 0 : CSI_ARG(args[i]);
        int used = 1;
        switch (arg) {
            case 0:
                pen_ = ExtraPen{};
                break;
            case 2:
                pen_.faint = true;
                break;
            case 22:
                pen_.faint = false;
                break;
            case 8:
                pen_.conceal = true;
                break;
            case 28:
                pen_.conceal = false;
                break;
            case 38:
            case 48:
                used += colour_argument_count(args + i + 1, argcount - i - 1);
                break;
            default:
                break;
        }
        i += used;
        while (i < argcount && CSI_ARG_HAS_MORE(args[i - 1])) {
            ++i;
        }
    }
}

void ModeTracker::set_private_mode(long mode, bool on, bool first) {
    switch (mode) {
        case 1:
            modes_.application_cursor_keys = on;
            break;
        case 1000:
            modes_.mouse_tracking = on ? MouseTracking::Click : MouseTracking::Off;
            break;
        case 1002:
            modes_.mouse_tracking = on ? MouseTracking::Drag : MouseTracking::Off;
            break;
        case 1003:
            modes_.mouse_tracking = on ? MouseTracking::Move : MouseTracking::Off;
            break;
        case 1004:
            modes_.focus_reporting = on;
            break;
        case 1005:
            modes_.mouse_encoding = on ? MouseEncoding::Utf8 : MouseEncoding::Default;
            break;
        case 1006:
            modes_.mouse_encoding = on ? MouseEncoding::Sgr : MouseEncoding::Default;
            break;
        case 1015:
            modes_.mouse_encoding = on ? MouseEncoding::Urxvt : MouseEncoding::Default;
            break;
        case 2004:
            modes_.bracketed_paste = on;
            break;
        case 5:
            screen_.reverse_video = first ? on : screen_.reverse_video;
            break;
        case 6:
            screen_.origin = first ? on : screen_.origin;
            break;
        case 7:
            screen_.autowrap = first ? on : screen_.autowrap;
            break;
        case 69:
            screen_.left_right_margins = first ? on : screen_.left_right_margins;
            break;
        case 1047:
            alternate_screen_requested_ = alternate_screen_requested_ || (on && first);
            switch_to_alternate_ = switch_to_alternate_ || (on && first);
            break;
        case 1048:
        case 1049:
            // Saves go with libvterm's cursor saves, which it makes for the first mode only.
            if (!first) {
                break;
            }
            alternate_screen_requested_ = alternate_screen_requested_ || (on && mode == 1049);
            switch_to_alternate_ = switch_to_alternate_ || (on && mode == 1049);
            if (on) {
                saved_pen_ = pen_;
            } else {
                pen_ = saved_pen_;
                cursor_restored_ = true;
            }
            break;
        default:
            break;
    }
}

// DECSTBM with libvterm's bounds: a bottom past the screen is its bottom, a region of the whole
// screen or one without rows is none.
void ModeTracker::set_region(const long args[], int argcount) {
    const long top = argcount < 1 || CSI_ARG_IS_MISSING(args[0]) ? 1 : CSI_ARG(args[0]);
    const long end = argcount < 2 || CSI_ARG_IS_MISSING(args[1])
                         ? rows_
                         : std::min<long>(CSI_ARG(args[1]), rows_);
    const long first = std::clamp<long>(top - 1, 0, rows_);
    if (end <= first || (first == 0 && end == rows_)) {
        screen_.region_top = screen_.region_end = 0;
        return;
    }
    screen_.region_top = static_cast<uint16_t>(first);
    screen_.region_end = static_cast<uint16_t>(end);
}

void ModeTracker::resized(uint16_t rows) {
    rows_ = rows;
    screen_.region_top = screen_.region_end = 0;
}

void ModeTracker::reset() {
    modes_ = InputModes{};
    pen_ = ExtraPen{};
    screen_ = ScreenModes{};
}

}  // namespace pivrad
