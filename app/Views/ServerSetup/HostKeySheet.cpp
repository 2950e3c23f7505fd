#include "Views/ServerSetup/HostKeySheet.hpp"

#include "Views/Components/PlaceholderLayout.hpp"

HostKeySheet::HostKeySheet(HostConnection& host, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Trust %1").arg(host.host().name));
    PlaceholderLayout::fill(this, host.host().name);
}
