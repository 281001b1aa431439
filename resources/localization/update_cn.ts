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
    <message>
        <source>The update&apos;s signature does not match this program&apos;s key, so it will not be installed.</source>
        <translation>更新的签名与本程序的密钥不符，因此不会安装。</translation>
    </message>
    <message>
        <source>The update is not signed and its installer would come over plain HTTP from %1, so it will not be installed automatically.</source>
        <translation>此更新没有签名，且安装程序将通过未加密的 HTTP 从 %1 下载，因此不会自动安装。</translation>
    </message>
    <message>
        <source>The update is not signed and its installer comes from %1, not from the configured server, so it will not be installed automatically.</source>
        <translation>此更新没有签名，且安装程序来自 %1，而不是所设置的服务器，因此不会自动安装。</translation>
    </message>
</context>
</TS>
