#pragma once

namespace portolan {

class Scene;

/// The sailing scene's own objects: the world map (land, its collider on "Map", ports' ground,
/// bots and sea life), the interface canvas (unless the scene already has one) and the sailing
/// controller "LevelManager".
void BuildSailingSceneContent(Scene& scene);

/// Registers the templates the sailing scene loads (ship engines, in-game console, tilt
/// calibration) and adds the content to the game's scene "Game"; when no scene of that name is
/// registered (tools, tests), registers one of just this content.
void RegisterSailingScene();

} // namespace portolan
