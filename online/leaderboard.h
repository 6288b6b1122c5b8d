#pragma once
// The leaderboard screen: a friends tab and a world tab, each a board of rows rebuilt from a
// leaderboard result; the own row and the first three places stand out.
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/accounts_client.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace Velomark {

class ScoreBar : public engine::Behaviour {
public:
    enum class Leaderboardtype { Friends = 0, world = 1 };

    engine::Ref<engine::Image> badgeImage;
    engine::Ref<engine::Text> positionText, nameText, scoreText;
    engine::Ref<engine::Image> image;
    engine::Color normalSprite{0.12f, 0.2f, 0.36f, 0.95f};
    engine::Color playerSprite{0.85f, 0.55f, 0.1f, 0.95f};
    engine::Ref<engine::Image> avater;
    // Medal colours for places 1 to 3.
    std::vector<engine::Color> badges{{1.0f, 0.82f, 0.1f, 1.0f}, {0.78f, 0.8f, 0.84f, 1.0f}, {0.8f, 0.5f, 0.25f, 1.0f}};

    void SetData(int pos, const std::string& name, int score, Leaderboardtype type, const std::string& id);
};

class ScoreBoard : public engine::Behaviour {
public:
    // Makes a row under a parent; the scene sets it.
    std::function<ScoreBar&(engine::GameObject& grid)> scoreBarPrefab;
    engine::Ref<engine::GameObject> grid;
    std::vector<engine::Ref<engine::GameObject>> scoresbars;
    ScoreBar::Leaderboardtype type = ScoreBar::Leaderboardtype::Friends;

    void UpdateBoard(const engine::Leaderboard& result);
    void SetScoreBar(int pos, const std::string& name, int score, const std::string& id);
    void RemoveAllRecords();
};

class LeaderboardMenuListner : public engine::Behaviour {
public:
    engine::Ref<ScoreBoard> worldScores, friendsScores;
    engine::Ref<engine::GameObject> LoginBtn, friendBtn, friendsBtnPress, worldBtn, worldBtnPress;

    void OnEnable() override;
    void Update() override;
    void FriendBtnPress();
    void GlobalBtnPress();
    void Close();
    void OnLoginPress();

    static void Methods(engine::MethodTable<LeaderboardMenuListner>& m);
};

}  // namespace Velomark
