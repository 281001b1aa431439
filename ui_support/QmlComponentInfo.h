#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

// One entry of the tool-page registry: translated title, page file, icon.
class QmlComponentInfo : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(QUrl url READ url CONSTANT)
    Q_PROPERTY(QUrl icon READ icon CONSTANT)

public:
    QmlComponentInfo(const QString& title, const QUrl& url, const QUrl& icon, QObject* parent = nullptr);

    virtual QString title() const { return m_title; }
    virtual QUrl url() const { return m_url; }
    virtual QUrl icon() const { return m_icon; }
    // Not callable from QML; emits titleChanged() only on a real change.
    virtual void setTitle(const QString& title);

signals:
    void titleChanged();

protected:
    QString m_title;
    QUrl m_url;
    QUrl m_icon;
};

Q_DECLARE_METATYPE(QmlComponentInfo*)
