#pragma once

#include <QObject>

// Placeholder until the update issue lands.
class CUpgradeControl : public QObject
{
    Q_OBJECT
public:
    explicit CUpgradeControl(QObject* parent = nullptr) : QObject(parent) {}
};
