<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>SystemManager</name>
    <!-- The driver action results stay English in both languages: no translation on purpose. -->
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
</context>
</TS>
