/*
 * Builds the map popup's widget tree in code and registers that builder as the popup's template.
 * The builder adds the MapPopup component first, reads the map size and scale from it, and stores
 * the created widgets and sprites back in its fields. The map picture hangs under a zoom node
 * inside a clipped window, and the route lines and the boat are children of the picture, so they
 * move and scale with it. The title, legend and buttons hang from the popup's root, outside the
 * window's clipping.
 */
#include <iterator>

#include "cameras/camera_input.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "ui/assets_loader_manager.h"
#include "ui/hud/hud_icons.h"
#include "ui/map/map_popup.h"
#include "ui/map/map_route_line.h"
#include "ui/my_button.h"
#include "ui/radar/radar_pictures.h"
#include "ui/screen_templates.h"

namespace portolan {
namespace {

constexpr Color kMapTitleInk(0.12f, 0.14f, 0.2f, 1);

// Adds a picture of fixed size that ignores the pointer, so touches on the map or the boat fall
// through to the gesture area beneath. `anchor` is a fraction of the parent and `at` the offset
// from that point.
Image* MapPicture(GameObject& parent, const std::string& name, const Sprite& sprite, Vector2 anchor, Vector2 at,
                  Vector2 size) {
    GameObject* object = CreateUiObject(name, parent);
    RectTransform::Of(*object).SetFixed(anchor, at, size);
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->raycastTarget = false;
    return image;
}

// Adds a route line stretched over the map picture, so that its points share the picture's frame
// and follow its scale. It starts inactive and without points, so it has to be both filled and
// activated before it shows.
MapRouteLine* Line(GameObject& picture, const std::string& name, float width, float dash, const Color& color) {
    GameObject* object = CreateUiObject(name, picture);
    RectTransform::Of(*object).SetStretch();
    auto* line = object->AddComponent<MapRouteLine>();
    line->width = width;
    line->dash = dash;
    line->color = color;
    line->raycastTarget = false;
    object->SetActive(false);
    return line;
}

void BuildMapPopup(GameObject& root) {
    ScreenTemplates::SetupPopupRoot(root, {1760, 920});
    auto* popup = root.AddComponent<MapPopup>();

    popup->selectStartPortText =
        ScreenTemplates::AddLabel(root, "SelectStartPortText", {0.5f, 1}, {0, -48}, {1400, 64}, "", 44, kMapTitleInk);

    GameObject* window = CreateUiObject("MapWindow", root);
    // The window's top stays 100 under the popup's; the legend takes the band below it.
    RectTransform::Of(*window).SetFixed({0.5f, 0.5f}, {0, 50}, MapPopup::kWindowSize);
    window->AddComponent<RectMask>();
    auto* sea = window->AddComponent<Image>();
    sea->color = Color(0.1f, 0.3f, 0.5f, 1);
    sea->raycastTarget = false;
    popup->scrollRect = &RectTransform::Of(*window);

    // The gesture area under the labels: drags and pinches anywhere on the map.
    GameObject* gestures = CreateUiObject(CameraInput::rotateZoomCameraButton, *window);
    RectTransform::Of(*gestures).SetStretch();
    // Invisible through its zero alpha, but still needed: it is the surface that takes the touches
    // for the button. Screens tell buttons apart by object name, hence the name shared with
    // CameraInput.
    auto* area = gestures->AddComponent<Image>();
    area->color = Color(0, 0, 0, 0);
    gestures->AddComponent<MyButton>()->SetTargetGraphic(area);

    GameObject* zoom = CreateUiObject("ZoomMap", *window);
    // A node of no size at the window's centre: scaling or turning it works about that point, and
    // children anchored at one half are placed from it.
    RectTransform::Of(*zoom).SetFixed({0.5f, 0.5f}, {0, 0}, {0, 0});
    Image* picture = MapPicture(*zoom, "ScrollRectMap", RadarPictures::MapPicture(), {0.5f, 0.5f}, {0, 0},
                                {popup->mapWidth, popup->mapHeight});
    picture->gameObject().transform().SetLocalScale(Vector3(popup->scale, popup->scale, 1));
    popup->zoomMap = zoom;
    popup->scrollRectMap = &picture->gameObject();
    // Later siblings draw on top: the solid sea route lies lowest, the dashed line over it and the
    // boat over both. Widths and dashes are in the picture's own units, so popup->scale enlarges
    // or shrinks them too.
    popup->seaRouteLine = Line(picture->gameObject(), "SeaRoute", 7, 0, Color(1.0f, 0.55f, 0.1f, 0.95f));
    popup->lineRenderer = Line(picture->gameObject(), "RouteLine", 3, 14, Color(1, 1, 1, 0.7f));
    Image* boat =
        MapPicture(picture->gameObject(), "PlayerBoat", RadarPictures::ShipMarker(), {0.5f, 0.5f}, {0, 0}, {24, 48});
    popup->playerBoat = &boat->gameObject();

    popup->normalTagSprite = RadarPictures::Tag();
    popup->destinationTagSprite = RadarPictures::DestinationTag();
    popup->normalPinSprite = RadarPictures::PortPin();
    popup->destinationPinSprite = RadarPictures::DestinationPin();
    popup->normalOilRigSprite = RadarPictures::OilRigPin();
    popup->destinationOilRigSprite = RadarPictures::DestinationOilRigPin();

    // Legend, in the popup's bottom band left of the play button, off the map so that it covers
    // no label: the title over two columns of symbols.
    GameObject* legend = CreateUiObject("Legend", root);
    // Reaches from x 40 to 700. The play button, 320 wide and centred on a popup 1760 wide, begins
    // at 720, so a wider legend would soon run under it.
    RectTransform::Of(*legend).SetFixed({0, 0}, {40, 12}, {660, 176}, {0, 0});
    auto* plate = legend->AddComponent<Image>();
    plate->sprite = HudIcons::PanelSprite();
    plate->type = Image::Type::Sliced;
    plate->raycastTarget = false;
    popup->legendText =
        ScreenTemplates::AddLabel(*legend, "LegendText", {0, 1}, {330, -26}, {620, 36}, "", 26, HudIcons::Brass());
    // The order counts: the row position below is worked out from the index, with the ship and the
    // ports at 0 to 2 and the rigs at 3 and 4.
    const struct {
        LegendSymbol symbol;
        const Sprite* sprite;
        Vector2 size;
    } rows[] = {
        {LegendSymbol::Player, &RadarPictures::ShipMarker(), {12, 24}},
        {LegendSymbol::DestinationPort, &RadarPictures::DestinationPin(), {22, 22}},
        {LegendSymbol::OtherPorts, &RadarPictures::PortPin(), {22, 22}},
        {LegendSymbol::DestinationOilRig, &RadarPictures::DestinationOilRigPin(), {22, 22}},
        {LegendSymbol::OtherOilRigs, &RadarPictures::OilRigPin(), {22, 22}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Ports in the left column, rigs in the right.
        const bool rig =
            rows[i].symbol == LegendSymbol::DestinationOilRig || rows[i].symbol == LegendSymbol::OtherOilRigs;
        const float x = rig ? 350.0f : 28.0f;
        // Rows are 38 apart, and the rigs start again from the top: index 4 gives -66 - 38 * 1 =
        // -104, level with index 1 in the left column. An entry added before the rigs would need
        // the 3 changed.
        const float y = -66 - 38 * float(rig ? i - 3 : i);
        MapPicture(*legend, "Symbol", *rows[i].sprite, {0, 1}, {x, y}, rows[i].size);
        // The label is placed by its centre: 16 clears the symbol and 140 is half the label's
        // width. In the left column it spans x 44 to 324, which ends before the right column's
        // symbols around 350.
        Text* text =
            ScreenTemplates::AddLabel(*legend, "Row", {0, 1}, {x + 16 + 140, y}, {280, 34}, "", 22, HudIcons::Ink());
        text->alignment = TextAnchor::MiddleLeft;
        // The longer languages shrink to one line rather than wrap out of the plate.
        text->resizeTextForBestFit = true;
        text->resizeTextMinSize = 14;
        text->resizeTextMaxSize = 22;
        // Symbol and text are kept together, so a row's wording can be chosen by its symbol
        // instead of its index.
        popup->legendRows.push_back({rows[i].symbol, text});
    }

    MyButton* close =
        ScreenTemplates::AddButton(root, "CloseButton", {1, 1}, {-56, -56}, {84, 84}, "X", Color(0.45f, 0.2f, 0.2f, 1));
    popup->closeButton = &close->gameObject();
    MyButton* play =
        ScreenTemplates::AddButton(root, "PlayButton", {0.5f, 0}, {0, 48}, {320, 72}, "", Color(0.2f, 0.55f, 0.3f, 1));
    popup->playButton = &play->gameObject();
    // Without a child of this name, playText stays unset.
    if (Transform* label = play->transform().Find("Label")) popup->playText = label->gameObject().GetComponent<Text>();
}

} // namespace

void MapPopup::RegisterTemplate() {
    // The key is the popups path followed by the popup's name, so a lookup has to join the same
    // two parts.
    Resources::RegisterTemplate(std::string(AssetsLoaderManager::kPopupsPath) +
                                    std::string(ToString(PopupNames::MapPopup)),
                                [](GameObject& root) { BuildMapPopup(root); });
}

} // namespace portolan
