/*
 * Fills and clears the rows of the two leaderboard boards and switches between them. A result
 * passes from UpdateBoard through SetScoreBar, which makes one row per entry, to SetData, which
 * paints it. scoresbars keeps the rows made, so the next update can remove them first. The menu
 * listener switches the tabs, and empties both boards when it opens without a login.
 */
#include "online/leaderboard.h"

#include "online/account_screens.h"
#include "online/playfab_manager.h"

using namespace engine;

namespace Velomark {
namespace {
void Show(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.Get()) g->SetActive(shown);
}
}  // namespace

// pos counts from 0. Places 0 to 2 show a coloured badge and hide the number, as long as badges
// has an entry for them: pos 2 takes badges[2], while pos 3 hides the badge and shows "4". A
// widget that is not set is skipped.
void ScoreBar::SetData(int pos, const std::string& name, int score, Leaderboardtype, const std::string& id) {
    const bool medal = pos >= 0 && pos < 3 && static_cast<size_t>(pos) < badges.size();
    if (Image* badge = badgeImage.Get()) {
        badge->gameObject().SetActive(medal);
        if (medal) badge->color = badges[static_cast<size_t>(pos)];
    }
    if (Text* p = positionText.Get()) {
        p->gameObject().SetActive(!medal);
        p->text = std::to_string(pos + 1);
    }
    if (Image* background = image.Get()) background->color = id == PlayfabManager::PlayFabID ? playerSprite : normalSprite;
    if (Text* n = nameText.Get()) n->text = name;
    if (Text* s = scoreText.Get()) s->text = std::to_string(score);
}

void ScoreBoard::UpdateBoard(const Leaderboard& result) {
    RemoveAllRecords();
    for (const LeaderboardEntry& e : result) SetScoreBar(e.position, e.displayName, e.statValue, e.accountId);
}

void ScoreBoard::SetScoreBar(int pos, const std::string& name, int score, const std::string& id) {
    GameObject* parent = grid.Get();
    if (!parent || !scoreBarPrefab) {
        Log::Warning("ScoreBoard: no row template or grid; the row is not shown");
        return;
    }
    ScoreBar& bar = scoreBarPrefab(*parent);
    bar.transform().SetLocalScale(Vector3{1.0f, 1.0f, 1.0f});
    // The row is filled before it is switched on, and its reference is kept, since
    // RemoveAllRecords removes just the rows listed in scoresbars.
    bar.SetData(pos, name, score, type, id);
    bar.gameObject().SetActive(true);
    scoresbars.push_back(&bar.gameObject());
}

void ScoreBoard::RemoveAllRecords() {
    for (auto& row : scoresbars)
        if (GameObject* g = row.Get()) {
            // Gone from the layout at once; the object itself goes at the end of the frame.
            g->SetActive(false);
            Destroy(*g);
        }
    scoresbars.clear();
}

// Opens on the friends tab each time. Without a login both boards are emptied, so rows from an
// earlier login do not stay on show.
void LeaderboardMenuListner::OnEnable() {
    FriendBtnPress();
    if (!PlayfabManager::isLoggedIn) {
        if (ScoreBoard* w = worldScores.Get()) w->RemoveAllRecords();
        if (ScoreBoard* f = friendsScores.Get()) f->RemoveAllRecords();
    }
}

// Checked every frame, so the login button goes away once a login completes while the screen is
// open.
void LeaderboardMenuListner::Update() { Show(LoginBtn, !PlayfabManager::isLoggedIn); }

void LeaderboardMenuListner::FriendBtnPress() {
    if (ScoreBoard* f = friendsScores.Get()) f->gameObject().SetActive(true);
    if (ScoreBoard* w = worldScores.Get()) w->gameObject().SetActive(false);
    Show(friendsBtnPress, true);
    Show(friendBtn, false);
    Show(worldBtn, true);
    Show(worldBtnPress, false);
}

void LeaderboardMenuListner::GlobalBtnPress() {
    if (ScoreBoard* f = friendsScores.Get()) f->gameObject().SetActive(false);
    if (ScoreBoard* w = worldScores.Get()) w->gameObject().SetActive(true);
    Show(friendsBtnPress, false);
    Show(friendBtn, true);
    Show(worldBtn, false);
    Show(worldBtnPress, true);
}

void LeaderboardMenuListner::Close() {
    if (MenusUI* menus = MenusUI::Intance.Get()) Show(menus->MainMenu, true);
    gameObject().SetActive(false);
}

void LeaderboardMenuListner::OnLoginPress() {
    if (MenusUI* menus = MenusUI::Intance.Get()) Show(menus->LoginMenu, true);
    gameObject().SetActive(false);
}

void LeaderboardMenuListner::Methods(MethodTable<LeaderboardMenuListner>& m) {
    m.Add("FriendBtnPress", &LeaderboardMenuListner::FriendBtnPress);
    m.Add("GlobalBtnPress", &LeaderboardMenuListner::GlobalBtnPress);
    m.Add("Close", &LeaderboardMenuListner::Close);
    m.Add("OnLoginPress", &LeaderboardMenuListner::OnLoginPress);
}

}  // namespace Velomark
