/*
 * Runs the report job off the object's thread and brings its result back there. save refuses
 * unusable arguments or a second job, raises the busy flag and queues report::write with its own
 * copy of the request; the job then posts a queued call that clears the flag and emits finished.
 * The flag has no lock, so save must be called on the object's thread.
 */
#include "recording/RecordingReport.h"

#include "recording/ReportFont.h"
#include "recording/SessionReport.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>

namespace {

QString localPath(const QString& pathOrUrl)
{
    const QUrl url(pathOrUrl);
    if (url.isLocalFile())
        return url.toLocalFile();
    // A URL with a scheme other than file gives a null string, which save and pngPathFor take as
    // no path.
    return url.scheme().isEmpty() || pathOrUrl.startsWith(QLatin1Char('/')) ? pathOrUrl : QString();
}

} // namespace

RecordingReport::RecordingReport(QObject* parent)
    : QObject(parent)
{
    m_pool.setMaxThreadCount(1);
}

RecordingReport::~RecordingReport()
{
    // The job uses self on the worker thread; waiting here, before the QObject part is destroyed,
    // keeps that pointer valid until the call is posted.
    m_pool.waitForDone();
}

QString RecordingReport::defaultFileName(const QString& file, int session)
{
    return QFileInfo(report::defaultPdfPath(file, session)).fileName();
}

QString RecordingReport::defaultPath(const QString& file, int session)
{
    return report::defaultPdfPath(file, session);
}

QString RecordingReport::pngPathFor(const QString& pdfPathOrUrl)
{
    const QString path = localPath(pdfPathOrUrl);
    return path.isEmpty() ? QString() : report::pngPathFor(path);
}

void RecordingReport::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
}

bool RecordingReport::save(const QString& file, int session, const QString& destination, int language)
{
    const QString pdf = localPath(destination);
    if (m_busy || pdf.isEmpty() || file.isEmpty())
        return false;
    report::Request request;
    request.source = file;
    request.session = std::max(0, session);
    request.pdfPath = pdf;
    request.language = language == 1 ? report::Language::English : report::Language::Chinese;
    // The font is registered here, on the GUI thread, before the worker paints.
    reportfont::font(12);
    setBusy(true);
    QPointer<RecordingReport> self(this);
    m_pool.start([request, self] {
        const report::Result r = report::write(request);
        QMetaObject::invokeMethod(
            self.data(),
            [self, r] {
                if (!self)
                    return;
                // Cleared before finished goes out, so a slot can call save again at once.
                self->setBusy(false);
                emit self->finished(r.ok, r.pdfPath, r.pngPath, r.error);
            },
            Qt::QueuedConnection);
    });
    return true;
}
