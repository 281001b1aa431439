<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; these entries stay untranslated. -->
<context>
    <name>RecordingView</name>
    <message>
        <source>Charge</source>
        <comment>电量</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear comparison</source>
        <comment>取消对比</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <comment>关闭</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare</source>
        <comment>对比</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Compare with</source>
        <comment>选择对比记录</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current</source>
        <comment>电流</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Difference (B − A)</source>
        <comment>差值 (B − A)</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Duration</source>
        <comment>时长</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Energy</source>
        <comment>能量</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gap</source>
        <comment>断开</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Gaps</source>
        <comment>中断</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No other recordings in this folder</source>
        <comment>此文件夹中没有其他记录</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Opening recording… %1</source>
        <comment>正在打开记录… %1</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Power</source>
        <comment>功率</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reset zoom</source>
        <comment>复位缩放</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rows</source>
        <comment>行数</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sessions</source>
        <comment>充电会话</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <comment>平移</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Start</source>
        <comment>开始</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The recording holds no rows.</source>
        <comment>此记录没有数据。</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This recording cannot be opened.</source>
        <comment>无法打开此记录。</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Time</source>
        <comment>时间</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <comment>电压</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
