#pragma once

#include <QQuickItem>

// Placeholder until the screen tools land.
class ScreenToolsController : public QQuickItem
{
    Q_OBJECT
public:
    explicit ScreenToolsController(QQuickItem* parent = nullptr) : QQuickItem(parent) {}
};
