/*
 * Wraps a HostKeyPanel in a window-modal dialog under a wrapping title. The panel's Close calls
 * reject and its trusted callback calls accept, so the caller can tell the two outcomes apart from
 * the dialog's result.
 */
#include "Views/ServerSetup/HostKeySheet.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "Model/Hosts/HostConnection.hpp"
#include "Views/Components/SheetLook.hpp"
#include "Views/ServerSetup/HostKeyPanel.hpp"

HostKeySheet::HostKeySheet(HostConnection& host, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("hostKeySheet"));
    setWindowModality(Qt::WindowModal);
    const QString title = tr("Trust %1").arg(host.host().name);
    setWindowTitle(title);
    // The column is laid out on the body widget that SheetLook provides for this dialog, not on
    // the dialog itself.
    auto* column = new QVBoxLayout(SheetLook::sheetBody(this, 520));
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    QLabel* heading = SheetLook::titleLabel(title, this);
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);
    m_panel = new HostKeyPanel(
        host, tr("Trust and Connect"), [this] { reject(); }, [this] { accept(); }, this);
    column->addWidget(m_panel);
}
