<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>DeleteDialog</name>
    <message>
        <source>Delete this recording?</source>
        <comment>删除此记录？</comment>
        <translation>删除此记录？</translation>
    </message>
    <message>
        <source>The file, its note and its session summaries are removed. This cannot be undone.</source>
        <comment>文件及其备注和会话摘要将被删除，且无法恢复。</comment>
        <translation>文件及其备注和会话摘要将被删除，且无法恢复。</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>取消</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>删除</comment>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>ExportBar</name>
    <message>
        <source>Exporting</source>
        <comment>正在导出</comment>
        <translation>正在导出</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>取消</comment>
        <translation>取消</translation>
    </message>
</context>
<context>
    <name>NoteDialog</name>
    <message>
        <source>Rename recording</source>
        <comment>重命名记录</comment>
        <translation>重命名记录</translation>
    </message>
    <message>
        <source>Note, e.g. charger and cable</source>
        <comment>备注，例如充电器与线缆</comment>
        <translation>备注，例如充电器与线缆</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>取消</comment>
        <translation>取消</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>保存</comment>
        <translation>保存</translation>
    </message>
</context>
<context>
    <name>RecordingCard</name>
    <message>
        <source>Recording now</source>
        <comment>正在记录</comment>
        <translation>正在记录</translation>
    </message>
    <message>
        <source>Started</source>
        <comment>开始时间</comment>
        <translation>开始时间</translation>
    </message>
    <message>
        <source>Length</source>
        <comment>时长</comment>
        <translation>时长</translation>
    </message>
    <message>
        <source>Size</source>
        <comment>大小</comment>
        <translation>大小</translation>
    </message>
    <message>
        <source>Rows</source>
        <comment>行数</comment>
        <translation>行数</translation>
    </message>
    <message>
        <source>Gaps</source>
        <comment>中断</comment>
        <translation>中断</translation>
    </message>
    <message>
        <source>Rename</source>
        <comment>重命名</comment>
        <translation>重命名</translation>
    </message>
    <message>
        <source>Show in folder</source>
        <comment>在文件夹中显示</comment>
        <translation>在文件夹中显示</translation>
    </message>
    <message>
        <source>Export CSV</source>
        <comment>导出 CSV</comment>
        <translation>导出 CSV</translation>
    </message>
    <message>
        <source>Export JSON Lines</source>
        <comment>导出 JSON Lines</comment>
        <translation>导出 JSON Lines</translation>
    </message>
    <message>
        <source>Export sigrok (.sr)</source>
        <comment>导出 sigrok (.sr)</comment>
        <translation>导出 sigrok (.sr)</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>删除</comment>
        <translation>删除</translation>
    </message>
</context>
<context>
    <name>Recordings</name>
    <message>
        <source>PDF (*.pdf)</source>
        <comment>PDF 文件 (*.pdf)</comment>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Report saved: </source>
        <comment>报告已保存：</comment>
        <translation>报告已保存：</translation>
    </message>
    <message>
        <source>Report failed: </source>
        <comment>报告保存失败：</comment>
        <translation>报告保存失败：</translation>
    </message>
    <message>
        <source>Save report</source>
        <comment>保存报告</comment>
        <translation>保存报告</translation>
    </message>
    <message>
        <source>Exported: </source>
        <comment>已导出：</comment>
        <translation>已导出：</translation>
    </message>
    <message>
        <source>Export cancelled</source>
        <comment>导出已取消</comment>
        <translation>导出已取消</translation>
    </message>
    <message>
        <source>Export failed: </source>
        <comment>导出失败：</comment>
        <translation>导出失败：</translation>
    </message>
    <message>
        <source>Export recording</source>
        <comment>导出记录</comment>
        <translation>导出记录</translation>
    </message>
    <message>
        <source>sigrok session (*.sr)</source>
        <comment>sigrok 会话 (*.sr)</comment>
        <translation>sigrok 会话 (*.sr)</translation>
    </message>
    <message>
        <source>JSON Lines (*.jsonl)</source>
        <comment>JSON Lines 文件 (*.jsonl)</comment>
        <translation>JSON Lines 文件 (*.jsonl)</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <comment>CSV 文件 (*.csv)</comment>
        <translation>CSV 文件 (*.csv)</translation>
    </message>
    <message>
        <source>No recordings yet. Start one with the record button on the title bar.</source>
        <comment>还没有记录。用标题栏上的记录按钮开始记录。</comment>
        <translation>还没有记录。用标题栏上的记录按钮开始记录。</translation>
    </message>
    <message>
        <source>Open</source>
        <comment>打开</comment>
        <translation>打开</translation>
    </message>
</context>
<context>
    <name>RecordingsHeader</name>
    <message>
        <source>Recordings</source>
        <comment>记录</comment>
        <translation>记录</translation>
    </message>
    <message>
        <source>Reading the folder…</source>
        <comment>正在读取文件夹…</comment>
        <translation>正在读取文件夹…</translation>
    </message>
    <message numerus="yes">
        <source>%n recording(s)</source>
        <comment>%n 条记录</comment>
        <translation>
            <numerusform>%n 条记录</numerusform>
        </translation>
    </message>
    <message>
        <source>Refresh</source>
        <comment>刷新</comment>
        <translation>刷新</translation>
    </message>
</context>
<context>
    <name>SessionTable</name>
    <message>
        <source>Save report</source>
        <comment>保存报告</comment>
        <translation>保存报告</translation>
    </message>
    <message>
        <source>No charge session found</source>
        <comment>未发现充电会话</comment>
        <translation>未发现充电会话</translation>
    </message>
    <message>
        <source>Fast charge</source>
        <comment>快充</comment>
        <translation>快充</translation>
    </message>
    <message>
        <source>Slow charge</source>
        <comment>慢充</comment>
        <translation>慢充</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>开始</comment>
        <translation>开始</translation>
    </message>
    <message>
        <source>Duration</source>
        <comment>时长</comment>
        <translation>时长</translation>
    </message>
    <message>
        <source>Charge</source>
        <comment>电量</comment>
        <translation>电量</translation>
    </message>
    <message>
        <source>Energy</source>
        <comment>能量</comment>
        <translation>能量</translation>
    </message>
    <message>
        <source>Voltage mean/peak</source>
        <comment>电压 均值/峰值</comment>
        <translation>电压 均值/峰值</translation>
    </message>
    <message>
        <source>Current mean/peak</source>
        <comment>电流 均值/峰值</comment>
        <translation>电流 均值/峰值</translation>
    </message>
</context>
</TS>
