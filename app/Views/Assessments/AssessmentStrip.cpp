#include "Views/Assessments/AssessmentStrip.hpp"

#include <QEvent>
#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The card's area: as tall as the card at the area's width (a result's lists wrap), up to the
// most it is given, then scrolling.
class CardScroll : public QScrollArea {
  public:
    explicit CardScroll(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        // Not a stop of its own: Tab goes through the card's buttons.
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        viewport()->setAutoFillBackground(false);
    }

    void setContent(QWidget* content) {
        setWidget(content);
        content->setAutoFillBackground(false);
        content->installEventFilter(this);
    }

    QSize sizeHint() const override {
        if (!widget())
            return QScrollArea::sizeHint();
        // At the width left beside a scroll bar, so the card given this height needs none.
        const int width = std::max(1, this->width() - verticalScrollBar()->sizeHint().width());
        const int height = widget()->hasHeightForWidth() ? widget()->heightForWidth(width)
                                                         : widget()->sizeHint().height();
        return {widget()->sizeHint().width(), height};
    }
    QSize minimumSizeHint() const override {
        // A line of the card, the rest scrolls.
        return {0, std::min(sizeHint().height(), fontMetrics().height() * 3)};
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        // The card's height follows the width.
        updateGeometry();
    }
};

}  // namespace

AssessmentStrip::AssessmentStrip(AppModel& model, QString key, Input input, QWidget* parent)
    : AssessmentSlot(model, std::move(key), tr("Assess This Change"), parent),
      m_input(std::move(input)) {
    setAccessibleName(tr("File Assessment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* scroll = new CardScroll(this);
    m_scroll = scroll;
    m_padded = new QWidget;
    auto* padding = new QVBoxLayout(m_padded);
    padding->setContentsMargins(12, 8, 12, 8);
    card()->setParent(m_padded);
    padding->addWidget(card());
    scroll->setContent(m_padded);
    m_divider = new QFrame(this);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_divider->setForegroundRole(QPalette::Mid);
    layout->addWidget(m_scroll);
    layout->addWidget(m_divider);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    refresh();
}

void AssessmentStrip::setKey(QString key, Input input) {
    m_input = std::move(input);
    setSlotKey(std::move(key));
}

AssessmentStore::Work AssessmentStrip::work() const {
    return assessmentOf(m_input);
}

void AssessmentStrip::stateShown(const AssessmentView::State& state) {
    // Nothing at all while the model cannot be used: no card, no divider, no height.
    m_scroll->setVisible(!state.unavailable);
    m_divider->setVisible(!state.unavailable);
}
