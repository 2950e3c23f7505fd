#include "Views/ServerSetup/DoctorView.hpp"

#include "Views/Components/PlaceholderLayout.hpp"

DoctorView::DoctorView(HostConnection& host, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Doctor – %1").arg(host.host().name));
    PlaceholderLayout::fill(this, host.host().name);
}
