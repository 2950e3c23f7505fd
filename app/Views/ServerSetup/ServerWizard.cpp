#include "Views/ServerSetup/ServerWizard.hpp"

#include "Model/AppModel.hpp"
#include "Views/Components/PlaceholderLayout.hpp"

ServerWizard::ServerWizard(AppModel& model, const ServerWizardMode& mode, QWidget* parent)
    : QDialog(parent) {
    if (mode.kind == ServerWizardMode::Kind::Add) {
        setWindowTitle(tr("Add Server"));
        PlaceholderLayout::fill(this, tr("Add Server"));
        return;
    }
    HostConnection* host = model.host(mode.hostID);
    const QString name = host ? host->host().name : mode.hostID;
    setWindowTitle(tr("Repair %1").arg(name));
    PlaceholderLayout::fill(this, name);
}
