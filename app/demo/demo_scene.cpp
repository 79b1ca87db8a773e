/*
 * Builds a small sea scene entirely in code and can run it in a window of its own. RunDemoScene
 * opens the host first, then BuildDemoScene fills the active scene and passes the wake's particle
 * system to BuildDemoUi, which ties it to a button and a slider through a controller component.
 * During the frame loop one component rocks the ship, carrying its child objects along, while the
 * panel's callbacks start, stop or thin out the particles. DemoPanelRect repeats the panel's
 * placement in pixels, so its numbers must change together with those in BuildDemoUi.
 */
#include "demo/demo_scene.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/host/host.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace portolan {
namespace {

// Rocks the ship gently so every frame differs.
class DemoBob final : public Component {
public:
    // Rest position, taken once in Start; a position set on the object later is overwritten by the
    // next Update.
    Vector3 basePosition;
    void Start() override { basePosition = transform().position(); }
    void Update() override {
        const float t = float(Time::TimeSinceStart());
        // The offset is added to the rest position, not to the current one, so the ship never
        // drifts: it stays within 0.25 above or below and completes a heave in about 4.8 s (2π /
        // 1.3).
        transform().SetPosition(basePosition + Vector3{0, 0.25f * std::sin(1.3f * t), 0});
        // Pitch and roll run at other rates than the heave, so the motion does not visibly repeat.
        // The angles are absolute, which holds the yaw at 0.
        transform().SetEulerAngles({1.0f * std::sin(1.1f * t), 0, 2.0f * std::sin(0.9f * t)});
    }
};

// The panel's behaviour: the button starts and stops the wake, the slider sets its strength.
class DemoPanelController final : public Component {
public:
    Ref<ParticleSystem> wake;
    Ref<Button> button;
    Ref<Slider> slider;
    Ref<Text> buttonLabel;
    Ref<Text> caption;

    void Start() override {
        button->onClick.Subscribe([this](int) { ToggleWake(); });
        slider->onValueChanged.Subscribe([this](float v) { SetStrength(v); });
        // The slider got its value before anything was subscribed, so it is applied once by hand.
        // At 0.6 the rate becomes 20 + 48 = 68 and the caption reads 60%.
        SetStrength(slider->value());
    }

private:
    void ToggleWake() {
        // Without a particle system the press does nothing and the label keeps its text.
        if (!wake) return;
        if (wake->isEmitting())
            wake->Stop();
        else
            wake->Play();
        // Read back after the switch, so the label names what the next press will do.
        buttonLabel->SetText(wake->isEmitting() ? "Stop wake" : "Set sail");
    }
    void SetStrength(float v) {
        // Maps 0..1 to 20..100 particles per second. Even at 0 some wake remains; only the button
        // stops it.
        if (wake) wake->emission.rateOverTime = 20.0f + 80.0f * v;
        // Adding 0.5 before the cut to int rounds to the nearest percent: 0.567 gives 57.2, shown
        // as 57.
        caption->SetText("Wake strength " + std::to_string(int(v * 100.0f + 0.5f)) + "%");
    }
};

// The position runs from the anchor point in the parent to the box's pivot, with y upwards. With
// both at {0, 1}, {24, -24} puts the top-left corner 24 right of and 24 below the parent's.
GameObject* UiBox(const std::string& name, GameObject& parent, Vector2 anchor, Vector2 position, Vector2 size,
                  Vector2 pivot) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetFixed(anchor, position, size, pivot);
    return go;
}

Image* AddImage(GameObject& go, const Color& c) {
    Image* image = go.AddComponent<Image>();
    image->color = c;
    return image;
}

// The text sits on a child stretched over the parent, so the parent's box decides its area and
// only the left edge is inset.
Text* AddLabel(GameObject& parent, const std::string& name, const std::string& text, const Color& c, TextAnchor align,
               float leftPadding) {
    GameObject* go = CreateUiObject(name, parent);
    RectTransform::Of(*go).SetStretch(leftPadding, 0, 0, 0);
    Text* label = go->AddComponent<Text>();
    label->SetText(text);
    label->fontSize = 20;
    label->color = c;
    label->alignment = align;
    label->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
    return label;
}

// A panel in the top-left corner: title bar, caption, button and slider from the UI toolkit.
void BuildDemoUi(ParticleSystem* wake) {
    GameObject* canvasObject = CreateUiObject("DemoCanvas");
    canvasObject->AddComponent<Canvas>();
    GameObject* panel = UiBox("Panel", *canvasObject, {0, 1}, {24, -24}, {380, 190}, {0, 1});
    AddImage(*panel, Color(0.06f, 0.10f, 0.18f, 0.88f));

    // Measured down from the top of the 190 high panel, the rows are: title 0 to 40, caption 50 to
    // 80, button 90 to 130, slider 154 to 170. The last two are anchored at the bottom, so a new
    // panel height moves them relative to the first two.
    GameObject* bar = UiBox("TitleBar", *panel, {0, 1}, {0, 0}, {380, 40}, {0, 1});
    AddImage(*bar, Color(0.92f, 0.55f, 0.12f, 1.0f));
    AddLabel(*bar, "Title", "Portolan engine demo", Color(0.05f, 0.05f, 0.1f), TextAnchor::MiddleLeft, 14);

    GameObject* captionBox = UiBox("Caption", *panel, {0, 1}, {0, -50}, {380, 30}, {0, 1});
    Text* caption = AddLabel(*captionBox, "CaptionText", "", Color(0.9f, 0.93f, 1.0f), TextAnchor::MiddleLeft, 14);

    GameObject* buttonObject = UiBox("SetSailButton", *panel, {0, 0}, {14, 60}, {150, 40}, {0, 0});
    AddImage(*buttonObject, Color(0.16f, 0.62f, 0.34f, 1));
    Button* button = buttonObject->AddComponent<Button>();
    // This first text assumes the wake is already emitting; the controller rewrites it only on a
    // press.
    Text* buttonLabel = AddLabel(*buttonObject, "Label", "Stop wake", Color::White(), TextAnchor::MiddleCenter, 0);

    GameObject* sliderObject = UiBox("WakeSlider", *panel, {0, 0}, {14, 20}, {352, 16}, {0, 0});
    AddImage(*sliderObject, Color(0.35f, 0.4f, 0.5f, 1));
    Slider* slider = sliderObject->AddComponent<Slider>();
    GameObject* fillArea = CreateUiObject("Fill Area", *sliderObject);
    RectTransform::Of(*fillArea).SetStretch();
    GameObject* fill = CreateUiObject("Fill", *fillArea);
    RectTransform::Of(*fill).SetStretch();
    AddImage(*fill, Color(0.3f, 0.7f, 1.0f, 1));
    GameObject* handleArea = CreateUiObject("Handle Slide Area", *sliderObject);
    // Negative insets make this area larger than the track, so the handle stands out beyond it.
    RectTransform::Of(*handleArea).SetStretch(0, -4, 0, -4);
    GameObject* handle = CreateUiObject("Handle", *handleArea);
    RectTransform& handleRect = RectTransform::Of(*handle);
    // The anchors span the full height of the area, so the height follows the parent and only the
    // width of 16 is fixed.
    handleRect.SetAnchors({0, 0}, {0, 1});
    handleRect.SetSizeDelta({16, 0});
    AddImage(*handle, Color::White());
    slider->SetFillRect(&RectTransform::Of(*fill));
    slider->SetHandleRect(&handleRect);
    slider->SetValueWithoutNotify(0.6f);

    // The controller's Start uses the button, slider and caption without checking them, so they
    // must be filled in before it runs.
    auto* controller = panel->AddComponent<DemoPanelController>();
    controller->wake = wake;
    controller->button = button;
    controller->slider = slider;
    controller->buttonLabel = buttonLabel;
    controller->caption = caption;
}

GameObject* MeshObject(const std::string& name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                       Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

// A grid whose cells are a few metres near the ship and grow towards the horizon: waves stay
// smooth up close without paying for fine cells far away.
std::shared_ptr<Mesh> SeaMesh() {
    constexpr float kHalf = 700.0f;
    auto mesh = Mesh::CreateGrid(2.0f, 2.0f, 90, 90);
    for (Vector3& v : mesh->vertices) {
        // Expects grid coordinates from -1 to 1. The linear part sets the cell size in the middle
        // and the cubic part stretches the rim: with 90 cells a side they grow from about 4 to
        // about 38 units. The curve rises throughout, so vertices keep their order and no cell
        // folds over, and u = 1 lands exactly on kHalf.
        auto warp = [](float u) { return kHalf * (0.25f * u + 0.75f * u * u * u); };
        v = {warp(v.x), 0, warp(v.z)};
    }
    mesh->SetName("Sea");
    // The vertices were edited in place, so the mesh has to be told that its data changed.
    mesh->MarkChanged();
    return mesh;
}

} // namespace

// The panel hangs from the top while this rectangle counts from the bottom, hence the subtraction:
// a height of 720 gives 720 - 24 - 190 = 506. It holds while one canvas unit is one pixel; the
// width plays no part because the panel keeps to the left edge.
void DemoPanelRect(int screenWidth, int screenHeight, int (&rect)[4]) {
    (void)screenWidth;
    rect[0] = 24;
    rect[1] = screenHeight - 24 - 190;
    rect[2] = 380;
    rect[3] = 190;
}

void BuildDemoScene() {
    // Scene-wide look: a procedural sky whose horizon matches the fog, so the sea fades into it.
    auto sky = Material::Load("Skybox")->Clone();
    // The tints go on a clone, which leaves the loaded material as it was.
    sky->SetColor("_SkyTopColor", Color(0.10f, 0.30f, 0.70f));
    sky->SetColor("_SkyMidColor", Color(0.35f, 0.58f, 0.88f));
    sky->SetColor("_SkyEquatorColor", Color(0.78f, 0.85f, 0.92f));
    sky->SetColor("_GroundColor", Color(0.30f, 0.34f, 0.38f));
    sky->SetColor("_SunTint", Color(1.0f, 0.92f, 0.75f));
    sky->SetFloat("_SunSize", 0.05f);
    sky->SetFloat("_SkyExponent", 2.0f);
    RenderSettings::skybox = sky;
    RenderSettings::ambientLight = Color(0.36f, 0.40f, 0.48f);
    RenderSettings::fog = true;
    // Must stay equal to _SkyEquatorColor above, or the far sea shows as a band against the sky.
    RenderSettings::fogColor = Color(0.78f, 0.85f, 0.92f);
    RenderSettings::fogStartDistance = 60.0f;
    // Full fog has to come before the sea ends: its nearest edge is about 668 from the camera, so
    // the rim stays hidden.
    RenderSettings::fogEndDistance = 520.0f;

    GameObject* sun = GameObject::Create("Sun");
    Light* light = sun->AddComponent<Light>();
    light->color = Color(1.0f, 0.96f, 0.88f);
    light->intensity = 1.1f;
    sun->transform().SetEulerAngles({45, 60, 0});
    RenderSettings::sun = light;

    GameObject* camObject = GameObject::Create("Main Camera");
    camObject->SetTag("MainCamera");
    Camera* camera = camObject->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->nearClipPlane = 0.5f;
    // Reaches past the farthest corner of the sea, roughly 1024 away.
    camera->farClipPlane = 1200;
    camObject->transform().SetPosition({-16, 9, -32});
    // Works from the current position, so the camera must be placed first.
    camObject->transform().LookAt({0, 3, 4});

    auto water = Material::Create("Portolan/Water");
    water->SetColor("_Color", Color(0.04f, 0.22f, 0.38f));
    water->SetColor("_HorizonColor", Color(0.55f, 0.72f, 0.85f));
    water->SetFloat("_WaveHeight", 0.35f);
    MeshObject("Sea", SeaMesh(), water);

    auto hull = Material::Create("Portolan/Lit");
    hull->SetColor("_Color", Color(0.78f, 0.12f, 0.10f));
    GameObject* ship = MeshObject("Ship", Mesh::CreateBox({6, 4, 24}), hull);
    // The hull is 4 high and centred here, so it reaches from -0.8 to 3.2 and its bottom stays
    // under the flat sea level through the 0.25 heave.
    ship->transform().SetPosition({0, 1.2f, 0});
    ship->AddComponent<DemoBob>();
    auto paint = Material::Create("Portolan/Lit");
    paint->SetColor("_Color", Color(0.92f, 0.92f, 0.88f));
    GameObject* bridge = MeshObject("Bridge", Mesh::CreateBox({5, 3, 5}), paint, &ship->transform());
    // Local to the ship: half the hull (2) plus half the bridge (1.5) makes 3.5, so the bridge
    // stands right on the deck.
    bridge->transform().SetLocalPosition({0, 3.5f, -7});

    GameObject* wakeObject = GameObject::Create("Wake", &ship->transform());
    wakeObject->transform().SetLocalPosition(
        {0, -0.3f, -12.5f}); // above the wave crests: billboards cut by the sea show hard edges
    // Turns the emitter round so that the particles leave astern; it sits 0.5 behind the stern at
    // z = -12.
    wakeObject->transform().SetLocalEulerAngles({0, 180, 0});
    ParticleSystem* wake = wakeObject->AddComponent<ParticleSystem>();
    wake->main.startLifetime = {2.5f, 3.2f};
    wake->main.startSpeed = {3.0f, 4.5f};
    wake->main.startSize = {0.7f, 1.1f};
    wake->main.startColor = Color(1, 1, 1, 0.85f);
    // Enough for full strength: 100 per second living at most 3.2 s makes about 320.
    wake->main.maxParticles = 600;
    // Particles already released stay where they are in the world instead of rocking with the
    // ship.
    wake->main.simulationSpace = ParticleSystemSimulationSpace::World;
    // Holds only until the panel's controller starts and puts the slider's rate in its place.
    wake->emission.rateOverTime = 90;
    wake->shape.shapeType = ParticleSystemShapeType::Cone;
    wake->shape.angle = 18;
    wake->shape.radius = 2.0f;
    wake->sizeOverLifetime.enabled = true;
    wake->sizeOverLifetime.size = {{0, 1}, {1, 3.0f}};
    wake->colorOverLifetime.enabled = true;
    wake->colorOverLifetime.color = {{0, Color(1, 1, 1, 1)}, {0.7f, Color(1, 1, 1, 0.6f)}, {1, Color(1, 1, 1, 0)}};

    GameObject* routeObject = GameObject::Create("Route");
    LineRenderer* route = routeObject->AddComponent<LineRenderer>();
    // World positions on an object without a parent, so the line stays still while the ship bobs.
    // It begins 1 unit ahead of the bow at z = 12.
    route->SetPositions({{0, 1.2f, 13}, {3, 1.2f, 30}, {10, 1.2f, 50}, {22, 1.2f, 70}, {38, 1.2f, 90}});
    route->SetWidth(1.2f, 3.0f);
    route->SetColors(Color(1.0f, 0.85f, 0.1f, 1), Color(1.0f, 0.85f, 0.1f, 0.6f));

    GameObject* title = GameObject::Create("Title");
    TextMesh* text = title->AddComponent<TextMesh>();
    text->text = "PORTOLAN";
    text->fontSize = 40;
    text->characterSize = 0.9f;
    text->anchor = TextAnchor::MiddleCenter;
    text->alignment = TextAlignment::Center;
    text->color = Color(1.0f, 0.82f, 0.15f);
    // Set before the rotation, which is worked out from it once and does not follow later camera
    // moves.
    title->transform().SetPosition({0, 12.5f, 6});
    // Face the camera: text reads correctly when looked at along its +z.
    title->transform().SetRotation(
        Quaternion::LookRotation(title->transform().position() - camObject->transform().position()));

    BuildDemoUi(wake);
}

int RunDemoScene(const DemoSceneOptions& options) {
    HostOptions ho;
    ho.title = "Portolan demo scene";
    ho.width = options.windowWidth;
    ho.height = options.windowHeight;
    ho.fullscreen = options.fullscreen;
    ho.vsync = options.frames < 0; // counted runs go as fast as they can
    ho.audio = false;
    auto host = OpenDesktopHost(ho);
    if (!host) return 1;
    BuildDemoScene();
    FrameLoop loop;
    loop.frames = options.frames;
    host->RunFrames(loop);
    // Taken while the host is still open, after the loop has ended, so it shows the last frame. A
    // failed capture turns the whole run into exit code 1.
    if (!options.screenshotPath.empty() && !Renderer::CaptureScreenshot(options.screenshotPath)) return 1;
    return 0;
}

} // namespace portolan
