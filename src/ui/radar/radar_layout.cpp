/*
 * Creates the radar's widgets inside a given panel and wires them into a new RadarManager. The
 * map, arrow, ship and sweep sit under a clipping screen node, while the bezel and the distance
 * plate hang from the panel itself, so they are not clipped. The wiring has to be complete before
 * RadarManager::Initialize runs, because that places the pins beside the zoom node and gives them
 * the sprites set here.
 */
#include "ui/radar/radar_layout.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/hud/hud_icons.h"
#include "ui/hud/hud_widgets.h"
#include "ui/radar/radar_manager.h"
#include "ui/radar/radar_pictures.h"

namespace portolan {
namespace {

constexpr float kInset = 12;
// Distance of the arrow's tip from the radar's centre. RadarManager reads it back from the tip's
// position to decide when the arrow shows.
constexpr float kArrowTip = 128;

Image* Picture(GameObject& parent, const std::string& name, const Sprite& sprite, Vector2 size,
               Vector2 position = {0, 0}) {
    GameObject* object = CreateUiObject(name, parent);
    RectTransform::Of(*object).SetFixed({0.5f, 0.5f}, position, size);
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

} // namespace

RadarManager* RadarLayout::Build(GameObject& panel, float size) {
    auto* radar = panel.AddComponent<RadarManager>();
    auto* face = panel.AddComponent<Image>();
    face->sprite = HudIcons::RadarFace();
    face->raycastTarget = false;

    GameObject* screen = CreateUiObject("RadarScreen", panel);
    RectTransform::Of(*screen).SetStretch(kInset, kInset, kInset, kInset);
    screen->AddComponent<RectMask>();

    GameObject* zoom = CreateUiObject("ZoomMap", *screen);
    RectTransform::Of(*zoom).SetFixed({0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* map = Picture(*zoom, "ScrollRectMap", RadarPictures::MapPicture(), {radar->mapWidth, radar->mapHeight});
    map->color = Color(0.8f, 0.92f, 0.86f, 1);

    GameObject* arrow = CreateUiObject("RadarDestination", *screen);
    // The node has no size and sits at the centre, so turning it swings the tip around the radar.
    // The tip must remain its first child, which is the one RadarManager measures.
    RectTransform::Of(*arrow).SetFixed({0.5f, 0.5f}, {0, 0}, {0, 0});
    Picture(*arrow, "ArrowTip", RadarPictures::Arrow(), {34, 34}, {0, kArrowTip});
    arrow->SetActive(false);

    Image* ship = Picture(*screen, "PlayerOnRadar", RadarPictures::ShipMarker(), {16, 32});
    Image* sweep = Picture(*screen, "RadarScan", RadarPictures::Sweep(), {size - 2 * kInset, size - 2 * kInset});

    // Created after the screen, so the frame covers the edge of the map and the sweep.
    Picture(panel, "RadarBezel", RadarPictures::Bezel(), {size, size});
    GameObject* plate = HudWidgets::Panel(panel, "DistancePlate", {0.5f, 0}, {0, -8}, {size, 52}, {0.5f, 1});
    Text* label = HudWidgets::Label(*plate, "DistanceToDestinationText", {0.5f, 0.5f}, {0, 0}, {size - 16, 44}, "-", 28,
                                    HudIcons::Lcd());

    radar->zoomMap = zoom;
    radar->scrollRectMap = &map->gameObject();
    radar->radarDestination = arrow;
    radar->playerOnRadar = &ship->gameObject();
    radar->radarScan = &sweep->gameObject();
    radar->distanceToDetinationText = label;
    radar->normalPinSprite = RadarPictures::PortPin();
    radar->destinationPinSprite = RadarPictures::DestinationPin();
    radar->normalOilRigSprite = RadarPictures::OilRigPin();
    radar->destinationOilRigSprite = RadarPictures::DestinationOilRigPin();
    // Measured from the centre: a panel of 300 gives 150 - 12 - 6 = 132, so pins vanish a little
    // before the clipped edge, which lies at 138.
    radar->radarRadius = size * 0.5f - kInset - 6;
    return radar;
}

} // namespace portolan
