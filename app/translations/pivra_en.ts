<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="en_US">
<context>
    <name>DaemonConnection</name>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="103"/>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>The server didn&apos;t answer within %1 seconds.</translation>
    </message>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="186"/>
        <source>exited with status %1</source>
        <translation>exited with status %1</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="8"/>
        <source>Connection closed.</source>
        <translation>Connection closed.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="14"/>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad is missing from the app bundle.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="20"/>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="24"/>
        <source>1 file</source>
        <translation>1 file</translation>
    </message>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="30"/>
        <source>%1 files</source>
        <translation>%1 files</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <location filename="../Model/Host.cpp" line="6"/>
        <source>This Computer</source>
        <translation>This Computer</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <location filename="../Model/HostConnection.cpp" line="155"/>
        <source>Disconnected</source>
        <translation>Disconnected</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="197"/>
        <source>The network changed while connecting.</source>
        <translation>The network changed while connecting.</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="277"/>
        <source>Not connected to %1.</source>
        <translation>Not connected to %1.</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="150"/>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 didn&apos;t answer on port %2.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="169"/>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh didn&apos;t save the server&apos;s key.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="179"/>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>The server showed a different key while connecting, and it could not be removed from %1.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="183"/>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>The server showed a different key while connecting. Nothing was trusted.</translation>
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
        <translation>Pivra has no build for %1.</translation>
    </message>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="66"/>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>This copy of Pivra doesn&apos;t include the %1 build.</translation>
    </message>
</context>
</TS>
