/*
 * Paints a session's icon from one of three sources, chosen again at every paint by `kind` in a
 * fixed priority. First comes the project symbol from the symbol store, keyed by host and folder.
 * Next comes the folder icon from the icon store, for local sessions only. Otherwise the agent
 * glyph is drawn alone. The first two sources also get the glyph as a corner badge. `lookUp` asks
 * the icon store to load the folder's icon, and both stores' change signals trigger repaints, so
 * an icon shows up once it is ready.
 */
#include "Views/Components/SessionIcon.hpp"

#include <QPainter>
#include <QPainterPath>

#include <utility>

#include "Design/Theme.hpp"
#include "Model/AppModel.hpp"
#include "Views/Components/AgentGlyph.hpp"
#include "Views/Components/SymbolTile.hpp"

namespace {
// How far past the icon the badge reaches, as a fraction of `size`. For size 32 the widget is
// ceil(38.4) = 39 pixels square.
constexpr qreal kOverhang = 0.2;
}

SessionIcon::SessionIcon(AppModel& model, const SessionInfo& session, const QString& hostID,
                         bool isLocal, const std::optional<QString>& presetID, int size,
                         QWidget* parent)
    : QWidget(parent),
      m_model(model),
      m_session(session),
      m_hostID(hostID),
      m_isLocal(isLocal),
      m_presetID(presetID),
      m_size(size) {
    const int overall = qCeil(size * (1 + kOverhang));
    setFixedSize(overall, overall);
    // qOverload selects update() with no arguments, and `this` as the context drops the connection
    // when the widget is destroyed.
    connect(&model.projectSymbols(), &ProjectSymbolStore::symbolsChanged, this,
            qOverload<>(&QWidget::update));
    connect(&model.projectIcons(), &ProjectIconStore::iconsChanged, this,
            qOverload<>(&QWidget::update));
}

void SessionIcon::setSession(const SessionInfo& session) {
    // A new session may have a new folder or status, and `lookUp` compares these against the last
    // look-up.
    m_session = session;
    // A hidden icon leaves the look-up to showEvent.
    if (isVisible())
        lookUp();
    update();
}

void SessionIcon::setHost(const QString& hostID, bool isLocal) {
    if (hostID == m_hostID && isLocal == m_isLocal)
        return;
    m_hostID = hostID;
    m_isLocal = isLocal;
    // Clearing the record forces the next look-up even when the folder and status are unchanged.
    m_lookedUp.clear();
    if (isVisible())
        lookUp();
    update();
}

void SessionIcon::setPresetID(const std::optional<QString>& presetID) {
    m_presetID = presetID;
    update();
}

SessionIcon::Kind SessionIcon::kind() const {
    // This check comes first, so a chosen symbol wins over a folder icon. paintEvent relies on
    // this order when it dereferences the store's result.
    if (m_model.projectSymbols().symbol(m_hostID, m_session.cwd))
        return Kind::ProjectSymbol;
    if (m_isLocal && m_model.projectIcons().icon(m_session.cwd))
        return Kind::FolderIcon;
    return Kind::AgentGlyph;
}

void SessionIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    lookUp();
}

void SessionIcon::lookUp() {
    // Remote folders have no icon files the app could read.
    const QString identity = m_session.cwd + QLatin1Char('|') + sessionStatusText(m_session.status);
    // Status is part of the key, so a change of status asks the store to load the same folder
    // again.
    if (!m_isLocal || identity == m_lookedUp)
        return;
    // Recorded before loading, so later show events or setSession calls with the same folder and
    // status do not load it again.
    m_lookedUp = identity;
    m_model.projectIcons().load(m_session.cwd);
}

void SessionIcon::setPlated(bool plated) {
    // std::exchange stores the new value and returns the old one, so the icon repaints only on a
    // real change.
    if (std::exchange(m_plated, plated) != plated)
        update();
}

void SessionIcon::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const bool dark = Theme::isDark(palette());
    const QRectF icon(0, 0, m_size, m_size);
    if (m_plated) {
        QPainterPath plate;
        // The plate covers only the icon square, not the badge's overhang, and its corner radius
        // is 27% of the side.
        plate.addRoundedRect(icon, 0.27 * m_size, 0.27 * m_size);
        painter.fillPath(plate, palette().color(QPalette::Base));
    }
    switch (kind()) {
        case Kind::ProjectSymbol:
            SymbolTile::paint(painter, icon, m_model.projectSymbols(),
                              *m_model.projectSymbols().symbol(m_hostID, m_session.cwd), dark);
            // paintBadge returns void, so this line draws the badge and then leaves paintEvent.
            return paintBadge(painter, dark);
        case Kind::FolderIcon: {
            const QImage image = *m_model.projectIcons().icon(m_session.cwd);
            painter.drawImage(icon, image);
            return paintBadge(painter, dark);
        }
        case Kind::AgentGlyph:
            AgentGlyph::paint(painter, icon, m_presetID, dark);
            return;
    }
}

void SessionIcon::paintBadge(QPainter& painter, bool dark) const {
    // The badge is half the icon's side, and its bottom-right corner sits on the widget's
    // bottom-right. For size 32 that is a 16-pixel badge from (22.4, 22.4) to (38.4, 38.4).
    const qreal side = 0.5 * m_size;
    const qreal corner = m_size * (1 + kOverhang);
    const QRectF badge(corner - side, corner - side, side, side);
    // Backed by the surface colour, so the badge reads over any icon.
    QPainterPath backing;
    // The backing reaches 1.5 pixels past the glyph on every side and is filled with the widget's
    // background role.
    const QRectF around = badge.adjusted(-1.5, -1.5, 1.5, 1.5);
    backing.addRoundedRect(around, 0.14 * m_size, 0.14 * m_size);
    painter.fillPath(backing, palette().color(backgroundRole()));
    AgentGlyph::paint(painter, badge, m_presetID, dark);
}
