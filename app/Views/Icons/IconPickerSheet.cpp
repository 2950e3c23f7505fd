#include "Views/Icons/IconPickerSheet.hpp"

#include "Views/Components/PlaceholderLayout.hpp"

IconPickerSheet::IconPickerSheet(const QString& hostID, const SessionInfo& session, bool isLocal,
                                 QWidget* parent)
    : QDialog(parent) {
    Q_UNUSED(hostID);
    Q_UNUSED(isLocal);
    setWindowTitle(tr("Choose Icon – %1").arg(session.name));
    PlaceholderLayout::fill(this, session.cwd);
}
