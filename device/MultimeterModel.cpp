/*
 * Keeps the latest meter reading and three newest-first record lists: the current table, the
 * session history and the history that goes to disk. handleReading() updates the shown value on
 * every call but adds a record only when the tracker accepts the trimmed text. The disk list is
 * written only while saving is enabled, and writeHistory() first merges in the stored file if that
 * has not been done yet.
 */
#include "device/MultimeterModel.h"

#include "device/MultimeterRules.h"

#include <QUuid>
#include <QVariantMap>

namespace {

void prependCapped(QVariantList& list, const QVariant& record, int cap)
{
    list.prepend(record);
    while (list.size() > cap)
        list.removeLast();
}

QString keyForMode(int mode)
{
    switch (mode) {
    case 1:
        return QStringLiteral("VoltageValue");
    case 2:
        return QStringLiteral("ResistanceValue");
    case 3:
        return QStringLiteral("CapacitanceValue");
    default:
        return QStringLiteral("DiodeValue"); // diode and buzzer
    }
}

} // namespace

MultimeterModel::MultimeterModel(const LinkEnvironment& env)
    : m_env(env)
    , m_file(env.databaseFolder())
{
}

void MultimeterModel::loadHistoryIfEnabled()
{
    if (!saveEnabled())
        return;
    m_history = m_file.load();
    // The file may hold more than the cap; the oldest records are at the end, so those go.
    while (m_history.size() > kMaxRecords)
        m_history.removeLast();
    m_historySynced = true;
}

MultimeterModel::Changes MultimeterModel::handleReading(int mode, const QString& rawText)
{
    m_mode = mode;
    m_value = multimeter::normaliseUnits(rawText);
    const auto parts = multimeter::splitNumberUnit(m_value);
    m_numericValue = parts.first;
    m_unit = parts.second;

    const QString t = m_value.trimmed();
    if (!m_tracker.track(mode, t, m_env.clock().toMSecsSinceEpoch()))
        return {};
    return addRecord(mode, t);
}

MultimeterModel::Changes MultimeterModel::addRecord(int mode, const QString& text)
{
    if (mode < 1 || mode > 5)
        return {};
    QVariantMap record;
    record.insert(QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces));
    record.insert(QStringLiteral("dateTime"), m_env.clock().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
    // Every record carries all four value keys, empty except the one measured. Modes 4 and 5 both
    // fill DiodeValue.
    for (int m : { 1, 2, 3, 4 })
        record.insert(keyForMode(m), QString());
    record.insert(keyForMode(mode), text);

    prependCapped(m_currentTable, record, kMaxRecords);
    prependCapped(m_sessionHistory, record, kMaxRecords);
    Changes changes { true, true, false };
    if (saveEnabled()) {
        prependCapped(m_history, record, kMaxRecords);
        writeHistory();
        changes.history = true;
    }
    return changes;
}

void MultimeterModel::writeHistory()
{
    // This must come before the save, which replaces the whole file and would otherwise drop the
    // stored records. The flag keeps a later write from appending them twice.
    if (!m_historySynced) {
        // The setting was switched on during this run: what the file already
        // holds goes behind the records made since.
        const QVariantList stored = m_file.load();
        for (const QVariant& r : stored) {
            if (m_history.size() >= kMaxRecords)
                break;
            m_history.append(r);
        }
        m_historySynced = true;
    }
    m_file.save(m_history);
}

void MultimeterModel::clearCurrentTable()
{
    m_currentTable.clear();
    m_tracker.clearRecentKeys();
}

bool MultimeterModel::removeCurrentTableRow(int row)
{
    if (row < 0 || row >= m_currentTable.size())
        return false;
    m_currentTable.removeAt(row);
    return true;
}

void MultimeterModel::clearHistory()
{
    m_sessionHistory.clear();
    m_history.clear();
    m_tracker.resetAll();
    // Marks the file as merged, so the next writeHistory() does not bring the cleared records back
    // from disk.
    m_historySynced = true;
    if (saveEnabled())
        m_file.save(m_history);
}

// Drops the reading and the current table; the session and disk histories outlast the connection.
void MultimeterModel::resetConnectionState()
{
    m_mode = 0;
    m_value.clear();
    m_numericValue.clear();
    m_unit.clear();
    m_currentTable.clear();
    m_tracker.resetAll();
}
