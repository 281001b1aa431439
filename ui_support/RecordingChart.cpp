/*
 * Draws the curves and session shades of up to two recordings over the plot and grid that the base
 * chart paints. New data, ranges, style values and the end of a freeze lead to touch(), which
 * marks the content stale and requests a frame unless the chart is frozen. updatePaintNode() first
 * lets the base class update its node, then, if the mark is set, rebuilds shades and curves
 * together and clears it. Rows are thinned to polylines, which become feathered meshes or, under
 * the software renderer, lines for a painter node.
 */
#include "ui_support/RecordingChart.h"

#include "recording/RecordingColumns.h"
#include "ui_support/RecordingData.h"
#include "ui_support/TimedDecimation.h"
#include "ui_support/WaveChartMaterial.h"
#include "ui_support/WavePainterNode.h"
#include "ui_support/WaveSeriesSource.h"
#include "ui_support/WaveStroke.h"

#include <QQuickWindow>
#include <QSGClipNode>
#include <QSGGeometryNode>
#include <QSGRendererInterface>
#include <QSGSimpleRectNode>
#include <cstring>
#include <type_traits>
#include <utility>

namespace {

// The wave chart's own node first (plot, grid, labels), then a clip node
// with the session shades and, under OpenGL, one geometry node per curve;
// under the software renderer a painter node draws the lines instead.
class RecordingNode : public QSGNode
{
public:
    // Node returned by the base class, handed back to it on the next frame; null until there is
    // one.
    QSGNode* chart = nullptr;
    QSGClipNode* clip = nullptr;
    QSGNode* shades = nullptr;
    // Filled once with kCurves nodes and then reused; stays empty under the software renderer.
    QVector<QSGGeometryNode*> lines;
    WavePainterNode* painter = nullptr;
};

// Six curves: V, I, P of the recording, then of the overlay.
constexpr int kCurves = 6;

// Every line of one curve in one mesh: each stroked on its own (nothing
// joins them across a gap), their indices moved past the vertices before.
// The strokes share a width, so the material's look is any one's.
struct Mesh
{
    using Vertex = std::decay_t<decltype(std::declval<wavestroke::FeatherStroke>().vertices())>::value_type;
    QVector<Vertex> vertices;
    QVector<quint32> indices;
    float coverage = 1;
    float edge = 1;
    void add(const wavestroke::FeatherStroke& stroke)
    {
        // Taken before the vertices are appended: with 8 vertices already present, index 0 of the
        // new stroke becomes 8.
        const auto base = quint32(vertices.size());
        vertices += stroke.vertices();
        indices.reserve(indices.size() + stroke.indices().size());
        for (const quint32 i : stroke.indices())
            indices.append(base + i);
        coverage = stroke.coverage();
        edge = stroke.edge();
    }
};

// As in the wave chart: an empty geometry node would drop out of the
// renderer's batches for good, so an empty curve keeps one flat triangle.
void setMesh(QSGGeometryNode* node, const Mesh& mesh, const QColor& color)
{
    QSGGeometry* geometry = node->geometry();
    if (mesh.indices.isEmpty()) {
        // All three corners are zeroed, so the triangle has no area and paints nothing, yet the
        // node keeps valid geometry.
        geometry->allocate(3, 3);
        std::memset(geometry->vertexData(), 0, 3 * sizeof(Mesh::Vertex));
        std::memset(geometry->indexData(), 0, 3 * sizeof(quint32));
    } else {
        geometry->allocate(mesh.vertices.size(), mesh.indices.size());
        // A bytewise copy, so Mesh::Vertex must have the stride of the node's geometry, and its
        // index type must be 32 bits wide.
        std::memcpy(geometry->vertexData(), mesh.vertices.constData(), size_t(mesh.vertices.size()) * sizeof(Mesh::Vertex));
        std::memcpy(geometry->indexData(), mesh.indices.constData(), size_t(mesh.indices.size()) * sizeof(quint32));
        auto* material = static_cast<WaveChartMaterial*>(node->material());
        if (material->setLook(color, mesh.coverage, mesh.edge))
            node->markDirty(QSGNode::DirtyMaterial);
    }
    node->markDirty(QSGNode::DirtyGeometry);
}

} // namespace

RecordingChart::RecordingChart(QQuickItem* parent)
    : WaveChart(parent)
{
    connect(this, &WaveChart::rangesChanged, this, &RecordingChart::touch);
    connect(this, &WaveChart::plotAreaChanged, this, &RecordingChart::touch);
    // While frozen, touch() only sets the mark; this connection requests the missed frame when the
    // freeze ends.
    connect(this, &WaveChart::frozenChanged, this, &RecordingChart::touch);
}

void RecordingChart::watch(RecordingData* r)
{
    // The same object may be both recording and overlay. The unique connection then keeps one load
    // from calling touch() twice.
    if (r)
        connect(r, &RecordingData::loaded, this, &RecordingChart::touch, Qt::UniqueConnection);
}

void RecordingChart::setRecording(RecordingData* r)
{
    if (r == m_recording)
        return;
    // Both roles share one connection, so it may be cut only when the other role does not use the
    // object; otherwise its later loads would go unnoticed.
    if (m_recording && m_recording != m_overlay)
        disconnect(m_recording, nullptr, this, nullptr);
    m_recording = r;
    watch(r);
    emit recordingChanged();
    touch();
}

void RecordingChart::setOverlay(RecordingData* r)
{
    if (r == m_overlay)
        return;
    if (m_overlay && m_overlay != m_recording)
        disconnect(m_overlay, nullptr, this, nullptr);
    m_overlay = r;
    watch(r);
    emit recordingChanged();
    touch();
}

void RecordingChart::touch()
{
    // Set even while frozen, so a change made during a freeze is still built afterwards.
    m_dirty = true;
    if (!frozen())
        update();
}

// Runs in the scene graph's synchronisation step, while the GUI thread is blocked, which is why
// members and column stores are read without a lock.
QSGNode* RecordingChart::updatePaintNode(QSGNode* oldNode, UpdatePaintNodeData* data)
{
    auto* root = static_cast<RecordingNode*>(oldNode);
    if (!root)
        root = new RecordingNode;
    // The wave chart may drop its node (no window, no size) or make a new one.
    QSGNode* chart = WaveChart::updatePaintNode(root->chart, data);
    if (!chart) {
        // Cleared so that no stale pointer remains; deleting the root also deletes the child nodes
        // it still holds. The next call starts from a null oldNode.
        root->chart = nullptr;
        delete root;
        return nullptr;
    }
    if (chart != root->chart) {
        root->chart = chart;
        // Prepended because children paint in order: plot and grid have to lie beneath shades and
        // curves.
        root->prependChildNode(chart);
    }
    QQuickWindow* win = window();
    const bool software = win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    if (!root->clip) {
        root->clip = new QSGClipNode;
        root->clip->setIsRectangular(true);
        root->clip->setGeometry(new QSGGeometry(QSGGeometry::defaultAttributes_Point2D(), 4));
        root->clip->setFlag(QSGNode::OwnsGeometry);
        root->appendChildNode(root->clip);
        // First child of the clip node, so curve nodes appended later paint over the shades.
        root->shades = new QSGNode;
        root->clip->appendChildNode(root->shades);
        // A new tree has no content, even when the mark was cleared by a build for an earlier
        // tree.
        m_dirty = true;
    }
    // The base chart has been updated by now; only the costly recording part is skipped.
    if (frozen() || !m_dirty)
        return root;

    const QRectF plot = plotArea();
    root->clip->setClipRect(plot);
    QSGGeometry::updateRectGeometry(root->clip->geometry(), plot);
    root->clip->markDirty(QSGNode::DirtyGeometry);

    // Session shades: few, made again on every build.
    while (QSGNode* n = root->shades->firstChild()) {
        root->shades->removeChildNode(n);
        delete n;
    }
    decimation::Mapping map;
    map.xMin = xMin();
    map.xMax = xMax();
    map.plot = plot;
    // Holding the shared pointer keeps the rows alive for the whole build.
    const auto main = m_recording ? m_recording->columns() : nullptr;
    if (main && m_sessionsVisible) {
        for (const ChargeSummary& s : main->sessions()) {
            // Session times are milliseconds and the axis is in seconds. Clamping cuts a session
            // mapped to 500..800 on a plot spanning 0..600 down to 500..600; one mapped to
            // 700..800 gets x1 below x0 and is left out.
            const double x0 = std::max(plot.left(), map.x(s.startElapsedMs / 1000.0));
            const double x1 = std::min(plot.right(), map.x(s.endElapsedMs / 1000.0));
            if (x1 > x0)
                root->shades->appendChildNode(
                    new QSGSimpleRectNode(QRectF(x0, plot.top(), x1 - x0, plot.height()), m_sessionColor));
        }
    }

    if (!software) {
        while (root->lines.size() < kCurves) {
            root->lines.append(WaveChartMaterial::newLineNode());
            root->clip->appendChildNode(root->lines.last());
        }
    } else if (!root->painter) {
        root->painter = new WavePainterNode(win);
        root->painter->setLines({}, plot);
        // Attached to the root and not to the clip node, so it receives the plot rectangle along
        // with its lines.
        root->appendChildNode(root->painter);
    }

    QVector<WavePainterNode::Line> painted;
    int lines = 0;
    int points = 0;
    for (int k = 0; k < kCurves; ++k) {
        const bool isOverlay = k >= 3;
        // For k = 4 this gives the overlay and channel 1, its current curve.
        const int channel = k % 3;
        const auto columns = isOverlay ? (m_overlay ? m_overlay->columns() : nullptr) : main;
        const bool shown = channel == 0 ? m_voltageVisible : channel == 1 ? m_currentVisible : m_powerVisible;
        QColor color = channel == 0 ? m_voltageColor : channel == 1 ? m_currentColor : m_powerColor;
        // Scales the alpha instead of setting it, so a colour at 0.5 goes to 0.4 and stays in
        // proportion.
        if (isOverlay)
            color.setAlphaF(color.alphaF() * 0.8);
        Mesh mesh;
        if (columns && shown && columns->rowCount() > 0) {
            const std::vector<float>& values = channel == 0   ? columns->voltage()
                                               : channel == 1 ? columns->current()
                                                              : columns->power();
            // The x mapping is common to all curves, but the value range has to be switched per
            // channel because current uses the right axis.
            map.yMin = channel == 1 ? rightMin() : leftMin();
            map.yMax = channel == 1 ? rightMax() : leftMax();
            const timeddecimation::Rows rows { columns->seconds().data(), values.data(), columns->rowCount(),
                                               &columns->stretchStarts(), isOverlay ? m_overlayOffset : 0.0 };
            for (const QVector<QPointF>& line : timeddecimation::polylines(rows, map)) {
                ++lines;
                points += line.size();
                if (software)
                    painted.append({ line, color, m_lineWidth, isOverlay });
                else {
                    wavestroke::FeatherStroke stroke;
                    stroke.reset(m_lineWidth, isOverlay);
                    stroke.append(line);
                    mesh.add(stroke);
                }
            }
        }
        // Called for hidden and empty curves too; otherwise their node would keep showing the
        // previous mesh.
        if (!software)
            setMesh(root->lines.at(k), mesh, color);
    }
    // An empty list is passed on as well, which removes lines painted earlier.
    if (root->painter)
        root->painter->setLines(painted, plot);
    m_dirty = false;
    m_drawnLines = lines;
    m_drawnPoints = points;
    ++m_recordingBuilds;
    // Queued because this code may run on the render thread; the signal is then emitted on the
    // chart's own thread, after the counts above were stored.
    QMetaObject::invokeMethod(this, &RecordingChart::drawn, Qt::QueuedConnection);
    return root;
}
