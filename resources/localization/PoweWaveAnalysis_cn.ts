<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>PoweWaveAnalysis</name>
    <message>
        <source>Archive failed</source>
        <comment>存档失败</comment>
        <translation>存档失败</translation>
    </message>
    <message>
        <source>Auto Scale</source>
        <comment>自动量程</comment>
        <translation>自动量程</translation>
    </message>
    <message>
        <source>Capacity</source>
        <comment>容量</comment>
        <translation>容量</translation>
    </message>
    <message>
        <source>Clear</source>
        <comment>清除</comment>
        <translation>清除</translation>
    </message>
    <message>
        <source>Connected</source>
        <comment>已连接</comment>
        <translation>已连接</translation>
    </message>
    <message>
        <source>Current Range</source>
        <comment>电流量程</comment>
        <translation>电流量程</translation>
    </message>
    <message>
        <source>Current curve archive</source>
        <comment>当前曲线存档</comment>
        <translation>当前曲线存档</translation>
    </message>
    <message>
        <source>Current: </source>
        <comment>电流:</comment>
        <translation>电流:</translation>
    </message>
    <message>
        <source>Device Status</source>
        <comment>设备状态</comment>
        <translation>设备状态</translation>
    </message>
    <message>
        <source>Elapsed Time</source>
        <comment>累计时间</comment>
        <translation>累计时间</translation>
    </message>
    <message>
        <source>Hide</source>
        <comment>隐藏</comment>
        <translation>隐藏</translation>
    </message>
    <message>
        <source>Import failed</source>
        <comment>导入失败</comment>
        <translation>导入失败</translation>
    </message>
    <message>
        <source>Imported: </source>
        <comment>已导入:</comment>
        <translation>已导入:</translation>
    </message>
    <message>
        <source>Index: </source>
        <comment>位置:</comment>
        <translation>位置:</translation>
    </message>
    <message>
        <source>Input Voltage</source>
        <comment>输入电压</comment>
        <translation>输入电压</translation>
    </message>
    <message>
        <source>Not Connected</source>
        <comment>未连接</comment>
        <translation>未连接</translation>
    </message>
    <message>
        <source>Output Current</source>
        <comment>输出电流</comment>
        <translation>输出电流</translation>
    </message>
    <message>
        <source>Pause</source>
        <comment>暂停</comment>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Play</source>
        <comment>继续</comment>
        <translation>继续</translation>
    </message>
    <message>
        <source>Real-time Voltage</source>
        <comment>实时电压</comment>
        <translation>实时电压</translation>
    </message>
    <message>
        <source>Saved: </source>
        <comment>已保存:</comment>
        <translation>已保存:</translation>
    </message>
    <message>
        <source>Select curve archive</source>
        <comment>选择曲线存档</comment>
        <translation>选择曲线存档</translation>
    </message>
    <message>
        <source>Show</source>
        <comment>显示</comment>
        <translation>显示</translation>
    </message>
    <message>
        <source>Standard Curves</source>
        <comment>标准曲线</comment>
        <translation>标准曲线</translation>
    </message>
    <message>
        <source>Standard Voltage</source>
        <comment>标准电压</comment>
        <translation>标准电压</translation>
    </message>
    <message>
        <source>Standard curve import</source>
        <comment>标准曲线导入</comment>
        <translation>标准曲线导入</translation>
    </message>
    <message>
        <source>Time: </source>
        <comment>时间:</comment>
        <translation>时间:</translation>
    </message>
    <message>
        <source>Voltage Curves</source>
        <comment>电压曲线</comment>
        <translation>电压曲线</translation>
    </message>
    <message>
        <source>Voltage: </source>
        <comment>电压:</comment>
        <translation>电压:</translation>
    </message>
</context>
</TS>
