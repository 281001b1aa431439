<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>QObject</name>
    <message>
        <source>Ampliq</source>
        <translation>Ampliq</translation>
    </message>
    <message>
        <source>An application is already running.</source>
        <translation>应用程序已经在运行。</translation>
    </message>
</context>
</TS>
