// The race audio player: its sources under the camera, the playlist in order and at random,
// the jingles, the mute button and the volumes; and the countdown and start sounds of a race.
#include "hud_fixture.h"

namespace hudtest {
namespace {

// Plays very short clips through Race_Audio and follows them by play counts, clip names and the
// mute and volume fields of its two sources. InitAudio hangs a music source and a jingle source
// under the camera; the playlist then advances as the world steps, while jingles start at once
// when called. The tests therefore change settings before InitAudio, start the playlist after it
// and step the world to see music, mute and volume take effect. The last test leaves all of this
// to a real race and only listens.
class RaceAudioTest : public HudTest {
protected:
    // "_GameCamera" (unless told otherwise) and a player with three 0.1 s clips "a", "b", "c".
    Race_Audio& Load(engine::testing::World& world, bool withCamera = true) {
        world.AddScene("Audio", [withCamera](Scene&) {
            if (withCamera) GameObject::Create("_GameCamera");
            auto& audio = GameObject::Create("_RaceManager").AddComponent<Race_Audio>();
            // At 0.1 s a clip, the whole playlist runs through in about a third of a second of
            // game time.
            for (const char* name : {"a", "b", "c"}) audio.BackgroundMusic.push_back(AudioClip::Create(name, 0.1f));
            audio.RaceCountDown = AudioClip::Create("tick", 0.1f);
            audio.RaceStart = AudioClip::Create("start", 0.3f);
            audio.RaceCheckpoint = AudioClip::Create("checkpoint", 0.2f);
            audio.RaceWon = AudioClip::Create("won", 0.5f);
            audio.RaceLost = AudioClip::Create("lost", 0.5f);
        });
        world.Load("Audio");
        InputState::Current().DefineButton(Race_Audio::kMuteButton, {KeyCode::M});
        return *FindObjectOfType<Race_Audio>();
    }

    // The names of the music clips started while the world runs for that long.
    static std::vector<std::string> MusicStarts(engine::testing::World& world, Race_Audio& audio, float seconds) {
        std::vector<std::string> started;
        // Starting from the current count leaves out whatever played before the call. A clip that
        // follows itself is still noticed, because its count goes up while its name stays the
        // same.
        int plays = audio.BackgroundMusicPlayer->playCount();
        // Rounds down to whole frames: 0.75 s at 0.02 s a frame is 37 frames. One look per frame
        // sees one start at most, so a frame has to be shorter than a clip.
        const int frames = static_cast<int>(seconds / world.frameTime());
        for (int f = 0; f < frames; ++f) {
            world.Step();
            const AudioSource& music = *audio.BackgroundMusicPlayer;
            if (music.playCount() != plays) started.push_back(music.clip ? music.clip->name : "-");
            plays = music.playCount();
        }
        return started;
    }

    // Pressing and releasing each get a frame of their own, so a second PressMute counts as a new
    // press and not as a key held down.
    static void PressMute(engine::testing::World& world) {
        InputState::Current().PressKey(KeyCode::M);
        world.Step();
        InputState::Current().ReleaseKey(KeyCode::M);
        world.Step();
    }
};

TEST_F(RaceAudioTest, SetUpHangsASilentMusicSourceAndAJingleSourceUnderTheCamera) {
    engine::testing::World world;
    Race_Audio& audio = Load(world);
    audio.InitAudio();
    GameObject* camera = GameObject::Find("_GameCamera");
    ASSERT_NE(camera, nullptr);
    ASSERT_TRUE(audio.BackgroundMusicPlayer && audio.RaceSoundsPlayer);
    EXPECT_EQ(audio.GameCamera.Get(), camera);
    struct Expect {
        // Holds a reference to the player's own field, so the fields must already be filled when
        // the table is made; the assertion above sees to that.
        const Ref<AudioSource>& source;
        const char* name;
    };
    for (const Expect& e : {Expect{audio.BackgroundMusicPlayer, "audiosource_background"},
                            Expect{audio.RaceSoundsPlayer, "audiosource_effects"}}) {
        SCOPED_TRACE(e.name);
        const Transform& t = e.source->transform();
        EXPECT_EQ(t.gameObject().name(), e.name);
        EXPECT_EQ(t.parent(), &camera->transform());
        EXPECT_EQ(t.localPosition(), Vector3::zero());
        EXPECT_FALSE(e.source->loop);
        EXPECT_FALSE(e.source->isPlaying());
    }
    // Calling it twice must not leave a second pair of sources under the camera, where the first
    // pair could go on playing unheeded.
    audio.InitAudio();
    EXPECT_EQ(camera->transform().childCount(), 2) << "a second set-up keeps the first sources";

    world.RunFor(1.0f);
    EXPECT_FALSE(audio.BackgroundMusicPlayer->isPlaying()) << "the playlist waits until it is started";
}

TEST_F(RaceAudioTest, WithoutACameraThePlayerWarnsOnceAndStaysSilent) {
    engine::testing::World world;
    Race_Audio& audio = Load(world, false);
    LogCapture log;
    audio.InitAudio();
    EXPECT_TRUE(log.Has(LogLevel::Warning,
                        "VELOMARK WARNING\r\nGameCamera not attached to Game Audio script. Please be sure _GameCamera "
                        "object created or attached. Game Audio Disabled."));
    EXPECT_FALSE(audio.IsAudioEnabled);
    // None of these calls has a source to play on. They have to return quietly: the count below
    // allows the one warning from InitAudio and no more.
    audio.SetIsBackgroundMusicStarted(true);
    audio.PlayStartAudio();
    audio.PlayRaceWon();
    world.RunFor(0.5f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(audio.BackgroundMusicPlayer);
}

TEST_F(RaceAudioTest, AnOrderedPlaylistRepeatsWithLoopingAndEndsWithout) {
    struct Case {
        bool loop;
        std::vector<std::string> starts;
    };
    for (const Case& c : {Case{true, {"a", "b", "c", "a", "b", "c", "a"}}, Case{false, {"a", "b", "c"}}}) {
        SCOPED_TRACE(c.loop ? "looping" : "once");
        engine::testing::World world(0.02f);
        Race_Audio& audio = Load(world);
        audio.RandomBackground = false;
        audio.LoopBackground = c.loop;
        audio.InitAudio();
        // Only starts the playlist; the first clip begins in a later step. That is why
        // MusicStarts, which takes its count after this call, still sees "a".
        audio.PlayBackgroundMusic(true);
        // Each 0.1 s clip is followed by the next within a step: seven starts in 0.75 s.
        EXPECT_EQ(MusicStarts(world, audio, 0.75f), c.starts);
        if (!c.loop) {
            EXPECT_FALSE(audio.BackgroundMusicPlayer->isPlaying());
            EXPECT_EQ(audio.LastPlayedIndex, 3) << "past the end, and it stays there";
        }
    }
}

TEST_F(RaceAudioTest, ARandomPlaylistDrawsFromTheWholeListWithRepeatsAndReplaysFromTheSeed) {
    // Each run gets a fresh world and player, so two runs share nothing but the seed.
    auto run = [this](uint64_t seed) {
        engine::testing::World world(0.02f, seed);
        Race_Audio& audio = Load(world);
        audio.LoopBackground = false;  // random play ignores it
        audio.InitAudio();
        audio.PlayBackgroundMusic(true);
        return MusicStarts(world, audio, 4.0f);
    };
    const std::vector<std::string> first = run(7);
    // 4 s are 200 frames. Even with a start only every sixth frame that makes 33, so 30 leaves
    // some room.
    ASSERT_GE(first.size(), 30u);
    for (const char* name : {"a", "b", "c"}) EXPECT_NE(std::find(first.begin(), first.end(), name), first.end()) << name;
    // With even, independent draws from three clips, 30 in a row without a neighbouring pair would
    // come up less than once in 100,000 runs. The fixed seed keeps the outcome the same each time.
    EXPECT_NE(std::adjacent_find(first.begin(), first.end()), first.end()) << "the same clip may come twice in a row";
    EXPECT_EQ(run(7), first);
}

TEST_F(RaceAudioTest, EachJinglePlaysItsClipOnTheJingleSourceReplacingTheLastOne) {
    engine::testing::World world;
    Race_Audio& audio = Load(world);
    audio.InitAudio();
    const AudioSource& jingles = *audio.RaceSoundsPlayer;
    struct Case {
        void (Race_Audio::*play)();
        const char* clip;
    };
    // No step runs between the calls, so each jingle is still sounding when the next one takes
    // over the source.
    for (const Case& c : {Case{&Race_Audio::PlayCountDownAudio, "tick"}, Case{&Race_Audio::PlayStartAudio, "start"},
                          Case{&Race_Audio::PlayCheckPointAudio, "checkpoint"}, Case{&Race_Audio::PlayRaceWon, "won"},
                          Case{&Race_Audio::PlayRaceLost, "lost"}}) {
        (audio.*c.play)();
        ASSERT_TRUE(jingles.clip);
        EXPECT_EQ(jingles.clip->name, c.clip);
        EXPECT_TRUE(jingles.isPlaying()) << c.clip;
    }
    EXPECT_EQ(jingles.playCount(), 5);
    EXPECT_FALSE(audio.BackgroundMusicPlayer->isPlaying()) << "jingles leave the music source alone";

    // RaceWon is emptied while "lost" is the latest clip, so an unchanged name and a count still
    // at 5 show that the call touched nothing.
    audio.RaceWon = nullptr;
    audio.PlayRaceWon();
    EXPECT_EQ(jingles.clip->name, "lost") << "a missing clip does nothing";
    EXPECT_EQ(jingles.playCount(), 5);
}

TEST_F(RaceAudioTest, MutePressedOnceInALongFrameFlipsOnceAndTwiceBringsTheSoundBack) {
    // 0.08 s frames run four physics steps each: read per step, one press would flip four times.
    engine::testing::World world(0.08f);
    Race_Audio& audio = Load(world);
    audio.InitAudio();
    audio.PlayBackgroundMusic(true);
    world.Step();
    // One press is one frame, and that frame contains several physics steps. An even number of
    // flips would end where it began, so the flag being set shows that the press was not taken
    // once per step.
    PressMute(world);
    EXPECT_TRUE(audio.MuteAllSounds);
    EXPECT_TRUE(audio.BackgroundMusicPlayer->mute);
    EXPECT_TRUE(audio.RaceSoundsPlayer->mute);
    PressMute(world);
    EXPECT_FALSE(audio.MuteAllSounds);
    EXPECT_FALSE(audio.BackgroundMusicPlayer->mute);
    EXPECT_FALSE(audio.RaceSoundsPlayer->mute);
}

TEST_F(RaceAudioTest, MuteSilencesTheJinglesAlsoInARaceWithoutAPlaylist) {
    engine::testing::World world;
    Race_Audio& audio = Load(world);
    // Emptied before the set-up, so the player never has any music. Mute must not depend on there
    // being a playlist to advance.
    audio.BackgroundMusic.clear();
    audio.InitAudio();
    PressMute(world);
    EXPECT_TRUE(audio.RaceSoundsPlayer->mute);
    // Muting uses the source's mute flag and leaves the volume as it was, so nothing has to be
    // restored when the sound comes back.
    EXPECT_FLOAT_EQ(audio.RaceSoundsPlayer->volume, 0.7f);
}

TEST_F(RaceAudioTest, MuteWorksWhileTimeStandsStill) {
    engine::testing::World world;
    Race_Audio& audio = Load(world);
    audio.InitAudio();
    // With the scale at 0 no game time passes, so a button read only in physics steps would go
    // unnoticed.
    Time::SetTimeScale(0.0f);
    PressMute(world);
    EXPECT_TRUE(audio.RaceSoundsPlayer->mute);
}

TEST_F(RaceAudioTest, VolumesAreClampedWhenApplied) {
    struct Case {
        float set;
        float applied;
    };
    // NaN needs a case of its own because comparisons with it are false, so a plain clamp can let
    // it through. Here it becomes 0.
    for (const Case& c : {Case{1.5f, 1.0f}, Case{-0.2f, 0.0f}, Case{0.4f, 0.4f}, Case{NAN, 0.0f}}) {
        SCOPED_TRACE(c.set);
        engine::testing::World world;
        Race_Audio& audio = Load(world);
        audio.BackgroundMusicVolume = c.set;
        audio.EffectsSoundVolume = c.set;
        audio.InitAudio();
        // Capturing starts after the set-up, so the warning counted below comes from the steps.
        // Two bad volumes over two steps must still give a single line.
        LogCapture log;
        world.Step(2);
        EXPECT_FLOAT_EQ(audio.BackgroundMusicPlayer->volume, c.applied);
        EXPECT_FLOAT_EQ(audio.RaceSoundsPlayer->volume, c.applied);
        EXPECT_EQ(log.Count(LogLevel::Warning), std::isnan(c.set) ? 1 : 0);
    }
}

TEST_F(RaceAudioTest, ARaceTicksFiveTimesPlaysTheStartAndThenTheMusic) {
    engine::testing::World world(0.02f);
    RaceHudOptions options;
    options.tutorial = false;
    RaceHud hud;
    Race_Manager& m = LoadHudRace(world, hud, options);
    ASSERT_TRUE(hud.audio);
    Race_Audio& audio = *hud.audio;
    std::vector<std::string> jingles;
    int plays = 0;
    // The condition doubles as a listener: it runs again and again until the race starts, and
    // notes each new jingle before it answers. The assertion fails if the race hasn't started
    // within 6 s.
    ASSERT_TRUE(world.RunUntil(
        [&] {
            // The source may not exist yet, hence the null check. The play count is compared
            // because the five ticks share one clip, so its name alone would show just one of
            // them.
            if (const AudioSource* source = audio.RaceSoundsPlayer.Get(); source && source->playCount() != plays) {
                plays = source->playCount();
                jingles.push_back(source->clip->name);
            }
            if (const AudioSource* music = audio.BackgroundMusicPlayer.Get(); music && !m.IsRaceStarted) {
                EXPECT_FALSE(music->isPlaying()) << "no music during the countdown";
            }
            return m.IsRaceStarted;
        },
        6.0f));
    // The loop stops as soon as the race counts as started; the music gets one more step to begin.
    world.Step();
    EXPECT_EQ(jingles, (std::vector<std::string>{"RaceCountDown", "RaceCountDown", "RaceCountDown", "RaceCountDown",
                                                 "RaceCountDown", "RaceStart"}));
    EXPECT_TRUE(audio.BackgroundMusicPlayer->isPlaying()) << "the music starts at the start signal";
    // rfind with position 0 looks only at the beginning, so this accepts any clip whose name
    // starts with "RaceMusic", whichever the playlist picked.
    EXPECT_EQ(audio.BackgroundMusicPlayer->clip->name.rfind("RaceMusic", 0), 0u);
}

}  // namespace
}  // namespace hudtest
