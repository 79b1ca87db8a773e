/*
 * Turns the enabled cameras, renderables and overlay sources into one frame on a backend, and can
 * skip or reuse work while the scene is held. EndFrame calls Render, which prepares the
 * renderables, lets each active camera cull, sort and draw them, then puts the overlays on top;
 * the window is swapped only if something was drawn. While held, the kept scene stands in for the
 * cameras as long as their matrices match those recorded with it. The hold, scale, redraw and
 * profiling switches are process-wide, whereas the kept views and shown overlays belong to the
 * renderer. Screenshots go through the same Render path.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <iterator>

#include <stb/stb_image_write.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "platform/render/frustum.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderable.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"
#include "platform/render/window.h"

namespace portolan {

std::unique_ptr<RenderBackend> CreateGlRenderBackend(); // gl_backend.cpp

namespace {

Renderer* g_instance = nullptr;

// The list is created on first use, so a source can register before any renderer exists. It holds
// plain pointers and owns nothing: a source has to be removed before it is destroyed.
std::vector<OverlaySource*>& OverlaySources() {
    static std::vector<OverlaySource*> sources;
    return sources;
}

} // namespace

Renderer::Renderer(std::unique_ptr<RenderBackend> backend, Window* window, int width, int height)
    : backend_(std::move(backend)), window_(window), width_(width), height_(height) {
    if (g_instance) Log::Warning("A second renderer was created; the newest one takes over");
    g_instance = this;
    Camera::SetScreenSize(width_, height_);
}

Renderer::~Renderer() {
    // An older renderer destroyed after a newer one took over must not clear the newer one's
    // registration.
    if (g_instance == this) g_instance = nullptr;
}

std::unique_ptr<Renderer> Renderer::CreateHeadless(int width, int height) {
    return std::unique_ptr<Renderer>(new Renderer(std::make_unique<NullRenderBackend>(), nullptr, width, height));
}

std::unique_ptr<Renderer> Renderer::CreateForWindow(Window& window) {
    auto backend = CreateGlRenderBackend();
    if (!backend) return nullptr;
    return std::unique_ptr<Renderer>(
        new Renderer(std::move(backend), &window, window.drawableWidth(), window.drawableHeight()));
}

Renderer* Renderer::Instance() {
    return g_instance;
}

void Renderer::SetHeadlessSize(int width, int height) {
    // With a window the size is read from its drawable area at every Render, so a size set here
    // would not last.
    if (window_) return;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Camera::SetScreenSize(width_, height_);
}

void Renderer::AddOverlaySource(OverlaySource* source) {
    auto& s = OverlaySources();
    // Null and repeated sources are ignored; a duplicate would be built and drawn twice. The order
    // of adding is the order of drawing, so later sources land on top.
    if (source && std::find(s.begin(), s.end(), source) == s.end()) s.push_back(source);
}

void Renderer::RemoveOverlaySource(OverlaySource* source) {
    std::erase(OverlaySources(), source);
}

namespace {
float g_renderScale = 1.0f;
bool g_profiling = false;
bool g_sceneHeld = false;
bool g_redrawNextFrame = false;

double NowMilliseconds() {
    // The steady clock does not jump when the system time is changed, so differences between two
    // readings stay usable as durations.
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

void Renderer::SetProfiling(bool on) {
    g_profiling = on;
}

const char* Renderer::PassName(Pass pass) {
    // Indexed by the value of Pass: a pass added or moved in the enum needs its name at the same
    // position here.
    static const char* const kNames[] = {"sky", "water", "land", "opaque", "transparent", "particles", "upscale", "ui"};
    return pass < Pass::Count ? kNames[size_t(pass)] : "?";
}

// Sorts a draw into a statistics bucket; it has no influence on drawing order. The shader program
// is tested first, so water on the land layer still counts as water. A negative landLayer_ turns
// the land test off, and the rest splits at queue 2500, the same limit RenderCamera uses for its
// two lists.
Renderer::Pass Renderer::PassOf(const DrawItem& item) const {
    const ShaderProgram program = item.material->shader()->program();
    if (program == ShaderProgram::Water) return Pass::Water;
    if (program == ShaderProgram::Particle) return Pass::Particles;
    if (landLayer_ >= 0 && item.owner && item.owner->gameObject().layer() == landLayer_) return Pass::Land;
    return item.queue < 2500 ? Pass::Opaque : Pass::Transparent;
}

// Charges the time since the previous mark to the given pass and restarts the clock: a mark at
// 10.0 ms followed by one at 12.5 adds 2.5. The wait comes first because the GPU works behind the
// CPU, and without it only the time to send the commands would be measured. Every stretch of work
// therefore needs its mark before the next one begins.
void Renderer::MarkPass(Pass pass) {
    if (!g_profiling) return;
    backend_->Finish();
    const double now = NowMilliseconds();
    stats_.passMilliseconds[size_t(pass)] += now - passClock_;
    passClock_ = now;
}

void Renderer::SetSceneHeld(bool held) {
    g_sceneHeld = held;
}

bool Renderer::SceneHeld() {
    return g_sceneHeld;
}

void Renderer::RedrawNextFrame() {
    g_redrawNextFrame = true;
}

void Renderer::SetRenderScale(float scale) {
    // The finite test comes first because clamping lets NaN through. A scale of 0.1 becomes 0.25,
    // 3 becomes 1, and NaN or infinity gives full size.
    g_renderScale = std::isfinite(scale) ? std::clamp(scale, 0.25f, 1.0f) : 1.0f;
}

float Renderer::RenderScale() {
    return g_renderScale;
}

void Renderer::AfterUpdate() {
    const float dt = Time::DeltaTime();
    for (ParticleSystem* ps : ParticleSystem::All())
        ps->Simulate(dt);
}

// Drops what refers to the old scene: the draw order holds pointers to its renderables, and the
// kept picture and shown overlays no longer apply. With frameRendered_ cleared, ReadPixels fails
// until the next Render. Render scale and profiling are left as they were.
void Renderer::OnReset() {
    RenderSettings::Reset();
    frameRendered_ = false;
    drawOrder_.clear();
    g_sceneHeld = false;
    sceneKept_ = false;
    shownOverlays_.clear();
}

void Renderer::EndFrame() {
    Render();
    // After a skipped frame the back buffer holds nothing new, so swapping could replace the right
    // picture with an older one.
    if (window_ && !frameUnchanged_) {
        window_->SwapBuffers();
        shown_ = true;
    }
}

// Draws one frame in one of three ways. With a held scene whose overlays are unchanged it returns
// before touching the backend; with changed overlays it puts the kept scene back and draws only
// the overlays; otherwise it draws everything. The statistics are cleared first, so a skipped
// frame reports zeros.
void Renderer::Render() {
    if (window_) {
        width_ = std::max(1, window_->drawableWidth());
        height_ = std::max(1, window_->drawableHeight());
    }
    Camera::SetScreenSize(width_, height_);
    stats_ = {};
    frameUnchanged_ = false;
    // A camera that moved while the scene was held (the ship put elsewhere behind a popup) needs
    // the scene drawn again.
    const bool held = g_sceneHeld && sceneKept_ && frameRendered_ && KeptViewsStand();
    // The comparison runs only when skipping is allowed. A requested redraw leaves the overlays to
    // be built further down, without comparing, so the frame is sure to be drawn.
    const bool overlaysBuilt = held && !g_redrawNextFrame;
    if (overlaysBuilt && !BuildOverlays(true)) {
        frameUnchanged_ = true;
        return;
    }
    g_redrawNextFrame = false;
    landLayer_ = Physics::NameToLayer("Map");
    backend_->SetSceneScale(g_renderScale);
    backend_->BeginFrame(width_, height_);
    if (g_profiling) {
        backend_->Finish();
        // Starts the clock after earlier GPU work has drained, so the first pass is not charged
        // for it.
        passClock_ = NowMilliseconds();
    }
    // The backend can refuse, as when the kept picture does not fit the frame's size; the cameras
    // then draw as usual and a fresh copy is kept below.
    if (!held || !backend_->DrawKeptScene()) {
        RenderScene();
        MarkPass(Pass::Opaque); // a camera that drew nothing after its clear
        backend_->ResolveScene();
        MarkPass(Pass::Upscale);
        // KeepScene copies the resolved picture, so it has to follow ResolveScene and come before
        // the overlays, which would otherwise be baked into the copy. Without a hold it is not
        // called and sceneKept_ turns false.
        sceneKept_ = g_sceneHeld && backend_->KeepScene();
        if (sceneKept_) KeptViewsStand(true);
    }
    // Skipped when the comparison above already filled the lists; building again would only repeat
    // the sources' work.
    if (!overlaysBuilt) BuildOverlays(false);
    stats_.gl = backend_->counts(); // the scene's, before the overlays bind their own
    DrawOverlays();
    backend_->EndFrame();
    frameRendered_ = true;
    shown_ = false;
}

// Stores or checks a view and a projection matrix for each active camera, in pairs: two cameras
// fill slots 0 to 3. When checking, it stops at the first difference. The comparison is bitwise,
// so a tiny change already counts as movement and costs no more than a redraw.
bool Renderer::KeptViewsStand(bool record) {
    size_t i = 0;
    bool same = true;
    for (Camera* camera : Camera::allCameras()) {
        if (!camera->isActiveAndEnabled()) continue;
        const Matrix4x4 view = camera->worldToCameraMatrix(), projection = camera->projectionMatrix();
        if (record) {
            if (keptViews_.size() < i + 2) keptViews_.resize(i + 2);
            keptViews_[i] = view;
            keptViews_[i + 1] = projection;
        } else if (i + 2 > keptViewCount_ || std::memcmp(&keptViews_[i], &view, sizeof view) != 0 ||
                   std::memcmp(&keptViews_[i + 1], &projection, sizeof projection) != 0) {
            same = false;
            break;
        }
        i += 2;
    }
    // The array only grows, so the count tells how many slots are valid. It also catches a camera
    // switched off since: one pair now against two recorded gives 2 and 4, and the views no longer
    // stand.
    if (record) keptViewCount_ = i;
    return same && i == keptViewCount_;
}

// Prepares all renderables once, gathers the lighting, then runs the cameras in order of depth.
// Preparation comes first because every camera reads the same matrices and bounds, and visible_ is
// cleared here so that a draw by any camera can set it.
void Renderer::RenderScene() {
    for (Renderable* r : Renderable::All()) {
        if (!r) continue; // disabled while the frame is being prepared
        r->visible_ = false;
        r->PrepareForRender();
    }

    FrameLighting lighting;
    if (Light* light = Light::Active()) {
        lighting.lightDirection = light->direction().Normalized();
        lighting.lightColor = light->color * light->intensity;
    } else {
        lighting.lightColor = Color::Black();
    }
    lighting.ambient = RenderSettings::ambientLight;
    lighting.fog = RenderSettings::fog;
    lighting.fogColor = RenderSettings::fogColor;
    lighting.fogStart = RenderSettings::fogStartDistance;
    // Keeps the fog's end beyond its start: a start of 50 with an end of 20 gives 50.01, so the
    // range is neither zero nor reversed.
    lighting.fogEnd = std::max(RenderSettings::fogEndDistance, RenderSettings::fogStartDistance + 0.01f);
    lighting.time = float(Time::TimeSinceStart());

    // A copy is sorted, so the cameras' own list keeps its order. Lower depth draws first, and
    // equal depths stay in list order.
    cameras_.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    // Insertion sort: stable like std::stable_sort, without its temporary buffer.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    drawOrder_.clear();
    for (Camera* camera : cameras_) {
        if (!camera->isActiveAndEnabled()) continue;
        RenderCamera(*camera, lighting);
        ++stats_.cameras;
    }
}

// Culls and sorts the renderables for one camera, then draws the opaque list, the sky and the
// transparent list. RenderScene must have prepared them already, because matrices and bounds are
// only read here. The draw items point into the renderables and materials and are used up within
// this call.
void Renderer::RenderCamera(Camera& camera, const FrameLighting& lighting) {
    CameraView view;
    view.view = camera.worldToCameraMatrix();
    view.projection = camera.projectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.position = camera.transform().position();
    // The rect holds shares of the frame: a left edge of 0.5 at a width of 1280 starts at pixel
    // 640.
    view.viewport[0] = int(camera.rect[0] * float(width_));
    view.viewport[1] = int(camera.rect[1] * float(height_));
    view.viewport[2] = camera.pixelWidth();
    view.viewport[3] = camera.pixelHeight();
    view.clearFlags = camera.clearFlags;
    view.background = camera.backgroundColor;
    // Without a sky material the camera clears to its background colour. This also guarantees that
    // the skybox is set wherever the flags still say Skybox further down.
    if (view.clearFlags == CameraClearFlags::Skybox && !RenderSettings::skybox)
        view.clearFlags = CameraClearFlags::SolidColor;
    if (view.clearFlags == CameraClearFlags::Skybox) view.sky = RenderSettings::skybox.get();
    backend_->BeginCamera(view, lighting);

    const Frustum frustum = Frustum::FromClip(view.viewProjection);
    opaque_.clear();
    transparent_.clear();
    const auto& all = Renderable::All();
    for (size_t i = 0; i < all.size(); ++i) {
        Renderable* r = all[i];
        if (!r) continue;
        const Mesh* mesh = r->GetRenderMesh();
        if (!mesh || mesh->indices.empty()) continue;
        int layer = r->gameObject().layer();
        // The range is tested before the shift, since shifting a 32-bit value by a negative count
        // or by 32 and more is undefined. Layer 5 tests bit value 32 of the mask. An object leaves
        // at the first test it fails, so it raises just one of the cull counters per camera.
        if (layer < 0 || layer > 31 || !(camera.cullingMask & (1u << layer))) {
            ++stats_.culledByLayer;
            continue;
        }
        float distance = Vector3::Distance(view.position, r->boundsCenter());
        if (!camera.IsWithinCullDistance(layer, distance)) {
            ++stats_.culledByDistance;
            continue;
        }
        if (frustum.SphereOutside(r->boundsCenter(), r->boundsRadius())) {
            ++stats_.culledByFrustum;
            continue;
        }
        // Calling material() fills the first slot with the default shader's material. After it the
        // list has at least one entry, which the index below relies on.
        if (r->sharedMaterials().empty() || !r->sharedMaterial()) r->material();
        const auto& mats = r->sharedMaterials();
        for (int s = 0; s < mesh->subMeshCount(); ++s) {
            // Submeshes beyond the last slot share it: with three submeshes and two materials,
            // submesh 2 uses slot 1.
            const Material* mat = mats[size_t(std::min(s, int(mats.size()) - 1))].get();
            if (!mat) continue;
            DrawItem item;
            item.mesh = mesh;
            item.subMesh = s;
            item.material = mat;
            item.model = &r->renderMatrix;
            item.owner = r;
            item.distance = distance;
            item.queue = mat->renderQueue();
            // All() was compacted before this loop, so the position still reflects the order of
            // enabling.
            item.order = uint32_t(i);
            (item.queue < 2500 ? opaque_ : transparent_).push_back(item);
        }
    }
    // Opaque: by queue, then by shader, then nearest first so the depth test spares the pixels
    // behind; the material breaks ties so that draws sharing one stay together.
    std::sort(opaque_.begin(), opaque_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // The pointers' order means nothing in itself; it only brings equal shaders together to
        // save program changes.
        if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.material != b.material) return a.material < b.material;
        return a.order < b.order;
    });
    std::sort(transparent_.begin(), transparent_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Farthest first, the reverse of the opaque list, because blending needs what lies behind
        // to be there already.
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    });
    const Material* lastMaterial = nullptr;
    const Shader* lastShader = nullptr;
    for (const auto* pass : {&opaque_, &transparent_}) {
        // The sky goes behind the opaque pass, so the depth test spares every pixel already covered.
        if (pass == &transparent_ && view.clearFlags == CameraClearFlags::Skybox) {
            MarkPass(Pass::Opaque); // whatever the camera's start cost
            backend_->DrawSky(*RenderSettings::skybox);
            MarkPass(Pass::Sky);
            // The sky counts in its pass but not in drawCalls or triangles, so the passes can add
            // up to more than drawCalls.
            ++stats_.drawsByPass[size_t(Pass::Sky)];
        }
        for (const DrawItem& item : *pass) {
            backend_->Draw(item);
            const Pass kind = PassOf(item);
            MarkPass(kind);
            ++stats_.drawsByPass[size_t(kind)];
            stats_.triangles += item.mesh->GetSubMesh(item.subMesh).indexCount / 3;
            // Compared with the previous draw in either list, so the first draw of each camera
            // counts as a change.
            if (item.material != lastMaterial) ++stats_.materialChanges;
            if (item.material->shader() != lastShader) ++stats_.shaderChanges;
            lastMaterial = item.material;
            lastShader = item.material->shader();
            ++stats_.drawCalls;
            const_cast<Renderable*>(item.owner)->visible_ = true;
            // Several submeshes drawn in a row leave one entry. An owner returns to the list when
            // another was drawn in between, or when a later camera draws it again.
            if (drawOrder_.empty() || drawOrder_.back() != item.owner) drawOrder_.push_back(item.owner);
        }
    }
}

namespace {
bool SameOverlay(const DrawList2D& a, const DrawList2D& b) {
    // Sizes are compared first, so the byte comparison and the loop below stay within both lists.
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices || a.commands.size() != b.commands.size())
        return false;
    if (!a.vertices.empty() &&
        std::memcmp(a.vertices.data(), b.vertices.data(), a.vertices.size() * sizeof(DrawVertex2D)) != 0)
        return false;
    for (size_t i = 0; i < a.commands.size(); ++i) {
        const DrawCommand2D &x = a.commands[i], &y = b.commands[i];
        // The clip rectangle counts only when clipping is on; leftover values in an unclipped
        // command do not force a redraw.
        if (x.texture != y.texture || x.firstIndex != y.firstIndex || x.indexCount != y.indexCount ||
            x.clip != y.clip || x.alphaTexture != y.alphaTexture ||
            (x.clip && !std::equal(std::begin(x.clipRect), std::end(x.clipRect), std::begin(y.clipRect))))
            return false;
    }
    return true;
}
} // namespace

// Lets every source rebuild its list and tells whether the frame must be drawn. False comes back
// only during a hold, when lists and texture versions match what was last shown. On a change, or
// without comparing, the new state is recorded as shown.
bool Renderer::BuildOverlays(bool compare) {
    auto& sources = OverlaySources();
    if (overlayLists_.size() < sources.size()) overlayLists_.resize(sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        overlayLists_[i].Clear();
        sources[i]->BuildOverlay(overlayLists_[i], width_, height_);
    }
    // Only a held scene compares; the frame that starts the hold keeps what it shows.
    if (!g_sceneHeld) return true;
    bool changed = !compare || shownOverlays_.size() != sources.size();
    // Runs across all sources in the order the versions were recorded. Commands without a texture
    // take no slot: textures A, none, B in one source and C in the next use slots 0, 1 and 2.
    size_t texture = 0;
    for (size_t i = 0; i < sources.size() && !changed; ++i) {
        changed = !SameOverlay(overlayLists_[i], shownOverlays_[i]);
        // A texture drawn again may have been written meanwhile (a glyph atlas, a picture).
        for (const DrawCommand2D& cmd : overlayLists_[i].commands)
            if (cmd.texture && !changed)
                changed = texture >= shownTextureVersions_.size() ||
                          shownTextureVersions_[texture++] != cmd.texture->version();
    }
    if (!changed) return false;
    shownOverlays_.resize(sources.size());
    shownTextureVersions_.clear();
    for (size_t i = 0; i < sources.size(); ++i) {
        const DrawList2D& list = overlayLists_[i];
        DrawList2D& shown = shownOverlays_[i];
        // Copied instead of swapped, because DrawOverlays still needs the built lists; assigning
        // can reuse the storage of earlier frames.
        shown.vertices.assign(list.vertices.begin(), list.vertices.end());
        shown.indices.assign(list.indices.begin(), list.indices.end());
        shown.commands.assign(list.commands.begin(), list.commands.end());
        for (const DrawCommand2D& cmd : list.commands)
            if (cmd.texture) shownTextureVersions_.push_back(cmd.texture->version());
    }
    return true;
}

void Renderer::DrawOverlays() {
    // Both limits are needed: the lists can outnumber the sources after a removal, and a source
    // added since the build has no list yet.
    for (size_t i = 0; i < OverlaySources().size() && i < overlayLists_.size(); ++i) {
        const DrawList2D& list = overlayLists_[i];
        stats_.overlayCommands += int(list.commands.size());
        stats_.drawsByPass[size_t(Pass::Ui)] += int(list.commands.size());
        backend_->DrawOverlay(list, width_, height_);
    }
    MarkPass(Pass::Ui);
}

bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    if (!frameRendered_) return false;
    if (shown_) {
        // The frame went straight into the back buffer, which the swap gave away. Nothing has moved
        // since, so drawing it again (without showing it) gives the same picture.
        const Stats shownStats = stats_;
        g_redrawNextFrame = true; // a held scene would otherwise skip a frame with the same overlays
        Render();
        // The extra drawing should not show in the numbers, so those of the displayed frame are
        // put back. Render has cleared shown_, so another read before the next swap needs no
        // redraw.
        stats_ = shownStats;
    }
    return backend_->ReadLastFrame(rgba, width, height);
}

bool Renderer::CaptureScreenshot(const std::string& path) {
    Renderer* r = g_instance;
    if (!r) {
        Log::Error("Screenshot not taken: no renderer is running (" + path + ")");
        return false;
    }
    if (r->headless()) {
        Log::Warning("Screenshot not taken: a headless run draws no picture (" + path + ")");
        return false;
    }
    static std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!r->ReadPixels(pixels, w, h)) {
        Log::Error("Screenshot not taken: no frame has been rendered yet (" + path + ")");
        return false;
    }
    // Four bytes per pixel without padding make a row w * 4 bytes: 5120 for a width of 1280.
    if (!stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4)) {
        Log::Error("Screenshot not written: cannot write " + path);
        return false;
    }
    Log::Info("Screenshot written: " + path + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
    return true;
}

} // namespace portolan
