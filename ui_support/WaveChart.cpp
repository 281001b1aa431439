#include "ui_support/WaveChart.h"

#include "ui_support/ColumnDecimation.h"
#include "ui_support/WaveChartMaterial.h"
#include "ui_support/WavePainterNode.h"
#include "ui_support/WaveSeriesSource.h"
#include "ui_support/WaveStroke.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QQuickWindow>
#include <QSGClipNode>
#include <QSGGeometryNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>
#include <QSGSimpleTextureNode>
#include <QSGTransformNode>
#include <cmath>
#include <cstring>
#include <limits>

// What a curve's line was stroked from under OpenGL, so that the next
// build can extend it when only samples past its end came and nothing else
// moved: the line is stroked with x counted in pixels from sample `anchor`,
// and a transform puts that sample where the view has it now.
struct WaveChartLine
{
    bool valid = false;
    int channel = 0;
    double xOffset = 0;
    QRectF plot;
    double yMin = 0;
    double yMax = 0;
    double pixelsPerSample = 0;
    double width = 0;
    bool dashed = false;
    int anchor = 0;
    int first = 0; // samples stroked: [first, last]
    int last = -1;
    wavestroke::FeatherStroke stroke;
};

// The chart's nodes: the background (the item's and the plot's fills, the
// grid and axis lines, the value labels either side of the plot), then
// either a clip node with a transform and a geometry node per curve
// (OpenGL) or one painter node (software).
//
// The fills and lines are rectangle nodes and only the label columns are
// textures: a texture of the whole chart would be blended over the panel
// on every frame, which under a software rasteriser (llvmpipe) is a full
// pass over the chart's pixels per frame, where an opaque plot fill is
// cheap and hides what lies behind it.
class WaveChartNode : public QSGNode
{
public:
    QSGNode* background = nullptr;
    QSGRectangleNode* fill = nullptr;
    QSGRectangleNode* plotFill = nullptr;
    QSGNode* lines = nullptr; // grid and axis line
    QSGSimpleTextureNode* leftLabels = nullptr;
    QSGSimpleTextureNode* rightLabels = nullptr;
    QSGClipNode* clip = nullptr;
    WavePainterNode* painter = nullptr;
    QVector<QSGTransformNode*> shifts;
    QVector<QSGGeometryNode*> curves;
    QVector<WaveChartLine> caches;
};

namespace {

// An empty geometry node is left out of the renderer's batches and, in Qt
// 5.15, not taken back in when it later gets vertices; an empty curve keeps
// one triangle of zero area instead.
void setMesh(QSGGeometryNode* node, const wavestroke::FeatherStroke* stroke, const QColor& color = QColor())
{
    QSGGeometry* geometry = node->geometry();
    const int vertices = stroke ? stroke->vertices().size() : 0;
    const int indices = stroke ? stroke->indices().size() : 0;
    if (indices == 0) {
        geometry->allocate(3, 3);
        std::memset(geometry->vertexData(), 0, 3 * sizeof(wavestroke::FeatherVertex));
        std::memset(geometry->indexData(), 0, 3 * sizeof(quint32));
    } else {
        geometry->allocate(vertices, indices);
        std::memcpy(geometry->vertexData(), stroke->vertices().constData(), size_t(vertices) * sizeof(wavestroke::FeatherVertex));
        std::memcpy(geometry->indexData(), stroke->indices().constData(), size_t(indices) * sizeof(quint32));
        auto* material = static_cast<WaveChartMaterial*>(node->material());
        if (material->setLook(color, stroke->coverage(), stroke->edge()))
            node->markDirty(QSGNode::DirtyMaterial);
    }
    node->markDirty(QSGNode::DirtyGeometry);
}

} // namespace

WaveChart::WaveChart(QQuickItem* parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode().
    setFlag(ItemHasContents, true);
}

WaveChart::~WaveChart()
{
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
}

void WaveChart::setSource(WaveSeriesSource* source)
{
    if (m_source == source)
        return;
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    if (m_source)
        connect(m_source, &WaveSeriesSource::changed, this, &WaveChart::onSourceChanged);
    m_changedFrom.fill(0, 4);
    emit sourceChanged();
    scheduleCurves();
}

void WaveChart::setFollowSource(bool follow)
{
    if (follow == m_followSource)
        return;
    m_followSource = follow;
    emit sourceChanged();
    // Picks up the source changes that were ignored while following was off.
    scheduleCurves();
}

void WaveChart::setRevision(int revision)
{
    if (revision == m_revision)
        return;
    m_revision = revision;
    emit revisionChanged();
    // A new revision rebuilds the curves without asking curvesAffected(), so a chart that does not
    // follow its source can be redrawn on demand.
    scheduleCurves();
}

void WaveChart::setFrozen(bool frozen)
{
    if (frozen == m_frozen)
        return;
    m_frozen = frozen;
    emit frozenChanged();
    // Changes made while frozen set their flags without asking for a repaint, so the release has
    // to ask if one is pending.
    if (!m_frozen && (m_curvesDirty || m_backgroundDirty))
        update();
}

QQmlListProperty<WaveCurve> WaveChart::curves()
{
    return QQmlListProperty<WaveCurve>(this, this, &WaveChart::appendCurve, &WaveChart::curveCount, &WaveChart::curveAt,
                                       &WaveChart::clearCurves);
}

void WaveChart::appendCurve(QQmlListProperty<WaveCurve>* list, WaveCurve* curve)
{
    auto* chart = static_cast<WaveChart*>(list->data);
    chart->m_curves.append(curve);
    connect(curve, &WaveCurve::styleChanged, chart, &WaveChart::curvesTouched);
    chart->curvesTouched();
}

int WaveChart::curveCount(QQmlListProperty<WaveCurve>* list)
{
    return static_cast<WaveChart*>(list->data)->m_curves.size();
}

WaveCurve* WaveChart::curveAt(QQmlListProperty<WaveCurve>* list, int index)
{
    // value() gives null for an index outside the list.
    return static_cast<WaveChart*>(list->data)->m_curves.value(index);
}

void WaveChart::clearCurves(QQmlListProperty<WaveCurve>* list)
{
    auto* chart = static_cast<WaveChart*>(list->data);
    // The curves are not deleted here, so a later style change would still reach the chart if they
    // stayed connected.
    for (WaveCurve* c : qAsConst(chart->m_curves))
        disconnect(c, nullptr, chart, nullptr);
    chart->m_curves.clear();
    chart->curvesTouched();
}

// --- what changed ------------------------------------------------------------------

void WaveChart::xRangeTouched()
{
    // The background shows no x values, only evenly spaced vertical lines, so a moved x range
    // leaves the layout and the background valid.
    emit rangesChanged();
    scheduleCurves();
}

void WaveChart::rangeTouched()
{
    emit rangesChanged();
    // The label widths follow the ranges, and so does the plot.
    layoutPlot();
    // Needed even when the plot keeps its place: labels of the same width can still have a
    // different text.
    scheduleBackground();
    scheduleCurves();
}

void WaveChart::lookTouched()
{
    emit lookChanged();
    layoutPlot();
    scheduleBackground();
    scheduleCurves();
}

void WaveChart::curvesTouched()
{
    scheduleCurves();
}

void WaveChart::onSourceChanged()
{
    // Changes add up between two builds: the lowest changed sample of each
    // channel since the last one.
    for (int c = 0; c < m_changedFrom.size(); ++c)
        m_changedFrom[c] = std::min(m_changedFrom[c], m_source->firstChanged(c));
    if (m_followSource && curvesAffected())
        scheduleCurves();
}

void WaveChart::scheduleBackground()
{
    m_backgroundDirty = true;
    if (!m_frozen)
        update();
}

void WaveChart::scheduleCurves()
{
    m_curvesDirty = true;
    if (!m_frozen)
        update();
}

bool WaveChart::curvesAffected() const
{
    // m_builtLast has one entry per curve of the last build. Without a source, or with another
    // number of curves, there is nothing to compare with and a rebuild is due.
    if (!m_source || m_builtLast.size() != m_curves.size())
        return true;
    for (int i = 0; i < m_curves.size(); ++i) {
        const WaveCurve* curve = m_curves.at(i);
        // A hidden curve is built without points, so new samples cannot change its picture.
        if (!curve->visible())
            continue;
        // Only the x range is filled in, while the stored value came from a full mapping. The
        // comparison holds only as long as visibleSpan() ignores the y range and the plot.
        decimation::Mapping map;
        map.xMin = m_xMin;
        map.xMax = m_xMax;
        // Example: if the last build ended at sample 500, a first change at 480 causes a rebuild;
        // one at 900 does not, provided the span still ends at 500.
        const auto span = decimation::visibleSpan(m_source->channelSize(curve->channel()), curve->xOffset(), map);
        // A different set of visible samples, or a change at or before the
        // last of them.
        if (span.last != m_builtLast.at(i) || m_source->firstChanged(curve->channel()) <= span.last)
            return true;
    }
    return false;
}

void WaveChart::geometryChanged(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChanged(newGeometry, oldGeometry);
    // A mere move changes nothing, because the plot is kept in the item's own coordinates.
    if (newGeometry.size() == oldGeometry.size())
        return;
    layoutPlot();
    scheduleBackground();
    scheduleCurves();
}

void WaveChart::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    // The filter has to leave the old window first, or its language changes would still arrive
    // here. The new window is null when the item leaves its scene.
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = value.window;
    // The application forwards a language change to every window.
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
    // Textures and nodes belong to one window's scene graph, so both parts are built anew for the
    // next one.
    m_backgroundDirty = m_curvesDirty = true;
}

bool WaveChart::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::LanguageChange) {
        layoutPlot();
        scheduleBackground();
    }
    // The event is only observed; the window still handles it itself.
    return QQuickItem::eventFilter(watched, event);
}

// --- geometry ----------------------------------------------------------------------

QString WaveChart::leftLabel(double v) const
{
    return QString::number(v, 'f', m_leftDecimals) + m_leftSuffix;
}

QString WaveChart::rightLabel(double v) const
{
    return QString::number(v, 'f', m_rightDecimals) + m_rightSuffix;
}

void WaveChart::layoutPlot()
{
    double left = m_marginLeft;
    double right = width() - m_marginRight;
    double top = m_marginTop;
    // paintBackground() tests the same condition, so room is reserved exactly when labels are
    // painted. More than one tick also keeps the divisor below from being zero.
    if (m_labelsVisible && m_yTickCount > 1) {
        const QFontMetricsF fm(m_labelFont);
        double leftWidth = 0;
        double rightWidth = 0;
        for (int k = 0; k < m_yTickCount; ++k) {
            const double r = double(k) / (m_yTickCount - 1);
            // Each tick is measured because the widest label need not be the maximum: from -100 to
            // 50 it is the minimum.
            leftWidth = std::max(leftWidth, fm.horizontalAdvance(leftLabel(m_leftMin + (m_leftMax - m_leftMin) * r)));
            rightWidth = std::max(rightWidth, fm.horizontalAdvance(rightLabel(m_rightMin + (m_rightMax - m_rightMin) * r)));
        }
        // The 8 is the gap that paintBackground() leaves between label and plot. With a margin of
        // 10 and labels 30.2 wide, the plot starts at 10 + 31 + 8 = 49.
        left += std::ceil(leftWidth) + 8;
        right -= std::ceil(rightWidth) + 8;
        // The topmost label is centred on the plot's upper edge, so half of its height lies above
        // it.
        top += std::ceil(fm.height() / 2);
    }
    const double bottom = height() - m_marginBottom;
    // An item smaller than its margins and labels gets an empty plot instead of one with a
    // negative size.
    const QRectF plot(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
    if (plot == m_plot)
        return;
    m_plot = plot;
    emit plotAreaChanged();
}

double WaveChart::xValueAt(double pixelX) const
{
    if (m_plot.width() <= 0)
        return m_xMin;
    // Not clamped: a pixel outside the plot gives a value outside the range. With the plot at 50,
    // 200 wide, and a range of 0 to 10, pixel 150 gives 5.
    return m_xMin + (pixelX - m_plot.left()) / m_plot.width() * (m_xMax - m_xMin);
}

QPointF WaveChart::mapToPosition(double x, double value, int axis) const
{
    decimation::Mapping map;
    map.xMin = m_xMin;
    map.xMax = m_xMax;
    map.yMin = axis == WaveCurve::Right ? m_rightMin : m_leftMin;
    map.yMax = axis == WaveCurve::Right ? m_rightMax : m_leftMax;
    map.plot = m_plot;
    const double span = map.yMax - map.yMin;
    // Pixels count downwards, so the value is measured up from the bottom: 2.5 in a range of 0 to
    // 10, with the bottom at 210 and a height of 200, lands at 160. An empty or reversed range
    // puts every value on the bottom edge.
    const double y = m_plot.bottom() - (span > 0 ? (value - map.yMin) / span : 0) * m_plot.height();
    return { map.x(x), y };
}

// --- drawing -------------------------------------------------------------------------

// The value labels of one side, in an image as wide as the margin beside
// the plot on that side and as high as the chart; empty when there are
// none.
QImage WaveChart::paintLabels(qreal dpr, bool left) const
{
    if (!m_labelsVisible || m_yTickCount < 2)
        return QImage();
    const double x0 = left ? 0 : m_plot.right();
    const double w = left ? m_plot.left() : width() - m_plot.right();
    if (w < 1)
        return QImage();
    QImage image(QSize(int(std::ceil(w * dpr)), int(std::ceil(height() * dpr))), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.translate(-x0, 0);
    p.setFont(m_labelFont);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setPen(left ? m_leftLabelColor : m_rightLabelColor);
    const QFontMetricsF fm(m_labelFont);
    const double h = fm.height();
    for (int k = 0; k < m_yTickCount; ++k) {
        const double r = double(k) / (m_yTickCount - 1);
        const double y = m_plot.bottom() - m_plot.height() * r;
        if (left)
            p.drawText(QRectF(0, y - h / 2, m_plot.left() - 8, h), Qt::AlignRight | Qt::AlignVCenter,
                       leftLabel(m_leftMin + (m_leftMax - m_leftMin) * r));
        else
            p.drawText(QRectF(m_plot.right() + 8, y - h / 2, width(), h), Qt::AlignLeft | Qt::AlignVCenter,
                       rightLabel(m_rightMin + (m_rightMax - m_rightMin) * r));
    }
    return image;
}

namespace {

// The grid's and axis line's rectangle nodes, made once with the chart's
// first node and reused: the software scene graph places a node added
// later to a tree it already shows at the window's origin, not the item's.
// The page's grid has 21 + 11 lines and the axis line.
constexpr int kLineNodes = 64;

// A texture node for `image` at `rect`; for no image, an empty rectangle
// (with a texture of one transparent pixel: the renderer needs one).
void setLabels(QSGSimpleTextureNode* node, QQuickWindow* win, QImage image, const QRectF& rect)
{
    const bool none = image.isNull();
    if (none) {
        image = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
    }
    node->setTexture(win->createTextureFromImage(image));
    node->setRect(none ? QRectF() : rect);
    node->setFiltering(QSGTexture::Nearest);
}

} // namespace

// The background's nodes anew: fills, the grid's one-pixel lines (on the
// pixels a one-pixel pen at the middle of a pixel would cover) and the
// label columns. Under the software scene graph the plot's fill and lines
// are painted by the curves' node instead (see WavePainterNode), and
// `backdrop` receives them; their rectangle nodes stay empty.
void WaveChart::buildBackground(WaveChartNode* root, QQuickWindow* win, bool software, QVector<WavePainterNode::Fill>* backdrop)
{
    QVector<WavePainterNode::Fill> fills { { m_plot, m_plotColor } };
    if (m_gridVisible) {
        for (int k = 0; k < m_xGridCount; ++k) {
            const double x = std::floor(m_plot.left() + m_plot.width() * k / std::max(1, m_xGridCount - 1));
            fills.append({ QRectF(std::min(x, std::floor(m_plot.right() - 1)), m_plot.top(), 1, m_plot.height()), m_xGridColor });
        }
        for (int k = 0; k < m_yTickCount; ++k) {
            const double y = std::floor(m_plot.top() + m_plot.height() * k / std::max(1, m_yTickCount - 1));
            fills.append(
                { QRectF(m_plot.left(), std::min(y, std::floor(m_plot.bottom() - 1)), m_plot.width(), 1), m_yGridColor });
        }
    }
    if (m_axisLineVisible)
        fills.append({ QRectF(m_plot.left(), std::floor(m_plot.bottom() - 1), m_plot.width(), 1), m_axisLineColor });

    root->fill->setRect(m_backgroundColor.alpha() > 0 ? boundingRect() : QRectF());
    root->fill->setColor(m_backgroundColor);
    // The line nodes were all made with the chart's first node (see
    // kLineNodes); a line not needed is an empty rectangle.
    const int nodes = root->lines->childCount();
    for (int k = 0; k <= nodes; ++k) {
        auto* node = static_cast<QSGRectangleNode*>(k == 0 ? root->plotFill : root->lines->childAtIndex(k - 1));
        const bool shown = !software && k < fills.size();
        node->setRect(shown ? fills.at(k).rect : QRectF());
        node->setColor(shown ? fills.at(k).color : QColor(Qt::transparent));
    }
    *backdrop = software ? fills : QVector<WavePainterNode::Fill>();
    const qreal dpr = win->effectiveDevicePixelRatio();
    setLabels(root->leftLabels, win, paintLabels(dpr, true), QRectF(0, 0, m_plot.left(), height()));
    setLabels(root->rightLabels, win, paintLabels(dpr, false), QRectF(m_plot.right(), 0, width() - m_plot.right(), height()));
}

// Under OpenGL, a view with no more samples than two per pixel column is
// drawn sample for sample (no decimation), and a view that follows new
// samples then only adds a few at its end: the line is extended by those,
// and the points already stroked stay, shifted. Anything else that moved
// (size, ranges, zoom, style, a change inside the stroked samples, a trim)
// strokes the line anew. Answers false for a decimated view.
bool WaveChart::strokeOneToOne(WaveChartLine& cache, WaveCurve* curve, const double* data, const decimation::IndexSpan& span,
                               const decimation::Mapping& map)
{
    const int n = span.last - span.first + 1;
    if (n <= 0 || m_plot.width() <= 0 || n > 2 * std::max(1, int(std::ceil(m_plot.width()))))
        return false;
    const double pixelsPerSample = map.xMax > map.xMin ? m_plot.width() / (map.xMax - map.xMin) : 0;
    const int changedFrom = m_changedFrom.value(curve->channel(), 0);
    const bool extend = cache.valid && cache.channel == curve->channel() && cache.xOffset == curve->xOffset()
                        && cache.plot == m_plot && cache.yMin == map.yMin && cache.yMax == map.yMax
                        && cache.pixelsPerSample == pixelsPerSample && cache.width == curve->width()
                        && cache.dashed == curve->dashed() && span.first >= cache.first && span.last >= cache.last
                        && changedFrom > cache.last
                        // Points scrolled out on the left are kept while they are fewer
                        // than the view's; then the line starts afresh.
                        && span.first - cache.first <= n;
    int from = cache.last + 1;
    if (!extend) {
        cache.valid = true;
        cache.channel = curve->channel();
        cache.xOffset = curve->xOffset();
        cache.plot = m_plot;
        cache.yMin = map.yMin;
        cache.yMax = map.yMax;
        cache.pixelsPerSample = pixelsPerSample;
        cache.width = curve->width();
        cache.dashed = curve->dashed();
        cache.anchor = cache.first = span.first;
        cache.stroke.reset(curve->width(), curve->dashed());
        from = span.first;
    }
    int points = 0;
    for (int j = from; j <= span.last; ++j) {
        if (std::isnan(data[j]))
            continue;
        cache.stroke.append(QPointF((j - cache.anchor) * pixelsPerSample, map.y(data[j])));
        ++points;
    }
    cache.last = span.last;
    curve->setStrokedPoints(points);
    int visible = 0;
    for (int j = span.first; j <= span.last; ++j)
        visible += std::isnan(data[j]) ? 0 : 1;
    curve->setPointCount(visible);
    return true;
}

QSGNode* WaveChart::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData*)
{
    auto* root = static_cast<WaveChartNode*>(oldNode);
    QQuickWindow* win = window();
    if (!win || width() <= 0 || height() <= 0) {
        delete root;
        return nullptr;
    }
    const bool software = win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (!root) {
        root = new WaveChartNode;
        root->background = new QSGNode;
        root->appendChildNode(root->background);
        root->fill = win->createRectangleNode();
        root->plotFill = win->createRectangleNode();
        root->lines = new QSGNode;
        // The software path paints the lines with the curves: no nodes
        // that every frame would walk past.
        for (int k = 0; k < (software ? 0 : kLineNodes); ++k) {
            QSGRectangleNode* node = win->createRectangleNode();
            node->setFlag(QSGNode::OwnedByParent);
            root->lines->appendChildNode(node);
        }
        root->leftLabels = new QSGSimpleTextureNode;
        root->rightLabels = new QSGSimpleTextureNode;
        root->leftLabels->setOwnsTexture(true);
        root->rightLabels->setOwnsTexture(true);
        for (QSGNode* n :
             std::initializer_list<QSGNode*> { root->fill, root->plotFill, root->lines, root->leftLabels, root->rightLabels })
            root->background->appendChildNode(n);
        m_backgroundDirty = m_curvesDirty = true;
    }
    if (m_frozen)
        return root;
    bool counted = false;
    if (m_software != software) {
        m_software = software;
        counted = true;
    }

    QVector<WavePainterNode::Fill> backdrop;
    const bool backgroundBuilt = m_backgroundDirty;
    if (m_backgroundDirty) {
        buildBackground(root, win, software, &backdrop);
        m_backgroundDirty = false;
        ++m_backgroundBuilds;
        counted = true;
    }

    if (m_curvesDirty) {
        QVector<WavePainterNode::Line> painted;
        m_builtLast.fill(-1, m_curves.size());
        if (software && !root->painter) {
            // The software renderer takes a render node's area when the
            // node is added and repaints only that: give it the plot first.
            root->painter = new WavePainterNode(win);
            root->painter->setLines({}, m_plot);
            root->appendChildNode(root->painter);
        }
        if (!software && !root->clip) {
            root->clip = new QSGClipNode;
            root->clip->setIsRectangular(true);
            // The renderer falls back to the geometry when it cannot scissor.
            root->clip->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4));
            root->clip->setFlag(QSGNode::OwnsGeometry);
            root->appendChildNode(root->clip);
        }
        if (root->clip) {
            root->clip->setClipRect(m_plot);
            QSGGeometry::updateRectGeometry(root->clip->geometry(), m_plot);
            root->clip->markDirty(QSGNode::DirtyGeometry);
        }
        while (!software && root->curves.size() < m_curves.size()) {
            root->shifts.append(new QSGTransformNode);
            root->curves.append(WaveChartMaterial::newLineNode());
            root->shifts.last()->appendChildNode(root->curves.last());
            root->clip->appendChildNode(root->shifts.last());
            root->caches.append(WaveChartLine());
        }
        for (int i = 0; i < m_curves.size(); ++i) {
            WaveCurve* curve = m_curves.at(i);
            const double* data = m_source ? m_source->channelData(curve->channel()) : nullptr;
            decimation::Mapping map;
            map.xMin = m_xMin;
            map.xMax = m_xMax;
            map.yMin = curve->axis() == WaveCurve::Right ? m_rightMin : m_leftMin;
            map.yMax = curve->axis() == WaveCurve::Right ? m_rightMax : m_leftMax;
            map.plot = m_plot;
            const int size = data ? m_source->channelSize(curve->channel()) : 0;
            const decimation::IndexSpan span = decimation::visibleSpan(size, curve->xOffset(), map);
            const bool drawn = curve->visible() && data;
            if (drawn)
                m_builtLast[i] = span.last;
            if (!software && drawn && strokeOneToOne(root->caches[i], curve, data, span, map)) {
                const WaveChartLine& cache = root->caches.at(i);
                setMesh(root->curves.at(i), &cache.stroke, curve->color());
                QMatrix4x4 shift;
                shift.translate(float(map.x(curve->xOffset() + cache.anchor)), 0);
                root->shifts.at(i)->setMatrix(shift);
                continue;
            }
            QVector<QPointF> points;
            if (drawn) {
                const decimation::MinMaxPyramid* pyramid = m_source->channelPyramid(curve->channel());
                points = pyramid ? decimation::polyline(data, size, curve->xOffset(), map, *pyramid)
                                 : decimation::polyline(data, size, curve->xOffset(), map);
            }
            curve->setPointCount(points.size());
            curve->setStrokedPoints(points.size());
            if (software) {
                painted.append({ points, curve->color(), curve->width(), curve->dashed() });
                continue;
            }
            WaveChartLine& cache = root->caches[i];
            cache.valid = false;
            cache.stroke.reset(curve->width(), curve->dashed());
            cache.stroke.append(points);
            setMesh(root->curves.at(i), &cache.stroke, curve->color());
            root->shifts.at(i)->setMatrix(QMatrix4x4());
        }
        // Curves removed from the list leave empty nodes behind.
        for (int i = m_curves.size(); i < root->curves.size(); ++i)
            setMesh(root->curves.at(i), nullptr);
        if (root->painter)
            root->painter->setLines(painted, m_plot);
        m_changedFrom.fill(std::numeric_limits<int>::max(), 4);
        m_curvesDirty = false;
        ++m_curveBuilds;
        counted = true;
    }
    if (backgroundBuilt && root->painter)
        root->painter->setBackdrop(backdrop);
    if (counted)
        QMetaObject::invokeMethod(this, &WaveChart::buildsChanged, Qt::QueuedConnection);
    return root;
}
