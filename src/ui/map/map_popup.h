#pragma once
#include <string>
#include <vector>

#include "common/state_enums.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"
#include "platform/ui/image.h"
#include "ui/generic_popup.h"
#include "ui/radar/radar_manager.h"
#include "world/port_properties.h"

namespace portolan {

class CameraInput;
class MapRouteLine;
class PortNameTag;
class RectTransform;
class Text;
class Transform;

/// The symbols the map's legend explains; each name is also a text id.
enum class LegendSymbol { Player = 0, DestinationPort = 1, OtherPorts = 2, DestinationOilRig = 3, OtherOilRigs = 4 };

struct LegendRow {
    LegendSymbol symbol = LegendSymbol::Player;
    Ref<Text> textDescription;
};

/// The whole sea map. In the sailing scene (opened from the radar, the game paused) it centres on
/// the ship and draws the straight line and the way by sea to the destination; before the first
/// voyage it is the home-port choice: every harbour (no rig) is a button, and the back key is
/// ignored. Pinch or the mouse wheel zoom within [1, 2]; a drag scrolls within the picture.
class MapPopup : public GenericPopup {
public:
    // Set by the template.
    Ref<GameObject> playerBoat, scrollRectMap, zoomMap, closeButton, playButton;
    Ref<Text> playText, selectStartPortText, legendText;
    Sprite normalTagSprite, destinationTagSprite, normalPinSprite, destinationPinSprite, normalOilRigSprite,
        destinationOilRigSprite;
    Color destinationTextColor = Color(0.1f, 0.08f, 0.05f, 1);
    std::vector<LegendRow> legendRows;
    /// The straight line to the destination, and the way by sea the water grid finds.
    Ref<MapRouteLine> lineRenderer, seaRouteLine;
    /// The popup's map window: its size sets the scroll limits.
    Ref<RectTransform> scrollRect;
    Ref<CameraInput> cameraInput;

    // State.
    PortProperties portsProperties;
    int destinationPort = -1;
    Ref<GameObject> destinationPortOnMap;
    Ref<Transform> destinationPortTransform;
    float mapWidth = 4150, mapHeight = 2048;
    float mapXScale = 0, mapYScale = 0;
    Vector2 gridWorldSize{40000, 20000};
    float maxWidth = 0, maxHeight = 0;
    float zoomValue = 1;
    bool initialized = false;
    /// The way by sea in map-picture units, ship first.
    std::vector<Vector2> pathPoints;
    float maxZoomOut = 1, maxZoomIn = 2;
    /// The picture's own scale inside the zoom node.
    float scale = 0.6f;
    float zoomFactorWidth = 0, zoomFactorHeight = 0;
    static constexpr float kOpenZoom = 1.5f;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void PerformClickActionsPopup(GameObject* button, int id) override;
    void BackButtonPresssed() override;
    /// Each button plays its own sound.
    void TapButtonSound() override {}

    /// Whether the map opened over the sailing scene (otherwise it chooses the home port).
    bool InSailingScene() const { return sailing_; }
    /// Pinch amount (fingers together positive) and drag of one frame, as the gestures give them.
    void Zoom(float pinch);
    void Scroll(Vector2 drag);
    /// The scroll limits for the current zoom: x within +-first, y within +-second.
    Vector2 ScrollLimits() const;
    const std::vector<Ref<PortNameTag>>& Tags() const { return tags_; }

    /// The voyage as the map reads it (ship, world map node, berths, ports), set by the sailing
    /// controller while its scene runs.
    static void SetSailingScene(RadarSource source);
    /// The sailing controller's gesture reader, which the map scrolls and zooms with while the
    /// voyage runs; elsewhere the map makes its own.
    static void SetSailingGestures(CameraInput* gestures);
    static void ClearSailingScene();

    /// Registers "Popups/MapPopup".
    static void RegisterTemplate();
    /// The map window, with the legend in the band under it: over the map it hid the labels
    /// beneath it (Tunis, Carrack).
    static constexpr Vector2 kWindowSize{1680, 620};

private:
    void Build();
    void PlacePins();
    void PlaceShip();
    void DrawRoutes();
    Vector2 MapPosition(Vector3 mapRelative) const;
    void ChooseHomePort(AllPorts port);
    void LoadSea();

    RadarSource source_;
    static inline RadarSource sailingScene_;
    static inline bool hasSailingScene_ = false;
    static inline Ref<CameraInput> sailingGestures_;
    bool ownsCameraInput_ = false;
    std::vector<Ref<PortNameTag>> tags_;
    bool leaving_ = false;
    bool sailing_ = false;
};

} // namespace portolan
