#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "platform/ui/image.h"

namespace portolan {

class GameObject;
class Text;
class Transform;
struct PortProperties;

/// What the radar reads of the sailing scene, handed down by the sailing controller. Each query
/// is asked again when it is needed, so a replaced ship or a moved world map is followed.
struct RadarSource {
    const PortProperties* ports = nullptr;
    std::function<Transform*()> ship;
    /// The world map node; it slides under the ship during a speed boost.
    std::function<Transform*()> map;
    /// The berth of a port by its name, or null.
    std::function<Transform*(const std::string&)> berth;
    std::function<bool()> paused;
    /// The job was finished and is being paid: the destination stays as it is.
    std::function<bool()> jobComplete;
};

/// The heading-up radar of the in-game display: the map under the ship turns with its heading,
/// the ports and oil rigs show as pins that neither turn nor scale, an arrow points at the
/// destination's berth while it lies outside the radar, and a label gives the straight distance.
/// Coming within kPortLimit world units of the berth raises onPortLimitReached once per
/// destination. Only the sweep moves every frame; pins, label and arrow refresh ten times a second.
class RadarManager : public Component {
public:
    static inline Event<> onPortLimitReached;

    // Set by the display's template.
    Ref<GameObject> radarScan;
    Ref<GameObject> radarDestination;
    Ref<GameObject> playerOnRadar;
    /// The map picture, moved so that the ship stays in the centre.
    Ref<GameObject> scrollRectMap;
    /// Parent of the map picture: scaled to zoom and turned with the heading.
    Ref<GameObject> zoomMap;
    Ref<Text> distanceToDetinationText;
    Sprite normalPinSprite, destinationPinSprite, normalOilRigSprite, destinationOilRigSprite;
    /// Pins farther than this from the centre are off the radar's disc and hidden.
    float radarRadius = 160;

    // State.
    float mapWidth = 4150, mapHeight = 2048;
    float mapXScale = 0, mapYScale = 0;
    Vector2 gridWorldSize{40000, 20000};
    bool initialized = false;
    float elapsedTimeToRefresh = 0, timeToRefresh = 0.1f;
    float portLimitinKm = 0;
    bool portLimitReached = false;
    /// Last straight distance to the berth, world units / 10.
    float distanceToDestination = 0;
    float zoomVal = 0.5f, minZoomVal = 0.5f, maxZoomVal = 2;

    static constexpr float kPortLimit = 200;
    /// Degrees the sweep turns each second (one turn in three seconds).
    static constexpr float kSweepDegreesPerSecond = -360.0f / 3.0f;

    /// One port on the radar: its map position and the visible pin.
    struct Pin {
        std::string name;
        Vector2 mapPosition;
        /// Where the last refresh put it on the radar, from the centre.
        Vector2 radarPosition;
        bool oilRig = false;
        Ref<GameObject> object;
        Ref<Image> image;
    };

    /// Builds the pins from the ports and starts refreshing; the saved docking mode tells whether
    /// this destination's approach was already handled before a reload.
    void Initialize(RadarSource source);
    /// The display's zoom buttons: +1 or -1, in steps of zoomVal within [minZoomVal, maxZoomVal].
    void ZoomMap(int val);
    /// The job ended or the ship was rescued: the destination pin turns normal again and the next
    /// destination raises the approach event anew.
    void RemoveDestinationImage();
    /// The pins, the map under the ship, the heading, the destination, the arrow and the label.
    void Refresh();

    void Update() override;
    void OnDestroy() override;

    /// The destination's label name: spaces before capitals, upper case, in Chinese only on a
    /// device set to Chinese.
    static std::string DisplayName(const std::string& portName);

    const std::vector<Pin>& Pins() const { return pins_; }
    /// The visible pin of the destination, or null.
    GameObject* DestinationPin() const { return destinationPort_.Get(); }
    Transform* DestinationBerth() const { return destinationPortTransform_.Get(); }
    float ZoomScale() const;
    bool ArrowShown() const;
    /// What the radar reads of the sailing scene, for the sea map opened over it.
    const RadarSource& Source() const { return source_; }

private:
    Vector2 ShipMapPosition(const Transform& ship) const;
    void SetDestination(const std::string& name);
    void ShowDistance(const Transform& ship);
    void SetLabel(const char* text);

    RadarSource source_;
    std::vector<Pin> pins_;
    int destinationIndex_ = -1;
    Ref<GameObject> destinationPort_;
    Ref<Transform> destinationPortTransform_;
    std::string destinationName_;
    std::string displayName_;
    std::string label_;
};

} // namespace portolan
