/*
 * Creates the power-up part of the race HUD and wires it up. Buttons call methods by name on the
 * hub, the trap panel or the manager, while the texts, timers and images made here are stored in
 * the fields those components work with. Elements are added from back to front, with the tutorial
 * last. The manager's references are filled in once the pieces exist, and they have to be there
 * before its Start runs, because Start hides the cube and the deploy button through them.
 */
#include "cars/powerups/power_up_panel.h"

#include <any>
#include <string>

#include "cars/player_manager.h"
#include "cars/powerups/pickup_templates.h"
#include "cars/powerups/power_up_manager.h"
#include "cars/powerups/power_up_pictures.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"
#include "race/hud/power_up_hud.h"

namespace cars {

using engine::Color;
using engine::CreateUiElement;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Canvas units of the 1280 x 720 reference: the deploy button sits above the brake on the right,
// the trap buttons in a column above the steering buttons on the left.
const Vector2 kDeployAt(540.0f, -95.0f);
// Positions are centres measured from the middle of the canvas, so the button's right edge is at
// 540 + 65 = 605, 35 units short of the canvas edge at 640.
constexpr float kDeploySize = 130.0f;
constexpr float kTrapSize = 86.0f;
constexpr float kTrapX = -585.0f;
constexpr float kTrapTopY = 150.0f;
// Centre to centre: the four buttons land at y = 150, 55, -40 and -135, with 95 - 86 = 9 units
// between neighbours.
constexpr float kTrapGap = 95.0f;

Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize, const std::string& text) {
    Text& t = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = TextAnchor::MiddleCenter;
    t.color = Color::white();
    // Labels lie over buttons, so they must let taps through to what is beneath them.
    t.raycastTarget = false;
    t.text = text;
    return t;
}

// One entry of the trap column. The kind picks the icon, is the argument of TrapPress, and decides
// which of the HUD's text and timer fields the button fills.
struct TrapButton {
    const char* name;
    int kind;
};
// Top to bottom.
constexpr TrapButton kTrapButtons[] = {{"Bomb", PlayerManagerScript::kBomb},
                                       {"Ice", PlayerManagerScript::kIceShot},
                                       {"Spikes", PlayerManagerScript::kSpikeTrap},
                                       {"Oil", PlayerManagerScript::kOilSpill}};

void BuildTrapButton(GameObject& panel, Velomark::PowerUpHud& hud, const TrapButton& b, float y, const PowerUpIcons& icons) {
    GameObject& button = CreateUiElement(panel, b.name, Vector2(kTrapX, y), Vector2(kTrapSize, kTrapSize));
    Image& icon = button.AddComponent<Image>();
    icon.sprite = icons[static_cast<size_t>(b.kind)];
    // The any holds a plain int, and std::any_cast needs the exact type, so the receiving end has
    // to take it out as int.
    button.AddComponent<engine::Button>().onClick.AddBinding(hud, "TrapPress", std::any(b.kind));

    GameObject& ringObject = CreateUiElement(button, "CooldownRing", Vector2(0.0f, 0.0f), Vector2(kTrapSize, kTrapSize));
    Image& ring = ringObject.AddComponent<Image>();
    ring.sprite = CooldownRingPicture();
    ring.color = Color(1.0f, 0.85f, 0.2f, 1.0f);
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    // The ring is as large as the button and lies over it, so it would otherwise catch the
    // button's taps.
    ring.raycastTarget = false;
    ringObject.AddComponent<Velomark::Poweruptimer>().img = ring;
    ringObject.SetActive(false);

    // The stock, in a dark corner badge so it reads over the icon.
    GameObject& badge = CreateUiElement(button, "StockBadge", Vector2(28.0f, -28.0f), Vector2(34.0f, 30.0f));
    Image& badgeImage = badge.AddComponent<Image>();
    badgeImage.color = Color(0.0f, 0.0f, 0.0f, 0.75f);
    badgeImage.raycastTarget = false;
    // Same centre and size as the badge, but created after it, so the number is drawn on top.
    Text& stock = Label(button, "StockText", Vector2(28.0f, -28.0f), Vector2(34.0f, 30.0f), 24, "0");
    stock.color = Color::yellow();

    // Oil is the default case. A further kind in kTrapButtons needs a case of its own, or it would
    // overwrite the oil button's text and timer.
    switch (b.kind) {
        case PlayerManagerScript::kBomb: hud.trapBombText = stock; hud.trapBombTimer = ringObject; break;
        case PlayerManagerScript::kIceShot: hud.trapIceText = stock; hud.trapIceTimer = ringObject; break;
        case PlayerManagerScript::kSpikeTrap: hud.trapButtonText = stock; hud.trapBtnTimer = ringObject; break;
        default: hud.trapOilText = stock; hud.trapOilTimer = ringObject; break;
    }
}

GameObject& Cover(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = CreateUiElement(parent, name, Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    // The image keeps its default raycastTarget. BuildPowerUpHud turns that off for Black, so taps
    // are left to Blank.
    o.AddComponent<Image>().color = color;
    return o;
}

}  // namespace

PowerUpHudParts BuildPowerUpHud(GameObject& canvas, PlayerManagerScript& hub, const PowerUpIcons& icons) {
    PowerUpHudParts parts;

    GameObject& deploy = CreateUiElement(canvas, "PowerUpDeploy", kDeployAt, Vector2(kDeploySize, kDeploySize));
    Image& deployImage = deploy.AddComponent<Image>();
    deploy.AddComponent<engine::Button>().onClick.AddBinding(hub, "DeployTrap");
    // The caption's centre is at -65 - 14 = -79 and it is 28 high, so its top edge meets the
    // bottom edge of the button.
    Label(deploy, "Caption", Vector2(0.0f, -kDeploySize * 0.5f - 14.0f), Vector2(160.0f, 28.0f), 22, "USE");
    // Over the road ahead, where the shot goes.
    GameObject& aim = CreateUiElement(deploy, "AimIcon", Vector2(-kDeployAt.x, 150.0f - kDeployAt.y), Vector2(90.0f, 90.0f));
    // The icon's offset is relative to the button, so the button's own position is taken out
    // again: 540 - 540 = 0 across and -95 + 245 = 150 up from the middle of the canvas.
    Image& aimImage = aim.AddComponent<Image>();
    aimImage.sprite = AimIconPicture();
    aimImage.raycastTarget = false;
    // Off until ShowKind meets a kind that is aimed.
    aim.SetActive(false);

    // The cube takes the deploy button's place at 104 units a side; a roll hides the one while it
    // shows the other.
    GameObject& cube = CreateUiElement(canvas, "RandomizorCube", kDeployAt, Vector2(kDeploySize * 0.8f, kDeploySize * 0.8f));
    Image& cubeImage = cube.AddComponent<Image>();
    cubeImage.sprite = QuestionCubePicture();
    cubeImage.raycastTarget = false;
    auto& spin = cube.AddComponent<PickUpSpinner>();
    // Turning about the forward axis keeps the flat picture facing the player; about the default
    // vertical axis it would go edge-on. At 540 degrees per second it makes about three and a half
    // turns in a 2.3 s roll.
    spin.axis = engine::Vector3::forward();
    spin.degreesPerSecond = 540.0f;

    // Centred and as large as the reference canvas, so the trap buttons' offsets can be read as
    // canvas positions.
    GameObject& panel = CreateUiElement(canvas, "TrapButtons", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    auto& traps = panel.AddComponent<Velomark::PowerUpHud>();
    float y = kTrapTopY;
    for (const TrapButton& b : kTrapButtons) {
        BuildTrapButton(panel, traps, b, y, icons);
        y -= kTrapGap;
    }
    // Brought in by Race_UI 3 s after "GO!".
    panel.SetActive(false);

    // Above everything else on the canvas, so a tap anywhere closes it.
    GameObject& tutorial = CreateUiElement(canvas, "PowerUpTutorial", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    // The manager sits on the parent of the overlays, which stays on; only the three children are
    // switched. On one of those it would be switched off together with the overlay.
    auto& manager = tutorial.AddComponent<PowerUpManager>();
    GameObject& black = Cover(tutorial, "Black", Color(0.0f, 0.0f, 0.0f, 0.55f));
    black.GetComponent<Image>()->raycastTarget = false;
    Text& message = Label(tutorial, "Message", Vector2(0.0f, 40.0f), Vector2(900.0f, 200.0f), 38,
                          "You picked up a power-up!\nTap the button on the right to drop it behind you or fire it ahead.");
    // Fully transparent, but created after Black and Message so that it lies over them and
    // receives the tap.
    GameObject& blank = Cover(tutorial, "Blank", Color(0.0f, 0.0f, 0.0f, 0.0f));
    auto& close = blank.AddComponent<engine::Button>();
    close.onClick.AddBinding(manager, "DisableTutoril");
    close.isDefault = true;
    // A child of Blank, so it comes and goes with it and needs no place in the list below.
    Label(blank, "Hint", Vector2(0.0f, -120.0f), Vector2(600.0f, 50.0f), 28, "Tap to go on");
    for (GameObject* o : {&black, &message.gameObject(), &blank}) o->SetActive(false);

    manager.randomizorCube = cube;
    manager.deployButton = deployImage;
    manager.aimIcon = aim;
    manager.black = black;
    manager.blank = blank;
    manager.tutorialmsg = message.gameObject();
    // The same icons as on the trap buttons, so a kind looks alike in both places. Nitro and
    // rocket have no trap button and appear on the deploy button only.
    manager.bombSprite = icons[PlayerManagerScript::kBomb];
    manager.iceCubeSprite = icons[PlayerManagerScript::kIceShot];
    manager.nitroSprite = icons[PlayerManagerScript::kNitro];
    manager.trapSprite = icons[PlayerManagerScript::kSpikeTrap];
    manager.oilSpilSprite = icons[PlayerManagerScript::kOilSpill];
    manager.rocketSprite = icons[PlayerManagerScript::kRocket];

    parts.manager = manager;
    parts.trapButtons = traps;
    parts.panel = panel;
    return parts;
}

}  // namespace cars
