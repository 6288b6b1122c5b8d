/*
 * Takes one online race from lobby to exit status. ParseOnlineRequest turns the options into a
 * request; RunOnlineJob puts the choices in the game's globals, sets up the rooms connection,
 * loads a lobby scene and runs a frame loop. The hook after each frame waits for a race manager to
 * appear, then watches for results, dialogs and time limits. Standings and the JSON summary are
 * printed after the loop and before the disconnect. SetUpRoomsConnection also serves the menus'
 * online races.
 */
#include "app/buggy/online_job.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#if BUGGY_ROOMS_SERVICE
#include "app/buggy-rooms/rooms_service.h"
#include "platform/net/enet_rooms_client.h"
#endif
#include "app/buggy/race_job.h"
#include "content/scenes/scene_list.h"
#include "core/game_data.h"
#include "core/race_catalogue.h"
#include "core/shared_state.h"
#include "online/connect_and_join_private_room.h"
#include "online/connect_and_join_random.h"
#include "online/lobby_rules.h"
#include "online/online_player_checker.h"
#include "online/player_identity.h"
#include "online/rooms_connection.h"
#include "online/vehicle_syncing.h"
#include "platform/core/frame_loop.h"
#include "platform/json/writer.h"
#include "platform/net/network_session.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/ui.h"
#include "race/race_manager.h"

using namespace engine;

namespace app {
namespace {

// A lobby that has not started a race after this long gives up.
constexpr double kMaxLobbySeconds = 180.0;
constexpr float kMaxRaceSeconds = 10.0f * 60.0f;
// Once the player is through, the others get this long to finish too.
constexpr float kGraceAfterPlayer = 120.0f;

#if BUGGY_ROOMS_SERVICE
// Null unless this process started the service itself: a given address, or another game holding
// the port, leaves it empty, so the job's end stops only its own service.
std::unique_ptr<rooms::InProcessService>& OwnService() {
    static std::unique_ptr<rooms::InProcessService> service;
    return service;
}
#endif

// Tells the job's output who left the room, as the players are told on their screens.
class RoomWatch : public Behaviour, public IRoomCallbacks {
public:
    void OnPlayerLeftRoom(const NetPlayer& player) override {
        std::printf("Online: %s left the room\n", player.nickname.c_str());
        std::fflush(stdout);
    }
    void OnPlayerEnteredRoom(const NetPlayer& player) override {
        std::printf("Online: %s joined the room\n", player.nickname.c_str());
        std::fflush(stdout);
    }
    void OnDisconnected(DisconnectCause cause) override {
        // A disconnect this client asked for, as RunOnlineJob does at its end, gets no line.
        if (cause == DisconnectCause::ClientDisconnect) return;
        std::printf("Online: disconnected (%s)\n", ToString(cause));
        std::fflush(stdout);
    }
};

// The text of the first of these dialogs that is on screen, else nothing.
std::optional<std::string> ShownDialog(std::initializer_list<const Ref<GameObject>*> dialogs) {
    for (const Ref<GameObject>* d : dialogs) {
        const GameObject* o = d->Get();
        if (!o || !o->activeInHierarchy()) continue;
        // The object's name stands in when no label is found. A child called Text is looked at
        // first, and once it exists the object's own Text component is not tried.
        std::string words = o->name();
        if (const Transform* t = o->transform().Find("Text")) {
            if (const auto* text = t->gameObject().GetComponent<Text>()) words = text->text;
        } else if (const auto* text = o->GetComponent<Text>()) {
            words = text->text;
        }
        return words;
    }
    return std::nullopt;
}

// The pointer is borrowed from the manager's list, so callers look it up afresh instead of keeping
// it across frames. Entries can be null, and null comes back when no racer is the player.
const Velomark::Racer_Detail* PlayerDetail(const Velomark::Race_Manager& manager) {
    for (const auto& d : manager.ListRacers)
        if (d && d->IsPlayer()) return d.get();
    return nullptr;
}

// Every car still in the race has its result: the own car has finished, the others have said so.
bool AllResultsIn() {
    // With no cars in the scene the answer is false, so an empty list does not count as a finished
    // race.
    bool any = false;
    for (const Velomark::VehilceSyncing* car : FindObjectsOfType<Velomark::VehilceSyncing>()) {
        any = true;
        if (!car->ResultKnown()) return false;
    }
    return any;
}

// Each due time is counted from the start, not from the frame before, so small delays do not add
// up: with dt 0.02, frame 150 is due about 3 s after the start. A frame that is already late does
// not sleep, which lets the run catch up.
void PaceToWallClock(std::chrono::steady_clock::time_point start, long frame, float dt) {
    const auto due = start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                 std::chrono::duration<double>(double(frame) * double(dt)));
    std::this_thread::sleep_until(due);
}

}  // namespace

void SetUpRoomsConnection(const std::optional<RoomsAddress>& rooms) {
#if BUGGY_ROOMS_SERVICE
    Velomark::RoomsConnection::SetClientFactory([] { return std::make_unique<EnetRoomsClient>(); });
    if (rooms) {
        Velomark::RoomsConnection::SetEndpoint({rooms->host, static_cast<uint16_t>(rooms->port)});
        return;
    }
    // The starter is only stored here and runs later. A repeated call finds the service still held
    // and returns the same endpoint; a failed start returns it too, on the reading that another
    // game holds the port.
    Velomark::RoomsConnection::SetServiceStarter([]() -> std::optional<RoomsEndpoint> {
        // A known port, so a second game on the same machine finds the first one's service
        // there instead of starting one nobody else can find.
        const RoomsEndpoint local{"127.0.0.1", kDefaultRoomsPort};
        if (!OwnService()) {
            rooms::ServiceOptions options;
            options.port = kDefaultRoomsPort;
            options.log = [](std::string_view line) { Log::Info("Rooms service: " + std::string(line)); };
            OwnService() = rooms::InProcessService::Start(options);
            if (!OwnService()) {
                Log::Info("Online: port " + std::to_string(kDefaultRoomsPort) +
                          " is taken; joining the rooms service already there");
                return local;
            }
            Log::Info("Online: started the game's own rooms service on 127.0.0.1:" + std::to_string(OwnService()->port()));
        }
        return local;
    });
#else
    (void)rooms;
    Log::Info("Online: this build has no rooms client");
#endif
}

std::optional<OnlineRequest> ParseOnlineRequest(const Options& options, std::string* error) {
    std::string why;
    const std::optional<core::RaceSelection> selection = core::ParseRaceKey(options.online, &why);
    if (!selection) {
        if (error) *error = "--online: " + why;
        return std::nullopt;
    }
    if (!core::CheckSelection(*selection, core::RaceCatalogue::Game(), &why)) {
        if (error) *error = "--online: " + why;
        return std::nullopt;
    }
    OnlineRequest r;
    r.environment = selection->environment;
    // Race keys count tracks from 1 and the game counts from 0, so track 3 is stored as 2.
    r.track = selection->track - 1;
    r.autopilot = options.autopilot;
    if (!options.rooms.empty()) {
        r.rooms = ParseRoomsAddress(options.rooms, error);
        if (!r.rooms) return std::nullopt;
    }
    r.privateCode = options.privateCode;
    r.hostPrivate = options.hostPrivate;
    r.players = options.players.value_or(2);
    r.seconds = options.seconds;
    return r;
}

int RunOnlineJob(Runtime& runtime, const OnlineRequest& request, float dt) {
    // These globals are set before the lobby scene loads, so its scripts can see them from their
    // first frame. A join code selects private mode just as hosting does, and that flag picks the
    // scene below.
    Constants::isMultiplayerSelected = true;
    Constants::isPrivateModeSelected = request.hostPrivate || !request.privateCode.empty();
    Constants::joinCode = request.privateCode;
    GameData::selectedEnvironment = request.environment;
    GameData::trackNo = request.track;
    // Each headless player is told apart by its id, in the standings too.
    const std::string id = std::to_string(Random::Range(1, 999));
    Velomark::PlayerIdentityLink::Set(std::make_shared<Velomark::GuestIdentity>(id, "Player " + id));
    SetUpRoomsConnection(request.rooms);
    if (request.autopilot) PutAutopilotInMenuRaces();

    const char* lobbyScene = Constants::isPrivateModeSelected ? Velomark::kPrivateLobbyScene : Velomark::kPublicLobbyScene;
    if (!content::LoadFirstScene(runtime, lobbyScene)) {
        std::fprintf(stderr, "buggy: the lobby scene %s is missing\n", lobbyScene);
        return kExitRefused;
    }
    // Kept across scene loads, so players leaving during the race are reported as well as those
    // leaving the lobby.
    GameObject& watchObject = GameObject::Create("OnlineJobWatch");
    DontDestroyOnLoad(watchObject);
    watchObject.AddComponent<RoomWatch>();

    int exitCode = kExitDone;
    bool codePrinted = false;
    bool startPressed = false;
    Ref<Velomark::Race_Manager> manager;
    float playerFinishedAt = -1.0f;
    double raceSeenAt = -1.0;
    long frame = 0;
    const auto start = std::chrono::steady_clock::now();
    std::string outcome;

    FrameLoop loop;
    loop.beforeFrame = [&] {
        PaceToWallClock(start, frame++, dt);
        return true;
    };
    loop.afterFrame = [&] {
        TapThroughTutorial();
        // Running out of time is a failure only when no race was seen; after that the exit code is
        // left alone and the results so far are printed.
        if (request.seconds && Time::time() >= *request.seconds) {
            if (!manager) {
                outcome = "no race started before the time asked for ran out";
                exitCode = kExitFailed;
            }
            return false;
        }
        if (auto* lobby = FindObjectOfType<Velomark::ConnectAndJoinPrivateRoom>()) {
            // The hook runs after each frame, so codePrinted and startPressed hold the printed
            // code and the start of the race to once each.
            if (request.hostPrivate && !codePrinted && lobby->connectedPlayers() >= 1 && !lobby->roomCode().empty()) {
                codePrinted = true;
                std::printf("Room code: %s\n", lobby->roomCode().c_str());
                std::fflush(stdout);
            }
            if (request.hostPrivate && !startPressed && NetworkSession::Get().IsMasterClient() &&
                lobby->connectedPlayers() >= request.players) {
                startPressed = true;
                Log::Info("Online job: " + std::to_string(lobby->connectedPlayers()) + " players are in; starting the race");
                lobby->StartRace();
            }
            if (auto dialog = ShownDialog({&lobby->invalidCode, &lobby->somethingWentWrongPanel})) {
                outcome = *dialog;
                exitCode = kExitFailed;
                return false;
            }
        }
        if (auto* lobby = FindObjectOfType<Velomark::ConnectAndJoinRandom>()) {
            if (auto dialog = ShownDialog({&lobby->errorDailogue, &lobby->errorDailogue2, &lobby->somethingWentWrongPanel})) {
                outcome = *dialog;
                exitCode = kExitFailed;
                return false;
            }
        }
        // Until a manager is found the lobby limit applies and the race checks below are skipped.
        // A first sighting at 50 s sets raceSeenAt to 50, which puts the race cap at 650 s.
        if (!manager) {
            if (Velomark::Race_Manager* found = FindObjectOfType<Velomark::Race_Manager>()) {
                manager = found;
                raceSeenAt = Time::time();
            } else if (Time::time() > kMaxLobbySeconds) {
                outcome = "no race started in the lobby";
                exitCode = kExitFailed;
                return false;
            }
            return true;
        }
        Velomark::Race_Manager* m = manager.Get();
        if (!m) {
            outcome = "the race scene closed";
            exitCode = kExitFailed;
            return false;
        }
        if (const auto* checker = FindObjectOfType<Velomark::OnlinePlayerChecker>()) {
            if (auto dialog = ShownDialog({&checker->quitDailogue})) {
                outcome = *dialog;
                exitCode = kExitFailed;
                return false;
            }
        }
        const Velomark::Racer_Detail* player = PlayerDetail(*m);
        // Set once, while still negative, so later frames do not restart the grace period.
        if (player && player->RacerFinished() && playerFinishedAt < 0.0f) playerFinishedAt = Time::time();
        if (playerFinishedAt >= 0.0f && AllResultsIn()) return false;
        // If the player finishes at 200 s, the loop ends on the first frame past 320 s even when
        // other results are missing.
        if (playerFinishedAt >= 0.0f && Time::time() - playerFinishedAt > kGraceAfterPlayer) return false;
        return Time::time() - raceSeenAt < kMaxRaceSeconds;
    };
    FrameLimits limits;
    limits.gameSeconds = kMaxLobbySeconds + kMaxRaceSeconds;
    limits.frameCap = FrameLimits::CapFor(kMaxLobbySeconds + kMaxRaceSeconds, dt);
    const long frames = loop.Run(runtime, dt, limits).frames;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!outcome.empty()) std::printf("Online: %s\n", outcome.c_str());
    char simulated[128];
    // For example, 90 s of game time in 100 s of wall time gives 0.90: the frames fell behind the
    // clock. A wall time of zero gives 0 instead of a division.
    std::snprintf(simulated, sizeof simulated, "Online job: %.1f s of game time in %.1f s (%ld frames), real-time factor %.2f",
                  double(Time::time()), wall, frames, wall > 0.0 ? double(Time::time()) / wall : 0.0);
    std::printf("%s\n", simulated);
    // The finish handler pays a moment after the finish, and the standings take in the last results.
    for (int i = 0; i < 90; ++i) {
        // The same start and frame counter carry on, so these frames keep the wall-clock pace.
        // They bypass the loop, so its hooks and limits no longer apply.
        PaceToWallClock(start, frame++, dt);
        runtime.RunFrame(dt);
    }
    // Looked up again because the closing frames may have unloaded the race scene; the summary
    // below copes with a null manager or player.
    Velomark::Race_Manager* m = manager.Get();
    const Velomark::Racer_Detail* player = m ? PlayerDetail(*m) : nullptr;
    if (m) PrintResults(*m);
    const bool saved = Prefs::Save() && !Prefs::Current().LastSaveFailed();
    const RoomSnapshot* room = NetworkSession::Get().Room();

    json::Writer w;
    w.BeginObject();
    w.Key("finished").Bool(player && player->RacerFinished());
    // The place can be above 0 while finished is false: it is then the standing when the job
    // stopped. The time stays 0 until the player finishes.
    w.Key("place").Int(player ? int(player->RacerStanding()) : 0);
    w.Key("time").Float(player && player->RacerFinished() ? player->RacerTotalTime() : 0.0f);
    w.Key("racers").Int(m ? int(m->ListRacers.size()) : 0);
    w.Key("room").String(room ? room->name : std::string());
    w.Key("coins").Int(GameData::data().coins);
    w.Key("coinsPicked").Int(Constants::coinsCollected);
    w.Key("score").Int(GameData::data().score);
    w.Key("saved").Bool(saved);
    w.EndObject();
    std::printf("%s\n", w.Take().c_str());
    std::fflush(stdout);

    // Five more frames let the session work through the disconnect before the job's own service is
    // stopped.
    if (RoomsClient* client = NetworkSession::Get().client(); client && client->IsConnected()) {
        client->Disconnect();
        for (int i = 0; i < 5; ++i) runtime.RunFrame(dt);
    }
#if BUGGY_ROOMS_SERVICE
    if (OwnService()) {
        OwnService()->Stop();
        OwnService().reset();
    }
#endif
    // A failed save turns a finished job into a failed one; an earlier failure keeps its own code.
    if (exitCode == kExitDone && !saved) return kExitFailed;
    return exitCode;
}

}  // namespace app
