#include "Views/Sessions/SessionPlaceLine.hpp"

#include <QFontMetrics>
#include <QLabel>
#include <QList>

#include <algorithm>

#include "Design/Theme.hpp"
#include "Views/Components/BranchLabel.hpp"
#include "Views/Components/ElidedLabel.hpp"

namespace {

constexpr int kSpacing = 4;
// A shortened segment shows at least this many characters' width of its text, or the less useful
// one goes instead: two segments cut to a few words each read worse than one that shows most of
// itself. The branch, kept last, takes whatever room is left when it is alone. A host's name shows
// whole or not at all ("This Comp…" tells nothing the symbol does not).
constexpr int kReadableCharacters = 24;

const QString kDot = QStringLiteral("·");

QLabel* dotLabel(QWidget* parent) {
    auto* label = new QLabel(kDot, parent);
    label->setFont(Theme::metadataFont());
    label->setTextFormat(Qt::PlainText);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// One segment of the line as arranged: its widget, the width of its whole text and the least width
// at which it still reads; `rank` 0 is the segment kept longest.
struct Segment {
    QWidget* widget;
    int full;
    int readable;
    int rank;
    int width = 0;
};

}  // namespace

SessionPlaceLine::SessionPlaceLine(QWidget* parent)
    : QWidget(parent),
      m_hostSymbol(new QLabel(this)),
      m_hostName(new ElidedLabel(Qt::ElideRight, this)),
      m_firstDot(dotLabel(this)),
      m_folder(new ElidedLabel(Qt::ElideMiddle, this)),
      m_secondDot(dotLabel(this)),
      m_branch(new BranchLabel(QString(), false, this)) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(tr("Location"));
    for (QWidget* text : std::initializer_list<QWidget*>{m_hostName, m_folder, m_branch})
        text->setFont(Theme::metadataFont());
    m_hostName->setForegroundRole(QPalette::PlaceholderText);
    m_folder->setForegroundRole(QPalette::PlaceholderText);
    m_folder->setTextInteractionFlags(Qt::TextSelectableByMouse);
}

void SessionPlaceLine::setPlace(const Place& place) {
    m_place = place;
    m_hostName->setFullText(place.hostName);
    m_folder->setFullText(place.folder);
    if (place.branch)
        m_branch->setBranch(*place.branch, place.inWorktree);
    // The whole line, with the whole path, wherever the pointer rests on it.
    QStringList whole;
    for (const QString& segment : {place.hostName, place.path.isEmpty() ? place.folder : place.path,
                                   place.branch.value_or(QString())})
        if (!segment.isEmpty())
            whole << segment;
    const QString tip = whole.join(QStringLiteral(" ") + kDot + QStringLiteral(" "));
    setToolTip(tip);
    setAccessibleDescription(tip);
    m_hostName->setOwnToolTip(tip);
    m_folder->setOwnToolTip(tip);
    m_branch->setToolTip(tip);
    updateGeometry();
    arrange();
}

void SessionPlaceLine::setHostSymbol(const QPixmap& pixmap, const QString& name) {
    m_hostSymbol->setPixmap(pixmap);
    m_hostSymbol->setAccessibleName(name);
    arrange();
}

QString SessionPlaceLine::text() const {
    QStringList segments;
    for (const QString& segment :
         {m_place.hostName, m_place.folder, m_place.branch.value_or(QString())})
        if (!segment.isEmpty())
            segments << segment;
    return segments.join(QStringLiteral(" ") + kDot + QStringLiteral(" "));
}

QSize SessionPlaceLine::sizeHint() const {
    int width = m_hostSymbol->sizeHint().width();
    int shown = 0;
    for (QWidget* segment : std::initializer_list<QWidget*>{m_hostName, m_folder, m_branch}) {
        const bool empty = segment == m_hostName ? m_place.hostName.isEmpty()
                           : segment == m_folder ? m_place.folder.isEmpty()
                                                 : !m_place.branch.has_value();
        if (empty)
            continue;
        width += kSpacing + segment->sizeHint().width();
        if (shown++ > 0)
            width += m_firstDot->sizeHint().width() + kSpacing;
    }
    return {width, minimumSizeHint().height()};
}

QSize SessionPlaceLine::minimumSizeHint() const {
    // Room for the symbol and an ellipsis: the header gives the line what is left of it.
    const int height = std::max({m_folder->sizeHint().height(), m_branch->sizeHint().height(),
                                 m_hostSymbol->sizeHint().height()});
    return {m_hostSymbol->sizeHint().width() + kSpacing + m_folder->minimumSizeHint().width(),
            height};
}

int SessionPlaceLine::readableWidth() const {
    const QFontMetrics metrics(Theme::metadataFont());
    const int readable = metrics.averageCharWidth() * kReadableCharacters;
    int kept = 0;
    if (m_place.branch) {
        const int full = m_branch->sizeHint().width();
        const int symbol = full - metrics.horizontalAdvance(*m_place.branch);
        kept = std::min(full, symbol + readable);
    } else if (!m_place.folder.isEmpty()) {
        kept = std::min(m_folder->sizeHint().width(), readable);
    } else if (!m_place.hostName.isEmpty()) {
        kept = m_hostName->sizeHint().width();
    }
    return m_hostSymbol->sizeHint().width() + kSpacing + kept;
}

void SessionPlaceLine::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    arrange();
}

void SessionPlaceLine::arrange() {
    const QFontMetrics metrics(Theme::metadataFont());
    QList<Segment> segments;  // in the order they are drawn
    if (!m_place.hostName.isEmpty()) {
        const int full = m_hostName->sizeHint().width();
        segments << Segment{m_hostName, full, full, 2};
    }
    if (!m_place.folder.isEmpty()) {
        const int full = m_folder->sizeHint().width();
        segments << Segment{m_folder, full,
                            std::min(full, metrics.averageCharWidth() * kReadableCharacters), 1};
    }
    if (m_place.branch) {
        const int full = m_branch->sizeHint().width();
        const int symbol = full - metrics.horizontalAdvance(*m_place.branch);
        segments << Segment{
            m_branch, full,
            std::min(full, symbol + metrics.averageCharWidth() * kReadableCharacters), 0};
    }
    const int dot = m_firstDot->sizeHint().width();
    const int separator = dot + 2 * kSpacing;
    const int symbol = m_hostSymbol->sizeHint().width();
    const int room = std::max(0, width() - symbol - kSpacing);
    const auto leastUseful = [&] {
        return std::max_element(segments.begin(), segments.end(),
                                [](const Segment& a, const Segment& b) { return a.rank < b.rank; });
    };
    // Every segment kept shows whole but the least useful one, which shows at least readably.
    const auto needed = [&] {
        int sum = int(std::max<qsizetype>(segments.size() - 1, 0)) * separator;
        const auto shortened = leastUseful();
        for (auto segment = segments.begin(); segment != segments.end(); ++segment)
            sum += segment == shortened ? segment->readable : segment->full;
        return sum;
    };
    while (segments.size() > 1 && needed() > room)
        segments.erase(leastUseful());
    for (Segment& segment : segments)
        segment.width = segment.full;
    if (!segments.isEmpty()) {
        // The least useful segment kept takes what is left; alone, whatever there is.
        Segment& shortened = *leastUseful();
        shortened.width = std::clamp(room - (needed() - shortened.readable), 0, shortened.full);
        // A text shortened ends where its ellipsis does, so the "·" after it keeps its spacing.
        auto* label = qobject_cast<ElidedLabel*>(shortened.widget);
        if (label && shortened.width < shortened.full) {
            const QString shown =
                metrics.elidedText(label->fullText(), label->elideMode(), shortened.width);
            shortened.width = std::min(shortened.width, metrics.horizontalAdvance(shown) + 2);
        }
    }

    const int lineHeight = height();
    const auto place = [&](QWidget* widget, int x, int width) {
        const int h = widget->sizeHint().height();
        widget->setGeometry(x, (lineHeight - h) / 2, width, h);
        widget->show();
    };
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_hostName, m_firstDot, m_folder, m_secondDot, m_branch})
        widget->hide();
    int x = 0;
    place(m_hostSymbol, x, symbol);
    x += symbol + kSpacing;
    QLabel* dots[] = {m_firstDot, m_secondDot};
    for (qsizetype i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            place(dots[i - 1], x, dot);
            x += dot + kSpacing;
        }
        place(segments[i].widget, x, segments[i].width);
        x += segments[i].width + kSpacing;
    }
}
