<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE" sourcelanguage="en_US">
<context>
    <name>FolderContents</name>
    <message>
        <source>1 file</source>
        <translation>1 Datei</translation>
    </message>
    <message>
        <source>%1 files</source>
        <translation>%1 Dateien</translation>
    </message>
</context>
<context>
    <name>Host</name>
    <message>
        <source>This Computer</source>
        <translation>Dieser Computer</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Pivra</source>
        <translation>Pivra</translation>
    </message>
</context>
</TS>
