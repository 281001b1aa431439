<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SystemManager</name>
    <!-- The driver action results stay English in both languages: no translation on purpose;
         a refused script is told in the user's language, since the user has to act on it. -->
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>FEL driver files were not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>FEL WinUSB driver installed successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>Driver installation was cancelled by the user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>FEL driver installation failed. Exit code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>FEL driver uninstall files were not found.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>FEL WinUSB driver uninstalled successfully.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>Driver uninstallation was cancelled by the user.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>FEL driver uninstallation failed. Exit code: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>The FEL driver was not installed: its script is not safe to run as administrator (%1). Install the Ampliq package, or run Ampliq from an installed copy.</source>
        <translation>未安装 FEL 驱动：其脚本不能安全地以管理员身份运行（%1）。请安装 Ampliq 软件包，或从已安装的 Ampliq 运行。</translation>
    </message>
    <message>
        <location filename="../../firmware/DriverAction.cpp"/>
        <source>The FEL driver was not removed: its script is not safe to run as administrator (%1). Install the Ampliq package, or run Ampliq from an installed copy.</source>
        <translation>未卸载 FEL 驱动：其脚本不能安全地以管理员身份运行（%1）。请安装 Ampliq 软件包，或从已安装的 Ampliq 运行。</translation>
    </message>
</context>
</TS>
