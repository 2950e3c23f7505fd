/*
 * Shows one row of web logos below a heading. The row is a stack of three pages: a busy line, a
 * sideways-scrolling row of logo buttons, and a text for no logos. setLogos rebuilds the buttons
 * only when the list changes, then picks the page to show. setChosen rings the matching button.
 * The event filter turns wheel turns into sideways scrolling and scrolls a focused logo into view.
 */
#include "Views/Icons/LogoSection.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "Design/Theme.hpp"
#include "Views/Components/BusyIndicator.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/Components/Tint.hpp"
#include "Views/Icons/LogoButton.hpp"
#include "Views/Icons/SectionHeader.hpp"

namespace {

// 44 leaves room for a LogoButton, which is 40 plus 2 pixels of padding on each side.
constexpr int kRowHeight = 44;
constexpr int kSpacing = 8;

// Plain-text format, so a hint is never read as markup.
QLabel* secondaryLine(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setFont(Theme::bodyFont());
    label->setTextFormat(Qt::PlainText);
    Tint::text(label, Tint::secondary);
    return label;
}

}  // namespace

LogoSection::LogoSection(const QString& title, QWidget* parent)
    : QWidget(parent),
      m_content(new QStackedWidget(this)),
      m_loading(new QWidget(m_content)),
      m_scroll(new QScrollArea(m_content)),
      m_row(new QWidget(m_scroll)),
      m_rowLayout(new QHBoxLayout(m_row)),
      m_empty(secondaryLine(QString(), m_content)) {
    // A long hint takes a second line; the row keeps its height.
    m_empty->setWordWrap(true);
    // The loading page stands alone as a stack page, so it can hide logos that are already there.
    auto* loadingLayout = new QHBoxLayout(m_loading);
    loadingLayout->setContentsMargins(0, 0, 0, 0);
    loadingLayout->setSpacing(kSpacing);
    loadingLayout->addWidget(new BusyIndicator(14, m_loading));
    auto* lookingUp = secondaryLine(tr("Looking up logos…"), m_loading);
    lookingUp->setAccessibleName(lookingUp->text());
    loadingLayout->addWidget(lookingUp);
    loadingLayout->addStretch(1);

    m_rowLayout->setContentsMargins(0, 0, 0, 0);
    m_rowLayout->setSpacing(kSpacing);
    m_rowLayout->addStretch(1);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // ClickFocus, not NoFocus, keeps the scroll area in the Tab chain as the anchor the logo
    // buttons are ordered after.
    m_scroll->setFocusPolicy(Qt::ClickFocus);  // its place in the Tab chain holds the logos
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->setWidget(m_row);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_row->setAutoFillBackground(false);
    // The filter sits on the viewport, which is the widget that receives the wheel events.
    m_scroll->viewport()->installEventFilter(this);

    m_content->addWidget(m_loading);
    m_content->addWidget(m_scroll);
    m_content->addWidget(m_empty);
    // A fixed height keeps the section from jumping between pages; a wrapped hint must fit in the
    // same 44 pixels.
    m_content->setFixedHeight(kRowHeight);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kSpacing);
    layout->addWidget(new SectionHeader(title, QStringLiteral("globe"), this));
    layout->addWidget(m_content);
    // It starts on the empty page with no text.
    setLogos({}, false, QString());
}

void LogoSection::setLogos(const QList<WebIconFinder::WebIcon>& logos, bool loading,
                           const QString& empty) {
    // The hint text is set on every call, even when the logos are unchanged.
    m_empty->setText(empty);
    m_empty->setAccessibleName(empty);
    // Passing the same list again keeps the existing buttons, so focus and scroll position survive
    // a refresh.
    if (logos != m_logos) {
        m_logos = logos;
        qDeleteAll(m_buttons);
        m_buttons.clear();
        for (const WebIconFinder::WebIcon& logo : logos) {
            auto* button = new LogoButton(logo, m_row);
            // New buttons take their ring from the remembered choice, so a choice made before the
            // logos arrived is shown.
            button->setChecked(m_chosen == logo);
            button->installEventFilter(this);
            connect(button, &QAbstractButton::clicked, this, [this, logo] { emit picked(logo); });
            // Inserting at the count of buttons so far keeps the trailing stretch last, which
            // packs the logos to the left.
            m_rowLayout->insertWidget(static_cast<int>(m_buttons.size()), button);
            m_buttons << button;
        }
        // In the Tab chain where the section is, not at its end.
        QWidget* previous = m_scroll;
        for (LogoButton* button : std::as_const(m_buttons)) {
            QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
    // Loading wins over both other pages, and no logos shows the empty text; otherwise the row is
    // shown.
    QWidget* shown = m_scroll;
    if (loading)
        shown = m_loading;
    else if (logos.isEmpty())
        shown = m_empty;
    m_content->setCurrentWidget(shown);
}

void LogoSection::setChosen(const std::optional<WebIconFinder::WebIcon>& chosen) {
    m_chosen = chosen;
    for (LogoButton* button : m_buttons)
        button->setChecked(chosen == button->logo());
}

// This reads the visible page, so it is true only while the busy line shows.
bool LogoSection::isLoading() const {
    return m_content->currentWidget() == m_loading;
}

// The hint is returned only while the empty page is showing; otherwise the result is empty.
QString LogoSection::emptyText() const {
    return m_content->currentWidget() == m_empty ? m_empty->text() : QString();
}

bool LogoSection::eventFilter(QObject* watched, QEvent* event) {
    // The row has no scroll bars: a vertical wheel scrolls it sideways.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const QPoint delta = wheel->angleDelta();
        QScrollBar* bar = m_scroll->horizontalScrollBar();
        // Horizontal wheel motion is used when present, else vertical, at half its size. One
        // standard notch of 120 moves the row 60 pixels.
        bar->setValue(bar->value() - (delta.x() != 0 ? delta.x() : delta.y()) / 2);
        return true;
    }
    // Tabbing onto a logo outside the visible part of the row scrolls it into view.
    if (event->type() == QEvent::FocusIn)
        if (auto* button = qobject_cast<LogoButton*>(watched))
            m_scroll->ensureWidgetVisible(button, 0, 0);
    return QWidget::eventFilter(watched, event);
}
