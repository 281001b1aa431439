#pragma once

#include <QHash>
#include <QString>

// Decides when a multimeter reading becomes a record: after five identical
// packets, unless an equivalent reading was recorded in the last 16 s, and
// again every 16 s while the reading stays. Time comes in as an argument.
class MultimeterTracker
{
public:
    static constexpr int kStablePackets = 5;
    static constexpr qint64 kWindowMs = 16000;

    // Feeds one packet's (mode, normalised text); true when it is to be
    // recorded now. The recent keys are updated as if it was.
    bool track(int mode, const QString& text, qint64 nowMs);

    // The candidate and the last record, as after a non-recordable packet.
    void resetCandidate();
    void clearRecentKeys() { m_recentKeys.clear(); }
    void resetAll()
    {
        resetCandidate();
        clearRecentKeys();
    }

    int stableCount() const { return m_stableCount; }
    int recentKeyCount() const { return m_recentKeys.size(); }

private:
    int m_stableCount = 0;
    int m_candidateMode = -1;
    QString m_candidateValue;
    int m_lastRecordedMode = -1;
    QString m_lastRecordedValue;
    qint64 m_lastRecordedAtMs = 0;
    QHash<QString, qint64> m_recentKeys; // similarity key -> time of its record
};
