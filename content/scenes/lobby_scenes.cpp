/*
 * Builds the two lobby scenes as object trees: a camera, a canvas, a networked root object, and
 * the panels, buttons and covers of each lobby. Both builders start from Frame, put their lobby
 * component on the root, then create the widgets and store references to them in the component's
 * fields. The component has to come before the buttons, because each binding needs it as its
 * target. After building, control runs through those bindings, which name the method to call as a
 * string, so renaming a bound method means changing the string here too.
 */
#include "content/scenes/lobby_scenes.h"

#include <string>

#include "online/connect_and_join_private_room.h"
#include "online/connect_and_join_random.h"
#include "online/room_code_sharing.h"
#include "platform/audio/audio.h"
#include "platform/render/camera.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

namespace content {

using engine::Button;
using engine::Color;
using engine::CreateUiElement;
using engine::GameObject;
using engine::Image;
using engine::Ref;
using engine::Text;
using engine::TextAnchor;
using engine::Vector2;

namespace {

// Canvas units of the 1280 x 720 layout.
const Color kBackdrop(0.05f, 0.09f, 0.16f, 1.0f);
const Color kPanel(0.09f, 0.15f, 0.26f, 0.95f);
const Color kButton(0.13f, 0.33f, 0.62f, 0.95f);
const Color kStart(0.18f, 0.6f, 0.28f, 0.95f);
const Color kSlotEmpty(0.2f, 0.26f, 0.36f, 1.0f);
const Color kSlotTaken(0.95f, 0.62f, 0.12f, 1.0f);
const Color kWarning(1.0f, 0.45f, 0.35f, 1.0f);
// The row of slots in both lobbies is laid out for this count. Centres at -450 + 180 * i run from
// -450 to 450, and with boxes 150 wide the row ends at 525, inside the panels' half width of 560.
// A seventh slot would be centred at 630, outside the panel.
constexpr int kOtherPlayers = 6;

// Callers adjust the returned text when they need another colour. It takes no raycasts, so a
// caption lying over a button leaves the press to the button's own image.
Text& Label(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, int fontSize, const std::string& words) {
    Text& text = CreateUiElement(parent, name, centre, size).AddComponent<Text>();
    text.fontSize = fontSize;
    text.alignment = TextAnchor::MiddleCenter;
    text.color = Color::white();
    text.raycastTarget = false;
    text.text = words;
    return text;
}

GameObject& Box(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, Color colour) {
    GameObject& o = CreateUiElement(parent, name, centre, size);
    o.AddComponent<Image>().color = colour;
    return o;
}

// The caption is a child as large as the box, with a font of 42% of the height cut to a whole
// number: a button 74 high gets 31, one 64 high gets 26.
Button& TextButton(GameObject& parent, const std::string& name, Vector2 centre, Vector2 size, const std::string& caption,
                   Color colour = kButton) {
    GameObject& o = Box(parent, name, centre, size, colour);
    Button& b = o.AddComponent<Button>();
    Label(o, "Label", Vector2(0.0f, 0.0f), size, static_cast<int>(size.y * 0.42f), caption);
    return b;
}

// With the anchors at the parent's corners, the size delta is the difference from the parent's
// size, so zero makes the element fill its parent whatever the screen's shape. The element must
// already have a RectTransform.
void Stretch(GameObject& o) {
    auto& rect = *o.GetComponent<engine::RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f));
    rect.SetSizeDelta(Vector2(0.0f, 0.0f));
}

// A full-screen cover with a message, switched off until a lobby shows it.
GameObject& Cover(GameObject& canvas, const std::string& name, const std::string& words, Color colour) {
    // The size given here does not matter, since Stretch sets the anchors and the size delta next.
    GameObject& o = Box(canvas, name, Vector2(0.0f, 0.0f), Vector2(0.0f, 0.0f), colour);
    Stretch(o);
    Label(o, "Text", Vector2(0.0f, 40.0f), Vector2(1100.0f, 90.0f), 44, words);
    o.SetActive(false);
    return o;
}

// Frame fills both pointers, so the builders dereference them without a check. The objects are
// created in the scene; the struct owns neither.
struct LobbyFrame {
    GameObject* root = nullptr;
    GameObject* canvas = nullptr;
};

// Lays down what both lobbies share. The network view goes on the root here, so a builder can
// fetch it with GetComponent as soon as this returns, and the lobby component later joins it on
// the same object.
LobbyFrame Frame(engine::Scene& scene, const std::string& title) {
    GameObject& camera = scene.Create("LobbyCamera");
    camera.SetTag("MainCamera");
    auto& cam = camera.AddComponent<engine::Camera>();
    cam.clearFlags = engine::CameraClearFlags::SolidColor;
    cam.backgroundColor = kBackdrop;
    GameObject& canvas = scene.Create("LobbyCanvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>().sortingOrder = 5;
    canvas.AddComponent<engine::CanvasScaler>().matchWidthOrHeight = 0.0f;
    Label(canvas, "Title", Vector2(0.0f, 290.0f), Vector2(1000.0f, 90.0f), 56, title);
    GameObject& root = scene.Create("Lobby");
    root.AddComponent<engine::NetworkView>().viewId = kLobbyViewId;
    return {&root, &canvas};
}

// A dialog with a message and buttons bound to the lobby.
GameObject& Dialog(GameObject& canvas, engine::Behaviour& lobby, const std::string& name, const std::string& words,
                   bool tryAgain) {
    GameObject& cover = Cover(canvas, name, words, Color(0.0f, 0.0f, 0.0f, 0.85f));
    if (tryAgain) {
        TextButton(cover, "TryAgainButton", Vector2(-150.0f, -90.0f), Vector2(240.0f, 74.0f), "Try again")
            .onClick.AddBinding(lobby, "OnTryAgain");
    }
    // With two buttons the centres are at -150 and 150, which leaves 60 units between buttons 240
    // wide. Without "Try again" this one moves to the middle.
    TextButton(cover, "BackButton", Vector2(tryAgain ? 150.0f : 0.0f, -90.0f), Vector2(240.0f, 74.0f), "Main menu")
        .onClick.AddBinding(lobby, "OnBack");
    return cover;
}

// Adds the join sound to the root and hands the root back, so the caller fetches the new
// AudioSource from it. playOnAwake is cleared so that the sound waits until it is asked for.
GameObject& Alert(GameObject& root) {
    auto& alert = root.AddComponent<engine::AudioSource>();
    alert.playOnAwake = false;
    alert.clip = engine::AudioClip::Create("PlayerJoined", 0.4f);
    return root;
}

}  // namespace

// Of the four covers built here, only the loading screen starts switched on; the three dialogs
// stay off until they are needed.
void BuildPublicLobby(engine::Scene& scene) {
    const LobbyFrame frame = Frame(scene, "Public match");
    GameObject& canvas = *frame.canvas;
    auto& lobby = frame.root->AddComponent<Velomark::ConnectAndJoinRandom>();
    lobby.photonView = frame.root->GetComponent<engine::NetworkView>();
    lobby.alertOnConnect = Alert(*frame.root).GetComponent<engine::AudioSource>();

    GameObject& panel = Box(canvas, "Players", Vector2(0.0f, 20.0f), Vector2(1120.0f, 360.0f), kPanel);
    Label(panel, "You", Vector2(0.0f, 135.0f), Vector2(1000.0f, 50.0f), 30, "Waiting for racers to join");
    // Entry i of dps and entry i of searchingIcons belong to the same slot, so both lists must
    // grow in the same pass and order.
    for (int i = 0; i < kOtherPlayers; ++i) {
        const Vector2 at(-450.0f + 180.0f * float(i), -10.0f);
        GameObject& picture = Box(panel, "image", at, Vector2(150.0f, 150.0f), kSlotEmpty);
        lobby.dps.emplace_back(picture.GetComponent<Image>());
        Label(picture, "Name", Vector2(0.0f, 0.0f), Vector2(150.0f, 150.0f), 24, "");
        // The searching text hangs on the panel and not on the picture, so it can be switched off
        // without hiding the picture or the name inside it.
        Text& searching = Label(panel, "Searching" + std::to_string(i + 1), at, Vector2(150.0f, 150.0f), 24, "Searching...");
        lobby.searchingIcons.emplace_back(searching.gameObject());
    }
    Text& timer = Label(canvas, "Timer", Vector2(0.0f, -220.0f), Vector2(400.0f, 90.0f), 72, "30");
    timer.color = kSlotTaken;
    lobby.timerText = &timer;
    Label(canvas, "TimerCaption", Vector2(0.0f, -280.0f), Vector2(800.0f, 50.0f), 26, "The race starts when the time runs out");
    TextButton(canvas, "BackButton", Vector2(-520.0f, -300.0f), Vector2(180.0f, 64.0f), "Back").onClick.AddBinding(lobby, "OnBack");

    // The first two dialogs differ in name and message alone; their buttons call the same lobby
    // methods.
    lobby.errorDailogue = &Dialog(canvas, lobby, "ErrorDialogue", "The race did not start. Try again?", true);
    lobby.errorDailogue2 = &Dialog(canvas, lobby, "AloneDialogue", "Nobody joined in time. Try again?", true);
    lobby.somethingWentWrongPanel = &Dialog(canvas, lobby, "SomethingWentWrong", "Something went wrong with the connection", true);
    GameObject& loading = Cover(canvas, "LoadingScreen", "Connecting...", kBackdrop);
    // Cover returns its object switched off, so the loading screen has to be switched on
    // explicitly.
    loading.SetActive(true);
    lobby.loadingScreen = &loading;
}

// Starts in the connecting state: the code box shows "Connecting...", while the invite caption,
// the share button, the start button and the code entry panel are all switched off.
void BuildPrivateLobby(engine::Scene& scene) {
    const LobbyFrame frame = Frame(scene, "Race with friends");
    GameObject& canvas = *frame.canvas;
    auto& lobby = frame.root->AddComponent<Velomark::ConnectAndJoinPrivateRoom>();
    lobby.photonView = frame.root->GetComponent<engine::NetworkView>();
    lobby.alertOnConnect = Alert(*frame.root).GetComponent<engine::AudioSource>();

    GameObject& code = Box(canvas, "Code", Vector2(0.0f, 185.0f), Vector2(700.0f, 110.0f), kPanel);
    Text& invite = Label(code, "InviteCodeText", Vector2(-200.0f, 0.0f), Vector2(260.0f, 60.0f), 30, "Room code");
    invite.gameObject().SetActive(false);
    lobby.inviteCodeText = &invite.gameObject();
    Text& shown = Label(code, "ShareCodeText", Vector2(60.0f, 0.0f), Vector2(260.0f, 80.0f), 56, "");
    shown.color = kSlotTaken;
    lobby.shareCodeText = &shown;
    Text& connecting = Label(code, "ConnectingText", Vector2(0.0f, 0.0f), Vector2(660.0f, 60.0f), 32, "Connecting...");
    lobby.connectingText = &connecting.gameObject();
    auto& sharing = frame.root->AddComponent<Velomark::ShareCodeController>();
    // The share controller and the lobby point at the same text, one at its object and the other
    // at its Text component, so the code on screen has a single home.
    sharing.RoomIDText = &shown.gameObject();
    Button& share = TextButton(code, "ShareButton", Vector2(270.0f, 0.0f), Vector2(140.0f, 64.0f), "Share");
    share.onClick.AddBinding(sharing, "ShareCode");
    share.gameObject().SetActive(false);
    lobby.shareButton = &share.gameObject();

    GameObject& players = Box(canvas, "Players", Vector2(0.0f, 0.0f), Vector2(1120.0f, 220.0f), kPanel);
    for (int i = 0; i < kOtherPlayers; ++i) {
        const Vector2 at(-450.0f + 180.0f * float(i), 0.0f);
        // Each slot has two boxes at the same place, the empty one with a plus and the taken one,
        // which starts hidden. Equal indexes in addPlayerIcons and connectedPlayerIcons mean the
        // same slot.
        GameObject& add = Box(players, "AddPlayer" + std::to_string(i + 1), at, Vector2(150.0f, 150.0f), kSlotEmpty);
        Label(add, "Plus", Vector2(0.0f, 0.0f), Vector2(150.0f, 150.0f), 80, "+");
        lobby.addPlayerIcons.emplace_back(add);
        GameObject& joined = Box(players, "image", at, Vector2(150.0f, 150.0f), kSlotTaken);
        joined.SetActive(false);
        lobby.connectedPlayerIcons.emplace_back(joined.GetComponent<Image>());
    }

    Button& start = TextButton(canvas, "StartRaceButton", Vector2(0.0f, -170.0f), Vector2(320.0f, 80.0f), "Start race", kStart);
    start.onClick.AddBinding(lobby, "StartRace");
    start.gameObject().SetActive(false);
    lobby.startRaceButton = &start.gameObject();
    TextButton(canvas, "BackButton", Vector2(-520.0f, -300.0f), Vector2(180.0f, 64.0f), "Back").onClick.AddBinding(lobby, "OnBack");

    // This message has the same centre as the start button. Both start switched off, and showing
    // them together would draw one over the other.
    Text& invalid = Label(canvas, "InvalidCode", Vector2(0.0f, -170.0f), Vector2(900.0f, 60.0f), 32, "There is no room with that code");
    invalid.color = kWarning;
    invalid.gameObject().SetActive(false);
    lobby.invalidCode = &invalid.gameObject();
    Button& enter = TextButton(canvas, "EnterCodeButton", Vector2(0.0f, -250.0f), Vector2(320.0f, 70.0f), "Enter another code");
    enter.onClick.AddBinding(lobby, "OnEnterCode");
    enter.gameObject().SetActive(false);
    lobby.enterCodeButton = &enter.gameObject();

    GameObject& panel = Box(canvas, "EnterCodePanel", Vector2(0.0f, -60.0f), Vector2(760.0f, 300.0f), Color(0.04f, 0.07f, 0.12f, 0.98f));
    Label(panel, "Caption", Vector2(0.0f, 100.0f), Vector2(700.0f, 60.0f), 32, "Type your friend's room code");
    GameObject& field = Box(panel, "JoinCode", Vector2(-110.0f, 0.0f), Vector2(300.0f, 70.0f), Color(1.0f, 1.0f, 1.0f, 0.95f));
    auto& input = field.AddComponent<engine::InputField>();
    // The limit is wider than the six digits the message below asks for, so an entry of the wrong
    // length can be typed.
    input.SetCharacterLimit(12);
    Text& typed = Label(field, "Text", Vector2(0.0f, 0.0f), Vector2(280.0f, 60.0f), 34, "");
    typed.color = Color(0.1f, 0.1f, 0.1f);
    input.textComponent = &typed;
    Text& hint = Label(field, "Placeholder", Vector2(0.0f, 0.0f), Vector2(280.0f, 60.0f), 28, "Room code");
    hint.color = Color(0.45f, 0.45f, 0.45f);
    input.placeholder = &hint;
    // The binding carries the input box as its argument. The std::any holds a Ref<GameObject>, and
    // a std::any_cast has to name exactly that type, so passing a plain pointer here would not
    // match.
    TextButton(panel, "JoinButton", Vector2(170.0f, 0.0f), Vector2(200.0f, 70.0f), "Join")
        .onClick.AddBinding(lobby, "OnJoinWithCode", std::any(Ref<GameObject>(&field)));
    // As a child of the entry panel, this message disappears with the panel even if it was itself
    // left switched on.
    Text& wrongLength = Label(panel, "CodeLengthText", Vector2(0.0f, -90.0f), Vector2(700.0f, 50.0f), 28, "A room code has six digits");
    wrongLength.color = kWarning;
    wrongLength.gameObject().SetActive(false);
    lobby.eneterCodeInvalidText = &wrongLength.gameObject();
    panel.SetActive(false);
    lobby.enterCodePanel = &panel;

    lobby.somethingWentWrongPanel = &Dialog(canvas, lobby, "SomethingWentWrong", "Something went wrong with the connection", false);
    GameObject& loading = Cover(canvas, "LoadingScreen", "Connecting...", kBackdrop);
    loading.SetActive(true);
    lobby.loadingScreen = &loading;
}

}  // namespace content
