#pragma once

namespace portolan {

class GameObject;

/// The console's templates, made in code: "Interfaces/InGameInterface" and the photo overlays
/// "Interfaces/MakeScreenshot" and "Interfaces/ShareScreenshot". The console is laid out for a
/// 1920 x 1080 design canvas and anchored to the corners, so it keeps to the edges of any window
/// from 4:3 to 21:9.
class HudLayout {
public:
    /// Registers the three templates. Safe to call again.
    static void RegisterTemplates();
    /// Fills `root` with the console and its InGameInterface.
    static void BuildInGameInterface(GameObject& root);
    static void BuildMakeScreenshot(GameObject& root);
    static void BuildShareScreenshot(GameObject& root);

    static constexpr const char* kInterfacePath = "Interfaces/InGameInterface";
    static constexpr const char* kMakeScreenshotPath = "Interfaces/MakeScreenshot";
    static constexpr const char* kShareScreenshotPath = "Interfaces/ShareScreenshot";
};

} // namespace portolan
