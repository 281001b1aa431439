/*
 * Draws a line's strip with soft edges: the vertex shader passes on each vertex's distance across
 * the line and the fragment shader turns it into coverage. A caller stores colour, coverage and
 * edge with setLook, and updateState later copies to the uniforms only what differs from the
 * material drawn before. Nodes from newLineNode each own a material, while type lets them share
 * one shader program.
 */
#include "ui_support/WaveChartMaterial.h"

#include "ui_support/WaveStroke.h"

#include <QOpenGLShaderProgram>
#include <QSGMaterialShader>

namespace {

class FeatherShader : public QSGMaterialShader
{
public:
    const char* vertexShader() const override
    {
        return "attribute highp vec4 vertex;\n"
               "attribute highp float across;\n"
               "uniform highp mat4 matrix;\n"
               "varying highp float distance;\n"
               "void main() {\n"
               "    distance = across;\n"
               "    gl_Position = matrix * vertex;\n"
               "}\n";
    }
    // Full colour up to a pixel from the strip's edge, then a linear fade:
    // the pixel centred on the line's true edge gets half the colour.
    const char* fragmentShader() const override
    {
        // With an edge of 2, a fragment at distance 1.5 gets half the colour and one at 0.5 gets
        // all of it.
        return "uniform lowp vec4 color;\n"
               "uniform highp float edge;\n"
               "varying highp float distance;\n"
               "void main() {\n"
               "    gl_FragColor = color * clamp(edge - abs(distance), 0.0, 1.0);\n"
               "}\n";
    }
    const char* const* attributeNames() const override
    {
        // The position in this list is the attribute's index in attributes(): vertex is 0 and
        // across is 1. The null entry ends the list.
        static const char* const names[] = { "vertex", "across", nullptr };
        return names;
    }
    void initialize() override
    {
        m_matrix = program()->uniformLocation("matrix");
        m_color = program()->uniformLocation("color");
        m_edge = program()->uniformLocation("edge");
    }
    void updateState(const RenderState& state, QSGMaterial* newMaterial, QSGMaterial* oldMaterial) override
    {
        if (state.isMatrixDirty())
            program()->setUniformValue(m_matrix, state.combinedMatrix());
        auto* now = static_cast<WaveChartMaterial*>(newMaterial);
        auto* before = static_cast<WaveChartMaterial*>(oldMaterial);
        // With no previous material there is nothing to compare with, so the uniforms are set
        // regardless. Item opacity is folded into the colour, so a change of opacity alone sends
        // the colour again.
        if (!before || state.isOpacityDirty() || before->color() != now->color() || before->coverage() != now->coverage()) {
            // Premultiplied, as the scene graph blends.
            const QColor c = now->color();
            // Opaque red with coverage 0.5 under opacity 0.5 gives a = 0.25 and is sent as (0.25,
            // 0, 0, 0.25).
            const float a = float(c.alphaF()) * now->coverage() * state.opacity();
            program()->setUniformValue(m_color, QVector4D(float(c.redF()) * a, float(c.greenF()) * a, float(c.blueF()) * a, a));
        }
        if (!before || before->edge() != now->edge())
            program()->setUniformValue(m_edge, now->edge());
    }

private:
    int m_matrix = -1;
    int m_color = -1;
    int m_edge = -1;
};

} // namespace

WaveChartMaterial::WaveChartMaterial()
{
    setFlag(Blending, true);
}

const QSGGeometry::AttributeSet& WaveChartMaterial::attributes()
{
    // The attributes below describe three packed floats, two of position and one of distance; a
    // vertex of another size stops the build here.
    static_assert(sizeof(wavestroke::FeatherVertex) == 3 * sizeof(float), "vertex layout");
    // Static, because the geometry keeps a reference to the set and the set a pointer to this
    // array.
    static const QSGGeometry::Attribute data[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType, QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 1, QSGGeometry::FloatType, QSGGeometry::UnknownAttribute),
    };
    static const QSGGeometry::AttributeSet set = { 2, int(sizeof(wavestroke::FeatherVertex)), data };
    return set;
}

// Returns whether anything changed, which tells the caller if the node's material needs marking
// dirty.
bool WaveChartMaterial::setLook(const QColor& color, float coverage, float edge)
{
    if (color == m_color && coverage == m_coverage && edge == m_edge)
        return false;
    m_color = color;
    m_coverage = coverage;
    m_edge = edge;
    return true;
}

QSGMaterialType* WaveChartMaterial::type() const
{
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader* WaveChartMaterial::createShader() const
{
    return new FeatherShader;
}

int WaveChartMaterial::compare(const QSGMaterial* other) const
{
    // The scene graph compares only materials of the same type, so the cast holds. A result of 0
    // means equal state, so each value that feeds a uniform has to be compared here.
    const auto* o = static_cast<const WaveChartMaterial*>(other);
    if (m_color != o->m_color)
        return m_color.rgba() < o->m_color.rgba() ? -1 : 1;
    if (m_coverage != o->m_coverage)
        return m_coverage < o->m_coverage ? -1 : 1;
    if (m_edge != o->m_edge)
        return m_edge < o->m_edge ? -1 : 1;
    return 0;
}

QSGGeometryNode* WaveChartMaterial::newLineNode()
{
    auto* node = new QSGGeometryNode;
    // Three vertices and indices are just a starting size. The 32-bit indices let a line go past
    // 65,536 vertices.
    auto* geometry = new QSGGeometry(attributes(), 3, 3, QSGGeometry::UnsignedIntType);
    geometry->setDrawingMode(QSGGeometry::DrawTriangles);
    geometry->setVertexDataPattern(QSGGeometry::StreamPattern);
    geometry->setIndexDataPattern(QSGGeometry::StreamPattern);
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(new WaveChartMaterial);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}
