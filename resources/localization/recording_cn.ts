<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SessionReport</name>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge report</source>
        <translation>充电报告</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Whole recording</source>
        <translation>整个记录</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge session %1 of %2</source>
        <translation>第 %1 个充电会话（共 %2 个）</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>not named in the recording</source>
        <translation>记录中未注明</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Tester: %1</source>
        <translation>测试仪：%1</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Model: %1</source>
        <translation>型号：%1</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>USB port: %1</source>
        <translation>USB 端口：%1</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Time span: %1 to %2 (%3)</source>
        <translation>时间范围：%1 至 %2（%3）</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Summary</source>
        <translation>摘要</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge sessions</source>
        <translation>充电会话</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Duration</source>
        <translation>时长</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge (mAh)</source>
        <translation>电量 (mAh)</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Energy (Wh)</source>
        <translation>能量 (Wh)</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Voltage mean / peak (V)</source>
        <translation>电压 平均 / 峰值 (V)</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Current mean / peak (A)</source>
        <translation>电流 平均 / 峰值 (A)</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>No charge session found</source>
        <translation>未发现充电会话</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>%1 more charge sessions are not listed</source>
        <translation>另有 %1 个充电会话未列出</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Rows</source>
        <translation>行数</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Sessions found</source>
        <translation>充电会话</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge session</source>
        <translation>充电会话</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge</source>
        <translation>电量</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Energy</source>
        <translation>能量</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Mean voltage</source>
        <translation>平均电压</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Peak voltage</source>
        <translation>峰值电压</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Mean current</source>
        <translation>平均电流</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Peak current</source>
        <translation>峰值电流</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Gaps</source>
        <translation>中断</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Voltage (V)</source>
        <translation>电压 (V)</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Current (A)</source>
        <translation>电流 (A)</translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Power (W)</source>
        <translation>功率 (W)</translation>
    </message>
</context>
<context>
    <name>RecordingLibrary</name>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>Cannot write %1: %2</source>
        <translation>无法写入 %1：%2</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>Export cancelled</source>
        <translation>导出已取消</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>No file to write was chosen</source>
        <translation>未选择要写入的文件</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>%1 is the recording itself; choose another file</source>
        <translation>%1 就是这个记录本身，请选择其他文件</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Not a recording of %1: %2</source>
        <translation>不是 %1 中的记录：%2</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>%1 is being recorded</source>
        <translation>%1 正在记录中</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>%1 is being exported</source>
        <translation>%1 正在导出中</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Cannot remove %1</source>
        <translation>无法删除 %1</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>An export is running</source>
        <translation>已有导出正在进行</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Unknown export format: %1</source>
        <translation>未知的导出格式：%1</translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Not a file on this computer: %1</source>
        <translation>不是本机上的文件：%1</translation>
    </message>
</context>
</TS>
