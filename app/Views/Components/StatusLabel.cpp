/*
 * Draws a session's status as a symbol with an optional title and elapsed time, in a Compact or a
 * Full style. Every change of input goes through `refresh`. It rebuilds a `Look` with the static
 * `look`, applies any override colour, updates the tooltip and accessible name, requests layout
 * and repaint, and then starts or stops the animation. Two timers run only while the label is
 * visible, known, compact, working and not done. One turns the symbol every frame; the other
 * rebuilds the look each second so the elapsed time advances. `sizeOf` and `paintEvent` place the
 * same pieces in the same order, elapsed time, symbol, then title, so their widths must stay in
 * step.
 */
#include "Views/Components/StatusLabel.hpp"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>

#include "Design/Theme.hpp"
#include "Views/Components/Symbols.hpp"

namespace {

constexpr int kFrameMs = 50;
// 360 × 50 / 1000 gives 18 degrees a frame, so twenty frames make one full turn.
constexpr qreal kTurnPerFrame = 360.0 * kFrameMs / 1000.0;  // one turn a second
constexpr int kSymbolGap = 4;
constexpr int kElapsedGap = 3;

// Both sizeOf and paintEvent use this, so the measured symbol and the drawn one are the same size.
int symbolSize(const QFont& font) {
    return font.pixelSize() + 2;
}

}  // namespace

StatusLabel::StatusLabel(SessionStatus status, std::optional<qint32> exitCode, bool done,
                         std::optional<quint64> since, Style style, QWidget* parent)
    : QWidget(parent),
      m_status(status),
      m_exitCode(exitCode),
      m_done(done),
      m_since(since),
      m_style(style),
      m_tick(new QTimer(this)),
      m_second(new QTimer(this)) {
    m_tick->setInterval(kFrameMs);
    connect(m_tick, &QTimer::timeout, this, [this] {
        // fmod keeps the angle within 0 to 360, so it never grows without bound.
        m_angle = std::fmod(m_angle + kTurnPerFrame, 360.0);
        update();
    });
    m_second->setInterval(1000);
    connect(m_second, &QTimer::timeout, this, &StatusLabel::refresh);
    // With a fixed policy the widget takes exactly its size hint, which refresh renews through
    // updateGeometry.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Builds the first look, so sizeHint is valid before the widget is ever shown.
    refresh();
}

void StatusLabel::setStatus(SessionStatus status, std::optional<qint32> exitCode, bool done,
                            std::optional<quint64> since) {
    // Unlike the setters below, setStatus refreshes even when nothing has changed.
    m_status = status;
    m_exitCode = exitCode;
    m_done = done;
    m_since = since;
    refresh();
}

void StatusLabel::setStyle(Style style) {
    if (style == m_style)
        return;
    m_style = style;
    refresh();
}

void StatusLabel::setKnown(bool known) {
    if (known == m_known)
        return;
    m_known = known;
    refresh();
}

void StatusLabel::setOverrideColor(const QColor& color) {
    if (color == m_overrideColor)
        return;
    m_overrideColor = color;
    refresh();
}

QString StatusLabel::unknownTitle() {
    return tr("Status unknown");
}

QString StatusLabel::elapsed(quint64 since, const QDateTime& now) {
    const qint64 nowSeconds = now.toSecsSinceEpoch();
    // Clamped at zero, so a start time in the future shows "0s".
    const qint64 seconds = std::max<qint64>(0, nowSeconds - static_cast<qint64>(since));
    // For example, 45 s gives "45s", 125 s gives "2m" (125 / 60), and 3725 s gives "1h 2m" (3725 /
    // 3600 = 1, then 125 / 60 = 2).
    if (seconds <= 59)
        return tr("%1s", "Seconds a session has been working").arg(seconds);
    if (seconds <= 3599)
        return tr("%1m", "Minutes a session has been working").arg(seconds / 60);
    return tr("%1h %2m", "Hours and minutes a session has been working")
        .arg(seconds / 3600)
        .arg((seconds % 3600) / 60);
}

StatusLabel::Look StatusLabel::look(SessionStatus status, std::optional<qint32> exitCode, bool done,
                                    std::optional<quint64> since, Style style, const QDateTime& now,
                                    bool dark, bool known) {
    // Unknown takes priority over done, and done takes priority over the regular status
    // presentation.
    const Theme::StatusPresentation presentation =
        !known ? Theme::StatusPresentation{unknownTitle(), QStringLiteral("questionmark.circle"),
                                           Theme::secondaryTextColor(dark)}
        : done ? Theme::donePresentation(dark)
               : Theme::statusPresentation(status, exitCode, dark);
    Look look;
    look.symbol = presentation.symbol;
    look.color = presentation.color;
    look.description = presentation.title;
    // Full always shows the title on a pill. Blocked gets the stronger fill of 0.25 instead of
    // 0.12, but only when the status is known.
    if (style == Style::Full) {
        look.title = presentation.title;
        look.font = Theme::systemFont(11, QFont::Medium);
        look.padding = QMargins(8, 4, 8, 4);
        look.backgroundOpacity = known && status == SessionStatus::Blocked ? 0.25 : 0.12;
    } else if (!known) {
        // Compact unknown shows the symbol alone, with no pill and no title.
        look.font = Theme::systemFont(11, QFont::Normal);
    } else if (done || status == SessionStatus::Blocked) {
        // Compact done or blocked shows a small demibold title on a faint pill.
        look.title = presentation.title;
        look.font = Theme::systemFont(10, QFont::DemiBold);
        look.padding = QMargins(6, 2, 6, 2);
        look.backgroundOpacity = 0.16;
    } else if (status == SessionStatus::Working) {
        // Compact working turns the symbol. When the start time is known it also adds the elapsed
        // time, so the description reads "<title>, 2m".
        look.font = Theme::systemFont(11, QFont::Normal);
        look.turns = true;
        if (since) {
            look.elapsed = elapsed(*since, now);
            look.description = presentation.title + QStringLiteral(", ") + look.elapsed;
        }
    } else {
        // Any other compact status shows the symbol alone, and its title is left to the tooltip
        // and accessible name.
        look.font = Theme::systemFont(11, QFont::Normal);
    }
    return look;
}

QSize StatusLabel::sizeHint() const {
    return sizeOf(m_look);
}

QSize StatusLabel::sizeHintIn(Style style) const {
    // Another style's size comes from a freshly built look. The override colour is not applied,
    // since colour has no effect on size.
    return style == m_style
               ? sizeHint()
               : sizeOf(look(m_status, m_exitCode, m_done, m_since, style,
                             QDateTime::currentDateTime(), Theme::isDark(palette()), m_known));
}

QSize StatusLabel::sizeOf(const Look& shown) {
    const QFontMetrics metrics(shown.font);
    QFont digits = shown.font;
    // The elapsed digits use the technical font family at the same size and weight, as paintEvent
    // draws them.
    digits.setFamily(Theme::technicalFont().family());
    int width = symbolSize(shown.font);
    if (!shown.title.isEmpty())
        width += kSymbolGap + metrics.horizontalAdvance(shown.title);
    if (!shown.elapsed.isEmpty())
        width += kElapsedGap + QFontMetrics(digits).horizontalAdvance(shown.elapsed);
    // The height is whichever is taller, the text line or the symbol.
    const int height = std::max(metrics.height(), symbolSize(shown.font));
    return QSize(width + shown.padding.left() + shown.padding.right(),
                 height + shown.padding.top() + shown.padding.bottom());
}

void StatusLabel::paintEvent(QPaintEvent*) {
    const Look& shown = m_look;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    // Only pill looks have a fill opacity above zero. A radius of half the height rounds the ends
    // fully.
    if (shown.backgroundOpacity > 0) {
        QPainterPath capsule;
        capsule.addRoundedRect(bounds, bounds.height() / 2, bounds.height() / 2);
        QColor fill = shown.color;
        fill.setAlphaF(shown.backgroundOpacity);
        painter.fillPath(capsule, fill);
    }
    const QRectF inner = bounds.marginsRemoved(QMarginsF(shown.padding));
    const int side = symbolSize(shown.font);
    qreal x = inner.left();
    painter.setPen(shown.color);
    // The elapsed time is drawn left of the symbol, and x then moves past it.
    if (!shown.elapsed.isEmpty()) {
        QFont digits = shown.font;
        digits.setFamily(Theme::technicalFont().family());
        painter.setFont(digits);
        const qreal width = QFontMetricsF(digits).horizontalAdvance(shown.elapsed);
        painter.drawText(QRectF(x, inner.top(), width, inner.height()), Qt::AlignVCenter,
                         shown.elapsed);
        x += width + kElapsedGap;
    }
    const QPixmap symbol = Symbols::pixmap(shown.symbol, shown.color, side, devicePixelRatioF());
    // The symbol is centred vertically within the padded area.
    const QRectF symbolRect(x, inner.center().y() - side / 2.0, side, side);
    // To turn the symbol about its own centre, the origin moves to that centre, the painter
    // rotates, and the pixmap is drawn around the origin. save and restore keep the transform off
    // the title.
    if (shown.turns) {
        painter.save();
        painter.translate(symbolRect.center());
        painter.rotate(m_angle);
        painter.drawPixmap(QRectF(-side / 2.0, -side / 2.0, side, side), symbol, symbol.rect());
        painter.restore();
    } else {
        painter.drawPixmap(symbolRect, symbol, symbol.rect());
    }
    if (!shown.title.isEmpty()) {
        // The title starts after the symbol and gap and takes the rest of the inner width.
        x += side + kSymbolGap;
        painter.setFont(shown.font);
        painter.drawText(QRectF(x, inner.top(), inner.right() - x, inner.height()),
                         Qt::AlignVCenter, shown.title);
    }
}

void StatusLabel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Visibility is one of the conditions for animating, so showing the widget re-evaluates them;
    // hiding it stops both timers outright.
    updateAnimation();
}

void StatusLabel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_tick->stop();
    m_second->stop();
}

void StatusLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette change can switch between dark and light, and a font change alters the size, so
    // the look is rebuilt for either.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        refresh();
}

void StatusLabel::refresh() {
    m_look = look(m_status, m_exitCode, m_done, m_since, m_style, QDateTime::currentDateTime(),
                  Theme::isDark(palette()), m_known);
    // The override replaces the colour of the symbol, text and pill alike, since all three paint
    // from m_look.color.
    if (m_overrideColor.isValid())
        m_look.color = m_overrideColor;
    setAccessibleName(m_look.description);
    setToolTip(m_look.description);
    updateGeometry();
    update();
    // This comes last, so the timers follow the state that was just set.
    updateAnimation();
}

void StatusLabel::updateAnimation() {
    // The clock turns only while somebody can see it: shown, compact and known to be working.
    const bool wanted = isVisible() && m_known && !m_done && m_style == Style::Compact &&
                        m_status == SessionStatus::Working;
    // Calling start on a running QTimer restarts it, and the one-second timer itself calls
    // refresh. Checking isActive first keeps that timer on its own beat.
    if (wanted && !m_tick->isActive()) {
        m_tick->start();
        m_second->start();
    } else if (!wanted) {
        m_tick->stop();
        m_second->stop();
    }
}
