#include "platform/WindowResize.h"

#include <QWindow>

bool startSystemResize(QWindow* window, ResizeEdge edge)
{
    if (!window)
        return false;
    Qt::Edges edges;
    switch (edge) {
    case ResizeEdge::Left:
        edges = Qt::LeftEdge;
        break;
    case ResizeEdge::Right:
        edges = Qt::RightEdge;
        break;
    case ResizeEdge::Top:
        edges = Qt::TopEdge;
        break;
    case ResizeEdge::TopLeft:
        edges = Qt::TopEdge | Qt::LeftEdge;
        break;
    case ResizeEdge::TopRight:
        edges = Qt::TopEdge | Qt::RightEdge;
        break;
    case ResizeEdge::Bottom:
        edges = Qt::BottomEdge;
        break;
    case ResizeEdge::BottomLeft:
        edges = Qt::BottomEdge | Qt::LeftEdge;
        break;
    case ResizeEdge::BottomRight:
        edges = Qt::BottomEdge | Qt::RightEdge;
        break;
    case ResizeEdge::None:
        return false;
    }
    // Unlike the Windows command this does not block: the window manager
    // takes over the pointer and the call returns at once.
    return window->startSystemResize(edges);
}
