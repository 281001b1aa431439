/*
 * Loads a recording file on the global thread pool and answers questions about its rows, totals
 * and sessions. start() clears the old result, takes a new generation number and launches the
 * task; progress and the finished columns return as queued calls on the application object.
 * finish() accepts a result only if its number is still current. m_columns is set only by a load
 * without error, and until then the getters give zero, false or empty values.
 */
#include "ui_support/RecordingData.h"

#include "recording/RecordingColumns.h"
#include "recording/RecordingCompare.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThreadPool>
#include <algorithm>
#include <cmath>

namespace {

// Skips NaN and infinities and starts from 0, so { NaN, -3, 2.5 } gives 2.5, while an empty or
// wholly negative column gives 0.
double finiteMax(const std::vector<float>& values)
{
    double m = 0;
    for (const float v : values)
        if (std::isfinite(v) && v > m)
            m = v;
    return m;
}

} // namespace

RecordingData::RecordingData(QObject* parent)
    : QObject(parent)
{
}

RecordingData::~RecordingData()
{
    // A load still running sees the new generation and stops.
    ++*m_generation;
}

void RecordingData::setPath(const QString& path)
{
    // Setting the same path again does not reload the file, not even after a failure; the path has
    // to change in between.
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
    start();
}

void RecordingData::setStatus(Status status)
{
    if (status == m_status)
        return;
    m_status = status;
    emit statusChanged();
}

void RecordingData::start()
{
    // Raised before anything else, also for an empty path, so every earlier load is outdated at
    // once. With two quick path changes the tasks carry 1 and 2, and the result of task 1 is
    // dropped.
    const int generation = ++*m_generation;
    // Gives up only this object's share; a chart holding the pointer keeps its rows.
    m_columns.reset();
    m_sessions.clear();
    m_voltageMax = m_currentMax = m_powerMax = 0;
    m_error.clear();
    m_progress = 0;
    emit progressChanged();
    // Announces the cleared values, so views drop the old recording before the new one arrives.
    emit loaded();
    if (m_path.isEmpty()) {
        setStatus(Empty);
        return;
    }
    setStatus(Loading);
    QPointer<RecordingData> self(this);
    const QString path = m_path;
    // The task owns a share of the counter, so it can still read it after this object has been
    // deleted.
    auto current = m_generation;
    QThreadPool::globalInstance()->start([self, path, generation, current] {
        auto columns = std::make_shared<RecordingColumns>();
        columns->load(path, [self, generation, current](qint64 done, qint64 total) {
            // Returning false tells the loader to stop, since nobody wants this result any longer.
            if (*current != generation)
                return false;
            // A total of 0 would otherwise divide by zero.
            const double p = total > 0 ? double(done) / double(total) : 0.0;
            QMetaObject::invokeMethod(
                qApp,
                [self, generation, current, p] {
                    // Checked again on the GUI thread, because another path may have been set
                    // while this call was waiting in the queue.
                    if (self && *current == generation) {
                        self->m_progress = p;
                        emit self->progressChanged();
                    }
                },
                Qt::QueuedConnection);
            return true;
        });
        // Posted to the application, which outlives every view: the pointer
        // is read on the GUI thread only, where the object is deleted.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, columns] {
                if (self)
                    self->finish(generation, columns);
            },
            Qt::QueuedConnection);
    });
}

void RecordingData::finish(int generation, std::shared_ptr<RecordingColumns> columns)
{
    // Stopped loads arrive here too, since the task posts its columns however load() ended; the
    // number keeps partial rows out.
    if (generation != *m_generation)
        return;
    if (!columns->error().isEmpty()) {
        // Stored before the status changes, because the error property is announced through
        // statusChanged().
        m_error = columns->error();
        setStatus(Failed);
        return;
    }
    m_voltageMax = finiteMax(columns->voltage());
    m_currentMax = finiteMax(columns->current());
    m_powerMax = finiteMax(columns->power());
    for (const ChargeSummary& s : columns->sessions()) {
        m_sessions.append(QVariantMap { { QStringLiteral("index"), s.index },
                                        { QStringLiteral("startS"), s.startElapsedMs / 1000.0 },
                                        { QStringLiteral("endS"), s.endElapsedMs / 1000.0 },
                                        { QStringLiteral("durationS"), s.durationS() },
                                        { QStringLiteral("chargeMah"), s.chargeMah },
                                        { QStringLiteral("energyWh"), s.energyWh },
                                        { QStringLiteral("meanV"), s.voltage.mean },
                                        { QStringLiteral("peakV"), s.voltage.peak },
                                        { QStringLiteral("meanA"), s.current.mean },
                                        { QStringLiteral("peakA"), s.current.peak } });
    }
    // Has to follow the maxima and the session loop: the move leaves `columns` null.
    m_columns = std::move(columns);
    m_progress = 1;
    emit progressChanged();
    // Emitted once maxima, sessions and columns are all in place, and before Ready, so a handler
    // of the status change finds complete data.
    emit loaded();
    setStatus(Ready);
}

int RecordingData::rowCount() const
{
    return m_columns ? m_columns->rowCount() : 0;
}

double RecordingData::startS() const
{
    // A loaded file can still have no rows, and front() on an empty vector is undefined.
    return m_columns && m_columns->rowCount() > 0 ? m_columns->seconds().front() : 0.0;
}

double RecordingData::endS() const
{
    return m_columns && m_columns->rowCount() > 0 ? m_columns->seconds().back() : 0.0;
}

double RecordingData::startWallMs() const
{
    // Converted because numbers in QML are doubles; milliseconds of wall time fit without loss.
    return m_columns ? double(m_columns->startWallMs()) : 0.0;
}

int RecordingData::gapCount() const
{
    return m_columns ? int(m_columns->gaps().size()) : 0;
}

double RecordingData::chargeMah() const
{
    return m_columns ? m_columns->chargeMah() : 0.0;
}

double RecordingData::energyWh() const
{
    return m_columns ? m_columns->energyWh() : 0.0;
}

bool RecordingData::powerDerived() const
{
    return m_columns && m_columns->powerDerived();
}

int RecordingData::badLines() const
{
    return m_columns ? int(m_columns->badLines()) : 0;
}

QVariantMap RecordingData::rowAt(double seconds) const
{
    const int j = m_columns ? m_columns->nearestRow(seconds) : -1;
    // Covers both a missing column store and a store that finds no row.
    if (j < 0)
        return {};
    const auto at = std::size_t(j);
    // Row j has the same index in every column. Its wall time is the start time plus its distance
    // from the first row: with the first row at 2.0 s and this one at 5.5 s, 3500 ms are added.
    const double s = m_columns->seconds()[at];
    return { { QStringLiteral("index"), j },
             { QStringLiteral("seconds"), s },
             { QStringLiteral("wallMs"), double(m_columns->startWallMs()) + (s - m_columns->seconds().front()) * 1000.0 },
             { QStringLiteral("voltage"), double(m_columns->voltage()[at]) },
             { QStringLiteral("current"), double(m_columns->current()[at]) },
             { QStringLiteral("power"), double(m_columns->power()[at]) },
             { QStringLiteral("gap"), m_columns->inGap(seconds) } };
}

QVariantMap RecordingData::compareWith(RecordingData* other) const
{
    // A null column store stands for not ready, which includes a load under way and a failed one.
    if (!other || !m_columns || !other->m_columns)
        return {};
    const RecordingComparison c = compareRecordings(*m_columns, *other->m_columns);
    return { { QStringLiteral("offsetS"), c.offsetS },
             { QStringLiteral("chargeMahA"), c.chargeMahA },
             { QStringLiteral("chargeMahB"), c.chargeMahB },
             { QStringLiteral("chargeDiffMah"), c.chargeDiffMah() },
             { QStringLiteral("energyWhA"), c.energyWhA },
             { QStringLiteral("energyWhB"), c.energyWhB },
             { QStringLiteral("energyDiffWh"), c.energyDiffWh() } };
}

QVariantList RecordingData::siblingRecordings() const
{
    QVariantList out;
    // An empty path would otherwise resolve to the working directory and list its files.
    if (m_path.isEmpty())
        return out;
    const QFileInfo self(m_path);
    const QFileInfoList files
        = self.dir().entryInfoList({ QStringLiteral("*.csv"), QStringLiteral("*.jsonl") }, QDir::Files, QDir::Time);
    for (const QFileInfo& f : files) {
        // Compares absolute paths, so the recording itself is also left out when its path was
        // given relative to the working directory.
        if (f.absoluteFilePath() == self.absoluteFilePath())
            continue;
        out.append(QVariantMap { { QStringLiteral("path"), f.absoluteFilePath() }, { QStringLiteral("name"), f.fileName() } });
    }
    return out;
}
