// Deep links: which request id a link names, each id handled once, one link per ten seconds, and
// what the invitation's data does.
#include "online/deep_links.h"
#include "online_fixture.h"

namespace {

using Velomark::FacebookManager;

// Register receives this object's address, so a test has to call Unregister before its local
// object goes out of scope.
class RecordingInvitations : public Velomark::IPrivateRoomInvitation {
public:
    std::vector<std::pair<std::string, std::string>> joined;
    void JoinInvitedRoom(const std::string& room, const std::string& mode) override { joined.emplace_back(room, mode); }
};

// Within one parameter the last id of the comma list counts, with %2C decoded to a comma first:
// 111 and 222 give 222. If the parameter itself is repeated, its first occurrence counts, so 5
// wins over 6. Without it the result is empty.
TEST(DeepLinkQuery, TheLastRequestIdOfTheLinkIsTaken) {
    EXPECT_EQ(FacebookManager::LastRequestId("buggy://open?request_ids=111%2C222&ref=notif"), "222");
    EXPECT_EQ(FacebookManager::LastRequestId("buggy://open?ref=x&request_ids=7"), "7");
    EXPECT_EQ(FacebookManager::LastRequestId("buggy://open?request_ids=5&request_ids=6"), "5");
    EXPECT_EQ(FacebookManager::LastRequestId("buggy://open"), "");
    // Four parts yield three entries: the second "a" is dropped and the first keeps its value 1,
    // while "b" is kept with an empty value.
    const auto q = FacebookManager::ParseQuery("x?a=1&b&c=2=3&a=9");
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[0], std::make_pair(std::string("a"), std::string("1")));
    EXPECT_EQ(q[1].second, "");
    EXPECT_EQ(q[2].second, "") << "a part with two '=' has no value";
}

class DeepLinks : public OnlineTest {
protected:
    // The SDK and the active scene are in place before the component is created. The scene's name
    // matters because it decides whether an invitation is taken up.
    FacebookManager& Component(const std::string& scene = "MenuScene") {
        UseSocialSdk();
        world.AddScene(scene, [](engine::Scene&) {});
        world.Load(scene);
        return engine::GameObject::Create("FacebookManager").AddComponent<FacebookManager>();
    }
    static engine::SocialResult Link(const std::string& url) {
        engine::SocialResult r;
        r.url = url;
        return r;
    }
};

TEST_F(DeepLinks, EachRequestIdIsHandledOnceAndLinksWaitTenSeconds) {
    FacebookManager& fm = Component();
    // Of the two ids only the last, 222, is asked for.
    fm.DeepLinkCallback(Link("buggy://open?request_ids=111%2C222&x=1"));
    EXPECT_EQ(social->CountOf("/222"), 1);
    fm.DeepLinkCallback(Link("buggy://open?request_ids=333"));
    EXPECT_EQ(social->CountOf("/333"), 0) << "a second link within ten seconds was read";
    // Slightly more than ten seconds pass, so the next link is read again. The unchanged count for
    // 222 is then due to the id being known, not to the waiting time.
    world.RunFor(10.1f);
    fm.DeepLinkCallback(Link("buggy://open?request_ids=222"));
    EXPECT_EQ(social->CountOf("/222"), 1) << "a handled id was asked for again";
    // Handled ids are stored as a JSON array in the preferences. 333 is missing because its link
    // was never read.
    EXPECT_EQ(engine::Prefs::GetString("FacebookAppRequests"), "[\"222\"]");
    EXPECT_EQ(GlobalVariables::FacebookRequestIndex, 0);
}

TEST_F(DeepLinks, AnInvitationsDataReachesTheDeepLinkFieldsAndThePrivateRoom) {
    RecordingInvitations rooms;
    Velomark::IPrivateRoomInvitation::Register(&rooms);
    FacebookManager& fm = Component();
    engine::SocialResult request;
    // The data holds four parts separated by semicolons: inviter, payout coins, room and mode.
    request.json = {{"id", "222"}, {"data", "Alice;250;654321;2"}};
    fm.JoinRoomAndUpdateUI(request);
    EXPECT_TRUE(GlobalVariables::CAME_FROM_DEEPLINKING);
    EXPECT_EQ(GlobalVariables::INVITOR_NAME_DEEPLINKING, "Alice");
    EXPECT_EQ(GlobalVariables::PAYOUTCOINS_DEEPLINKING, 250);
    EXPECT_EQ(GlobalVariables::ROOMID_DEEPLINKING, "654321");
    EXPECT_EQ(GlobalVariables::MODE_TYPE_DEEPLINKING, "2");
    ASSERT_EQ(rooms.joined.size(), 1u);
    EXPECT_EQ(rooms.joined[0].first, "654321");

    // One string lacks the mode, the other has coins that are no number. The valid call before
    // left the fields filled, so empty ones show that bad data clears them, and the unchanged
    // count of joins shows that no room is entered.
    for (const char* data : {"Alice;250;654321", "Alice;lots;654321;2"}) {
        request.json["data"] = data;
        fm.JoinRoomAndUpdateUI(request);
        EXPECT_FALSE(GlobalVariables::CAME_FROM_DEEPLINKING) << data;
        EXPECT_TRUE(GlobalVariables::ROOMID_DEEPLINKING.empty()) << data;
    }
    EXPECT_EQ(rooms.joined.size(), 1u);
    Velomark::IPrivateRoomInvitation::Unregister(&rooms);
}

// The game's own menu and splash scenes take invitations up; any other scene drops them.
TEST_F(DeepLinks, InvitationsAreTakenUpInTheGamesMenuAndSplashOnly) {
    for (const auto& [scene, taken] : {std::pair{"MainMenuScene", true}, std::pair{"Splash", true},
                                       std::pair{"ForestBeachEnv", false}}) {
        RecordingInvitations rooms;
        Velomark::IPrivateRoomInvitation::Register(&rooms);
        FacebookManager& fm = Component(scene);
        engine::SocialResult request;
        request.json = {{"id", "222"}, {"data", "Alice;250;654321;2"}};
        fm.JoinRoomAndUpdateUI(request);
        EXPECT_EQ(GlobalVariables::CAME_FROM_DEEPLINKING, taken) << scene;
        EXPECT_EQ(rooms.joined.size(), taken ? 1u : 0u) << scene;
        Velomark::IPrivateRoomInvitation::Unregister(&rooms);
        // These variables are static and outlast the round. Left set by "Splash", they would make
        // the last scene, which expects false, look as if it had taken the invitation.
        GlobalVariables::CAME_FROM_DEEPLINKING = false;
        GlobalVariables::Reset_DeeplinkingVariables();
    }
}

}  // namespace
