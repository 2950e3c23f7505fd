<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR" sourcelanguage="en_US">
<context>
    <name>DaemonConnection</name>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="103"/>
        <source>The server didn&apos;t answer within %1 seconds.</source>
        <translation>Le serveur n&apos;a pas répondu en %1 secondes.</translation>
    </message>
    <message>
        <location filename="../Connection/DaemonConnection.cpp" line="186"/>
        <source>exited with status %1</source>
        <translation>terminé avec le statut %1</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="8"/>
        <source>Connection closed.</source>
        <translation>Connexion fermée.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="14"/>
        <source>pivrad is missing from the app bundle.</source>
        <translation>pivrad manque dans le paquet de l&apos;app.</translation>
    </message>
    <message>
        <location filename="../Connection/LinkError.cpp" line="20"/>
        <source>The SSH host &quot;%1&quot; can&apos;t be used: a host must not begin with &quot;-&quot; or contain spaces or control characters.</source>
        <translation>L&apos;hôte SSH « %1 » ne peut pas être utilisé : un hôte ne doit pas commencer par « - » ni contenir d&apos;espaces ou de caractères de contrôle.</translation>
    </message>
</context>
<context>
    <name>FolderContents</name>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="24"/>
        <source>1 file</source>
        <translation>1 fichier</translation>
    </message>
    <message>
        <location filename="../Connection/GitRecords.cpp" line="30"/>
        <source>%1 files</source>
        <translation>%1 fichiers</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <location filename="../Model/Host.cpp" line="6"/>
        <source>This Computer</source>
        <translation>Cet ordinateur</translation>
    </message>
</context>
<context>
    <name>HostConnection</name>
    <message>
        <location filename="../Model/HostConnection.cpp" line="155"/>
        <source>Disconnected</source>
        <translation>Déconnecté</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="197"/>
        <source>The network changed while connecting.</source>
        <translation>Le réseau a changé pendant la connexion.</translation>
    </message>
    <message>
        <location filename="../Model/HostConnection.cpp" line="277"/>
        <source>Not connected to %1.</source>
        <translation>Non connecté à %1.</translation>
    </message>
</context>
<context>
    <name>HostKeyTrust</name>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="150"/>
        <source>%1 didn&apos;t answer on port %2.</source>
        <translation>%1 n&apos;a pas répondu sur le port %2.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="169"/>
        <source>ssh didn&apos;t save the server&apos;s key.</source>
        <translation>ssh n&apos;a pas enregistré la clé du serveur.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="179"/>
        <source>The server showed a different key while connecting, and it could not be removed from %1.</source>
        <translation>Le serveur a présenté une autre clé lors de la connexion, et elle n&apos;a pas pu être retirée de %1.</translation>
    </message>
    <message>
        <location filename="../Model/HostKeyTrust.cpp" line="183"/>
        <source>The server showed a different key while connecting. Nothing was trusted.</source>
        <translation>Le serveur a présenté une autre clé lors de la connexion. Rien n&apos;a été approuvé.</translation>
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
        <translation>Pivra n&apos;a pas de version pour %1.</translation>
    </message>
    <message>
        <location filename="../Model/RemoteInstaller.cpp" line="66"/>
        <source>This copy of Pivra doesn&apos;t include the %1 build.</source>
        <translation>Cette copie de Pivra n&apos;inclut pas la version pour %1.</translation>
    </message>
</context>
</TS>
