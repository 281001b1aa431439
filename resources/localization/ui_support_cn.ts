<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>ToolsManager</name>
    <message>
        <source>Pointer Gauge</source>
        <translation>主供电检测</translation>
    </message>
    <message>
        <source>Power Analysis</source>
        <translation>电源波形分析</translation>
    </message>
    <message>
        <source> Multimeter Gauge</source>
        <translation>万用表测量</translation>
    </message>
    <message>
        <source>Charge Data</source>
        <translation>充电数据采集</translation>
    </message>
    <message>
        <source>User Settings</source>
        <translation>用户设置</translation>
    </message>
    <message>
        <source>System Settings</source>
        <translation>系统设置</translation>
    </message>
    <message>
        <source>Recordings</source>
        <translation>记录</translation>
    </message>
</context>
</TS>
