<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; only a misspelt source text needs an
     entry. The source stays the key so that stored catalogues keep working. -->
<context>
    <name>SysSettings</name>
    <message>
        <source>Upgrade Faild</source>
        <comment>升级失败</comment>
        <translation>Upgrade Failed</translation>
    </message>
</context>
</TS>
