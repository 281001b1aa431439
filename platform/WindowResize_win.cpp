#include "platform/WindowResize.h"

#include <QWindow>
#include <windows.h>

bool startSystemResize(QWindow* window, ResizeEdge edge)
{
    if (!window || edge == ResizeEdge::None)
        return false;
    // The press that started the drag holds the mouse capture; without
    // releasing it the system never sees the button and the size loop ends
    // at once. SendMessageW runs the modal size loop and returns when the
    // user lets go.
    ReleaseCapture();
    const HWND hwnd = reinterpret_cast<HWND>(window->winId());
    SendMessageW(hwnd, WM_SYSCOMMAND, static_cast<WPARAM>(SC_SIZE + static_cast<int>(edge)), 0);
    return true;
}
