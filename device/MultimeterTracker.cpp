/*
 * Passes each packet's reading through successive gates: it must be recordable, repeat
 * kStablePackets times in a row, and share no similarity key with a record from the last
 * kWindowMs. The recent keys outlive a change of candidate, so a display that flickers away and
 * back does not record the same value twice within the window.
 */
#include "device/MultimeterTracker.h"

#include "device/MultimeterRules.h"

void MultimeterTracker::resetCandidate()
{
    m_stableCount = 0;
    m_candidateMode = -1;
    m_candidateValue.clear();
    m_lastRecordedMode = -1;
    m_lastRecordedValue.clear();
    m_lastRecordedAtMs = 0;
}

bool MultimeterTracker::track(int mode, const QString& text, qint64 nowMs)
{
    const QString t = text.trimmed();
    if (!multimeter::isRecordable(mode, t)) {
        resetCandidate();
        return false;
    }

    if (mode == m_candidateMode && t == m_candidateValue) {
        ++m_stableCount;
    } else {
        m_stableCount = 1;
        m_candidateMode = mode;
        m_candidateValue = t;
        m_lastRecordedMode = -1;
        m_lastRecordedValue.clear();
        m_lastRecordedAtMs = 0;
    }
    if (m_stableCount < kStablePackets)
        return false;

    for (auto it = m_recentKeys.begin(); it != m_recentKeys.end();) {
        if (nowMs - it.value() > kWindowMs)
            it = m_recentKeys.erase(it);
        else
            ++it;
    }

    // A refused reading leaves the stored times alone, so the window runs from the record itself:
    // after a record at 1000 ms, a steady reading is refused up to 17000 and recorded at 17001.
    const QStringList keys = multimeter::similarityKeys(mode, t);
    for (const QString& key : keys) {
        const auto it = m_recentKeys.constFind(key);
        if (it != m_recentKeys.constEnd() && it.value() > 0 && nowMs - it.value() <= kWindowMs)
            return false;
    }

    if (m_lastRecordedMode == mode && m_lastRecordedValue == t && nowMs - m_lastRecordedAtMs <= kWindowMs)
        return false;

    m_lastRecordedMode = mode;
    m_lastRecordedValue = t;
    m_lastRecordedAtMs = nowMs;
    for (const QString& key : keys)
        m_recentKeys.insert(key, nowMs);
    return true;
}
