/*
 * Holds the recorded voltage and current samples and the state of a window over them: its position
 * and width, the cursor, the axes and the time ticks. Missing samples are stored as NaN, and the
 * two vectors grow and shrink together. A change typically takes a snapshot, alters the members,
 * calls settle or recomputeAxes to bring the derived values in line, and hands the snapshot to
 * announce, which emits signals only for what differs. While running, the window sticks to the
 * newest samples and there is no cursor; navigating pauses it. Min/max pyramids are kept in step
 * with the samples for drawing.
 */
#include "ui_support/WaveHistory.h"

#include <algorithm>

using namespace waverules;

namespace {
// Channel masks for markChanged, one bit per channel. Voltage and current are reported together
// because they are appended and trimmed together.
constexpr unsigned kSamples = (1u << WaveHistory::Voltage) | (1u << WaveHistory::Current);
constexpr unsigned kStandard = 1u << WaveHistory::Standard;
constexpr int kStandardLength = 60;
constexpr int kPreviewEvery = 5;
constexpr int kBulkSamples = 4096;
} // namespace

WaveHistory::WaveHistory(QObject* parent)
    : WaveSeriesSource(parent)
{
    const QVector<double> curve = standardCurve(kStandardLength);
    m_standard.assign(curve.begin(), curve.end());
    m_pyramids[Standard].rebuild(m_standard.data(), int(m_standard.size()));
    m_pyramids[Voltage].setCapacity(m_maxSamples + 1);
    m_pyramids[Current].setCapacity(m_maxSamples + 1);
    recomputeAxes();
}

int WaveHistory::channelSize(int channel) const
{
    switch (channel) {
    case Voltage:
        return int(m_voltage.size());
    case Current:
        return int(m_current.size());
    case Standard:
        return int(m_standard.size());
    default:
        return 0;
    }
}

// The pointer is into the live vector, so an append, a trim or a clear can invalidate it; fetch it
// again after a change.
const double* WaveHistory::channelData(int channel) const
{
    switch (channel) {
    case Voltage:
        return m_voltage.data();
    case Current:
        return m_current.data();
    case Standard:
        return m_standard.data();
    default:
        return nullptr;
    }
}

const decimation::MinMaxPyramid* WaveHistory::channelPyramid(int channel) const
{
    // The channel number doubles as the array index, so anything outside Voltage to Standard gives
    // null.
    return channel >= Voltage && channel <= Standard ? &m_pyramids[channel] : nullptr;
}

void WaveHistory::keepPyramids()
{
    // Right after an append the history holds one sample more than
    // maxSamples until the trim: the rings keep that one too. After
    // maxSamples was lowered the history shrinks by trims over several
    // samples; the rings keep all of it meanwhile, then shrink.
    const int usual = m_maxSamples > 0 ? m_maxSamples + 1 : 0;
    // With a limit of 100 the usual capacity is 101. Lowering the limit from 1000 to 100 while
    // 1000 samples are held keeps the rings at 1001 until the count is down to 100, and then sets
    // them to 101. Raising it again enlarges them at once. A limit of 0 gives capacity 0.
    for (int c : { int(Voltage), int(Current) }) {
        decimation::MinMaxPyramid& pyramid = m_pyramids[c];
        const int have = pyramid.capacity();
        int want = have;
        if (usual == 0 || (have > 0 && have < count() + 1))
            want = usual == 0 ? 0 : std::max(usual, count() + 1);
        else if (have != usual && count() < usual)
            want = usual;
        if (want == have)
            continue;
        pyramid.setCapacity(want);
        // The ring is filled again from the whole channel, so its contents match the vector after
        // the change of capacity.
        pyramid.rebuild(channelData(c), channelSize(c));
    }
}

double WaveHistory::valueAt(const std::vector<double>& data, int index)
{
    if (index < 0 || index >= int(data.size()) || std::isnan(data[size_t(index)]))
        return 0;
    return data[size_t(index)];
}

QVariantList WaveHistory::toVariant(const QVector<Tick>& ticks)
{
    QVariantList out;
    out.reserve(ticks.size());
    for (const Tick& t : ticks)
        out.append(QVariantMap { { QStringLiteral("ratio"), t.ratio }, { QStringLiteral("label"), t.label } });
    return out;
}

QVariantList WaveHistory::currentRangeOptions() const
{
    QVariantList out;
    for (double v : m_rangeOptions)
        out.append(v);
    return out;
}

// --- announcing ----------------------------------------------------------------

WaveHistory::Snapshot WaveHistory::snapshot() const
{
    // The values go in by position, so their order has to follow the fields of Snapshot. Computed
    // ones such as maxViewStart() are stored too, since they cannot be worked out again once the
    // samples or the view have changed.
    return { m_viewStart,  m_viewCount,       maxViewStart(),    visibleCount(),    m_running,        m_dragging,
             m_hoverIndex, hoverActive(),     m_voltageAxis.min, m_voltageAxis.max, m_currentAxisMax, m_autoScale,
             m_rangeIndex, voltageOffScale(), currentOffScale(), m_markVoltage,     m_markCurrent };
}

static bool sameNumber(double a, double b)
{
    // NaN never equals itself, so with a plain comparison a missing mark would look changed on
    // each call and emit marksChanged every time.
    return a == b || (std::isnan(a) && std::isnan(b));
}

// Call it last, when the members agree with each other again: handlers run inside the emits and
// read the new state.
void WaveHistory::announce(const Snapshot& b)
{
    if (b.viewStart != m_viewStart || b.viewCount != m_viewCount || b.maxStart != maxViewStart() || b.visible != visibleCount()
        || b.running != m_running || b.dragging != m_dragging)
        emit viewChanged();
    if (b.hover != m_hoverIndex || b.hoverActive != hoverActive())
        emit hoverChanged();
    if (b.vMin != m_voltageAxis.min || b.vMax != m_voltageAxis.max || b.aMax != m_currentAxisMax || b.autoScale != m_autoScale
        || b.range != m_rangeIndex)
        emit axesChanged();
    if (b.vOff != voltageOffScale() || b.aOff != currentOffScale() || !sameNumber(b.markV, m_markVoltage)
        || !sameNumber(b.markA, m_markCurrent))
        emit marksChanged();
}

// Brings the view, cursor, axes and ticks in line after the samples or the view changed. The view
// start comes first because recomputeAxes indexes the vectors from it without a bounds check.
void WaveHistory::settle()
{
    if (m_running)
        m_viewStart = maxViewStart();
    else
        m_viewStart = clampViewStart(m_viewStart, count(), m_viewCount);
    if (m_hoverIndex >= count())
        m_hoverIndex = -1;
    recomputeAxes();
    updateMainTicks();
}

void WaveHistory::recomputeAxes()
{
    const int visible = visibleCount();
    double lowest = NAN;
    double highest = NAN;
    double highestCurrent = 0;
    // NaN samples are skipped, and both bounds stay NaN until a real value turns up.
    auto include = [&](double v) {
        if (std::isnan(v))
            return;
        lowest = std::isnan(lowest) ? v : std::min(lowest, v);
        highest = std::isnan(highest) ? v : std::max(highest, v);
    };
    for (int k = 0; k < visible; ++k) {
        const size_t i = size_t(m_viewStart + k);
        include(m_voltage[i]);
        if (!std::isnan(m_current[i]))
            highestCurrent = std::max(highestCurrent, m_current[i]);
    }
    // The standard curve starts at the view's left edge, cut to its width.
    const int standard = std::min(int(m_standard.size()), m_viewCount);
    // Sample j is drawn j places from the view's left edge wherever the view stands, so a view of
    // 30 takes in the first 30 values of a 60-value curve.
    for (int j = 0; j < standard; ++j)
        include(m_standard[size_t(j)]);

    // Automatic scaling picks the current range from the highest visible sample but leaves
    // m_rangeIndex alone, so the chosen range comes back when scaling is switched off.
    if (m_autoScale) {
        m_voltageAxis = autoVoltageRange(lowest, highest, 0, 6);
        m_currentAxisMax = m_rangeOptions.at(currentRangeIndexFor(highestCurrent, m_rangeOptions));
    } else {
        m_voltageAxis = { 0, 6 };
        m_currentAxisMax = m_rangeOptions.at(m_rangeIndex);
    }
    if (visible > 0) {
        // The marks follow the last visible sample, which may be NaN when that sample is missing.
        const size_t last = size_t(m_viewStart + visible - 1);
        m_markVoltage = m_voltage[last];
        m_markCurrent = m_current[last];
    } else {
        m_markVoltage = m_markCurrent = NAN;
    }
}

void WaveHistory::updateMainTicks()
{
    const QVector<Tick> ticks = waverules::mainTimeTicks(count(), m_viewStart, m_viewCount, m_mainTickCount, sampleIntervalSec());
    // settle runs for each appended sample, so unchanged ticks must not signal. This signal is
    // sent straight away, ahead of those from announce.
    if (ticks == m_mainTicks)
        return;
    m_mainTicks = ticks;
    emit mainTicksChanged();
}

void WaveHistory::refreshPreview()
{
    // Remembers how many samples the preview shows, so that setPreviewTickCount can lay out new
    // ticks for that same count although more samples may have arrived since.
    m_previewCount = count();
    m_previewTicks = waverules::previewTimeTicks(count(), m_previewTickCount, sampleIntervalSec());
    ++m_previewRevision;
    emit previewChanged();
}

// --- samples -------------------------------------------------------------------

void WaveHistory::trimFront()
{
    // The pyramids are not touched here; append and appendSamples see to them through keepPyramids
    // or a rebuild.
    const int d = trimAmount(count(), m_maxSamples, m_defaultView);
    if (d == 0)
        return;
    m_voltage.erase(m_voltage.begin(), m_voltage.begin() + std::min(d, count()));
    // Uses the vector's own size, as m_voltage has already been shortened by the line above.
    m_current.erase(m_current.begin(), m_current.begin() + std::min(d, int(m_current.size())));
    // View and cursor move back by d to stay on the same samples. With d = 50 a cursor at 120 goes
    // to 70, while one at 30 has lost its sample and becomes -1.
    m_viewStart = std::max(0, m_viewStart - d);
    if (m_hoverIndex >= 0)
        m_hoverIndex = m_hoverIndex >= d ? m_hoverIndex - d : -1;
}

void WaveHistory::append(double voltage, double current)
{
    const Snapshot before = snapshot();
    const int oldCount = count();
    m_voltage.push_back(voltage);
    m_current.push_back(current);
    m_pyramids[Voltage].append(voltage);
    m_pyramids[Current].append(current);
    trimFront();
    keepPyramids();
    // One sample was added, so a count no higher than before means some were dropped at the front.
    // The remaining ones then have new indices and the whole channel counts as changed, not just
    // the new end.
    const bool trimmed = count() <= oldCount;
    ++m_serial;
    settle();
    markChanged(kSamples, trimmed ? 0 : oldCount);
    emit samplesChanged();
    // The preview is refreshed on every fifth sample. The serial number keeps counting through
    // trims, so this rhythm holds when the history is full and its count stands still.
    if (m_serial % kPreviewEvery == 0)
        refreshPreview();
    announce(before);
}

void WaveHistory::appendSamples(const QVariantList& voltages, const QVariantList& currents)
{
    const Snapshot before = snapshot();
    const int oldCount = count();
    // The longer list sets the number of samples. The shorter one is padded with NaN, as are
    // entries that are not numbers, so both vectors keep the same length.
    const int n = std::max(voltages.size(), currents.size());
    auto number = [](const QVariantList& list, int i) {
        bool ok = false;
        const double v = i < list.size() ? list.at(i).toDouble(&ok) : NAN;
        return ok ? v : NAN;
    };
    // Many samples (an import, a day's recording): the pyramids are built
    // once from what is kept (without a limit, level by level) instead of
    // following every sample through the trims.
    const bool bulk = n > kBulkSamples;
    for (int i = 0; i < n; ++i) {
        m_voltage.push_back(number(voltages, i));
        m_current.push_back(number(currents, i));
        if (!bulk) {
            m_pyramids[Voltage].append(m_voltage.back());
            m_pyramids[Current].append(m_current.back());
        }
        trimFront();
    }
    keepPyramids();
    if (bulk) {
        for (int c : { int(Voltage), int(Current) })
            m_pyramids[c].rebuild(channelData(c), channelSize(c));
    }
    m_serial += n;
    settle();
    // From 100 samples, adding 50 and ending at 150 means nothing was trimmed and the change
    // starts at 100. Any other count means indices have shifted, so it starts at 0.
    markChanged(kSamples, count() == oldCount + n ? oldCount : 0);
    emit samplesChanged();
    refreshPreview();
    announce(before);
}

void WaveHistory::clear()
{
    const Snapshot before = snapshot();
    m_voltage.clear();
    m_current.clear();
    m_pyramids[Voltage].reset();
    m_pyramids[Current].reset();
    m_serial = 0;
    m_viewStart = 0;
    m_hoverIndex = -1;
    m_dragging = false;
    // Has to follow the clearing above: resetStandardCurve recomputes the axes and emits signals
    // itself, so it needs a view start that fits the emptied vectors.
    if (m_standardImported)
        resetStandardCurve();
    settle();
    markChanged(kSamples, 0);
    emit samplesChanged();
    refreshPreview();
    announce(before);
}

// --- limits and settings ---------------------------------------------------------

void WaveHistory::setMaxSamples(int value)
{
    if (value == m_maxSamples)
        return;
    // Negative limits become 0. A lower limit drops no samples here; that is left to the trims of
    // later appends.
    m_maxSamples = std::max(0, value);
    keepPyramids();
    emit limitsChanged();
}

void WaveHistory::setDefaultViewCount(int value)
{
    if (value == m_defaultView || value < 1)
        return;
    const Snapshot before = snapshot();
    m_defaultView = value;
    // A paused view is only ever narrowed: with a new default of 100, a view of 120 becomes 100
    // and one of 40 stays. A running view takes the new default either way.
    m_viewCount = std::min(m_viewCount, value);
    if (m_running)
        m_viewCount = value;
    settle();
    emit limitsChanged();
    announce(before);
}

void WaveHistory::setMinViewCount(int value)
{
    if (value == m_minView || value < 1)
        return;
    // The current view is not widened; the new minimum takes effect at the next zoom.
    m_minView = value;
    emit limitsChanged();
}

void WaveHistory::setRunning(bool running)
{
    if (running == m_running)
        return;
    const Snapshot before = snapshot();
    m_running = running;
    if (running)
        m_hoverIndex = -1;
    settle();
    announce(before);
}

void WaveHistory::setAutoScale(bool on)
{
    if (on == m_autoScale)
        return;
    const Snapshot before = snapshot();
    m_autoScale = on;
    recomputeAxes();
    announce(before);
}

void WaveHistory::setCurrentRangeIndex(int index)
{
    const int clamped = clampRangeIndex(index, m_rangeOptions.size());
    if (clamped == m_rangeIndex)
        return;
    const Snapshot before = snapshot();
    // The choice is stored even under automatic scaling, where the axis does not follow it until
    // scaling is switched off.
    m_rangeIndex = clamped;
    recomputeAxes();
    announce(before);
}

void WaveHistory::setMainTickCount(int n)
{
    if (n == m_mainTickCount)
        return;
    m_mainTickCount = std::max(0, n);
    updateMainTicks();
}

void WaveHistory::setPreviewTickCount(int n)
{
    if (n == m_previewTickCount)
        return;
    m_previewTickCount = std::max(0, n);
    m_previewTicks = waverules::previewTimeTicks(m_previewCount, m_previewTickCount, sampleIntervalSec());
    emit previewChanged();
}

// --- navigation ------------------------------------------------------------------

void WaveHistory::cursorToMiddle()
{
    const int visible = visibleCount();
    setHoverLocal(std::min(visible - 1, visible / 2));
}

void WaveHistory::zoom(int deltaSteps)
{
    if (count() == 0 || deltaSteps == 0)
        return;
    const int newCount = zoomedCount(m_viewCount, deltaSteps, m_minView, m_defaultView);
    // Zooming out to the default width or beyond means leaving the zoom, so the view returns to
    // the latest samples and runs again.
    if (newCount >= m_defaultView) {
        resetViewToLatest();
        return;
    }
    const Snapshot before = snapshot();
    m_running = false;
    // The start is worked out before m_viewCount is replaced, because visibleCount() must still
    // describe the old view.
    m_viewStart = zoomViewStart(m_viewStart, visibleCount(), newCount, count());
    m_viewCount = newCount;
    settle();
    announce(before);
    // Comes after settle and the pause, since setHoverLocal counts from the final view start and
    // sets no cursor while running.
    cursorToMiddle();
}

void WaveHistory::centerOn(double ratio)
{
    if (count() == 0)
        return;
    const Snapshot before = snapshot();
    m_running = false;
    m_viewStart = previewCenterStart(ratio, count(), m_viewCount);
    settle();
    announce(before);
    cursorToMiddle();
}

void WaveHistory::step(int delta)
{
    if (m_running || count() == 0)
        return;
    const Snapshot before = snapshot();
    m_viewStart = steppedViewStart(m_viewStart, delta, m_viewCount, count());
    settle();
    announce(before);
    // Half of the nominal width is used here, not of the samples shown: with a width of 120 and
    // only 40 samples the cursor lands on 39, where cursorToMiddle would give 20.
    setHoverLocal(std::min(visibleCount() - 1, m_viewCount / 2));
}

bool WaveHistory::beginDrag(double x)
{
    // When all samples fit in the view there is nowhere to drag to, and the view keeps running if
    // it was.
    if (count() <= m_viewCount)
        return false;
    const Snapshot before = snapshot();
    m_running = false;
    m_dragging = true;
    // dragTo measures from this starting point each time instead of adding up small moves, so
    // rounding does not build up during a drag.
    m_dragStartX = x;
    m_dragStartView = m_viewStart;
    m_hoverIndex = -1;
    settle();
    announce(before);
    return true;
}

void WaveHistory::dragTo(double x, double plotWidth)
{
    if (!m_dragging || plotWidth <= 0)
        return;
    const int start = dragViewStart(m_dragStartView, m_dragStartX, x, plotWidth, m_viewCount, count());
    // Mouse moves too small to shift the view by a whole sample end here, without recomputing the
    // axes.
    if (start == m_viewStart)
        return;
    const Snapshot before = snapshot();
    m_viewStart = start;
    settle();
    announce(before);
}

void WaveHistory::endDrag()
{
    if (!m_dragging)
        return;
    const Snapshot before = snapshot();
    // The view stays paused where it was dropped.
    m_dragging = false;
    announce(before);
}

void WaveHistory::togglePlayback()
{
    const bool pausing = m_running;
    setRunning(!m_running);
    // On pausing, the cursor goes to the newest visible sample. setRunning has to come first, as a
    // running view refuses a cursor.
    if (pausing && count() > 0)
        setHoverLocal(visibleCount() - 1);
}

void WaveHistory::resetViewToLatest()
{
    const Snapshot before = snapshot();
    m_viewCount = m_defaultView;
    m_running = true;
    m_hoverIndex = -1;
    settle();
    announce(before);
}

void WaveHistory::setHoverLocal(int local)
{
    const Snapshot before = snapshot();
    if (m_running || count() == 0) {
        m_hoverIndex = -1;
    } else {
        // Turns a position within the view into an index into the history. With the view at 200
        // showing 120 samples, a local position of 500 is cut to 119 and gives 319; a negative one
        // gives 200.
        const int clamped = std::max(0, std::min(local, std::max(visibleCount() - 1, 0)));
        m_hoverIndex = m_viewStart + clamped;
    }
    announce(before);
}

void WaveHistory::clearHover()
{
    if (m_hoverIndex < 0)
        return;
    const Snapshot before = snapshot();
    m_hoverIndex = -1;
    announce(before);
}

// --- standard curve ----------------------------------------------------------------

bool WaveHistory::setStandardCurve(const QVariantList& values)
{
    std::vector<double> curve;
    curve.reserve(size_t(values.size()));
    for (const QVariant& v : values) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        // An entry that is not a number keeps its place as NaN, so the values after it do not move
        // along the time axis.
        curve.push_back(ok ? d : NAN);
    }
    if (curve.empty())
        return false;
    const Snapshot before = snapshot();
    m_standard = std::move(curve);
    m_pyramids[Standard].rebuild(m_standard.data(), int(m_standard.size()));
    m_standardImported = true;
    // The samples and the view are untouched, so the axes are all that needs recomputing; settle
    // is not needed.
    recomputeAxes();
    markChanged(kStandard, 0);
    emit standardChanged();
    announce(before);
    return true;
}

void WaveHistory::resetStandardCurve()
{
    // Nothing to do when the built-in curve is already in place.
    if (!m_standardImported && int(m_standard.size()) == kStandardLength)
        return;
    const Snapshot before = snapshot();
    const QVector<double> curve = standardCurve(kStandardLength);
    m_standard.assign(curve.begin(), curve.end());
    m_pyramids[Standard].rebuild(m_standard.data(), int(m_standard.size()));
    m_standardImported = false;
    recomputeAxes();
    markChanged(kStandard, 0);
    emit standardChanged();
    announce(before);
}

QVariantList WaveHistory::samples(int channel) const
{
    QVariantList out;
    const double* data = channelData(channel);
    const int n = channelSize(channel);
    out.reserve(n);
    // Missing samples come out as 0, so the result cannot tell them from real zeros. For an
    // unknown channel the size is 0 and the null data pointer is not read.
    for (int i = 0; i < n; ++i)
        out.append(std::isnan(data[i]) ? 0.0 : data[i]);
    return out;
}

// --- geometry for the panels ---------------------------------------------------------

double WaveHistory::bandWidth(double plotWidth) const
{
    return previewSelectionWidth(plotWidth, count(), m_viewCount);
}

double WaveHistory::bandX(double plotX, double plotWidth) const
{
    return previewSelectionX(plotX, plotWidth, bandWidth(plotWidth), count(), m_viewCount, m_viewStart);
}

double WaveHistory::hoverTimeSec(double deviceTimeSec) const
{
    // The namespace is spelled out because the member of the same name hides the free function.
    // Without a cursor the index is -1, and the time of the first sample is used.
    return waverules::hoverTimeSec(deviceTimeSec, count(), std::max(m_hoverIndex, 0), sampleIntervalSec());
}

double WaveHistory::labelX(double plotX, double plotWidth, double ratio, double labelWidth) const
{
    return waverules::labelX(plotX, plotWidth, ratio, labelWidth);
}

QPointF WaveHistory::tipPosition(double anchorX, double anchorY, double tipWidth, double tipHeight, double chartWidth,
                                 double chartHeight) const
{
    const Point p = waverules::tipPosition(anchorX, anchorY, tipWidth, tipHeight, chartWidth, chartHeight, 8);
    return { p.x, p.y };
}
