#pragma once

#include "recording/ReportData.h"

#include <QColor>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QStringList>

class QPainter;

// The report of one recording or one of its charge sessions: a page with
// the chart of voltage, current and power over time, the summary table,
// the tester named in the file's header and the time span, written as a
// PDF and as a PNG of the same page. Texts come in the language asked for
// (the catalogue's Chinese, or English), the Chinese glyphs from the font
// the program brings, embedded in the PDF. Needs a QGuiApplication (fonts).
namespace report {

enum class Language
{
    Chinese,
    English
};

struct Request
{
    QString source;  // the session file
    int session = 0; // 0: the whole recording; else the charge session's index
    QString pdfPath;
    QString pngPath; // empty: the PDF's path with ".png"
    Language language = Language::Chinese;
};

struct Result
{
    bool ok = false;
    QString error; // English, like the reader's: says which file and why
    QString pdfPath;
    QString pngPath;
    ReportSummary summary;
};

// Reads the recording and writes both files, each whole or not at all.
Result write(const Request& request);

// "OUT.pdf" -> "OUT.png" (any other name gets ".png" added).
QString pngPathFor(const QString& pdfPath);
// Beside the recording: "session_20270104_032142_report.pdf", or
// "..._session2_report.pdf" for charge session 2.
QString defaultPdfPath(const QString& source, int session);

// The page in logical units (the PNG's pixels; the PDF scales them onto A4
// landscape) and where its parts are: the tests look there.
struct Layout
{
    static constexpr int kWidth = 1600;
    static constexpr int kHeight = 1131;
    QRectF voltagePlot;
    QRectF currentPlot;
    QRectF powerPlot;
    QRectF summaryTable;
    QRectF sessionsTable;
    static Layout page();
};
QColor voltageColour();
QColor currentColour();
QColor powerColour();
QColor background();

// The table's texts as the page shows them, in order: label, value.
QList<QPair<QString, QString>> summaryRows(const ReportSummary& summary, const ReportData& data, Language language);
// A text of the report in the language.
QString text(const char* source, Language language);

void paint(QPainter& painter, const ReportData& data, const ReportSummary& summary, Language language);

} // namespace report
