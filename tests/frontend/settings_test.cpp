// The settings screen: the control type and the two switches, stored at each change and shown
// again after a restart; music sources muting themselves while music is off.
#include <vector>

#include "frontend/settings_menu.h"
#include "frontend_fixture.h"
#include "platform/audio/audio.h"
#include "store_scene.h"

namespace {

using Velomark::SettingsMenu;

// The tests drive the settings panel through UI clicks or direct calls on its component, then
// compare the GameData switches with where the arrow and the knobs stand.
class SettingsTest : public FrontendTest {
protected:
    // GameData is initialised before the scene loads, so the panel opens on values already read.
    // The panel is built hidden; it has to be activated, and the step after that lets its
    // components run before a test looks at them.
    void OpenSettings() {
        GameData::EnsureInitialized();
        world().AddScene("Menu", BuildStoreTestScene);
        ASSERT_TRUE(world().Load("Menu"));
        engine::UI::Find(kSettings)->SetActive(true);
        world().Step();
    }
    // Local positions: a knob is measured within its switch and the arrow within Controls, so the
    // canvas size does not affect the comparisons.
    static float X(const std::string& path) { return engine::UI::Find(path)->transform().localPosition().x; }
    static float Y(const std::string& path) { return engine::UI::Find(path)->transform().localPosition().y; }
    SettingsMenu& Menu() { return *engine::UI::Find(kSettings)->GetComponent<SettingsMenu>(); }
};

const std::string kOption = std::string(kSettings) + "/Controls/Option";
const std::string kArrow = std::string(kSettings) + "/Controls/Arrow";
const std::string kSoundSwitch = std::string(kSettings) + "/Sound/SoundSwitch";
const std::string kMusicSwitch = std::string(kSettings) + "/Sound/MusicSwitch";

// The paths in presses are clicked in order; the last three fields are the state expected both
// straight after the clicks and after the restart.
struct Choices {
    const char* name;
    std::vector<std::string> presses;
    int controls;
    bool sound;
    bool music;
};
void PrintTo(const Choices& c, std::ostream* os) { *os << c.name; }

class SettingsPersistence : public SettingsTest, public ::testing::WithParamInterface<Choices> {};

TEST_P(SettingsPersistence, ChoicesSurviveARestartAndShowOnTheScreen) {
    const Choices& c = GetParam();
    OpenSettings();
    for (const std::string& press : c.presses) ASSERT_TRUE(engine::UI::Click(press)) << press;
    EXPECT_EQ(GameData::controlsType, c.controls);
    EXPECT_EQ(GameData::isSound, c.sound);
    EXPECT_EQ(GameData::isMusic, c.music);

    // The same three values are checked on both sides of the restart: before it they prove that
    // the presses took effect, after it that they were stored without the test asking for a save.
    Restart();
    OpenSettings();
    EXPECT_EQ(GameData::controlsType, c.controls);
    EXPECT_EQ(GameData::isSound, c.sound);
    EXPECT_EQ(GameData::isMusic, c.music);
    // The arrow's expected height comes from the menu's own table, indexed by control type, so
    // moving the layout does not break the test.
    EXPECT_EQ(Y(kArrow), float(Menu().pos[size_t(c.controls)]));
    EXPECT_EQ(X(kSoundSwitch + "/Knob"), c.sound ? SettingsMenu::kKnobOn : SettingsMenu::kKnobOff);
    EXPECT_EQ(X(kMusicSwitch + "/Knob"), c.music ? SettingsMenu::kKnobOn : SettingsMenu::kKnobOff);
}

// Defaults presses nothing and so pins the starting state: type 2, both switches on. In
// SwitchedTwiceIsOn the music goes on, off, on, and of options 0 and 2 the later press wins.
INSTANTIATE_TEST_SUITE_P(
    Settings, SettingsPersistence,
    ::testing::Values(Choices{"Defaults", {}, 2, true, true},
                      Choices{"TiltAndSilence", {kOption + "0", kSoundSwitch, kMusicSwitch}, 0, false, false},
                      Choices{"ButtonsMusicOnly", {kOption + "1", kSoundSwitch}, 1, false, true},
                      Choices{"SwitchedTwiceIsOn", {kMusicSwitch, kMusicSwitch, kOption + "0", kOption + "2"}, 2, true, true}),
    [](const ::testing::TestParamInfo<Choices>& info) { return info.param.name; });

TEST_F(SettingsTest, AKnobLeftBetweenItsPlacesJumpsOffOnItsFirstPress) {
    OpenSettings();
    engine::Transform& knob = engine::UI::Find(kSoundSwitch + "/Knob")->transform();
    // The 4 and the 7 are markers: a toggle must keep y and bring z back to 0, so (0, 4, 7)
    // becomes (off, 4, 0) and then (on, 4, 0).
    knob.SetLocalPosition(engine::Vector3(0.0f, 4.0f, 7.0f));
    Menu().Toggle(&knob);
    EXPECT_EQ(knob.localPosition(), engine::Vector3(SettingsMenu::kKnobOff, 4.0f, 0.0f));
    Menu().Toggle(&knob);
    EXPECT_EQ(knob.localPosition(), engine::Vector3(SettingsMenu::kKnobOn, 4.0f, 0.0f));
}

TEST_F(SettingsTest, AControlTypeWithNoLayoutIsRefused) {
    OpenSettings();
    const float arrow = Y(kArrow);
    // One below the range, the first value past its end, and one far beyond. After all three the
    // default type 2 and the arrow must be as before.
    for (int bad : {-1, GameData::kControlTypes, 99}) Menu().ChangeContol(bad);
    EXPECT_EQ(GameData::controlsType, 2);
    EXPECT_EQ(Y(kArrow), arrow);
}

TEST_F(SettingsTest, MusicOffMutesEveryMusicSourceAndOnesThatStartLater) {
    OpenSettings();
    auto musicSource = [](const char* name) -> engine::AudioSource& {
        engine::GameObject& o = engine::GameObject::Create(name);
        engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
        o.AddComponent<Velomark::Music>();
        return source;
    };
    engine::AudioSource& first = musicSource("MenuMusic");
    engine::AudioSource& second = musicSource("Jingle");
    world().Step();
    EXPECT_FALSE(first.mute);
    ASSERT_TRUE(engine::UI::Click(kMusicSwitch));
    EXPECT_TRUE(first.mute) << "at once, in the same press";
    EXPECT_TRUE(second.mute);
    // This source is created while music is already off and no press follows, so the mute has to
    // come from its own start-up during the step.
    engine::AudioSource& later = musicSource("RaceMusic");
    world().Step();
    EXPECT_TRUE(later.mute);
    // Sound effects are not music.
    EXPECT_TRUE(GameData::isSound);
    // Switching on again must free both a source muted by the press and one that started muted.
    ASSERT_TRUE(engine::UI::Click(kMusicSwitch));
    EXPECT_FALSE(first.mute);
    EXPECT_FALSE(later.mute);
}

}  // namespace
