// The one-line text of a host's connection state, as the settings panes show it. Pure function;
// GUI thread (translations).
#pragma once

#include <QString>

class HostConnection;

// "Disconnected", "Connecting…", "Connected", or "Connection failed: " and the host's
// explanation of its failure (HostConnection::explain).
QString connectionLabel(const HostConnection& host);
