/*
 * Keeps colour rules on widgets and applies them again against the palette around each widget.
 * Each widget gets one Keeper child object that holds its role rules and follow callbacks and, as
 * an event filter, runs both again on palette, style and parent changes. A flag stops the palette
 * a pass sets from starting another pass. readable() uses the sRGB relative-luminance and
 * contrast-ratio formulas to mix a colour toward the text colour in twentieths until it reaches a
 * minimum contrast.
 */
#include "Views/Components/Tint.hpp"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include <cmath>
#include <map>
#include <vector>

namespace {

double luminance(const QColor& c) {
    const auto channel = [](double v) {
        // Linearises an sRGB channel in 0..1 before the channels are weighted.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(const QColor& a, const QColor& b) {
    const double x = luminance(a) + 0.05;
    const double y = luminance(b) + 0.05;
    // The ratio runs from 1 for equal colours to 21 for black on white (1.05 / 0.05); the order of
    // the arguments does not matter.
    return std::max(x, y) / std::min(x, y);
}

// Flattens top over bottom treated as opaque; the result is opaque and bottom's own alpha is
// ignored.
QColor over(const QColor& top, const QColor& bottom) {
    const float a = top.alphaF();
    return QColor::fromRgbF(top.redF() * a + bottom.redF() * (1 - a),
                            top.greenF() * a + bottom.greenF() * (1 - a),
                            top.blueF() * a + bottom.blueF() * (1 - a));
}

// The text role that goes with a background role.
QPalette::ColorRole textRoleOn(QPalette::ColorRole background) {
    switch (background) {
        case QPalette::Button:
            return QPalette::ButtonText;
        case QPalette::Base:
        case QPalette::AlternateBase:
            return QPalette::Text;
        case QPalette::Highlight:
            return QPalette::HighlightedText;
        case QPalette::ToolTipBase:
            return QPalette::ToolTipText;
        default:
            // Window and every other role not listed read against WindowText.
            return QPalette::WindowText;
    }
}

struct Colouring {
    Tint::Rule rule;
    double minimum = 0;  // 0: the colour as it is
};

// The rules of one widget, kept as its child and re-applied on each palette change it sees.
class Keeper : public QObject {
  public:
    explicit Keeper(QWidget* widget) : QObject(widget), m_widget(widget) {
        setObjectName(QStringLiteral("tintKeeper"));
        widget->installEventFilter(this);
    }

    static Keeper* of(QWidget* widget) {
        // Only found among the widget's children or created as one, so a widget has at most one
        // keeper, and it is deleted with the widget.
        for (QObject* child : widget->children()) {
            if (auto* keeper = dynamic_cast<Keeper*>(child))
                return keeper;
        }
        return new Keeper(widget);
    }

    void set(QPalette::ColorRole role, Colouring colouring) {
        // A later rule for the same role replaces the earlier one.
        m_roles[role] = std::move(colouring);
        // Also from inside a `follow` function: its own palette change is not heard.
        if (m_applying)
            return colour();
        run([this] { colour(); });
    }
    void add(std::function<void()> apply) {
        m_follows.push_back(std::move(apply));
        // The new callback runs once now, unless a pass is already running; then it waits for the
        // next change or refresh.
        run([&] { m_follows.back()(); });
    }
    void clear() { m_roles.clear(); }

    void apply() {
        // Rules first, then follow callbacks, so a callback reads the colours just set.
        run([this] {
            if (!m_roles.empty())
                colour();
            for (const auto& follow : m_follows)
                follow();
        });
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Always returns false, so the widget still gets every event; changes raised during a pass
        // are skipped, which keeps the keeper's own setPalette from looping.
        if (watched == m_widget && !m_applying) {
            switch (event->type()) {
                case QEvent::PaletteChange:
                case QEvent::StyleChange:
                // A new parent brings a new surrounding palette.
                case QEvent::ParentChange:
                    apply();
                    break;
                default:
                    break;
            }
        }
        return false;
    }

  private:
    template <class F>
    void run(F&& body) {
        if (m_applying)
            return;
        m_applying = true;
        body();
        m_applying = false;
    }

    void colour() {
        // The colours come from the parent's palette, not the widget's own, which still holds the
        // colours set last time.
        const QPalette around = Tint::surrounding(m_widget);
        const QPalette::ColorRole backgroundRole = m_widget->backgroundRole();
        // The background and the text colour to move toward both follow the widget's background
        // role: a widget on Base is checked against Base and moves toward Text.
        const QColor background = around.color(QPalette::Active, backgroundRole);
        const QColor toward = around.color(QPalette::Active, textRoleOn(backgroundRole));
        QPalette palette = m_widget->palette();
        for (const auto& [role, colouring] : m_roles) {
            QColor colour = colouring.rule(around);
            if (colouring.minimum > 0)
                colour = Tint::readable(colour, background, toward, colouring.minimum);
            if (role == QPalette::WindowText) {
                // A label inside a button or a field paints in their text colour.
                for (auto textRole : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                    palette.setColor(textRole, colour);
                // And a role of its own (a label made to paint in the placeholder's colour).
                palette.setColor(m_widget->foregroundRole(), colour);
            } else {
                palette.setColor(role, colour);
            }
        }
        // One setPalette for all roles, so one PaletteChange follows, and the filter skips it
        // because m_applying is set.
        m_widget->setPalette(palette);
    }

    QWidget* m_widget;
    std::map<QPalette::ColorRole, Colouring> m_roles;
    std::vector<std::function<void()>> m_follows;
    bool m_applying = false;
};

}  // namespace

namespace Tint {

QColor secondary(const QPalette& palette) {
    QColor text = palette.color(QPalette::WindowText);
    // Alpha 0.64 where the window's lightness is under 0.5, 0.72 otherwise.
    text.setAlphaF(palette.color(QPalette::Window).lightnessF() < 0.5 ? 0.64 : 0.72);
    return text;
}

QColor accent(const QPalette& palette) {
    return palette.color(QPalette::Link);
}

QPalette surrounding(const QWidget* widget) {
    // A window, or a widget without a parent, uses the application's palette for its class.
    if (!widget->isWindow() && widget->parentWidget())
        return widget->parentWidget()->palette();
    return QApplication::palette(widget);
}

void text(QWidget* widget, Rule rule, double minimum) {
    Keeper::of(widget)->set(QPalette::WindowText, {std::move(rule), minimum});
}

void secondaryText(QWidget* widget) {
    text(widget, secondary);
}

void accentText(QWidget* widget) {
    text(widget, accent);
}

void role(QWidget* widget, QPalette::ColorRole role, Rule rule) {
    Keeper::of(widget)->set(role, {std::move(rule), 0});
}

void follow(QWidget* widget, std::function<void()> apply) {
    Keeper::of(widget)->add(std::move(apply));
}

void refresh(QWidget* widget) {
    Keeper::of(widget)->apply();
}

void clear(QWidget* widget) {
    Keeper::of(widget)->clear();
}

QColor readable(const QColor& colour, const QColor& background, const QColor& toward,
                double minimum) {
    const QColor opaque = over(colour, background);
    // A colour that already reads comes back unchanged, alpha included; any mixed result is
    // opaque.
    if (contrast(opaque, background) >= minimum)
        return colour;
    QColor mixed = opaque;
    // At most twenty steps of 5%: with minimum 4.5, a colour at ratio 3 is mixed 5%, 10%, ...
    // toward `toward` until it reads; if even the full mix does not reach 4.5, the full mix is
    // returned.
    for (int step = 1; step <= 20 && contrast(mixed, background) < minimum; ++step) {
        QColor tint = toward;
        tint.setAlphaF(step / 20.0);
        mixed = over(tint, opaque);
    }
    return mixed;
}

}  // namespace Tint
