#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "support/headless_engine.h"

namespace portolan::testing {

/// An empty engine, a UI system fed only by injected input and a 1280 x 720 window.
class UiTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        ui.SetReadInput(false);
        ui.SetScreenSize(1280, 720);
    }
    void TearDown() override {
        Engine::RemoveSystem(&ui);
        HeadlessEngineTest::TearDown();
    }

    /// A canvas scaled from a 1280 x 720 design.
    Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0, float match = 0.5f) {
        GameObject* go = CreateUiObject(name);
        auto* scaler = go->AddComponent<CanvasScaler>();
        scaler->referenceResolution = {1280, 720};
        scaler->matchWidthOrHeight = match;
        auto* canvas = go->AddComponent<Canvas>();
        canvas->SetSortingOrder(sortingOrder);
        return canvas;
    }

public:
    /// A fixed box centred on `center` (canvas units from the parent's lower-left corner).
    static GameObject* Box(const std::string& name, GameObject& parent, Vector2 center, Vector2 size) {
        GameObject* go = CreateUiObject(name, parent);
        RectTransform::Of(*go).SetFixed({0, 0}, center, size);
        return go;
    }
    static GameObject* Box(const std::string& name, Component& parent, Vector2 center, Vector2 size) {
        return Box(name, parent.gameObject(), center, size);
    }
    /// A box with an image and a button.
    static Button* MakeButton(const std::string& name, GameObject& parent, Vector2 center, Vector2 size = {100, 100}) {
        GameObject* go = Box(name, parent, center, size);
        go->AddComponent<Image>();
        return go->AddComponent<Button>();
    }
    static Button* MakeButton(const std::string& name, Component& parent, Vector2 center, Vector2 size = {100, 100}) {
        return MakeButton(name, parent.gameObject(), center, size);
    }

protected:
    /// Records every event of a button as "down:-1", "up:3", "click:3".
    struct ButtonLog {
        std::vector<std::string> events;
        void Attach(Button& b, const std::string& prefix = "") {
            b.onPointerDown.Subscribe(
                [this, prefix](int id) { events.push_back(prefix + "down:" + std::to_string(id)); });
            b.onPointerUp.Subscribe([this, prefix](int id) { events.push_back(prefix + "up:" + std::to_string(id)); });
            b.onClick.Subscribe([this, prefix](int id) { events.push_back(prefix + "click:" + std::to_string(id)); });
        }
    };

    void Tap(int id, Vector2 at) {
        ui.PointerDown(id, at);
        ui.PointerUp(id, at);
    }

    UiSystem ui;
};

} // namespace portolan::testing
