#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <vector>

class QPainter;

// One strip of the report's chart: a value over time, drawn as the least
// and greatest value of each pixel column joined column to column, so a
// day of rows costs as much to draw as a minute (never a point per row).
// The curve breaks where a stretch between gaps ends.
namespace reportchart {

struct Series
{
    const std::vector<double>* seconds = nullptr; // sorted
    const std::vector<float>* values = nullptr;
    const std::vector<int>* stretchStarts = nullptr; // row of each stretch's first row
    QString title;                                   // "Voltage (V)"
    QColor colour;
};

// One pixel column's share of the rows.
struct Column
{
    bool used = false;
    bool breakBefore = false; // a gap lies between this column and the previous used one
    float first = 0.0f;
    float last = 0.0f;
    float low = 0.0f;
    float high = 0.0f;
};

// The rows of [fromS, toS] over `width` columns.
std::vector<Column> columns(const Series& series, double fromS, double toS, int width);

// Lowest and highest value of the columns, widened to a readable range
// (never empty, a little room above and below).
void valueRange(const std::vector<Column>& cols, double* low, double* high);

// The frame, the time and value grids, the value labels left of `plot`,
// the title and the curve inside `plot`; with labelTimes the elapsed time
// (h:mm:ss from fromS) under it.
void drawStrip(QPainter& p, const QRectF& plot, const Series& series, double fromS, double toS, bool labelTimes);

// The time grid's step for a span: whole seconds, minutes or hours, at
// most 8 lines.
qint64 timeStep(qint64 spanMs);

} // namespace reportchart
