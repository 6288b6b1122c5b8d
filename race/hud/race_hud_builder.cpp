/*
 * Assembles a race's interface in code. BuildRaceHud makes two canvases under the parent, adds the
 * controlling behaviours to them and to the race manager's object, and hands those behaviours
 * references to the widgets they drive. The helpers in the unnamed namespace make single widgets,
 * so position, size and wiring are given at the call. Order counts where parts refer to each
 * other: the coin popup and the screens' manager have to exist before they are linked or bound to
 * buttons. References to the finished parts come back in RaceHud, and generated avatars fill in
 * for pictures the options leave out.
 */
#include "race/hud/race_hud_builder.h"

#include <string>

#include "platform/ui/ui_tree.h"
#include "platform/input/input.h"
#include "platform/render/renderers.h"
#include "platform/render/shapes.h"
#include "race/hud/hud_companions.h"
#include "race/hud/hud_popups.h"
#include "race/hud/hud_script.h"
#include "race/hud/pause_screen.h"
#include "race/hud/race_audio.h"
#include "race/hud/race_audio_clips.h"
#include "race/hud/race_ui.h"

namespace Velomark {

using engine::Button;
using engine::Canvas;
using engine::CanvasScaler;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Slider;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Positions below are in canvas units of the 1280 x 720 reference.
using engine::CreateChild;
using engine::CreateUiElement;

// The text itself is left for the caller to set. Labels are no raycast targets, so a label lying
// on a button does not take the pointer hit meant for the button under it.
Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    Text& text = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = alignment;
    text.color = Color::white();
    text.raycastTarget = false;
    return text;
}

// The click handler is bound by its name as a string, so the compiler does not check it: renaming
// a bound method means changing the string passed here as well.
Button& ButtonWithLabel(GameObject& parent, const std::string& name, Vector2 centre, const std::string& label,
                        engine::Behaviour& target, const std::string& method) {
    GameObject& o = CreateUiElement(parent, name, centre, Vector2(260.0f, 70.0f));
    o.AddComponent<Image>().color = Color(0.15f, 0.2f, 0.3f, 0.9f);
    Button& button = o.AddComponent<Button>();
    button.onClick.AddBinding(target, method);
    Label(o, "Label", Vector2(0.0f, 0.0f), Vector2(260.0f, 70.0f), 30).text = label;
    return button;
}

// Stretched over the whole canvas, so it covers windows of other shapes than the reference too.
GameObject& Cover(GameObject& parent, const std::string& name, Color color) {
    GameObject& o = CreateUiElement(parent, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f));
    RectTransform& rect = *o.GetComponent<RectTransform>();
    // Anchors in opposite corners tie the edges to the parent's, and a size delta of zero then
    // makes the rectangle exactly as large as the parent. The zero size given at creation is
    // therefore not what ends up on screen.
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
    o.AddComponent<Image>().color = color;
    return o;
}

// A progress bar that pointers pass through: a track with a handle riding on it.
Slider& ProgressBar(GameObject& parent, const std::string& name, Vector2 centre, float width) {
    GameObject& o = CreateUiElement(parent, name, centre, Vector2(width, 12.0f));
    Image& track = o.AddComponent<Image>();
    track.color = Color(1.0f, 1.0f, 1.0f, 0.35f);
    track.raycastTarget = false;
    Slider& slider = o.AddComponent<Slider>();
    // The bar only displays a value set from code, so it must not react to input as an ordinary
    // slider would.
    slider.interactable = false;
    slider.tintTargetGraphic = false;
    GameObject& area = CreateUiElement(o, "HandleArea", Vector2(0.0f, 0.0f), Vector2(width, 12.0f));
    // The handle is a 40 unit square on a track 12 units high, so it stands out above and below
    // the track.
    GameObject& handle = CreateUiElement(area, "Handle", Vector2(0.0f, 0.0f), Vector2(40.0f, 40.0f));
    handle.AddComponent<Image>().raycastTarget = false;
    slider.handleRect = handle.GetComponent<RectTransform>();
    return slider;
}

// Fills a 16 x 16 texture with one colour, four bytes per pixel in the order red, green, blue,
// alpha. The colour's own alpha is ignored and the result is opaque.
std::shared_ptr<engine::Texture> AvatarTexture(const std::string& name, Color color) {
    constexpr int kSize = 16;
    auto texture = engine::Texture::Solid(name, kSize, kSize);
    texture->pixels.reserve(kSize * kSize * 4);
    for (int p = 0; p < kSize * kSize; ++p) {
        for (float channel : {color.r, color.g, color.b, 1.0f}) {
            // Adding 0.5 before the cast rounds to the nearest byte instead of cutting off: 0.5
            // gives 128, and 1.0 gives 255.5, which becomes 255. Channels have to lie between 0
            // and 1 to fit a byte.
            texture->pixels.push_back(static_cast<uint8_t>(channel * 255.0f + 0.5f));
        }
    }
    return texture;
}

// Builds the tutorial's widgets as children of its own object and stores them in its fields. The
// children are switched off one by one while the root is left alone, so the component on the root
// is not disabled along with them.
void BuildTutorial(HudTutorial& tutorial) {
    GameObject& root = tutorial.gameObject();
    tutorial.black = &Cover(root, "Black", Color(0.0f, 0.0f, 0.0f, 0.6f));
    tutorial.blank = &CreateUiElement(root, "Blank", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    const char* pages[] = {
        "Tilt the phone or hold the arrows to steer.",
        "Tap the nitro button for a burst of speed.",
        "Drive through boxes to pick up power-ups, then use them on your rivals.",
    };
    int page = 1;
    for (const char* message : pages) {
        // The counter is raised after its value is used, so the three pages are named Page1 to
        // Page3.
        Text& text = Label(root, "Page" + std::to_string(page++), Vector2(0.0f, 40.0f), Vector2(900.0f, 160.0f), 40);
        text.text = message;
        text.gameObject().SetActive(false);
        // Pages are stored in the order of the array above, so a new page belongs at its place in
        // that array.
        tutorial.msgs.emplace_back(&text.gameObject());
    }
    Button& next = ButtonWithLabel(root, "NextButton", Vector2(0.0f, -200.0f), "Next", tutorial, "Next");
    next.isDefault = true;
    tutorial.nextBtn = &next.gameObject();
    // Shown by the tutorial itself when it opens, on the first race only.
    tutorial.black->SetActive(false);
    tutorial.blank->SetActive(false);
    tutorial.nextBtn->SetActive(false);
}

}  // namespace

void RegisterRaceHudTemplates() {
    // BuildRaceHud comes through here for every HUD it builds, so a template that is already
    // registered is left as it is.
    if (engine::Resources::HasTemplate(kCarPointerTemplate)) return;
    engine::Resources::RegisterTemplate(kCarPointerTemplate, [](GameObject& root) {
        root.AddComponent<engine::MeshFilter>().mesh = engine::shapes::Share(engine::shapes::Quad(1.2f, 1.2f));
        root.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
            engine::Material::Create("CarPointer", engine::ShaderKind::Unlit));
        root.AddComponent<CarAvatar>();
    });
}

std::vector<std::shared_ptr<const engine::Sprite>> GeneratedDummyAvatars() {
    // A function-local static is filled on the first call and kept until the program ends. Callers
    // get their own copy of the list, but the sprites in it are shared.
    static const std::vector<std::shared_ptr<const engine::Sprite>> avatars = [] {
        const Color colours[] = {Color(0.9f, 0.2f, 0.2f), Color(0.2f, 0.5f, 0.95f), Color(0.2f, 0.8f, 0.3f),
                                 Color(0.95f, 0.75f, 0.1f), Color(0.7f, 0.3f, 0.9f), Color(0.1f, 0.8f, 0.8f),
                                 Color(0.95f, 0.5f, 0.1f), Color(0.6f, 0.6f, 0.6f)};
        std::vector<std::shared_ptr<const engine::Sprite>> out;
        for (const Color& c : colours) {
            // The list's size before the push supplies the number, so the names run from Avatar1
            // to Avatar8.
            const std::string name = "Avatar" + std::to_string(out.size() + 1);
            out.push_back(engine::Sprite::Create(AvatarTexture(name, c), name));
        }
        return out;
    }();
    return avatars;
}

std::shared_ptr<const engine::Sprite> GeneratedCarAvatar() {
    static const std::shared_ptr<const engine::Sprite> avatar =
        engine::Sprite::Create(AvatarTexture("PlayerAvatar", Color::white()), "PlayerAvatar");
    return avatar;
}

// Builds from the bottom up: HUD widgets, then the screens' manager and what binds to it, then the
// optional tutorial and audio. Nothing here looks for an earlier HUD, so a second call with the
// same objects adds everything again. With the tutorial or audio switched off, the matching field
// of the result stays unset.
RaceHud BuildRaceHud(GameObject& raceManagerObject, GameObject& parent, const RaceHudOptions& options) {
    RegisterRaceHudTemplates();
    RaceHud built;

    // ---- the HUD canvas ----
    GameObject& canvas = CreateChild(parent, "RaceHud");
    canvas.AddComponent<RectTransform>();
    // This canvas sorts at 6 and the screens' canvas at 20, so the pause and loading screens lie
    // over the HUD. Keep the second number the higher one.
    canvas.AddComponent<Canvas>().sortingOrder = 6;
    canvas.AddComponent<CanvasScaler>();
    built.canvas = &canvas;

    auto& hud = raceManagerObject.AddComponent<HUD_Script>();
    built.hud = &hud;
    hud.Player_Place = &Label(canvas, "PlayerPlace", Vector2(-560.0f, 300.0f), Vector2(120.0f, 90.0f), 72, TextAnchor::MiddleRight);
    hud.Total_Place = &Label(canvas, "TotalPlace", Vector2(-450.0f, 290.0f), Vector2(100.0f, 60.0f), 36, TextAnchor::MiddleLeft);
    hud.Current_Lap = &Label(canvas, "CurrentLap", Vector2(440.0f, 300.0f), Vector2(100.0f, 90.0f), 60, TextAnchor::MiddleRight);
    hud.Total_Lap = &Label(canvas, "TotalLap", Vector2(530.0f, 290.0f), Vector2(80.0f, 60.0f), 36, TextAnchor::MiddleLeft);
    hud.progressBar2 = &ProgressBar(canvas, "ProgressBar", Vector2(0.0f, 320.0f), 600.0f);
    // A negative slot count is taken as no opponents at all.
    const int slots = options.opponentSlots < 0 ? 0 : options.opponentSlots;
    for (int s = 0; s < slots; ++s) {
        // Opponents' bars have the same centre and width as the player's, so equal values put the
        // handles at the same spot and the racers can be compared on one track.
        Slider& bar = ProgressBar(canvas, "OpponentProgress" + std::to_string(s + 1), Vector2(0.0f, 320.0f), 600.0f);
        // The handle's picture starts switched off, so a slot with no opponent shows no marker.
        // The null test covers a bar for which no handle image is found.
        if (Image* handle = HandleImage(&bar)) handle->SetEnabled(false);
        hud.opponentsProgress.emplace_back(&bar);
    }
    Text& wrongWay = Label(canvas, "WrongWayText", Vector2(0.0f, 120.0f), Vector2(700.0f, 100.0f), 64);
    wrongWay.color = Color(1.0f, 0.25f, 0.2f);
    wrongWay.gameObject().SetActive(false);
    hud.WrongWay_Text = &wrongWay;
    // Avatars are replaced as a whole list: a single sprite in the options is enough to keep all
    // the generated ones out.
    hud.dummyAvatars = options.dummyAvatars.empty() ? GeneratedDummyAvatars() : options.dummyAvatars;
    hud.carAvatar = options.carAvatar ? options.carAvatar : GeneratedCarAvatar();
    hud.carPointer = engine::Template{kCarPointerTemplate};

    auto& ui = raceManagerObject.AddComponent<Race_UI>();
    built.ui = &ui;
    ui.countdownText = &Label(canvas, "CountdownText", Vector2(0.0f, 40.0f), Vector2(700.0f, 200.0f), 140);
    ui.powerups = options.powerUpPanel;

    // The returned reference is dropped and no field receives it, so the object's name is the only
    // way to it that this function leaves.
    Label(canvas, "GeneralMessage", Vector2(0.0f, -220.0f), Vector2(900.0f, 80.0f), 32);

    GameObject& popup = CreateUiElement(canvas, "CoinPopup", Vector2(0.0f, 0.0f), Vector2(160.0f, 60.0f));
    auto& coins = popup.AddComponent<coinhud>();
    coins.coinText = &Label(popup, "CoinText", Vector2(0.0f, 0.0f), Vector2(160.0f, 60.0f), 40);
    coins.coinText->color = Color::yellow();
    // The popup is switched off only after its component and text are in place. The screens'
    // manager gets the same object below as its coin image.
    popup.SetActive(false);
    built.coins = &coins;

    // ---- the screens above it ----
    GameObject& screensCanvas = CreateChild(parent, "RaceScreens");
    screensCanvas.AddComponent<RectTransform>();
    screensCanvas.AddComponent<Canvas>().sortingOrder = 20;
    screensCanvas.AddComponent<CanvasScaler>();
    built.screensCanvas = &screensCanvas;
    auto& screens = screensCanvas.AddComponent<DesertUIManager>();
    built.screens = &screens;
    screens.coinImage = &popup;

    // The button sits on the HUD canvas but calls the screens' manager, which is why it is made
    // only now. Being on the lower canvas, it is covered by the pause screen.
    GameObject& pauseButton = CreateUiElement(canvas, "PauseButton", Vector2(590.0f, 200.0f), Vector2(80.0f, 80.0f));
    Image& pauseImage = pauseButton.AddComponent<Image>();
    // With a picture the image keeps its default colour, so the picture is not darkened, and no
    // "II" label is laid over it.
    if (options.pauseIcon) {
        pauseImage.sprite = options.pauseIcon;
    } else {
        pauseImage.color = Color(0.1f, 0.12f, 0.16f, 0.5f);
        Label(pauseButton, "Label", Vector2(0.0f, 0.0f), Vector2(80.0f, 80.0f), 44).text = "II";
    }
    pauseButton.AddComponent<Button>().onClick.AddBinding(screens, "PauseGame");

    GameObject& pause = Cover(screensCanvas, "PauseScreen", Color(0.0f, 0.0f, 0.0f, 0.7f));
    screens.Pause_Screen = &pause;
    // Both pause layouts are built under the one cover, and neither is switched off here; only
    // their parent is. The online layout has no restart button, and each layout has its own
    // default button.
    GameObject& single = CreateUiElement(pause, "SinglePlayerPause", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    ButtonWithLabel(single, "Resume", Vector2(0.0f, 100.0f), "Resume", screens, "ResumeGame").isDefault = true;
    ButtonWithLabel(single, "Restart", Vector2(0.0f, 0.0f), "Restart", screens, "RestartGame");
    ButtonWithLabel(single, "MainMenu", Vector2(0.0f, -100.0f), "Main menu", screens, "GoToMainMenuScene");
    screens.singlePlayerPause = &single;
    GameObject& online = CreateUiElement(pause, "MultiplayerPause", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
    ButtonWithLabel(online, "Resume", Vector2(0.0f, 50.0f), "Resume", screens, "ResumeGame").isDefault = true;
    ButtonWithLabel(online, "MainMenu", Vector2(0.0f, -50.0f), "Main menu", screens, "GoToMainMenuScene");
    screens.multiplayerPause = &online;
    pause.SetActive(false);

    GameObject& loading = Cover(screensCanvas, "LoadingScreen", Color::black());
    Label(loading, "Label", Vector2(0.0f, 0.0f), Vector2(600.0f, 80.0f), 40).text = "Loading...";
    screens.loading_screen = &loading;

    if (options.tutorial) {
        // The tutorial belongs to the HUD canvas too, so the pause screen also covers it.
        GameObject& tutorialObject = CreateUiElement(canvas, "HudTutorial", Vector2(0.0f, 0.0f), Vector2(1280.0f, 720.0f));
        auto& tutorial = tutorialObject.AddComponent<HudTutorial>();
        BuildTutorial(tutorial);
        built.tutorial = &tutorial;
    }

    if (options.audio) {
        auto& audio = raceManagerObject.AddComponent<Race_Audio>();
        UseGeneratedClips(audio);
        built.audio = &audio;
        // A HUD can be built while no runtime is current. The audio component and its clips are
        // still set up then, but the mute key is not defined.
        if (engine::Runtime::CurrentOrNull()) {
            engine::InputState::Current().DefineButton(Race_Audio::kMuteButton, {engine::KeyCode::M});
        }
    }
    return built;
}

}  // namespace Velomark
