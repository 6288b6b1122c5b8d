// Small online pieces: the remote cars' state buffer, the room-code share text and the
// invitation dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "core/shared_state.h"
#include "online/car_state_buffer.h"
#include "online/chat_invitation.h"
#include "online/room_code_sharing.h"
#include "platform/core/testing/world.h"
#include "platform/share/share_sheet.h"
#include "platform/ui/ui.h"

namespace {

using namespace engine;
using Velomark::CarState;
using Velomark::CarStateBuffer;

// A state on the x axis with the given speed along it, so expected positions can be worked out by
// hand from one number.
CarState At(double time, float x, float speed = 0.0f) {
    CarState s;
    s.time = time;
    s.position = Vector3(x, 0.0f, 0.0f);
    s.velocity = Vector3(speed, 0.0f, 0.0f);
    return s;
}

TEST(CarStateBuffer, DrawsBetweenTheStatesAroundTheMomentThenRunsOnBrieflyThenHolds) {
    CarStateBuffer buffer;
    // With no states there is nothing to draw, which the buffer reports as an empty optional. The
    // samples further down are dereferenced directly because states have been added by then.
    EXPECT_FALSE(buffer.Sample(1.0).has_value());
    ASSERT_TRUE(buffer.Add(At(1.0, 0.0f, 10.0f)));
    ASSERT_TRUE(buffer.Add(At(1.1, 1.0f, 10.0f)));
    CarState turned = At(1.2, 2.0f, 10.0f);
    turned.rotation = Quaternion::Euler(0.0f, 90.0f, 0.0f);
    ASSERT_TRUE(buffer.Add(turned));

    EXPECT_FLOAT_EQ(buffer.Sample(0.5)->position.x, 0.0f);  // before the first: the first
    // Halfway between the states at 1.0 (x 0) and 1.1 (x 1), so x is 0.5. The next check does the
    // same for rotation: 1.15 lies halfway between no turn and 90 degrees, giving 45.
    EXPECT_NEAR(buffer.Sample(1.05)->position.x, 0.5f, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(buffer.Sample(1.15)->rotation, Quaternion::Euler(0.0f, 45.0f, 0.0f)), 0.0f, 0.5f);
    // Past the newest it keeps going on its velocity, up to a quarter second, then holds.
    EXPECT_NEAR(buffer.Sample(1.3)->position.x, 3.0f, 1e-3f);
    // 5.0 is 3.8 seconds past the newest state at 1.2, but the run-on time is capped, so x stops
    // at 2 plus 10 times the cap. Without the cap a car whose updates stopped would drive on to x
    // 40.
    EXPECT_NEAR(buffer.Sample(5.0)->position.x, 2.0f + 10.0f * float(CarStateBuffer::kMaxExtrapolation), 1e-3f);
}

TEST(CarStateBuffer, LateRepeatedAndBrokenStatesAreDroppedAndOnlyTheNewestAreKept) {
    CarStateBuffer buffer;
    ASSERT_TRUE(buffer.Add(At(2.0, 5.0f)));
    EXPECT_FALSE(buffer.Add(At(1.0, 9.0f)));  // arrived late
    EXPECT_FALSE(buffer.Add(At(2.0, 9.0f)));  // the same moment again
    // NaN compares false with everything, so a plain range test could let it through, and a single
    // such position would spoil the blends that use it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(buffer.Add(At(3.0, nan)));
    // An infinite time is later than any other. If it were accepted, each later state would count
    // as late and the car would never move again.
    CarState badTime = At(std::numeric_limits<double>::infinity(), 1.0f);
    EXPECT_FALSE(buffer.Add(badTime));
    EXPECT_EQ(buffer.size(), 1u);
    // The refused states must leave no trace: x is still 5 from the first one, not 9 from the late
    // or repeated ones.
    EXPECT_FLOAT_EQ(buffer.Sample(2.0)->position.x, 5.0f);
    // A hundred states, from 3.0 to 12.9, go in on top of the first one. They are all in order and
    // finite, so the size stopping at the capacity comes from old states making room.
    for (int i = 0; i < 100; ++i) buffer.Add(At(3.0 + i * 0.1, float(i)));
    EXPECT_EQ(buffer.size(), CarStateBuffer::kCapacity);
}

TEST(RoomCodeSharing, TheTextLeadsWithTheMessageAndTheCodeAndTheShareButtonSendsIt) {
    // The store pages are deployment settings: each address ends with its package name or app id.
    Constants::AndroidStorePagePrefix = "store-a/";
    Constants::AndroidPackageName = "game.pkg";
    Constants::IosStorePagePrefix = "store-i/";
    Constants::ITunesAppID = "42";
    const std::string text = Velomark::PrivateRoomShareText("123456");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // the text begins with this string.
    EXPECT_EQ(text.rfind("Join me in Race. Room#  123456\n\n", 0), 0u);
    EXPECT_NE(text.find("Download Game from: \nAndroid : store-a/game.pkg\nIOS: store-i/42"), std::string::npos) << text;
    // These are statics shared by the whole process, so the made-up addresses are emptied before
    // other tests can see them.
    Constants::AndroidStorePagePrefix.clear();
    Constants::AndroidPackageName.clear();
    Constants::IosStorePagePrefix.clear();
    Constants::ITunesAppID.clear();

    engine::testing::World world;
    // The test keeps its own share of the sheet, so the recorded shares can be read after the
    // controller has sent through it.
    auto sheet = std::make_shared<engine::share::RecordingShareSheet>();
    engine::share::ShareSheet::Use(sheet);
    GameObject& code = GameObject::Create("Code");
    code.AddComponent<RectTransform>();
    code.AddComponent<Text>().text = "654321";
    auto& controller = GameObject::Create("Share").AddComponent<Velomark::ShareCodeController>();
    controller.RoomIDText = &code;
    // Called by name, the way a button wired in a scene reaches its handler, so the test also
    // covers that the method is registered under this name.
    controller.CallMethod("ShareCode");
    ASSERT_EQ(sheet->shares.size(), 1u);
    EXPECT_EQ(sheet->shares[0].subject, "Share via");
    EXPECT_EQ(sheet->shares[0].text, Velomark::PrivateRoomShareText("654321"));
    engine::share::ShareSheet::ResetForTests();
}

TEST(ChatInvitation, AnInvitationCarriesTheInvitersCodeAndOneWithoutACodeIsIgnored) {
    engine::testing::World world;
    Constants::ResetForTests();
    GameObject& o = GameObject::Create("Dialog");
    auto& dialog = o.AddComponent<Velomark::PhotonChatListner>();
    GameObject& t = GameObject::Create("Text");
    t.AddComponent<RectTransform>();
    dialog.text = &t.AddComponent<Text>();
    world.Step();

    // The sender field has to carry name and code split by a semicolon. "Bob" has no code, so
    // neither the text nor the join code changes, while "Bob;123456" below yields the name for the
    // message and 123456 for the join code.
    dialog.showInvitationDialog("Bob", "42", "r");
    EXPECT_EQ(dialog.text->text, "");
    EXPECT_EQ(Constants::joinCode, "");
    dialog.showInvitationDialog("Bob;123456", "42", "r");
    EXPECT_EQ(dialog.text->text, "Bob invited you to play Private Match.");
    EXPECT_EQ(Constants::joinCode, "123456");
    EXPECT_EQ(dialog.senderID, "42");

    // A second dialog gives way to the first.
    auto& second = GameObject::Create("Dialog2").AddComponent<Velomark::PhotonChatListner>();
    world.Step();
    // The first dialog stays the shared instance, so an invitation already on show is not lost
    // when another dialog object turns up.
    EXPECT_EQ(Velomark::PhotonChatListner::instance.Get(), &dialog);
    (void)second;
    Constants::ResetForTests();
}

}  // namespace
