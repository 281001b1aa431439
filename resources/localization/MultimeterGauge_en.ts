<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; these entries stay untranslated. -->
<context>
    <name>MultimeterGauge</name>
    <message>
        <source>Voltage Gear</source>
        <comment>电压档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resistance Gear</source>
        <comment>电阻档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capacitance Gear</source>
        <comment>电容档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diode Gear</source>
        <comment>二极管档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buzzer Gear</source>
        <comment>蜂鸣档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Disable</source>
        <comment>禁用</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Voltage</source>
        <comment>电压档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Resistance</source>
        <comment>电阻档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Capacitance</source>
        <comment>电容档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diode</source>
        <comment>二极管档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Buzzer</source>
        <comment>蜂鸣档</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Date Time</source>
        <comment>时间日期</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Diode/Buzzer</source>
        <comment>二极管/蜂鸣</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Item</source>
        <comment>删除此项</comment>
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
        <source>Show Records</source>
        <comment>显示记录</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide Records</source>
        <comment>隐藏记录</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>清除</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export CSV</source>
        <comment>导出 CSV</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <comment>CSV 文件 (*.csv)</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 records exported: %2</source>
        <comment>已导出 %1 条记录：%2</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot write to this folder: choose another. Nothing was saved.</source>
        <comment>无法写入该文件夹，请另选一个。未保存任何内容。</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The disk is full: nothing was saved. Free some space or choose another disk.</source>
        <comment>磁盘已满，未保存任何内容。请释放空间或选择其他磁盘。</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export failed, nothing was saved: %1</source>
        <comment>导出失败，未保存任何内容：%1</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
