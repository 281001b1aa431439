<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; these entries stay untranslated. -->
<context>
    <name>PointerGauge</name>
    <message>
        <source>Range</source>
        <comment>量程档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connected</source>
        <comment>已连接</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Not Connected</source>
        <comment>未连接</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <comment>电压</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <comment>电流</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <comment>时间</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capacity</source>
        <comment>容量</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
