<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<!-- English shows the source texts; these entries stay untranslated. -->
<context>
    <name>SessionReport</name>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge report</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Whole recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge session %1 of %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>not named in the recording</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Tester: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Model: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>USB port: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Time span: %1 to %2 (%3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Summary</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge sessions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Start</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Duration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge (mAh)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Energy (Wh)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Voltage mean / peak (V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Current mean / peak (A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>No charge session found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>%1 more charge sessions are not listed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Rows</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Sessions found</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge session</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Charge</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Energy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Mean voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Peak voltage</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Mean current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Peak current</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Gaps</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Voltage (V)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Current (A)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/SessionReport.cpp"/>
        <source>Power (W)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>RecordingLibrary</name>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>Cannot write %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>Export cancelled</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>No file to write was chosen</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingExport.cpp"/>
        <source>%1 is the recording itself; choose another file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Not a recording of %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>%1 is being recorded</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>%1 is being exported</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Cannot remove %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>An export is running</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Unknown export format: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <location filename="../../recording/RecordingLibrary.cpp"/>
        <source>Not a file on this computer: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
