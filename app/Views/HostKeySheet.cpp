/*
 * Makes a dialog titled after the host's name, whose body `PlaceholderLayout` fills from that same
 * name.
 */
#include "Views/HostKeySheet.hpp"

#include "Views/PlaceholderLayout.hpp"

HostKeySheet::HostKeySheet(HostConnection& host, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Trust %1").arg(host.host().name));
    PlaceholderLayout::fill(this, host.host().name);
}
