#include "content/scenes/menu_scene.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/icons/button_icons.h"
#include "content/icons/icon_painter.h"
#include "content/scenes/menu_garage_models.h"
#include "platform/core/log.h"
#include "content/scenes/menu_garage_stock.h"
#include "frontend/buggy_rotation.h"
#include "frontend/menu_manager.h"
#include "frontend/player_customization.h"
#include "frontend/screen_animations.h"
#include "frontend/update_bar_values.h"
#include "frontend/vehicle_parts_upgrade_menu.h"
#include "platform/ui/ui_tree.h"

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;
using engine::Vector3;
using Velomark::MenuManager;
using Velomark::PlayerCustomization;
using Velomark::UpdateBarValues;
template <class T>
using Ref = engine::Ref<T>;

namespace content {

namespace {

// Canvas units of the 1280 x 720 reference. Elements hang from the edge or corner they belong
// to, so a taller window (4:3) opens space in the middle and crowds nothing.
const Vector2 kTopLeft{0.0f, 1.0f}, kTop{0.5f, 1.0f}, kTopRight{1.0f, 1.0f};
const Vector2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
const Vector2 kBottom{0.5f, 0.0f};

const Color kCard(0.06f, 0.08f, 0.13f, 0.82f);
const Color kTrack(0.0f, 0.0f, 0.0f, 0.55f);
const Color kOrange(0.98f, 0.55f, 0.12f);
const Color kGreen(0.25f, 0.8f, 0.35f);
const Color kBlue(0.16f, 0.42f, 0.85f);
const Color kGold(1.0f, 0.8f, 0.2f);
const Color kMuted(1.0f, 1.0f, 1.0f, 0.75f);

GameObject& Element(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size) {
    GameObject& o = engine::CreateUiElement(parent, name, Vector2(0.0f, 0.0f), size);
    RectTransform& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(anchor, anchor);
    rect.SetAnchoredPosition(at);
    return o;
}

GameObject& Stretched(GameObject& parent, const std::string& name) {
    GameObject& o = engine::CreateUiElement(parent, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    RectTransform& rect = *o.GetComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    return o;
}

Text& Label(GameObject& parent, const std::string& name, Vector2 at, Vector2 size, int fontSize,
            TextAnchor alignment = TextAnchor::MiddleCenter, Color color = Color::white()) {
    Text& t = engine::CreateUiElement(parent, name, at, size).AddComponent<Text>();
    t.fontSize = fontSize;
    t.alignment = alignment;
    t.color = color;
    t.raycastTarget = false;
    t.wrap = false;
    return t;
}

Image& Card(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size, Color color = kCard) {
    Image& i = Element(parent, name, anchor, at, size).AddComponent<Image>();
    i.color = color;
    return i;
}

Button& MakeButton(GameObject& parent, const std::string& name, Vector2 anchor, Vector2 at, Vector2 size, Color color) {
    GameObject& o = Element(parent, name, anchor, at, size);
    o.AddComponent<Image>().color = color;
    return o.AddComponent<Button>();
}

// A gold coin with a rim and a raised middle.
std::shared_ptr<const engine::Sprite> CoinSprite() {
    static const std::shared_ptr<const engine::Sprite> sprite = [] {
        icons::IconPainter p(64);
        p.FillOutlined(icons::Circle({0.5f, 0.5f}, 0.44f), Color(0.95f, 0.7f, 0.12f), Color(0.45f, 0.3f, 0.05f), 0.05f);
        p.Fill(icons::Circle({0.5f, 0.5f}, 0.28f), Color(1.0f, 0.86f, 0.35f));
        p.Fill(icons::Box({0.5f, 0.5f}, {0.06f, 0.16f}, 0.03f), Color(0.8f, 0.55f, 0.08f));
        return engine::Sprite::Create(p.ToTexture("Coin"), "Coin");
    }();
    return sprite;
}

// Four pips for the four upgrades, as many lit as the level.
std::shared_ptr<const engine::Sprite> StageSprite(int level) {
    icons::IconPainter p(128);
    for (int i = 0; i < 4; ++i) {
        const icons::Shape pip = icons::Box({0.14f + 0.24f * float(i), 0.5f}, {0.09f, 0.2f}, 0.04f);
        p.FillOutlined(pip, i < level ? kGold : Color(0.25f, 0.27f, 0.32f), Color(0.0f, 0.0f, 0.0f, 0.8f), 0.02f);
    }
    return engine::Sprite::Create(p.ToTexture("Stage" + std::to_string(level)), "Stage" + std::to_string(level));
}

// A coin and an amount side by side, centred on `at`.
Text& Price(GameObject& parent, const std::string& name, Vector2 at, int fontSize) {
    Image& coin = engine::CreateUiElement(parent, name + "Coin", at + Vector2(-50.0f, 0.0f), Vector2(30.0f, 30.0f)).AddComponent<Image>();
    coin.sprite = CoinSprite();
    coin.raycastTarget = false;
    return Label(parent, name, at + Vector2(22.0f, 0.0f), Vector2(100.0f, 40.0f), fontSize, TextAnchor::MiddleLeft);
}

// An element that slides in with its screen's intro: laid out `offset` away from where it
// belongs, with a mark "<name>_Pos" where it belongs, for the intro to move it to.
GameObject& Mark(GameObject& element, Vector2 offset) {
    RectTransform& rect = *element.GetComponent<RectTransform>();
    GameObject& parent = element.transform().parent()->gameObject();
    GameObject& mark = engine::CreateUiElement(parent, element.name() + "_Pos", Vector2(0.0f, 0.0f), rect.sizeDelta());
    RectTransform& markRect = *mark.GetComponent<RectTransform>();
    markRect.SetAnchors(rect.anchorMin(), rect.anchorMax());
    markRect.SetAnchoredPosition(rect.anchoredPosition());
    rect.SetAnchoredPosition(rect.anchoredPosition() + offset);
    return mark;
}

struct Header {
    Ref<GameObject> title, coins, back;
    Text* coinCount = nullptr;
    Button* backButton = nullptr;
};

Header AddHeader(GameObject& panel, const std::string& title) {
    Header h;
    GameObject& logo = Element(panel, "Title", kTop, Vector2(0.0f, -52.0f), Vector2(500.0f, 70.0f));
    Label(logo, "Text", Vector2(0.0f, 0.0f), Vector2(500.0f, 70.0f), 46).text = title;
    h.title = logo;
    Button& back = MakeButton(panel, "Back", kTopLeft, Vector2(100.0f, -52.0f), Vector2(150.0f, 64.0f), kCard);
    Label(back.gameObject(), "Label", Vector2(0.0f, 0.0f), Vector2(150.0f, 64.0f), 28).text = "BACK";
    h.back = back.gameObject();
    h.backButton = &back;
    Image& pill = Card(panel, "Coins", kTopRight, Vector2(-135.0f, -52.0f), Vector2(230.0f, 64.0f));
    Image& coin = engine::CreateUiElement(pill.gameObject(), "Coin", Vector2(-80.0f, 0.0f), Vector2(44.0f, 44.0f)).AddComponent<Image>();
    coin.sprite = CoinSprite();
    coin.raycastTarget = false;
    h.coinCount = &Label(pill.gameObject(), "Count", Vector2(20.0f, 0.0f), Vector2(150.0f, 60.0f), 32, TextAnchor::MiddleCenter, kGold);
    h.coins = pill.gameObject();
    return h;
}

struct StatRow {
    Image* bar;
    Image* green;
    Text* percent;
};

StatRow AddStat(GameObject& card, const std::string& name, const std::string& title, float y, Color color) {
    StatRow row{};
    Label(card, name + "Title", Vector2(-40.0f, y + 20.0f), Vector2(260.0f, 30.0f), 22, TextAnchor::MiddleLeft, kMuted).text = title;
    row.percent = &Label(card, name + "Percent", Vector2(130.0f, y + 20.0f), Vector2(80.0f, 30.0f), 22, TextAnchor::MiddleRight, kGreen);
    GameObject& track = engine::CreateUiElement(card, name + "Track", Vector2(0.0f, y - 10.0f), Vector2(340.0f, 20.0f));
    track.AddComponent<Image>().color = kTrack;
    // The green preview is drawn first, so the bar covers all of it but the next upgrade's share.
    for (bool green : {true, false}) {
        Image& fill = engine::CreateUiElement(track, name + (green ? "GreenBar" : "Bar"), Vector2(0.0f, 0.0f), Vector2(340.0f, 20.0f))
                          .AddComponent<Image>();
        fill.type = Image::Type::Filled;
        fill.fillMethod = Image::FillMethod::Horizontal;
        fill.color = green ? kGreen : color;
        fill.raycastTarget = false;
        (green ? row.green : row.bar) = &fill;
    }
    return row;
}

// A buy button: "BUY", a coin and the price, which the button hands to its method.
Text& BuyButton(GameObject& group, const std::string& priceName) {
    Button& buy = MakeButton(group, "Buy", Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(270.0f, 84.0f), kOrange);
    Label(buy.gameObject(), "Label", Vector2(-78.0f, 0.0f), Vector2(110.0f, 60.0f), 30).text = "BUY";
    return Price(buy.gameObject(), priceName, Vector2(40.0f, 0.0f), 30);
}

Text& SelectButton(GameObject& group) {
    Button& select = MakeButton(group, "Select", Vector2(0.5f, 0.5f), Vector2(0.0f, 0.0f), Vector2(270.0f, 84.0f), kBlue);
    Text& label = Label(select.gameObject(), "Label", Vector2(0.0f, 0.0f), Vector2(260.0f, 70.0f), 30);
    label.text = "SELECT";
    return label;
}

void AddBackBindings(Button& back, MenuManager& hub) {
    back.onClick.AddBinding(hub, "BackButtonClickSound");
    // Back to the main selection, in the mode the player came with.
    back.onClick.AddListener([h = engine::Ref<MenuManager>(hub)] {
        if (MenuManager* m = h.Get()) m->OpenMainSelectionScreen(m->isMultiplayerSelected);
    });
}

// Where a showcase model stands: ahead of its camera pose on the ground, a little right of the
// middle of the view (the left of the screen is the stats card's).
Vector3 AheadOf(const engine::Ref<GameObject>& pose, float distance, float right) {
    if (!pose) return Vector3::zero();
    const engine::Transform& t = pose->transform();
    Vector3 forward = t.forward();
    forward.y = 0.0f;
    forward = forward.normalized();
    const Vector3 side(forward.z, 0.0f, -forward.x);
    Vector3 at = t.position() + forward * distance + side * right;
    at.y = 0.0f;
    return at;
}

float YawOf(const engine::Ref<GameObject>& pose) { return pose ? pose->transform().eulerAngles().y : 0.0f; }

void BuildGarage(MenuSceneParts& parts, MenuManager& hub, GameObject& panel, const GarageStock& stock) {
    const Header header = AddHeader(panel, "GARAGE");
    AddBackBindings(*header.backButton, hub);

    GameObject& values = engine::CreateChild(panel, "Bar_Values");
    UpdateBarValues& g = values.AddComponent<UpdateBarValues>();
    g.menuManager = hub;
    hub.Bar_Values = values.GetInterface<Velomark::IGarageBars>();
    g.CoinsText = *header.coinCount;
    for (const GarageStock::Buggy& b : stock.buggies) {
        g.DefaultAccBarValue.push_back(b.acceleration);
        g.DefaultStrengthBarValue.push_back(b.speed);
        g.DefaultHandleBarValue.push_back(b.handling);
        g.DefaultAccGreenBarValue.push_back(std::min(1.0f, b.acceleration + g.AccIncrement));
        g.DefaultStrengthGreenBarValue.push_back(std::min(1.0f, b.speed + g.StrengthIncrement));
        g.DefaultHandleGreenBarValue.push_back(std::min(1.0f, b.handling + g.HandleIncrement));
        g.BuggiesCost.push_back(b.price);
    }
    for (int level = 0; level < static_cast<int>(stock.levels.size()); ++level) {
        g.UpgradeCost.push_back(stock.levels[static_cast<size_t>(level)].label);
        g.PercentageValue.push_back(stock.levels[static_cast<size_t>(level)].percent);
        g.StageSprites.push_back(StageSprite(level));
    }

    // The stats card on the left.
    GameObject& card = Card(panel, "Stats", kLeft, Vector2(225.0f, 0.0f), Vector2(390.0f, 340.0f)).gameObject();
    Label(card, "LevelTitle", Vector2(-75.0f, 128.0f), Vector2(200.0f, 36.0f), 24, TextAnchor::MiddleLeft).text = "LEVEL";
    Image& stage = engine::CreateUiElement(card, "Stage", Vector2(80.0f, 128.0f), Vector2(170.0f, 44.0f)).AddComponent<Image>();
    stage.raycastTarget = false;
    g.Stage = stage;
    const StatRow acc = AddStat(card, "Acc", "ACCELERATION", 55.0f, kOrange);
    const StatRow speed = AddStat(card, "Speed", "SPEED", -25.0f, kOrange);
    const StatRow handle = AddStat(card, "Handle", "HANDLING", -105.0f, kOrange);
    g.AccBar = *acc.bar;
    g.AccGreenBar = *acc.green;
    g.PercentTextAcc = *acc.percent;
    g.StrengthBar = *speed.bar;
    g.StrengthGreenBar = *speed.green;
    g.PercentTextStrngth = *speed.percent;
    g.HandleBar = *handle.bar;
    g.HandleGreenBar = *handle.green;
    g.PercentTextHandle = *handle.percent;

    // The carousel's arrows at the ends of the bottom row, clear of the buggy.
    GameObject& arrows = Stretched(panel, "Arrows");
    Button& previous = MakeButton(arrows, "PreviousBuggy", kBottom, Vector2(-345.0f, 70.0f), Vector2(84.0f, 84.0f), Color(0, 0, 0, 0));
    icons::AddIcon(previous.gameObject(), icons::ButtonIcon::LeftArrow, Vector2(72.0f, 72.0f));
    previous.onClick.AddBinding(hub, "SelectbackwardBuggy", -1);
    Button& next = MakeButton(arrows, "NextBuggy", kBottom, Vector2(345.0f, 70.0f), Vector2(84.0f, 84.0f), Color(0, 0, 0, 0));
    icons::AddIcon(next.gameObject(), icons::ButtonIcon::RightArrow, Vector2(72.0f, 72.0f));
    next.onClick.AddBinding(hub, "SelectforwardBuggy", 1);

    // Buy or select, and upgrade, along the bottom.
    GameObject& row = Element(panel, "Buttons", kBottom, Vector2(0.0f, 70.0f), Vector2(570.0f, 84.0f));
    GameObject& buyGroup = engine::CreateUiElement(row, "BuyButtonLock", Vector2(-150.0f, 0.0f), Vector2(270.0f, 84.0f));
    Text& cost = BuyButton(buyGroup, "CostText");
    buyGroup.transform().Find("Buy")->gameObject().GetComponent<Button>()->onClick.AddBinding(g, "OnBuyBuggy", engine::Ref<Text>(cost));
    g.BuyButtonLock = buyGroup;
    g.CostText = cost;

    GameObject& selectGroup = engine::CreateUiElement(row, "BuyButtonUnlock", Vector2(-150.0f, 0.0f), Vector2(270.0f, 84.0f));
    Text& selected = SelectButton(selectGroup);
    selectGroup.transform().Find("Select")->gameObject().GetComponent<Button>()->onClick.AddBinding(g, "OnSelectBuggy");
    g.BuyButtonUnlock = selectGroup;
    g.selectedText = selected;

    Button& upgrade = MakeButton(row, "UpgradeBtn", Vector2(0.5f, 0.5f), Vector2(150.0f, 0.0f), Vector2(270.0f, 84.0f), kGreen);
    Label(upgrade.gameObject(), "Label", Vector2(0.0f, 18.0f), Vector2(250.0f, 34.0f), 22).text = "UPGRADE";
    Text& upgradeCost = Price(upgrade.gameObject(), "UpgradeText", Vector2(-10.0f, -16.0f), 28);
    upgrade.onClick.AddBinding(g, "OnUpgradeCar", engine::Ref<Text>(upgradeCost));
    g.UpgradeBtn = upgrade.gameObject();
    g.UpgradeText = upgradeCost;

    // At the top level this lies over the upgrade button and takes its presses.
    Image& upgraded = Card(row, "UpgradedBtn", Vector2(0.5f, 0.5f), Vector2(150.0f, 0.0f), Vector2(270.0f, 84.0f), kGold);
    Label(upgraded.gameObject(), "Label", Vector2(0.0f, 0.0f), Vector2(260.0f, 70.0f), 26, TextAnchor::MiddleCenter,
          Color(0.2f, 0.12f, 0.0f))
        .text = "FULLY UPGRADED";
    upgraded.gameObject().SetActive(false);
    g.UpgradedBtn = upgraded.gameObject();

    // The hint that the buggy turns under the finger: the menu's swipe hint when it has one.
    GameObject* hint = nullptr;
    if (engine::Transform* swipe = panel.transform().Find("SwipeHint")) {
        hint = &swipe->gameObject();
    } else {
        Text& text = Label(panel, "TurnHint", Vector2(0.0f, 0.0f), Vector2(600.0f, 34.0f), 22, TextAnchor::MiddleCenter, kMuted);
        RectTransform& rect = *text.GetComponent<RectTransform>();
        rect.SetAnchors(kBottom, kBottom);
        rect.SetAnchoredPosition(Vector2(0.0f, 135.0f));
        text.text = "Drag around the buggy to turn it";
        hint = &text.gameObject();
    }

    // The buggies on show, one ahead of each carousel pose, get their upgrade parts and the turn.
    for (int i = 0; i < 4; ++i) {
        GameObject* model = parts.showcaseBuggies[static_cast<size_t>(i)].Get();
        if (!model) {
            engine::Log::Warning("Garage: the menu scene shows no buggy " + std::to_string(i) + "; it has no parts or turn");
            continue;
        }
        g.vehicleParts.push_back(AddUpgradeParts(*model, i));
        Velomark::BuggyRotation& turn = model->AddComponent<Velomark::BuggyRotation>();
        turn.buggyTransform = model->transform();
        turn.tutorial = *hint;
        turn.SetEnabled(false);
        g.buggyRotation.push_back(turn);
    }

    if (Velomark::BuggySelUIAnimation* intro = hub.gameObject().GetComponent<Velomark::BuggySelUIAnimation>()) {
        intro->Logo = header.title;
        intro->Logo_Pos = Mark(*header.title, Vector2(0.0f, 160.0f));
        intro->Back_Button = header.back;
        intro->Back_Pos = Mark(*header.back, Vector2(-300.0f, 0.0f));
        intro->Texture_Panel = card;
        intro->Texture_Pos = Mark(card, Vector2(-460.0f, 0.0f));
        intro->Buy_Button = row;
        intro->Buy_Pos = Mark(row, Vector2(0.0f, -220.0f));
        intro->Next_Button = arrows;
        intro->Next_Pos = Mark(arrows, Vector2(0.0f, -220.0f));
        if (!intro->swipeTutorial) intro->swipeTutorial = *hint;
    }
}

// The stand of the driver on show nearest to `at`; a new stand there when the scene shows none.
GameObject& DriverStand(MenuSceneParts& parts, Vector3 at, float yaw, const std::string& name) {
    GameObject* nearest = nullptr;
    for (const auto& stand : parts.showcaseDrivers) {
        GameObject* s = stand.Get();
        if (s && (!nearest || (s->transform().position() - at).sqrMagnitude() < (nearest->transform().position() - at).sqrMagnitude())) {
            nearest = s;
        }
    }
    if (nearest) return *nearest;
    GameObject& root = parts.scene->Create(name);
    root.transform().SetPosition(at);
    root.transform().SetRotation(engine::Quaternion::Euler(0.0f, yaw, 0.0f));
    return root;
}

void BuildDrivers(MenuSceneParts& parts, MenuManager& hub, GameObject& panel, const GarageStock& stock) {
    // The boy stands ahead of the pose the screen opens on, the girl ahead of the other. Each
    // stand's own figure gives way to the driver who wears the skins.
    const engine::Ref<GameObject> poses[] = {hub.Character_Selection_Two_Pos, hub.Character_Selection_One_Pos};
    std::array<ShowroomDriver, 2> models;
    for (int d = 0; d < 2; ++d) {
        const size_t k = static_cast<size_t>(d);
        GameObject& stand = DriverStand(parts, AheadOf(poses[k], 6.0f, 0.0f), YawOf(poses[k]) + 180.0f, d == 0 ? "GarageBoy" : "GarageGirl");
        if (engine::Transform* figure = stand.transform().Find("Character")) figure->gameObject().SetActive(false);
        GameObject& driver = engine::CreateChild(stand, d == 0 ? "Boy" : "Girl");
        models[k] = BuildShowroomDriver(driver, d);
    }

    const Header header = AddHeader(panel, "DRIVER");
    AddBackBindings(*header.backButton, hub);
    PlayerCustomization& c = panel.AddComponent<PlayerCustomization>();
    c.coinsText = *header.coinCount;
    c.BoyMeshRendrer = models[0].suit;
    c.GirlMeshRendrer = models[1].suit;
    for (size_t i = 0; i < 4; ++i) {
        c.BoySkins.push_back(models[0].skins[i]);
        c.GirlSkins.push_back(models[1].skins[i]);
        c.BoyImages.push_back(models[0].thumbnails[i]);
        c.GirlImages.push_back(models[1].thumbnails[i]);
    }
    c.BoySkinCost.assign(stock.boySkins.begin(), stock.boySkins.end());
    c.GirlSkinCost.assign(stock.girlSkins.begin(), stock.girlSkins.end());

    Button& other = MakeButton(panel, "SwitchDriver", kRight, Vector2(-120.0f, 40.0f), Vector2(96.0f, 96.0f), Color(0, 0, 0, 0));
    icons::AddIcon(other.gameObject(), icons::ButtonIcon::RightArrow, Vector2(84.0f, 84.0f));
    other.onClick.AddBinding(c, "OnClickArrowButton");
    other.onClick.AddBinding(hub, "SelectNextCharacter", 0);

    // Low on the screen, so the driver stands clear above it.
    GameObject& skins = Card(panel, "Skins", kBottom, Vector2(0.0f, 158.0f), Vector2(470.0f, 110.0f)).gameObject();
    GameObject& highlight = engine::CreateUiElement(skins, "Highlight", Vector2(0.0f, 0.0f), Vector2(102.0f, 102.0f));
    highlight.AddComponent<Image>().color = kGold;
    highlight.GetComponent<Image>()->raycastTarget = false;
    c.highlightedSprite = highlight;
    for (int i = 0; i < 4; ++i) {
        GameObject& b = engine::CreateUiElement(skins, "Skin" + std::to_string(i), Vector2(-168.0f + 112.0f * float(i), 0.0f),
                                                Vector2(90.0f, 90.0f));
        b.AddComponent<Image>().color = Color(0.02f, 0.02f, 0.04f, 1.0f);
        b.AddComponent<Button>().onClick.AddBinding(c, "OnClickSkin1", i);
        Image& thumb = engine::CreateUiElement(b, "Thumbnail", Vector2(0.0f, 0.0f), Vector2(76.0f, 76.0f)).AddComponent<Image>();
        thumb.sprite = models[0].thumbnails[static_cast<size_t>(i)];
        thumb.raycastTarget = false;
        c.SkinsImage.push_back(thumb);
        c.skinButtons.push_back(b);
    }
    // Skin 0 is the one worn when the screen opens.
    highlight.transform().SetParent(&c.skinButtons[0]->transform(), false);
    highlight.transform().SetSiblingIndex(0);

    GameObject& row = Element(panel, "Buttons", kBottom, Vector2(0.0f, 56.0f), Vector2(270.0f, 84.0f));
    GameObject& buyGroup = engine::CreateUiElement(row, "BuyButtonLock", Vector2(0.0f, 0.0f), Vector2(270.0f, 84.0f));
    Text& price = BuyButton(buyGroup, "LockText");
    price.text = std::to_string(stock.boySkins[0]);
    buyGroup.transform().Find("Buy")->gameObject().GetComponent<Button>()->onClick.AddBinding(c, "BuySkin");
    c.BuyButtonLock = buyGroup;
    c.LockText = price;

    GameObject& selectGroup = engine::CreateUiElement(row, "BuyButtonUnlock", Vector2(0.0f, 0.0f), Vector2(270.0f, 84.0f));
    Text& selected = SelectButton(selectGroup);
    selectGroup.transform().Find("Select")->gameObject().GetComponent<Button>()->onClick.AddBinding(c, "SelectCharacter");
    selectGroup.SetActive(false);
    c.BuyButtonUnlock = selectGroup;
    c.selectedText = selected;

    if (Velomark::CharacterSelUIAnimation* intro = hub.gameObject().GetComponent<Velomark::CharacterSelUIAnimation>()) {
        intro->Logo = header.title;
        intro->Logo_Pos = Mark(*header.title, Vector2(0.0f, 160.0f));
        intro->Back_Button = header.back;
        intro->Back_Pos = Mark(*header.back, Vector2(-300.0f, 0.0f));
        intro->Specs_Panel = header.coins;
        intro->Specs_Pos = Mark(*header.coins, Vector2(300.0f, 0.0f));
        intro->CustomizePanel = skins;
        intro->CustomizePanel_Pos = Mark(skins, Vector2(0.0f, -420.0f));
        intro->Buy_Button = row;
        intro->Buy_Pos = Mark(row, Vector2(0.0f, -220.0f));
        intro->Next_Button = other.gameObject();
        intro->Next_Pos = Mark(other.gameObject(), Vector2(260.0f, 0.0f));
    }
}

}  // namespace

void BuildGarageScreens(MenuSceneParts& parts) {
    MenuManager* hub = parts.hub.Get();
    if (!hub || !parts.scene || !hub->Buggy_Selection || !hub->Character_Selection) {
        engine::Log::Error("Garage: the menu scene has no hub or no garage and driver panels; the screens are not built");
        return;
    }
    const GarageStock& stock = GarageStock::Game();
    BuildGarage(parts, *hub, *hub->Buggy_Selection, stock);
    BuildDrivers(parts, *hub, *hub->Character_Selection, stock);
}

}  // namespace content
