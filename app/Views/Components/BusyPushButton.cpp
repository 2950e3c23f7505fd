#include "Views/Components/BusyPushButton.hpp"

bool BusyPushButton::focusNextPrevChild(bool next) {
    // Qt asks the control it disables to pass its focus on; a visible one keeps it. Tab reaches
    // the window through the parent (a disabled control's key events go there), not through here.
    if (!isEnabled() && isVisible())
        return true;
    return QPushButton::focusNextPrevChild(next);
}
