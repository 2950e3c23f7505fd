// The one-line text of a host's connection state, as the settings panes show it. Pure function;
// GUI thread (translations).
#pragma once

#include <QString>

class HostConnection;

// "Disconnected", "Connecting…", "Connected", or "Connection failed: " and the failure's cause
// (DaemonErrorText::ofBridge: without the server's login banner).
QString connectionLabel(const HostConnection& host);
