/*
 * Takes a start time, a charge and an energy from each recording, from its charge sessions when it
 * has any, and sets the two side by side.
 */
#include "recording/RecordingCompare.h"

#include "recording/RecordingColumns.h"

namespace {

double charge(const RecordingColumns& r)
{
    return r.sessions().isEmpty() ? r.chargeMah() : r.sessionsChargeMah();
}

double energy(const RecordingColumns& r)
{
    return r.sessions().isEmpty() ? r.energyWh() : r.sessionsEnergyWh();
}

} // namespace

double alignmentS(const RecordingColumns& r)
{
    if (!r.sessions().isEmpty())
        return r.sessions().first().startElapsedMs / 1000.0;
    return r.rowCount() > 0 ? r.seconds().front() : 0.0;
}

RecordingComparison compareRecordings(const RecordingColumns& a, const RecordingColumns& b)
{
    RecordingComparison c;
    // Sessions starting at 12 s in a and 30 s in b give -18, which puts b's 30 at 12.
    c.offsetS = alignmentS(a) - alignmentS(b);
    c.chargeMahA = charge(a);
    c.chargeMahB = charge(b);
    c.energyWhA = energy(a);
    c.energyWhB = energy(b);
    return c;
}
