#pragma once

#include <QString>
#include <QVariantList>

// "Database/multimeter_history.json": a JSON array of record objects,
// newest first. Writes go to a temporary file that replaces the old one
// only once complete, so a crash or a full disk never loses what was
// stored before.
class MultimeterHistoryFile
{
public:
    explicit MultimeterHistoryFile(QString folder)
        : m_folder(std::move(folder))
    {
    }

    QString path() const { return m_folder + QStringLiteral("/multimeter_history.json"); }

    // The object elements of the stored array, in file order; empty when the
    // file is missing, unreadable, not JSON or not an array.
    QVariantList load() const;
    // The same rule over the file's content.
    static QVariantList parse(const QByteArray& content);

    // False when the folder or the file cannot be written whole (a full disk
    // included); the old file is then left as it was. Nothing is reported,
    // the caller goes on.
    bool save(const QVariantList& records) const;

private:
    QString m_folder;
};
