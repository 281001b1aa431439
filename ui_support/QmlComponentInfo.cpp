/*
 * Keeps the three values of a page entry; the title alone has a setter, which stores before it
 * signals.
 */
#include "ui_support/QmlComponentInfo.h"

QmlComponentInfo::QmlComponentInfo(const QString& title, const QUrl& url, const QUrl& icon, QObject* parent)
    : QObject(parent)
    , m_title(title)
    , m_url(url)
    , m_icon(icon)
{
}

void QmlComponentInfo::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged();
}
