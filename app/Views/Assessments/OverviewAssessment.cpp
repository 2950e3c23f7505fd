/*
 * The overview's card. The constructor places the card 12 pixels inside this widget and shows its
 * state at once, setKey swaps the input and the key together, and paintEvent draws the rounded
 * surface behind the card. Unlike the strip it keeps the default stateShown, so it stays visible
 * while the model is unavailable.
 */
#include "Views/Assessments/OverviewAssessment.hpp"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 12;
constexpr qreal kRadius = 8;
// The surface is the window's colour moved this far towards the text's, so it stands apart on a
// window or a text background alike.
constexpr qreal kSurfaceShade = 0.06;

}  // namespace

OverviewAssessment::OverviewAssessment(AppModel& model, QString key, Input input, QWidget* parent)
    : AssessmentSlot(model, std::move(key), tr("Assess All Changes"), parent),
      m_input(std::move(input)) {
    setAccessibleName(tr("Overview Assessment"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->addWidget(card());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    refresh();
}

void OverviewAssessment::setKey(QString key, Input input) {
    // The input is replaced before setSlotKey refreshes, so any start after this builds the new
    // key's input.
    m_input = std::move(input);
    setSlotKey(std::move(key));
}

AssessmentStore::Work OverviewAssessment::work() const {
    return assessmentOf(m_input);
}

void OverviewAssessment::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor window = palette().color(QPalette::Window);
    const QColor text = palette().color(QPalette::WindowText);
    // Each channel moves 6% of the way from the window colour to the text colour. For example, a
    // white window with black text gives 1 − 0.06 = 0.94 per channel, a light grey.
    const auto mix = [](qreal from, qreal to) { return from + (to - from) * kSurfaceShade; };
    const QColor surface =
        QColor::fromRgbF(mix(window.redF(), text.redF()), mix(window.greenF(), text.greenF()),
                         mix(window.blueF(), text.blueF()));
    QPainterPath path;
    // The rounded surface fills the whole widget; the layout's 12-pixel margins keep the card
    // clear of its corners.
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(path, surface);
}
