#pragma once
#include <string>

namespace portolan {

/// `portolan --demo-scene [--screenshot FILE] [--frames N] [--window-size WxH]`
struct DemoSceneOptions {
    std::string screenshotPath; // written after the last frame; empty: none
    int frames = -1;            // > 0: that many frames of 1/60 s virtual time; -1: real time until closed
    int windowWidth = 1280;
    int windowHeight = 720;
    bool fullscreen = false;
};

/// Opens a window and shows the engine demo: sky, animated sea, a lit ship-sized box with a wake,
/// a route line, 3D text and a UI panel. Returns the process exit code: 0, or 1 when no display or
/// no OpenGL is available or the screenshot could not be written.
int RunDemoScene(const DemoSceneOptions& options);

/// Builds the demo's objects into the active scene and sets the scene-wide look; also used by the
/// render tests and benchmarks. The objects are named "Main Camera", "Sun", "Sea", "Ship",
/// "Bridge", "Wake", "Route" and "Title"; the UI canvas "DemoCanvas" holds "Panel" with
/// "SetSailButton" (starts and stops the wake) and "WakeSlider" (its strength). A UiSystem must be
/// registered (as engine system and overlay source) for the panel to work and show.
void BuildDemoScene();
/// The panel's rectangle in pixels (origin bottom-left) for a screen of the given size.
void DemoPanelRect(int screenWidth, int screenHeight, int (&rect)[4]);

} // namespace portolan
