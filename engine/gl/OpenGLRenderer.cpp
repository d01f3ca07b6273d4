/*
 * Runs a frame from the main camera to the finished picture. The constructor wires the passes
 * together and settles once whether drawing can happen at all; onEndFrame then clears, draws the
 * scene if there is a camera, and lays the screen UI over it. World and UI quads pile up in the
 * shared quads_ and reach the framebuffer when it is flushed, so a flush has to come before each
 * depth state change and at the frame's end.
 */
#include "engine/gl/OpenGLRenderer.h"

#include "engine/camera/Camera.h"
#include "engine/gl/SceneView.h"
#include "engine/render/RenderList.h"
#include "engine/scene/World.h"
#include "engine/screen/Screen.h"

namespace engine {

// Members are built in the header's declaration order, so font_, quads_, cache_ and glyphs_ must
// stay declared ahead of the passes that take them.
OpenGLRenderer::OpenGLRenderer(World& world, const FontAtlas::Files& fonts)
    : font_(fonts),
      cache_(font_),
      glyphs_(font_),
      meshes_(cache_),
      worldQuads_(quads_, cache_, glyphs_),
      ui_(quads_, cache_, glyphs_) {
    for (const std::string* problem : {&meshes_.problem(), &quads_.problem()}) {
        if (!problem->empty()) {
            world.log().error("OpenGLRenderer: " + *problem + " (needs an OpenGL 3.3 context)");
        }
    }
    if (!font_.problem().empty()) {
        world.log().error("OpenGLRenderer: " + font_.problem() + "; texts are not drawn");
    }
    for (const std::string& fallback : font_.fallbacks()) {
        world.log().error("OpenGLRenderer: " + fallback);
    }
    // A font problem is logged but does not count here: the frame still draws without texts.
    ready_ = meshes_.problem().empty() && quads_.problem().empty();
    quads_.setFontTexture(cache_.fontTexture());
}

void OpenGLRenderer::onEndFrame(World& world) {
    // Reset before the early return, so a frame that draws nothing reports 0 for both.
    drawCallsLastFrame_ = 0;
    vertexUploadsLastFrame_ = 0;
    if (!ready_) {
        return;
    }
    Screen& screen = Screen::of(world);
    glViewport(0, 0, screen.width(), screen.height());
    Camera* camera = Camera::main(world);
    Color background = camera ? camera->backgroundColor() : Color::black();
    glClearColor(background.r, background.g, background.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    cache_.beginFrame();
    ui_.beginFrame(world);
    // Without a camera the scene is skipped, yet the screen UI still appears, over black.
    int calls = camera != nullptr ? drawScene(world) : 0;
    calls += ui_.addScreen(world);
    // Draws the UI's last run; left queued, it would spill into the next frame.
    calls += quads_.flush();
    cache_.endFrame();
    logTextureProblems(world);
    drawCallsLastFrame_ = calls;
    vertexUploadsLastFrame_ = cache_.vertexUploads();
}

// Every icon of a missing icon font reports the same problem: it is logged once.
void OpenGLRenderer::logTextureProblems(World& world) {
    for (std::string& problem : cache_.takeProblems()) {
        if (loggedProblems_.insert(problem).second) {
            world.log().error("OpenGLRenderer: " + problem +
                              "; textures drawing a glyph from it show their plain shape");
        }
    }
}

std::vector<uint8_t> OpenGLRenderer::readPixels(World& world) const {
    Screen& screen = Screen::of(world);
    std::vector<uint8_t> pixels(static_cast<std::size_t>(screen.width()) * screen.height() * 4);
    glFinish();
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, screen.width(), screen.height(), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Things that write depth first, then the flat things that only test it.
int OpenGLRenderer::drawScene(World& world) {
    // Dereferences the main camera unchecked, so the caller must have found one.
    SceneView view = SceneView::of(*Camera::main(world), Screen::of(world).height());
    RenderList& list = RenderList::of(world);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    int calls = meshes_.draw(view, list.renderers());
    calls += worldQuads_.addParticles(view, list.particleEffects());
    calls += worldQuads_.addTextMeshes(view, list.textMeshes());
    // These quads must write depth, so they are drawn before the mask goes off.
    calls += quads_.flush();
    glDepthMask(GL_FALSE);
    calls += worldQuads_.addSprites(view, list.sprites());
    calls += ui_.addWorldCanvases(world, view);
    calls += quads_.flush();
    // glClear obeys the depth mask too, so leaving it off would keep this frame's depth into the
    // next.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    return calls;
}

}  // namespace engine
