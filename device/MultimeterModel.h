#pragma once

#include "device/LinkEnvironment.h"
#include "device/MultimeterHistoryFile.h"
#include "device/MultimeterTracker.h"

#include <QString>
#include <QVariantList>

// The multimeter side of the link: the live reading of the last packet and
// the three capped, newest-first lists of recorded readings (the current
// table of the page, the session history, and the persistent history that
// is only collected while "saveMultimeterHistoryToFile" is on).
class MultimeterModel
{
public:
    static constexpr int kMaxRecords = 1000;

    // Which lists a call changed; the facade turns them into signals.
    struct Changes
    {
        bool currentTable = false;
        bool sessionHistory = false;
        bool history = false;
    };

    explicit MultimeterModel(const LinkEnvironment& env);

    // Loads the stored history when the setting is on now (start-up).
    void loadHistoryIfEnabled();

    // One multimeter packet: live values, then tracking and recording.
    Changes handleReading(int mode, const QString& rawText);

    void clearCurrentTable();
    bool removeCurrentTableRow(int row);
    void clearHistory();
    // On close: live values, current table and tracking state.
    void resetConnectionState();

    int mode() const { return m_mode; }
    QString value() const { return m_value; }
    QString numericValue() const { return m_numericValue; }
    QString unit() const { return m_unit; }
    QVariantList currentTable() const { return m_currentTable; }
    QVariantList sessionHistory() const { return m_sessionHistory; }
    QVariantList history() const { return m_history; }
    const MultimeterHistoryFile& historyFile() const { return m_file; }

private:
    bool saveEnabled() const { return m_env.flag(linkkeys::saveMultimeterHistoryToFile()); }
    Changes addRecord(int mode, const QString& text);
    void writeHistory();

    const LinkEnvironment& m_env;
    MultimeterHistoryFile m_file;
    MultimeterTracker m_tracker;

    int m_mode = 0;
    QString m_value;
    QString m_numericValue;
    QString m_unit;

    QVariantList m_currentTable;
    QVariantList m_sessionHistory;
    QVariantList m_history;
    // The persistent list reflects the file: it was loaded from it or
    // deliberately cleared. Until then the file is merged in before a write.
    bool m_historySynced = false;
};
