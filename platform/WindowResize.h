#pragma once

class QWindow;

// The edge or corner a frameless window is resized from. The values are the
// edge codes of the Windows "size" system command (SC_SIZE + code), so the
// Windows side passes them on unchanged.
enum class ResizeEdge : int
{
    None = 0,
    Left = 1,
    Right = 2,
    Top = 3,
    TopLeft = 4,
    TopRight = 5,
    Bottom = 6,
    BottomLeft = 7,
    BottomRight = 8,
};

// Which edge the four hit flags of a resize handle mean. Corners win over
// single edges, and left/top win over right/bottom when a handle reports
// contradicting flags (a tiny window can be "on" both sides at once).
constexpr ResizeEdge resizeEdgeFor(bool left, bool top, bool right, bool bottom)
{
    if (left && top)
        return ResizeEdge::TopLeft;
    if (right && top)
        return ResizeEdge::TopRight;
    if (left && bottom)
        return ResizeEdge::BottomLeft;
    if (right && bottom)
        return ResizeEdge::BottomRight;
    if (left)
        return ResizeEdge::Left;
    if (right)
        return ResizeEdge::Right;
    if (top)
        return ResizeEdge::Top;
    if (bottom)
        return ResizeEdge::Bottom;
    return ResizeEdge::None;
}

// Hands the interactive resize of the window over to the system's window
// manager. True when the system accepted it. Linux: QWindow::startSystemResize
// (false without a window manager and on some X11 window managers).
// Windows: releases the mouse capture and sends WM_SYSCOMMAND, which returns
// only when the user ends the drag.
bool startSystemResize(QWindow* window, ResizeEdge edge);
