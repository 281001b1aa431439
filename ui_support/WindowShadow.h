#pragma once

#include <QImage>
#include <QObject>
#include <QVariantMap>

// The frameless window's drop shadow as a nine-patch: a small image of a
// blurred, offset copy of the frame's outline with the frame itself cut away,
// drawn by a BorderImage whose corners stay as they are and whose edges
// stretch. It is made once per blur and corner radius, so a frame costs one
// textured quad per edge instead of a blur and a mask over the whole window,
// and it draws under the software scene graph too.
struct WindowShadowPatch
{
    QImage image;
    int pad = 0;    // room beyond the frame's outline on each side
    int border = 0; // the nine-patch border on each side (corner size)
};

// blurRadius as a Graphical Effects DropShadow takes it; offset moves the
// shadow right and down.
WindowShadowPatch makeWindowShadowPatch(qreal blurRadius, qreal cornerRadius, int offset = 1);

// The QML singleton "WindowShadow": hands the drop-shadow item its image as a
// data URL (an image element loads it like any other source) with the
// measures of the patch. Images are kept per radius pair.
class WindowShadow : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int generatedCount READ generatedCount NOTIFY generatedCountChanged)

public:
    using QObject::QObject;

    // { "source": data URL, "pad": int, "border": int }
    Q_INVOKABLE QVariantMap ninePatch(qreal blurRadius, qreal cornerRadius);

    // How many patches were made so far; tests read it to see that a frame,
    // a packet or a page switch makes none.
    int generatedCount() const { return m_generated; }

signals:
    void generatedCountChanged();

private:
    QHash<QString, QVariantMap> m_cache;
    int m_generated = 0;
};
