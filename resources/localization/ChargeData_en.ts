<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; these entries stay untranslated. -->
<context>
    <name>ChargeData</name>
    <message>
        <source>Charge Data Collect</source>
        <comment>充电数据采集</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE-C measurement dashboard</source>
        <comment>TYPE-C 测量仪表板</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Fast Charge</source>
        <comment>快充</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Slow Charge</source>
        <comment>慢充</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>F</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>S</source>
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
        <source>Power</source>
        <comment>功率</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE-C input voltage</source>
        <comment>TYPE-C 输入电压</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE-C input current</source>
        <comment>TYPE-C 输入电流</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TYPE-C input power</source>
        <comment>TYPE-C 输入功率</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Device Status</source>
        <comment>设备状态</comment>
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
        <source>Elapsed Time</source>
        <comment>累计时间</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capacity Counter</source>
        <comment>容量计数</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Signal Lines</source>
        <comment>信号线电压</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
