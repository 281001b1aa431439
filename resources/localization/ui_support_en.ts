<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; these entries stay untranslated. -->
<context>
    <name>ToolsManager</name>
    <message>
        <source>Pointer Gauge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power Analysis</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Charge Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>User Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
