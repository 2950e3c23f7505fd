<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>DaemonConnection</name>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="103"/>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>Der Server hat nicht innerhalb von %1 Sekunden geantwortet.</translation>
    </message>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="186"/>
        <source>exited with status %1</source>
        <translation>mit Status %1 beendet</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="8"/>
        <source>Connection closed.</source>
        <translation>Verbindung geschlossen.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="14"/>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad fehlt im App-Paket.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="20"/>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>Der SSH-Host „%1“ kann nicht verwendet werden: Ein Host darf nicht mit „-“ beginnen und keine Leerzeichen oder Steuerzeichen enthalten.</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="24"/>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="30"/>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <location filename="../Model/Host.cpp" line="6"/>
        <source>This Computer</source>
        <translation>Dieser Computer</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <location filename="../Model/HostConnection.cpp" line="155"/>
        <source>Disconnected</source>
        <translation>Getrennt</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="197"/>
        <source>The network changed while connecting.</source>
        <translation>Das Netzwerk hat sich während des Verbindens geändert.</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="277"/>
        <source>Not connected to %1.</source>
        <translation>Nicht mit %1 verbunden.</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="150"/>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 hat auf Port %2 nicht geantwortet.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="169"/>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh hat den Schlüssel des Servers nicht gespeichert.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="179"/>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>Der Server hat beim Verbinden einen anderen Schlüssel gezeigt, und er konnte nicht aus %1 entfernt werden.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="183"/>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>Der Server hat beim Verbinden einen anderen Schlüssel gezeigt. Nichts wurde als vertrauenswürdig gespeichert.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <location filename="../Views/MainWindow.cpp" line="6"/>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
</context>
<context>
    <name>RemoteInstaller</name>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="55"/>
        <source>Pivra has no build for %1.</source>
        <translation>Pivra hat keinen Build für %1.</translation>
    </message>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="66"/>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Diese Kopie von Pivra enthält den Build für %1 nicht.</translation>
    </message>
</context>
</TS>
