<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>CUpgradeControl</name>
    <message>
        <source>Invalid update response.</source>
        <translation>更新响应无效。</translation>
    </message>
    <message>
        <source>Already latest version.</source>
        <translation>已是最新版本。</translation>
    </message>
</context>
</TS>
