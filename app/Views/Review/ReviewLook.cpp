#include "Views/Review/ReviewLook.hpp"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace {

const char* const kToneProperty = "reviewTone";
const char* const kSymbolProperty = "reviewSymbol";
const char* const kSizeProperty = "reviewSymbolSize";

// A line in the separator colour of the current palette.
class Divider : public QWidget {
  public:
    explicit Divider(QWidget* parent) : QWidget(parent) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), DiffTheme::separator(palette()));
    }
};

// A tone's colour for text: the named orange, red and green are made for marks, and are too faint
// to read as text on a light window.
QColor textColor(ReviewLook::Tone tone, const QPalette& palette) {
    switch (tone) {
        case ReviewLook::Tone::Orange:
            return Theme::orangeText(palette);
        case ReviewLook::Tone::Red:
            return Theme::redText(palette);
        case ReviewLook::Tone::Green:
            return Theme::greenText(palette);
        default:
            return ReviewLook::color(tone, palette);
    }
}

// Gives a label its tone's colour, now and after every appearance switch: the text readable on
// its background, a symbol as a glyph is (3:1).
void keep(QLabel* label) {
    const auto toneOf = [label] {
        return ReviewLook::Tone(label->property(kToneProperty).toInt());
    };
    if (label->property(kSymbolProperty).toString().isEmpty()) {
        // Above 4.5:1: the small anti-aliased text reaches the eye paler than its colour.
        Tint::text(
            label, [toneOf](const QPalette& palette) { return textColor(toneOf(), palette); }, 5.0);
        return;
    }
    if (label->property("reviewFollows").toBool())
        return Tint::refresh(label);
    label->setProperty("reviewFollows", true);
    Tint::follow(label, [label, toneOf] {
        const QPalette around = Tint::surrounding(label);
        const QColor color = Tint::readable(ReviewLook::color(toneOf(), around),
                                            around.color(label->backgroundRole()),
                                            around.color(QPalette::WindowText), 3.0);
        const int size = label->property(kSizeProperty).toInt();
        label->setPixmap(Symbols::pixmap(label->property(kSymbolProperty).toString(), color, size,
                                         label->devicePixelRatioF()));
    });
}

}  // namespace

namespace ReviewLook {

QColor color(Tone tone, const QPalette& palette) {
    switch (tone) {
        case Tone::Secondary:
            return DiffTheme::secondaryText(palette);
        case Tone::Orange:
            return Theme::orange(palette);
        case Tone::Green:
            return Theme::green(palette);
        case Tone::Red:
            return Theme::red(palette);
        case Tone::Accent:
            // Text and marks in the accent: the link colour, which reads on the window (the
            // selection colour is too dark for that in the dark appearance).
            return palette.color(QPalette::Link);
        case Tone::Primary:
            break;
    }
    return palette.color(QPalette::Active, QPalette::Text);
}

QLabel* label(const QString& text, const QFont& font, Tone tone, QWidget* parent) {
    auto* out = new QLabel(parent);
    out->setTextFormat(Qt::PlainText);
    out->setText(text);
    out->setFont(font);
    setTone(out, tone);
    return out;
}

void setTone(QLabel* label, Tone tone) {
    label->setProperty(kToneProperty, int(tone));
    keep(label);
}

QLabel* symbol(const QString& name, int size, Tone tone, QWidget* parent) {
    auto* out = new QLabel(parent);
    out->setFixedSize(size, size);
    out->setProperty(kToneProperty, int(tone));
    out->setProperty(kSizeProperty, size);
    setSymbol(out, name);
    return out;
}

void setSymbol(QLabel* label, const QString& name) {
    label->setProperty(kSymbolProperty, name);
    keep(label);
}

QWidget* divider(QWidget* parent) {
    return new Divider(parent);
}

QColor bandColor(const QPalette& palette) {
    return palette.color(QPalette::Window);
}

}  // namespace ReviewLook
