#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>

// "Save report" as QML sees it ("RecordingReport" in the module
// "Ampliq.Recording"): writes the PDF and the PNG of a recording or of one
// of its charge sessions on a worker thread (a day's recording takes a
// fraction of a second, which the window should not wait for) and says
// when both are there. The report reads the recording and writes only the
// two files the user chose (the PNG beside the PDF).
class RecordingReport : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit RecordingReport(QObject* parent = nullptr);
    ~RecordingReport() override;

    bool busy() const { return m_busy; }

    // The name the dialog proposes: the recording's base name with
    // "_report.pdf" ("_session2_report.pdf" for charge session 2).
    Q_INVOKABLE static QString defaultFileName(const QString& file, int session);
    // The same beside the recording.
    Q_INVOKABLE static QString defaultPath(const QString& file, int session);
    // Where the PNG goes for a PDF path or file URL.
    Q_INVOKABLE static QString pngPathFor(const QString& pdfPathOrUrl);

    // session: 0 for the whole recording; destination: a path or a file
    // URL; language: 0 Chinese, 1 English (GenApp.currentLanguage). False
    // when a report is being written already or the destination is no
    // local file; the end comes with finished.
    Q_INVOKABLE bool save(const QString& file, int session, const QString& destination, int language);

signals:
    void busyChanged();
    // ok, the PDF and the PNG written (or meant), the error ("" when written).
    void finished(bool ok, const QString& pdfPath, const QString& pngPath, const QString& error);

private:
    void setBusy(bool busy);

    bool m_busy = false;
    // One report at a time; the destructor waits for it.
    QThreadPool m_pool;
};
