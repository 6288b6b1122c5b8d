// The leaderboard boards and rows.
#include "online/leaderboard.h"
#include "online_fixture.h"
#include "platform/ui/ui_tree.h"

namespace {

using Velomark::LeaderboardMenuListner;
using Velomark::PlayfabManager;
using Velomark::ScoreBar;
using Velomark::ScoreBoard;

// The boards are built by hand from engine objects, so no scene content is needed. Board wires an
// empty board, Five supplies its data, and Row reads back what a row shows.
class Leaderboards : public OnlineTest {
protected:
    ScoreBoard& Board(engine::GameObject& parent, const std::string& name) {
        auto& o = engine::CreateChild(parent, name);
        auto& board = o.AddComponent<ScoreBoard>();
        board.grid = &engine::CreateChild(o, "Grid");
        // The prefab is a function that builds a fresh row under the grid it is given. Badge and
        // position each sit on a child object of their own, so one can be switched off while the
        // other shows.
        board.scoreBarPrefab = [](engine::GameObject& grid) -> ScoreBar& {
            auto& row = engine::CreateChild(grid, "Row");
            auto& bar = row.AddComponent<ScoreBar>();
            bar.badgeImage = &engine::CreateChild(row, "Badge").AddComponent<engine::Image>();
            bar.positionText = &engine::CreateChild(row, "Position").AddComponent<engine::Text>();
            bar.nameText = &engine::CreateChild(row, "Name").AddComponent<engine::Text>();
            bar.scoreText = &engine::CreateChild(row, "Score").AddComponent<engine::Text>();
            // This image sits on the row object itself, so its colour is the row's background,
            // which marks the player's own row.
            bar.image = &row.AddComponent<engine::Image>();
            return bar;
        };
        return board;
    }
    // Positions count from 0 and scores fall by one: i = 3 gives position 3, "P3", score 97 and
    // "ID3".
    static engine::Leaderboard Five() {
        engine::Leaderboard b;
        for (int i = 0; i < 5; ++i) b.push_back({i, "P" + std::to_string(i), 100 - i, "ID" + std::to_string(i)});
        return b;
    }
    // Goes through the board's own list of row objects; at() throws on an index past the end.
    static ScoreBar& Row(ScoreBoard& board, size_t i) { return *board.scoresbars.at(i)->GetComponent<ScoreBar>(); }
};

TEST_F(Leaderboards, RowsShowMedalsForTheFirstThreeAndTheOwnRowStandsOut) {
    auto& screen = engine::GameObject::Create("Leaderboard");
    ScoreBoard& board = Board(screen, "World");
    // The own row is found by this static id, so it is set before the board is filled. "ID3" is
    // the fourth row, just past the medals, so one row shows both the number and the own colour.
    PlayfabManager::PlayFabID = "ID3";
    board.UpdateBoard(Five());
    ASSERT_EQ(board.scoresbars.size(), 5u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_TRUE(Row(board, i).badgeImage->gameObject().activeSelf());
        EXPECT_FALSE(Row(board, i).positionText->gameObject().activeSelf());
    }
    EXPECT_NE(Row(board, 0).badgeImage->color, Row(board, 1).badgeImage->color);
    ScoreBar& fourth = Row(board, 3);
    EXPECT_FALSE(fourth.badgeImage->gameObject().activeSelf());
    EXPECT_TRUE(fourth.positionText->gameObject().activeSelf());
    // The stored position 3 is shown as "4", while the name keeps its index and the score is 100 -
    // 3 = 97.
    EXPECT_EQ(fourth.positionText->text, "4");
    EXPECT_EQ(fourth.nameText->text, "P3");
    EXPECT_EQ(fourth.scoreText->text, "97");
    EXPECT_EQ(fourth.image->color, fourth.playerSprite);
    // "ID4" does not match the player's id, so this row keeps the normal colour.
    EXPECT_EQ(Row(board, 4).image->color, Row(board, 4).normalSprite);

    // A new result replaces the rows; an empty one leaves none.
    board.UpdateBoard({});
    // The list must be empty at once, but the grid's children are counted only after a step, which
    // gives the removed rows a frame to go.
    EXPECT_TRUE(board.scoresbars.empty());
    world.Step();
    EXPECT_EQ(board.grid->transform().childCount(), 0);
}

TEST_F(Leaderboards, OpeningTheScreenLoggedOutShowsEmptyBoardsAndTheLoginButton) {
    auto& screen = engine::GameObject::Create("Leaderboard");
    // The screen stays inactive while its boards and button are wired, so that activating it later
    // is the opening under test.
    screen.SetActive(false);
    auto& listener = screen.AddComponent<LeaderboardMenuListner>();
    listener.worldScores = &Board(screen, "World");
    listener.friendsScores = &Board(screen, "Friends");
    listener.LoginBtn = &engine::CreateChild(screen, "Login");
    // Both boards start with five rows; finding them empty later shows that opening the screen
    // cleared them.
    listener.worldScores->UpdateBoard(Five());
    listener.friendsScores->UpdateBoard(Five());
    screen.SetActive(true);
    world.Step();
    EXPECT_TRUE(listener.worldScores->scoresbars.empty());
    EXPECT_TRUE(listener.friendsScores->scoresbars.empty());
    EXPECT_TRUE(listener.friendsScores->gameObject().activeSelf()) << "it opens on the friends tab";
    EXPECT_FALSE(listener.worldScores->gameObject().activeSelf());
    EXPECT_TRUE(listener.LoginBtn->activeSelf());
    // The tabs exclude each other: showing the world board hides the friends board.
    listener.GlobalBtnPress();
    EXPECT_TRUE(listener.worldScores->gameObject().activeSelf());
    EXPECT_FALSE(listener.friendsScores->gameObject().activeSelf());
}

TEST_F(Leaderboards, TheManagersResultsFillTheScreenHeldByTheContainer) {
    auto& menus = engine::GameObject::Create("Menus").AddComponent<Velomark::MenusUI>();
    auto& screen = engine::GameObject::Create("Leaderboard");
    auto& listener = screen.AddComponent<LeaderboardMenuListner>();
    listener.worldScores = &Board(screen, "World");
    listener.friendsScores = &Board(screen, "Friends");
    menus.leaderBoard = &screen;
    world.Step();
    LogInVerified("ID1");
    // The world answer has two entries and the friends answer none, so results put on the wrong
    // board would fail the counts below.
    const json rows = {{"entries", json::array({json{{"position", 0}, {"display_name", "Top"}, {"stat_value", 50}, {"account_id", "ID9"}},
                                                json{{"position", 1}, {"display_name", "Ann"}, {"stat_value", 10}, {"account_id", "ID1"}}})}};
    ASSERT_TRUE(accounts->OkPending("/v1/leaderboard/world", rows));
    ASSERT_TRUE(accounts->OkPending("/v1/leaderboard/friends", {{"entries", json::array()}}));
    world.Step();
    ASSERT_EQ(listener.worldScores->scoresbars.size(), 2u);
    EXPECT_TRUE(listener.friendsScores->scoresbars.empty());
    // A cloud save reloads both boards while the container lives.
    accounts->OkPending("/v1/data/get", json{{"data", json::object()}});
    world.Step();
    // The save is what starts the second load; its update request is answered before the boards
    // are counted.
    GameData::data().Save();
    accounts->OkPending("/v1/data/update", {{"data_version", 1}});
    world.Step();
    // Two requests for each board: one after the login and one after the save.
    EXPECT_EQ(accounts->CountOf("/v1/leaderboard/world"), 2);
    EXPECT_EQ(accounts->CountOf("/v1/leaderboard/friends"), 2);
}

}  // namespace
