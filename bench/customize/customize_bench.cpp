// Cost of one colour-picker drag step in the paint editor: the pointer moves, the picker turns
// it into a colour and the ship model's body material and its small parts take it, all before
// the frame ends. Along the hue bar the picker also repaints its square.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "harbor/boat_visual.h"
#include "harbor/customize/customize_paint_interface.h"
#include "harbor/harbor_manager.h"
#include "harbor/harbor_stage.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/color_picker.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "state/game_status_tracker.h"

using namespace portolan;

namespace {

// Shared body of both benchmarks. It builds the harbor stage and a paint screen, presses the
// pointer once, then times nothing but pointer moves; no engine frame runs inside the loop.
void Drag(benchmark::State& state, bool alongHue) {
    Log::SetConsoleEnabled(false);
    Engine::Reset();
    UiSystem ui;
    ui.SetReadInput(false);
    ui.SetScreenSize(1920, 1080);
    SceneManager::RegisterScene("Harbor", [](Scene& scene) { BuildHarborStage(scene); });
    SceneManager::LoadSceneNow("Harbor");
    GameObject::Create("GameManager")->AddComponent<GameStatusTracker>();
    // The harbor manager and its ship are looked up only after these frames have run.
    for (int i = 0; i < 4; ++i)
        Engine::RunFrame(1.0f / 60);
    HarborManager* harbor = HarborManager::Instance();
    if (!harbor || !harbor->GetBoatVisual()) {
        state.SkipWithError("no ship on the harbor berth");
        return;
    }

    GameObject* canvas = CreateUiObject("InterfaceCanvas");
    canvas->AddComponent<CanvasScaler>()->referenceResolution = {1920, 1080};
    canvas->AddComponent<Canvas>();
    GameObject* pickerObject = CreateUiObject("ColorPicker", *canvas);
    RectTransform::Of(*pickerObject).SetFixed({0.5f, 0.5f}, {0, 0}, {600, 420});
    auto* picker = pickerObject->AddComponent<ColorPicker>();
    auto* paint = canvas->AddComponent<CustomizePaintInterface>();
    // The picker must be set before the next frame and EnableButtons, which both run with it in
    // place.
    paint->colorPicker = picker;
    Engine::RunFrame(1.0f / 60);
    paint->EnableButtons();
    // The drag points below come from screen rectangles, so the layout has to be current first.
    ui.UpdateLayout();

    const UiRect area = alongHue ? picker->hueBar()->screenRect() : picker->square()->screenRect();
    const Vector2 start{area.x + area.width * 0.5f, area.y + 2};
    ui.PointerDown(-1, start);
    // Held by reference across the whole drag, so the final check sees a new colour only if this
    // same material object was changed.
    const Material& hull = *harbor->GetBoatVisual()->bodyColor->materials()[0];
    int step = 0;
    for (auto _ : state) {
        // Steps run 1 to 199, then 0, and repeat. At step 50, f is 0.25: along the hue bar y is a
        // quarter of the way and x stays centred; in the square x is at 25% and y at 75% of the
        // area, a diagonal that changes both coordinates.
        step = (step + 1) % 200;
        const float f = float(step) / 200.0f;
        const Vector2 at = alongHue ? Vector2{start.x, area.y + area.height * f}
                                    : Vector2{area.x + area.width * f, area.y + area.height * (1 - f)};
        ui.PointerMove(-1, at);
        benchmark::DoNotOptimize(hull.color());
    }
    // Without this check, a drag that never reached the ship would still report a time, and a
    // misleadingly short one.
    if (!(hull.color() == picker->color())) state.SkipWithError("the hull did not take the picked colour");
    ui.PointerUp(-1, start);
    Engine::Reset();
}

void BM_PickerDragInTheSquare(benchmark::State& state) {
    Drag(state, false);
}
void BM_PickerDragAlongTheHue(benchmark::State& state) {
    Drag(state, true);
}
BENCHMARK(BM_PickerDragInTheSquare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PickerDragAlongTheHue)->Unit(benchmark::kMicrosecond);

} // namespace
