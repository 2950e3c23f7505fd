<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES" sourcelanguage="en_US">
<context>
    <name>DaemonConnection</name>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="103"/>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>El servidor no respondió en %1 segundos.</translation>
    </message>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="186"/>
        <source>exited with status %1</source>
        <translation>terminó con el estado %1</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="8"/>
        <source>Connection closed.</source>
        <translation>Conexión cerrada.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="14"/>
        <source>pivrad is missing from the app bundle.</source>
        <translation>Falta pivrad en el paquete de la app.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="20"/>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>No se puede usar el host SSH «%1»: un host no debe empezar por «-» ni contener espacios o caracteres de control.</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="24"/>
        <source>1 file</source>
        <translation>1 archivo</translation>
    </message>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="30"/>
        <source>%1 files</source>
        <translation>%1 archivos</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <location filename="../Model/Host.cpp" line="6"/>
        <source>This Computer</source>
        <translation>Este ordenador</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <location filename="../Model/HostConnection.cpp" line="155"/>
        <source>Disconnected</source>
        <translation>Desconectado</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="197"/>
        <source>The network changed while connecting.</source>
        <translation>La red cambió durante la conexión.</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="277"/>
        <source>Not connected to %1.</source>
        <translation>No conectado a %1.</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="150"/>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 no respondió en el puerto %2.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="169"/>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh no guardó la clave del servidor.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="179"/>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>El servidor mostró otra clave al conectar y no se pudo quitar de %1.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="183"/>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>El servidor mostró otra clave al conectar. No se confió en nada.</translation>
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
        <translation>Pivra no tiene una compilación para %1.</translation>
    </message>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="66"/>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Esta copia de Pivra no incluye la compilación para %1.</translation>
    </message>
</context>
</TS>
