/*
 * Keeps one banner per window notice. Every change to the notices deletes all banners and builds
 * them again in the notices' order. Each banner's Dismiss button acts on its notice by id. A
 * palette change only recolours the existing banners' symbol; it does not rebuild them.
 */
#include "Views/Window/NoticeBanners.hpp"

#include <QDesktopServices>
#include <QEvent>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

#include "Design/Theme.hpp"
#include "Model/WindowNotices.hpp"
#include "Views/Components/Banner.hpp"

namespace {

const QString kSymbol = QStringLiteral("exclamationmark.triangle.fill");

}  // namespace

NoticeBanners::NoticeBanners(WindowNotices& notices, QWidget* parent)
    : QWidget(parent), m_notices(notices) {
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 8);
    m_column->setSpacing(0);
    connect(&m_notices, &WindowNotices::noticesChanged, this, &NoticeBanners::rebuild);
    rebuild();
}

void NoticeBanners::rebuild() {
    // std::exchange empties the list before the deletes, so m_banners never holds a deleted
    // banner; deleting a widget also takes it out of the layout.
    for (Banner* banner : std::exchange(m_banners, {}))
        delete banner;
    const bool dark = Theme::isDark(palette());
    for (const WindowNotices::Notice& notice : m_notices.notices()) {
        auto* banner = new Banner(kSymbol, Theme::orange(dark), notice.text, this);
        // Open Log is added only for a notice with a log path, and before Dismiss.
        if (!notice.logPath.isEmpty())
            connect(
                banner->addAction(tr("Open Log")), &QPushButton::clicked, this,
                [path = notice.logPath] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
        // Dismissal captures the notice's id, not the notice, since the list the notice came from
        // is replaced on every change.
        const quint64 id = notice.id;
        connect(banner->addAction(tr("Dismiss")), &QPushButton::clicked, this,
                [this, id] { m_notices.dismiss(id); });
        m_column->addWidget(banner);
        m_banners << banner;
    }
    // With no notices the whole group is hidden and takes no space above the content.
    setHidden(m_banners.isEmpty());
}

void NoticeBanners::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        const bool dark = Theme::isDark(palette());
        for (Banner* banner : m_banners)
            banner->setSymbol(kSymbol, Theme::orange(dark));
    }
}
