/*
 * Turns one session file into a one-page charge report, written both as a PDF and as a PNG.
 * write() reads the file into ReportData, has the summary worked out, and passes both to the two
 * encoders, which render in memory before a file is replaced. Both encoders call paint(), which
 * draws in the fixed logical units of Layout, so the two outputs share one arrangement and differ
 * only in how a unit maps to the device. Labels go through text(), which looks them up in the
 * catalogue and falls back to the English source.
 */
#include "recording/SessionReport.h"

#include "AmpliqVersion.h"
#include "core/CheckedWrite.h"
#include "recording/ReportChart.h"
#include "recording/ReportFont.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTranslator>

namespace report {

namespace {

// Must equal the context literal in the QT_TRANSLATE_NOOP calls: the catalogue files the strings
// under that name, and a lookup under another finds nothing, which leaves the page in English.
const char* const kContext = "SessionReport";
const QColor kText(0x1E, 0x26, 0x2E);
const QColor kDim(0x5E, 0x6A, 0x76);
const QColor kRule(0xC8, 0xD0, 0xD8);
const QColor kHeaderFill(0xF0, 0xF3, 0xF6);

// The catalogue the program ships; English is the source text itself.
const QTranslator* chinese()
{
    // Loaded once, on the first Chinese text asked for, and a failed load is remembered as null as
    // well. The translator is not installed on the application, so a Chinese report leaves the
    // language of the user interface alone.
    static QTranslator* const translator = [] {
        auto* t = new QTranslator(QCoreApplication::instance());
        if (!t->load(QStringLiteral(":/localization/gen_cn.qm"))) {
            delete t;
            // The cast gives both returns of the lambda the same type; a bare nullptr would break
            // the deduction of its return type.
            return static_cast<QTranslator*>(nullptr);
        }
        return t;
    }();
    return translator;
}

// Sizes are asked for in pixels, not points, so that text follows the page's logical units instead
// of the device's resolution.
QFont reportFont(int pixelSize, bool bold = false)
{
    return reportfont::font(pixelSize, bold);
}

// Callers wrap the literal in QT_TRANSLATE_NOOP, which yields the plain source string and only
// marks it for extraction into the catalogue; the lookup happens here, at run time.
QString tr(const char* source, Language language)
{
    return text(source, language);
}

// QString::number ignores the locale, so the decimal separator is a point in both languages.
QString number(double v, int decimals)
{
    return QString::number(v, 'f', decimals);
}

// As the recorder's summary shows a duration: hh:mm:ss, whole seconds.
QString durationText(qint64 ms)
{
    // A negative span counts as zero, and part seconds are cut off, not rounded: 3725999 ms is
    // 3725 s, shown as 01:02:05.
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    // Hours are not wrapped into days. Two digits is only the minimum width, so 100 hours shows as
    // 100:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// Local time of the machine that makes the report, not of the one that recorded; offsetText()
// supplies the offset that makes the printed time unambiguous.
QString wallText(qint64 wallMs)
{
    return QDateTime::fromMSecsSinceEpoch(wallMs).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString offsetText(qint64 wallMs)
{
    // The offset belongs to that moment, so daylight saving is taken into account. The sign is
    // handled apart from the size: -12600 s gives 210 minutes and so UTC-03:30.
    const int offset = QDateTime::fromMSecsSinceEpoch(wallMs).offsetFromUtc();
    const int minutes = std::abs(offset) / 60;
    return QStringLiteral("UTC%1%2:%3")
        .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutes / 60, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString scopeText(const ReportSummary& s, const ReportData& data, Language language)
{
    if (s.session == 0)
        return tr(QT_TRANSLATE_NOOP("SessionReport", "Whole recording"), language);
    return tr(QT_TRANSLATE_NOOP("SessionReport", "Charge session %1 of %2"), language)
        .arg(s.session)
        .arg(data.columns.sessions().size());
}

void drawHeader(QPainter& p, const ReportData& data, const ReportSummary& s, Language language)
{
    // The same side margin of 48 units as in Layout::page(). The header's positions are fixed and
    // end with the rule at 176, above the first plot at 196; a further header line means moving
    // the plots down too.
    const double left = 48;
    const double right = Layout::kWidth - 48;
    p.setPen(kText);
    p.setFont(reportFont(32, true));
    p.drawText(QRectF(left, 36, 900, 44), Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("SessionReport", "Charge report"), language));
    p.setPen(kDim);
    p.setFont(reportFont(14));
    p.drawText(QRectF(right - 400, 36, 400, 44), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Ampliq %1").arg(QStringLiteral(AMPLIQ_VERSION)));

    p.setPen(kText);
    p.setFont(reportFont(18, true));
    p.drawText(QRectF(left, 84, right - left, 26), Qt::AlignLeft | Qt::AlignVCenter,
               scopeText(s, data, language) + QStringLiteral("  ·  ") + QFileInfo(data.columns.path()).fileName());

    // The tester line is drawn even when the file names no device, with this text in its place;
    // model and port are left out when empty.
    const QString missing = tr(QT_TRANSLATE_NOOP("SessionReport", "not named in the recording"), language);
    QStringList tester;
    tester << tr(QT_TRANSLATE_NOOP("SessionReport", "Tester: %1"), language)
                  .arg(data.columns.header().device.isEmpty() ? missing : data.columns.header().device);
    if (!data.columns.header().product.isEmpty())
        tester << tr(QT_TRANSLATE_NOOP("SessionReport", "Model: %1"), language).arg(data.columns.header().product);
    if (!data.columns.header().port.isEmpty())
        tester << tr(QT_TRANSLATE_NOOP("SessionReport", "USB port: %1"), language).arg(data.columns.header().port);
    p.setFont(reportFont(15));
    p.drawText(QRectF(left, 116, right - left, 22), Qt::AlignLeft | Qt::AlignVCenter, tester.join(QStringLiteral("    ")));
    // The offset printed is the one in force at the start time.
    p.drawText(QRectF(left, 142, right - left, 22), Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("SessionReport", "Time span: %1 to %2 (%3)"), language)
                   .arg(wallText(s.startWallMs), wallText(s.endWallMs), offsetText(s.startWallMs)));
    p.setPen(QPen(kRule, 1));
    p.drawLine(QPointF(left, 176), QPointF(right, 176));
}

void drawSummary(QPainter& p, const QRectF& box, const QList<QPair<QString, QString>>& rows, Language language)
{
    p.setPen(kText);
    p.setFont(reportFont(18, true));
    p.drawText(QRectF(box.left(), box.top(), box.width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("SessionReport", "Summary"), language));
    // The ten rows of summaryRows() take 36 + 10 * 34 = 376 of the box's 420 units. One more row
    // still fits, a second would run past the box, as nothing here clips or shrinks.
    const double rowHeight = 34;
    double y = box.top() + 36;
    for (int i = 0; i < rows.size(); ++i) {
        const QRectF line(box.left(), y, box.width(), rowHeight);
        if (i % 2 == 0)
            p.fillRect(line, kHeaderFill);
        p.setPen(kDim);
        p.setFont(reportFont(15));
        p.drawText(line.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter, rows.at(i).first);
        p.setPen(kText);
        p.setFont(reportFont(16, true));
        p.drawText(line.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, rows.at(i).second);
        y += rowHeight;
    }
}

void drawSessions(QPainter& p, const QRectF& box, const ReportData& data, int highlighted, Language language)
{
    p.setPen(kText);
    p.setFont(reportFont(18, true));
    p.drawText(QRectF(box.left(), box.top(), box.width(), 28), Qt::AlignLeft | Qt::AlignVCenter,
               tr(QT_TRANSLATE_NOOP("SessionReport", "Charge sessions"), language));
    const QStringList heads = {
        QStringLiteral("#"),
        tr(QT_TRANSLATE_NOOP("SessionReport", "Start"), language),
        tr(QT_TRANSLATE_NOOP("SessionReport", "Duration"), language),
        tr(QT_TRANSLATE_NOOP("SessionReport", "Charge (mAh)"), language),
        tr(QT_TRANSLATE_NOOP("SessionReport", "Energy (Wh)"), language),
        tr(QT_TRANSLATE_NOOP("SessionReport", "Voltage mean / peak (V)"), language),
        tr(QT_TRANSLATE_NOOP("SessionReport", "Current mean / peak (A)"), language),
    };
    // Shares of the box width, adding up to 1, one for each heading in the same order. drawRow
    // indexes this array by cell, so a new column needs a heading, a width and a cell in each row.
    const double widths[] = { 0.05, 0.21, 0.12, 0.13, 0.13, 0.18, 0.18 };
    const double rowHeight = 28;
    double y = box.top() + 34;
    // Takes y by reference and draws with the pen and font set beforehand, so the caller sets
    // those first and moves y on afterwards.
    auto drawRow = [&](const QStringList& cells, bool head) {
        double x = box.left();
        for (int c = 0; c < cells.size(); ++c) {
            const double w = widths[c] * box.width();
            p.drawText(QRectF(x + 6, y, w - 12, rowHeight), (c < 2 ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter,
                       cells.at(c));
            x += w;
        }
        Q_UNUSED(head)
    };
    p.fillRect(QRectF(box.left(), y, box.width(), rowHeight), kHeaderFill);
    p.setPen(kDim);
    p.setFont(reportFont(14));
    drawRow(heads, true);
    y += rowHeight;
    if (data.columns.sessions().isEmpty()) {
        p.setPen(kDim);
        p.drawText(QRectF(box.left() + 6, y, box.width() - 12, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   tr(QT_TRANSLATE_NOOP("SessionReport", "No charge session found"), language));
        return;
    }
    // Whole rows that fit below the heading, less one kept for the closing note. With the page's
    // layout y is 926 and the bottom 1091, so 165 / 28 gives 5 and room is 4.
    const int room = std::max(1, static_cast<int>((box.bottom() - y) / rowHeight) - 1);
    // When leaving out the note makes everything fit, the spare line takes the last session: 5
    // sessions are all listed, while 6 give 4 rows and a note about 2 more. The note therefore
    // never stands for a single session.
    const int shown = data.columns.sessions().size() <= room + 1 ? data.columns.sessions().size() : room;
    for (int i = 0; i < shown; ++i) {
        const ChargeSummary& c = data.columns.sessions().at(i);
        p.setFont(reportFont(14, c.index == highlighted));
        // In a report of one session its row is bold and the others are dimmed; in a report of the
        // whole recording (0) the rows are all in the normal text colour.
        p.setPen(c.index == highlighted || highlighted == 0 ? kText : kDim);
        // The start comes from the wall clock but the duration from the monotonic times, so a
        // clock set during the charge does not distort the length.
        drawRow({ QString::number(c.index), wallText(c.startWallMs), durationText(c.endElapsedMs - c.startElapsedMs),
                  number(c.chargeMah, 3), number(c.energyWh, 4),
                  number(c.voltage.mean, 3) + QStringLiteral(" / ") + number(c.voltage.peak, 3),
                  number(c.current.mean, 3) + QStringLiteral(" / ") + number(c.current.peak, 3) },
                false);
        y += rowHeight;
        p.setPen(QPen(kRule, 1));
        p.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }
    if (shown < data.columns.sessions().size()) {
        p.setPen(kDim);
        p.setFont(reportFont(14));
        p.drawText(QRectF(box.left() + 6, y, box.width() - 12, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                   tr(QT_TRANSLATE_NOOP("SessionReport", "%1 more charge sessions are not listed"), language)
                       .arg(data.columns.sessions().size() - shown));
    }
}

// The PDF page: A4 landscape, the logical page scaled onto it whole.
QByteArray pdfBytes(const ReportData& data, const ReportSummary& summary, Language language)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The block ends the painter and then the writer before the buffer is read: the PDF is
        // only complete once painting has ended, and bytes taken earlier would be a truncated
        // file.
        QPdfWriter pdf(&buffer);
        // Set before the painter starts, so that it applies to the first page. Without margins the
        // viewport is the whole sheet; the page brings its own blank border.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(0, 0, 0, 0)));
        pdf.setResolution(150);
        pdf.setCreator(QStringLiteral("Ampliq %1").arg(QStringLiteral(AMPLIQ_VERSION)));
        pdf.setTitle(tr(QT_TRANSLATE_NOOP("SessionReport", "Charge report"), language) + QStringLiteral(" - ")
                     + QFileInfo(data.columns.path()).fileName());
        QPainter p(&pdf);
        const QRect device = p.viewport();
        // The smaller ratio keeps the proportions and fits the whole page. At 150 dpi A4 landscape
        // is about 1754 by 1240 dots, so both ratios are close to 1.096 and hardly any space is
        // left over.
        const double scale = std::min(device.width() / double(Layout::kWidth), device.height() / double(Layout::kHeight));
        const QSize used(qRound(Layout::kWidth * scale), qRound(Layout::kHeight * scale));
        // Viewport and window together form the mapping: the logical page goes onto a centred
        // rectangle of the same shape, and paint() needs no knowledge of the device.
        p.setViewport(QRect(QPoint((device.width() - used.width()) / 2, (device.height() - used.height()) / 2), used));
        p.setWindow(0, 0, Layout::kWidth, Layout::kHeight);
        paint(p, data, summary, language);
    }
    return buffer.data();
}

QByteArray pngBytes(const ReportData& data, const ReportSummary& summary, Language language)
{
    // One logical unit is one pixel, so paint() needs no scaling here.
    QImage image(Layout::kWidth, Layout::kHeight, QImage::Format_RGB32);
    image.fill(background());
    {
        // The block ends the painter before the image is encoded.
        QPainter p(&image);
        paint(p, data, summary, language);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

} // namespace

QString text(const char* source, Language language)
{
    if (language == Language::Chinese) {
        if (const QTranslator* t = chinese()) {
            // An empty result means the catalogue has no entry for this source; it then falls
            // through to the English text, as it does when the catalogue did not load. A missing
            // translation thus shows as English, not as a blank.
            const QString translated = t->translate(kContext, source);
            if (!translated.isEmpty())
                return translated;
        }
    }
    return QString::fromUtf8(source);
}

QColor voltageColour()
{
    return QColor(0x0A, 0x9E, 0x86);
}

QColor currentColour()
{
    return QColor(0xE0, 0x35, 0x3D);
}

QColor powerColour()
{
    return QColor(0x2F, 0x6F, 0xE0);
}

QColor background()
{
    return Qt::white;
}

Layout Layout::page()
{
    Layout l;
    // The three plots share left and right edges, so a moment in time sits at the same x in each.
    // Their tops are at 196, 410 and 624, and the last one ends at 824.
    const double left = 48 + 70; // room for the value labels
    const double right = 1060;
    const double top = 196;
    const double strip = 200;
    const double gap = 14;
    l.voltagePlot = QRectF(left, top, right - left, strip);
    l.currentPlot = QRectF(left, top + strip + gap, right - left, strip);
    l.powerPlot = QRectF(left, top + 2 * (strip + gap), right - left, strip);
    l.summaryTable = QRectF(1100, top - 6, kWidth - 48 - 1100, 420);
    // Placed from the power plot's bottom, so taller strips push the table down and shrink it: now
    // it runs from 864 to 1091, 40 units above the page's end. drawSessions() derives its number
    // of rows from that height.
    l.sessionsTable = QRectF(48, l.powerPlot.bottom() + 40, kWidth - 96, kHeight - 40 - (l.powerPlot.bottom() + 40));
    return l;
}

QList<QPair<QString, QString>> summaryRows(const ReportSummary& s, const ReportData& data, Language language)
{
    const QString none = QStringLiteral("--");
    // Without a value the row stays and shows two dashes, so the table has the same number of rows
    // for each report.
    auto value = [&](const std::optional<PeakMean>& pm, bool peak, const char* unit) {
        return pm ? number(peak ? pm->peak : pm->mean, 3) + QLatin1Char(' ') + QLatin1String(unit) : none;
    };
    QList<QPair<QString, QString>> rows;
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Duration"), language), durationText(s.durationMs));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Rows"), language), QString::number(s.rows));
    // Either way exactly one row is added: the count of sessions for a whole recording, or the
    // position such as 2 / 5 for a single one.
    if (s.session == 0)
        rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Sessions found"), language), QString::number(s.sessions));
    else
        rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Charge session"), language),
                          QStringLiteral("%1 / %2").arg(s.session).arg(data.columns.sessions().size()));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Charge"), language),
                      number(s.chargeMah, 3) + QStringLiteral(" mAh"));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Energy"), language), number(s.energyWh, 4) + QStringLiteral(" Wh"));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Mean voltage"), language), value(s.voltage, false, "V"));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Peak voltage"), language), value(s.voltage, true, "V"));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Mean current"), language), value(s.current, false, "A"));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Peak current"), language), value(s.current, true, "A"));
    rows << qMakePair(tr(QT_TRANSLATE_NOOP("SessionReport", "Gaps"), language), QString::number(s.gaps));
    return rows;
}

void paint(QPainter& p, const ReportData& data, const ReportSummary& s, Language language)
{
    // Covers the page in logical units, so the caller must have set up any scaling before calling.
    p.fillRect(QRectF(0, 0, Layout::kWidth, Layout::kHeight), background());
    const Layout l = Layout::page();
    const RecordingColumns& c = data.columns;
    drawHeader(p, data, s, language);
    // Each series holds pointers into the columns of data and copies none of the samples, so data
    // must outlive the drawing. The time column is the same for all three.
    const reportchart::Series series[] = {
        { &c.seconds(), &c.voltage(), &c.stretchStarts(), tr(QT_TRANSLATE_NOOP("SessionReport", "Voltage (V)"), language),
          voltageColour() },
        { &c.seconds(), &c.current(), &c.stretchStarts(), tr(QT_TRANSLATE_NOOP("SessionReport", "Current (A)"), language),
          currentColour() },
        { &c.seconds(), &c.power(), &c.stretchStarts(), tr(QT_TRANSLATE_NOOP("SessionReport", "Power (W)"), language),
          powerColour() },
    };
    const QRectF plots[] = { l.voltagePlot, l.currentPlot, l.powerPlot };
    // Set again because drawHeader() leaves its own font on the painter.
    p.setFont(reportFont(13));
    for (int i = 0; i < 3; ++i)
        reportchart::drawStrip(p, plots[i], series[i], s.fromS, s.toS, i == 2);
    drawSummary(p, l.summaryTable, summaryRows(s, data, language), language);
    drawSessions(p, l.sessionsTable, data, s.session, language);
}

QString pngPathFor(const QString& pdfPath)
{
    // The suffix is matched in any case, so OUT.PDF becomes OUT.png. Other names are only
    // extended, hence the result never equals the PDF's path, even for a PDF named a.png.
    if (pdfPath.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return pdfPath.left(pdfPath.size() - 4) + QStringLiteral(".png");
    return pdfPath + QStringLiteral(".png");
}

QString defaultPdfPath(const QString& source, int session)
{
    const QFileInfo info(source);
    // completeBaseName() drops only the last suffix: a.b.csv gives a.b_report.pdf. The absolute
    // folder keeps the report beside the recording whatever the working directory is.
    const QString base = info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    return session > 0 ? base + QStringLiteral("_session%1_report.pdf").arg(session) : base + QStringLiteral("_report.pdf");
}

Result write(const Request& request)
{
    Result r;
    // Both paths are filled in before the first check, so a failed Result also tells which files
    // were meant.
    r.pdfPath = request.pdfPath;
    r.pngPath = request.pngPath.isEmpty() ? pngPathFor(request.pdfPath) : request.pngPath;
    if (request.pdfPath.isEmpty()) {
        r.error = QStringLiteral("No file name for the report.");
        return r;
    }
    ReportData data;
    if (!reportdata::read(request.source, &data, &r.error))
        return r;
    // Checked ahead of the summary, so an empty recording gets its own message and not the one
    // about a charge session that is not there.
    if (data.columns.rowCount() == 0) {
        r.error = QStringLiteral("%1 holds no rows: there is nothing to report.").arg(request.source);
        return r;
    }
    if (!reportdata::summarize(data, request.session, &r.summary)) {
        r.error = QStringLiteral("%1 has no charge session %2 (it has %3).")
                      .arg(request.source)
                      .arg(request.session)
                      .arg(data.columns.sessions().size());
        return r;
    }
    QString error;
    // The PDF goes first. If the PNG then cannot be written, the new PDF stays in place although
    // the result reports failure.
    if (!CheckedWrite::replaceFile(r.pdfPath, pdfBytes(data, r.summary, request.language), &error)) {
        r.error = QStringLiteral("Cannot write %1: %2").arg(r.pdfPath, error);
        return r;
    }
    if (!CheckedWrite::replaceFile(r.pngPath, pngBytes(data, r.summary, request.language), &error)) {
        r.error = QStringLiteral("Cannot write %1: %2").arg(r.pngPath, error);
        return r;
    }
    // Reached only when both files have been replaced; each earlier return leaves ok false.
    r.ok = true;
    return r;
}

} // namespace report
