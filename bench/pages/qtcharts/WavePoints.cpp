/*
 * Index arithmetic that decides which samples are drawn, with odd lengths and widths giving empty
 * results or a step of 1.
 */
#include "WavePoints.h"

#include <algorithm>

namespace wavepoints {

IndexRange viewWindow(int length, int viewStart, int viewWidth)
{
    IndexRange range;
    if (length <= 0 || viewWidth <= 0)
        return range;
    // With length 100 and width 60, a start of 80 gives 20 samples, and 150 is clamped to 100 and
    // gives none.
    range.first = std::clamp(viewStart, 0, length);
    range.count = std::max(0, std::min(viewWidth, length - range.first));
    return range;
}

int standardPointCount(int standardLength, int viewWidth)
{
    return std::max(0, std::min(standardLength, viewWidth));
}

int previewStep(int length, int maxPoints)
{
    if (length <= 0 || maxPoints <= 0)
        return 1;
    return std::max(1, (length + maxPoints - 1) / maxPoints);
}

int previewPointCount(int length, int maxPoints)
{
    if (length <= 0)
        return 0;
    const int step = previewStep(length, maxPoints);
    return (length + step - 1) / step;
}

} // namespace wavepoints
