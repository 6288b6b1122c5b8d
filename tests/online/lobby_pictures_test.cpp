// The lobby screens as a player sees them, drawn off screen (SDL's offscreen driver, Mesa's
// software GL): the public lobby waiting with one racer in, the private lobby's code entry after a
// wrong code, and the share sheet over the host's lobby. The PNGs are kept under
// <build>/artefacts/online/.
#include <cstdlib>
#include <filesystem>

#include "platform/share/desktop_share_sheet.h"
#include "platform/view/view_renderer.h"
#include "platform/view/window.h"
#include "tests/online/lobby_fixture.h"

namespace onlinetest {
namespace {

std::string ArtefactPath(const std::string& name) {
    const char* dir = std::getenv("BUGGY_TEST_BINARY_DIR");
    const std::filesystem::path base = dir && *dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path();
    std::filesystem::create_directories(base / "artefacts" / "online");
    return (base / "artefacts" / "online" / name).string();
}

class LobbyPictures : public LobbyTest {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        LobbyTest::SetUp();
        WindowOptions options;
        options.width = 1280;
        options.height = 720;
        options.vsync = false;
        ASSERT_TRUE(window.Open(options)) << window.error();
        renderer = std::make_unique<ViewRenderer>(window);
        ASSERT_TRUE(renderer->ok());
    }
    void TearDown() override {
        renderer.reset();
        window.Close();
        Screen::SetSize(1280, 720);
        share::ShareSheet::ResetForTests();
        LobbyTest::TearDown();
    }
    // The colour at a point in canvas units from the centre of the 1280 x 720 window.
    Color Shot(const std::string& file, Vector2 probe) {
        renderer->Render();
        renderer->Finish();
        int w = 0, h = 0;
        const std::vector<uint8_t> rgba = renderer->ReadPixels(w, h);
        EXPECT_TRUE(renderer->Screenshot(ArtefactPath(file)));
        const int px = int(640.0f + probe.x), py = int(360.0f - probe.y);
        const size_t i = (size_t(py) * size_t(w) + size_t(px)) * 4;
        return Color(rgba[i] / 255.0f, rgba[i + 1] / 255.0f, rgba[i + 2] / 255.0f, 1.0f);
    }

    Window window;
    std::unique_ptr<ViewRenderer> renderer;
};

bool Orange(const Color& c) { return c.r > 0.8f && c.g > 0.45f && c.g < 0.75f && c.b < 0.3f; }

TEST_F(LobbyPictures, ThePublicLobbyWaitsWithTheTimerAndTheRacersIn) {
    OpenPublic();
    Join(1);
    world.RunFor(4.0f);
    Enter(2);
    world.Step();
    // The first other racer's place is taken: its picture shows without "Searching...".
    Shot("public_wait.png", Vector2(0.0f, 0.0f));
    EXPECT_FALSE(Shown("LobbyCanvas/LoadingScreen"));
    EXPECT_FALSE(Shown("LobbyCanvas/Players/Searching1"));
    EXPECT_TRUE(Shown("LobbyCanvas/Players/Searching2"));
    EXPECT_EQ(UI::Find("LobbyCanvas/Timer")->GetComponent<Text>()->text, "25");
}

TEST_F(LobbyPictures, APrivateGuestWithAWrongCodeTypesAnother) {
    OpenPrivate("999999");
    fake->Push(room_event::JoinFailed{RoomError::NotFound, "no room"});
    world.Step();
    ASSERT_TRUE(UI::Click("LobbyCanvas/EnterCodeButton"));
    UI::Find("LobbyCanvas/EnterCodePanel/JoinCode")->GetComponent<InputField>()->SetText("12345");
    ASSERT_TRUE(UI::Click("LobbyCanvas/EnterCodePanel/JoinButton"));
    world.Step();
    Shot("private_code_entry.png", Vector2(0.0f, 0.0f));
    EXPECT_TRUE(Shown("LobbyCanvas/EnterCodePanel/CodeLengthText"));
}

TEST_F(LobbyPictures, TheHostSharesTheCodeOnTheShareSheet) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "lobby_pictures_share";
    std::filesystem::remove_all(data);
    auto sheet = std::make_shared<share::DesktopShareSheet>(data);
    share::ShareSheet::Use(sheet);
    OpenPrivate();
    const std::string code = Sent(Kind::CreateRoom)[0].name;
    fake->PushJoined(RoomOf(1, code), 1);
    world.Step();
    Enter(2);
    // A friend is in: the first place shows a joined player.
    EXPECT_TRUE(Orange(Shot("private_host.png", Vector2(-450.0f, 0.0f))));
    EXPECT_TRUE(Shown("LobbyCanvas/StartRaceButton"));
    ASSERT_TRUE(UI::Click("LobbyCanvas/Code/ShareButton"));
    world.Step();
    ASSERT_TRUE(sheet->IsShowing());
    EXPECT_NE(sheet->ShownText().find(code), std::string::npos);
    Shot("share_sheet.png", Vector2(0.0f, 0.0f));
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace onlinetest
