// The rule that picks the scene graph at start: environment, option,
// setting, and for "auto" the OpenGL renderer this display has.
#include "app/RendererChoice.h"

#include <QtTest>

using renderer::Backend;
using renderer::Request;
using OptionalRequest = std::optional<Request>;
using OptionalText = std::optional<QString>;
// Data columns and QFETCH pass values through Qt's meta-type system, which has to be told about
// these types before they can be used as columns.
Q_DECLARE_METATYPE(OptionalRequest)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(renderer::Backend)

namespace {
// Also pasted into the expected reasons below, so the decision must quote the renderer string
// unchanged.
const QString llvmpipe = QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)");
// Names LLVM 15.0.6 just as the llvmpipe string does, because this driver uses LLVM too: the word
// LLVM cannot serve as the sign of a software renderer.
const QString gpu = QStringLiteral("AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-17-amd64)");

// One map for the whole process, returned by reference so that a test can fill it and fakeEnv()
// can read it.
QHash<QByteArray, QByteArray>& fakeEnvironment()
{
    static QHash<QByteArray, QByteArray> env;
    return env;
}
// A plain function, because displayKey() is given its address. A name not in the map gives an
// empty value.
QByteArray fakeEnv(const char* name)
{
    return fakeEnvironment().value(name);
}
} // namespace

// Checks the renderer rules as tables: Qt Test fills the rows from each _data function, then calls
// the test of the same name once per row. The rules get the environment, option, setting and
// renderer string as arguments, so neither a display nor the machine's own variables affect the
// results. Only the display key needs a variable lookup, which goes to a map that is refilled for
// each row.
class TestRendererChoice : public QObject
{
    Q_OBJECT

private slots:
    // The first four columns are input, the last four the expected outcome. The order of
    // precedence is environment, then option, then setting, and "why" must name the source that
    // decided.
    void decision_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<OptionalRequest>("option");
        QTest::addColumn<QString>("setting");
        QTest::addColumn<OptionalText>("glRenderer");
        QTest::addColumn<Backend>("backend");
        QTest::addColumn<bool>("needsRenderer");
        QTest::addColumn<bool>("shares");
        QTest::addColumn<QString>("why");

        const OptionalRequest none;
        // No value means that nobody asked OpenGL, while an empty string means that it was asked
        // and gave no name. Under "auto" both end in Qt's default.
        const OptionalText unknown;
        QTest::newRow("default on llvmpipe")
            << QByteArray() << none << "auto" << OptionalText(llvmpipe) << Backend::Software << true << false
            << "auto: OpenGL here is \"" + llvmpipe + "\", a software rasteriser";
        QTest::newRow("default on a GPU") << QByteArray() << none << "auto" << OptionalText(gpu) << Backend::OpenGl << true
                                          << true << "auto: OpenGL here is \"" + gpu + "\"";
        QTest::newRow("probe failed: Qt's default")
            << QByteArray() << none << "auto" << OptionalText(QString()) << Backend::OpenGl << true << true
            << "auto: OpenGL renderer unknown, Qt's default";
        QTest::newRow("not probed") << QByteArray() << none << "" << unknown << Backend::OpenGl << true << true
                                    << "auto: OpenGL renderer unknown, Qt's default";
        QTest::newRow("setting opengl on llvmpipe")
            << QByteArray() << none << "opengl" << unknown << Backend::OpenGl << false << true << "setting renderer=opengl";
        // The reason shows the cleaned name "software", not the " Software " that was stored. An
        // explicit choice needs no renderer string, so needsRenderer is false.
        QTest::newRow("setting software on a GPU") << QByteArray() << none << " Software " << unknown << Backend::Software
                                                   << false << false << "setting renderer=software";
        QTest::newRow("unknown setting counts as auto")
            << QByteArray() << none << "vulkan" << OptionalText(llvmpipe) << Backend::Software << true << false
            << "auto: OpenGL here is \"" + llvmpipe + "\", a software rasteriser";
        QTest::newRow("option over setting") << QByteArray() << OptionalRequest(Request::OpenGl) << "software" << unknown
                                             << Backend::OpenGl << false << true << "--renderer opengl";
        QTest::newRow("option software") << QByteArray() << OptionalRequest(Request::Software) << "auto" << unknown
                                         << Backend::Software << false << false << "--renderer software";
        // An explicit "auto" differs from no option at all: it sets "opengl" aside and makes the
        // renderer string matter again. The reason then starts with "--renderer auto:" instead of
        // "auto:".
        QTest::newRow("option auto undoes the setting")
            << QByteArray() << OptionalRequest(Request::Auto) << "opengl" << OptionalText(gpu) << Backend::OpenGl << true << true
            << "--renderer auto: OpenGL here is \"" + gpu + "\"";
        QTest::newRow("environment software over option")
            << QByteArray("software") << OptionalRequest(Request::OpenGl) << "opengl" << OptionalText(gpu) << Backend::Environment
            << false << false << "QT_QUICK_BACKEND=software";
        // Backend::Environment stands for whatever the variable names, so it does not tell by
        // itself whether contexts are shared: here "opengl" gives true, in the row above
        // "software" gives false.
        QTest::newRow("environment opengl over setting on llvmpipe")
            << QByteArray(" opengl ") << none << "software" << OptionalText(llvmpipe) << Backend::Environment << false << true
            << "QT_QUICK_BACKEND=opengl";
        // Two blanks trim to nothing, so the setting decides: "auto" with llvmpipe gives Software.
        QTest::newRow("blank environment is unset")
            << QByteArray("  ") << none << "auto" << OptionalText(llvmpipe) << Backend::Software << true << false
            << "auto: OpenGL here is \"" + llvmpipe + "\", a software rasteriser";
    }
    // Asks in the order a start needs: first whether the renderer string matters, which is
    // answered without it, then the decision, then the sharing. For "auto" on llvmpipe that is
    // true, Software, false.
    void decision()
    {
        QFETCH(QByteArray, env);
        QFETCH(OptionalRequest, option);
        QFETCH(QString, setting);
        QFETCH(OptionalText, glRenderer);
        QFETCH(Backend, backend);
        QFETCH(bool, needsRenderer);
        QFETCH(bool, shares);
        QFETCH(QString, why);
        QCOMPARE(renderer::needsRenderer(env, option, setting), needsRenderer);
        // sharesOpenGlContexts() below gets the variable as well as this decision's backend,
        // because Backend::Environment leaves the answer to the variable's value.
        const renderer::Decision decision = renderer::decide(env, option, setting, glRenderer);
        QCOMPARE(decision.backend, backend);
        QCOMPARE(decision.why, why);
        QCOMPARE(renderer::sharesOpenGlContexts(env, decision.backend), shares);
    }

    // The strings Mesa and the other systems' software renderers report,
    // beside GPUs whose names come close.
    void softwareRasterisers_data()
    {
        // The false rows matter as much as the true ones: a GPU taken for a software renderer
        // would lose OpenGL under "auto".
        QTest::addColumn<QString>("glRenderer");
        QTest::addColumn<bool>("software");
        QTest::newRow("llvmpipe") << llvmpipe << true;
        QTest::newRow("llvmpipe, old Mesa") << "Gallium 0.4 on llvmpipe (LLVM 3.4, 256 bits)" << true;
        QTest::newRow("softpipe") << "softpipe" << true;
        QTest::newRow("classic swrast") << "Software Rasterizer" << true;
        QTest::newRow("swrast by name") << "swrast" << true;
        // "SWR" counts as a word of its own; the "Answr 9000" row below has the same letters
        // inside a word and must not match.
        QTest::newRow("OpenSWR") << "SWR (LLVM 11.0.1, 256 bits)" << true;
        // The software renderer's name may sit inside another driver's brackets, so looking at the
        // start of the string is not enough.
        QTest::newRow("zink on lavapipe") << "zink (llvmpipe (LLVM 15.0.6, 256 bits))" << true;
        QTest::newRow("Windows GDI") << "GDI Generic" << true;
        QTest::newRow("Windows WARP") << "D3D12 (Microsoft Basic Render Driver)" << true;
        QTest::newRow("Apple") << "Apple Software Renderer" << true;
        QTest::newRow("AMD") << gpu << false;
        QTest::newRow("Intel") << "Mesa Intel(R) UHD Graphics 620 (KBL GT2)" << false;
        QTest::newRow("NVIDIA") << "NVIDIA GeForce GTX 1080/PCIe/SSE2" << false;
        QTest::newRow("virgl (the host's GPU)") << "virgl (AMD Radeon RX 6600)" << false;
        // A bare "LLVM" in the string does not make it a software renderer.
        QTest::newRow("VMware SVGA") << "SVGA3D; build: RELEASE;  LLVM;" << false;
        QTest::newRow("letters inside a word") << "Answr 9000" << false;
        // An empty name is not counted as software, in line with the decision rows where a failed
        // probe keeps OpenGL.
        QTest::newRow("empty") << "" << false;
    }
    void softwareRasterisers()
    {
        QFETCH(QString, glRenderer);
        QFETCH(bool, software);
        QCOMPARE(renderer::isSoftwareRasteriser(glRenderer), software);
    }

    // Case and surrounding white space are ignored, but the name must be complete. Other text
    // gives no value rather than Auto, so a caller can tell a wrong name from a chosen "auto".
    void requests_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<OptionalRequest>("request");
        QTest::newRow("auto") << "auto" << OptionalRequest(Request::Auto);
        QTest::newRow("OpenGL") << "OpenGL" << OptionalRequest(Request::OpenGl);
        QTest::newRow("software, blanks") << " software\n" << OptionalRequest(Request::Software);
        QTest::newRow("gl is not a name") << "gl" << OptionalRequest();
        QTest::newRow("empty") << "" << OptionalRequest();
    }
    void requests()
    {
        QFETCH(QString, text);
        QFETCH(OptionalRequest, request);
        QCOMPARE(renderer::parseRequest(text), request);
        // Names must survive the round trip: what requestName() writes, parseRequest() has to read
        // back as the same request. Rows without a request have no value to name and skip this.
        if (request)
            QCOMPARE(renderer::parseRequest(renderer::requestName(*request)), request);
    }

    // A cached answer counts only for the same display and GL settings.
    void displayKeys_data()
    {
        // The key is the platform, a blank and its display, followed by the GL variables that are
        // set, each as NAME=value. A change in any of these gives another key, so an answer stored
        // under the old one is not found.
        QTest::addColumn<QString>("platformArgument");
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("key");
        QTest::newRow("X default") << QString() << QStringList { "DISPLAY=:0" } << "xcb :0";
        QTest::newRow("remote X") << QString() << QStringList { "DISPLAY=localhost:10.0" } << "xcb localhost:10.0";
        // The first platform of the list counts, and it also picks the display variable: wayland
        // reads WAYLAND_DISPLAY and leaves DISPLAY=:0 out of the key.
        QTest::newRow("platform variable") << QString()
                                           << QStringList { "QT_QPA_PLATFORM=wayland;xcb", "DISPLAY=:0",
                                                            "WAYLAND_DISPLAY=wayland-0" }
                                           << "wayland wayland-0";
        // The argument wins over the variable, and its options after the colon are dropped:
        // "xcb:nomitshm" becomes "xcb", which goes with DISPLAY.
        QTest::newRow("argument over variable")
            << "xcb:nomitshm" << QStringList { "QT_QPA_PLATFORM=wayland", "DISPLAY=:1" } << "xcb :1";
        QTest::newRow("Mesa forced to software")
            << QString() << QStringList { "DISPLAY=:0", "LIBGL_ALWAYS_SOFTWARE=1" } << "xcb :0 LIBGL_ALWAYS_SOFTWARE=1";
        QTest::newRow("GL integration") << QString() << QStringList { "DISPLAY=:0", "QT_XCB_GL_INTEGRATION=xcb_egl" }
                                        << "xcb :0 QT_XCB_GL_INTEGRATION=xcb_egl";
    }
    void displayKeys()
    {
        QFETCH(QString, platformArgument);
        QFETCH(QStringList, environment);
        QFETCH(QString, key);
        // The map outlives each row. Without this, QT_QPA_PLATFORM from an earlier row would still
        // choose the platform in the next.
        fakeEnvironment().clear();
        // Splits at the first equals sign only: the name is the part before it, the value all the
        // rest, even if that holds another one.
        for (const QString& entry : environment)
            fakeEnvironment().insert(entry.section('=', 0, 0).toLatin1(), entry.section('=', 1).toLatin1());
        QCOMPARE(renderer::displayKey(platformArgument, &fakeEnv), key);
    }
};

// Creates no application object; the rules under test get what they need through their arguments.
QTEST_APPLESS_MAIN(TestRendererChoice)

#include "tst_renderer_choice.moc"
