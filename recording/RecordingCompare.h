#pragma once

class RecordingColumns;

// Two recordings side by side (two chargers, two cables on one phone): the
// second is shifted in time so that its first charge session starts where
// the first's does, and their charge and energy are set against each other.
// A recording without a session is aligned at its first row and counts its
// whole charge. Pure arithmetic over two loaded recordings.
struct RecordingComparison
{
    // Add to a time of the second recording to place it on the first's axis.
    double offsetS = 0;
    double chargeMahA = 0;
    double chargeMahB = 0;
    double energyWhA = 0;
    double energyWhB = 0;
    // Second minus first.
    double chargeDiffMah() const { return chargeMahB - chargeMahA; }
    double energyDiffWh() const { return energyWhB - energyWhA; }
};

// Where the charge of a recording starts: its first session, else its first row.
double alignmentS(const RecordingColumns& r);
RecordingComparison compareRecordings(const RecordingColumns& a, const RecordingColumns& b);
