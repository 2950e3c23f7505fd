#include "Views/Review/ReviewLook.hpp"

#include <QApplication>
#include <QEvent>
#include <QFrame>
#include <QPainter>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"
#include "Views/Diff/DiffTheme.hpp"

namespace {

const char* const kToneProperty = "reviewTone";
const char* const kSymbolProperty = "reviewSymbol";
const char* const kSizeProperty = "reviewSymbolSize";

// Re-applies a label's tone and symbol after a palette change (the appearance switched).
class ToneKeeper : public QObject {
  public:
    using QObject::QObject;
    static ToneKeeper* instance() {
        static ToneKeeper keeper;
        return &keeper;
    }
    static void apply(QLabel* label) {
        const auto tone = ReviewLook::Tone(label->property(kToneProperty).toInt());
        // The label's own palette holds the colour set last; the surroundings hold the theme's.
        const QPalette theme =
            label->parentWidget() ? label->parentWidget()->palette() : QApplication::palette();
        const QColor color = ReviewLook::color(tone, theme);
        const QString symbol = label->property(kSymbolProperty).toString();
        if (!symbol.isEmpty()) {
            const int size = label->property(kSizeProperty).toInt();
            label->setPixmap(Symbols::pixmap(symbol, color, size, label->devicePixelRatioF()));
            return;
        }
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        palette.setColor(QPalette::Text, color);
        label->setPalette(palette);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
            auto* label = static_cast<QLabel*>(watched);
            // Our own palette change must not run again.
            if (!label->property("reviewApplying").toBool()) {
                label->setProperty("reviewApplying", true);
                apply(label);
                label->setProperty("reviewApplying", false);
            }
        }
        return false;
    }
};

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

void keep(QLabel* label) {
    label->removeEventFilter(ToneKeeper::instance());
    label->installEventFilter(ToneKeeper::instance());
    label->setProperty("reviewApplying", true);
    ToneKeeper::apply(label);
    label->setProperty("reviewApplying", false);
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
            return DiffTheme::accent(palette);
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
