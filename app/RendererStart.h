#pragma once

#include "app/RendererChoice.h"

#include <optional>

class QQuickWindow;

// The renderer chosen at start, before the first window exists, from the
// rules of RendererChoice. Finding which OpenGL renderer this display has
// needs the GL driver, which stays mapped once loaded (llvmpipe: some 50 MB
// resident), so it is asked in a short child process of the same executable
// (ProbeOption), with a bounded wait: a hung driver delays the start by at
// most probeTimeoutMs and leaves Qt's default, OpenGL. The answer is kept in
// a small file of the cache folder (cacheFilePath()) under the display it was
// found for (renderer::displayKey), so a normal start runs no child. It is
// not kept in "Ampliq.ini": that is the user's file, which the program
// writes only when the user changes something (rewriting it would also drop
// the comments of the seed it was copied from). A cached answer is kept
// fresh: drawing with OpenGL, the window's own context names the renderer
// for nothing; drawing with the software scene graph because of a cached
// software rasteriser, a child probes again in the background once the
// window is up, and its answer applies at the next start (a GPU driver
// installed since).
namespace RendererStart {

// The hidden option every program that calls choose() answers first.
inline constexpr char ProbeOption[] = "--probe-gl-renderer";
// The line the probe prints before the renderer's name.
inline constexpr char ProbeAnswer[] = "GL_RENDERER ";
inline constexpr int probeTimeoutMs = 10000;

// When argv holds ProbeOption: makes an OpenGL context on an offscreen
// surface, prints ProbeAnswer and GL_RENDERER, and returns the exit code.
std::optional<int> runProbeIfAsked(int argc, char** argv);

// --renderer of this run, set by the command line before choose().
void setRequested(std::optional<renderer::Request> request);

// Before the application object: reads the setting and the cache from the
// store's file, probes when the rule needs a renderer that is not cached,
// sets the scene graph backend and logs what was chosen and why.
void choose(int argc, char** argv);

// The decision of choose(); Qt's own default before it was called.
renderer::Decision decision();
bool chosen();
// For AA_ShareOpenGLContexts.
bool sharesOpenGlContexts();

// The probe's cache: "renderer-probe.ini" in the generic cache folder's
// "Ampliq" (readable before the application object names the program).
QString cacheFilePath();

// Once the main window exists: stores a fresh probe's answer and keeps the
// cache fresh as described above. Does nothing when choose() was not called
// (tests that build the application object themselves).
void started(QQuickWindow* window);

} // namespace RendererStart
