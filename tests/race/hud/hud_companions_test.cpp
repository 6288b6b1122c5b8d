// The HUD's companions: the avatar marker over a car, the stand-by avatar, the timed self-hide,
// the out-of-bounds zone and the manual wrong-way sprite.
#include "hud_fixture.h"
#include "platform/render/renderers.h"

namespace hudtest {
namespace {

// Stands for the player's respawn on "_RaceManager", which the out-of-bounds zone looks for by name.
class PlayerRespawn : public Behaviour, public IPlayerRespawn {};

// Builds small scenes around one HUD companion at a time, steps the world and checks what the
// component leaves on transforms, materials, sprites and active flags. Every test makes its own
// World, so scene objects do not carry over from one test to the next. The out-of-bounds tests
// share a loader that must run before they touch the zone or the record, and they call the zone's
// entry method directly instead of driving a car into it.
class CompanionsTest : public HudTest {};

TEST_F(CompanionsTest, TheMarkerFloatsAboveItsCarFacingTheCameraAndGoesWithTheCar) {
    engine::testing::World world;
    world.AddScene("Markers", [](Scene&) {
        GameObject::Create("_GameCamera").transform().SetPosition(Vector3(0.0f, 5.0f, -20.0f));
        GameObject::Create("Car").transform().SetPosition(Vector3(3.0f, 0.0f, 4.0f));
    });
    world.Load("Markers");
    RegisterRaceHudTemplates();
    GameObject* marker = Instantiate(Resources::LoadTemplate(kCarPointerTemplate));
    ASSERT_NE(marker, nullptr);
    CarAvatar& avatar = *marker->GetComponent<CarAvatar>();
    GameObject& car = *GameObject::Find("Car");
    // The target is set before the first step, so that step already has a car to follow. From a
    // car at (3, 0, 4) the marker has to land 1.5 units higher, at (3, 1.5, 4).
    avatar.target = &car.transform();
    world.Step();

    EXPECT_TRUE(Vector3::Distance(marker->transform().position(), Vector3(3.0f, 1.5f, 4.0f)) < 1e-4f);
    const Vector3 toCamera = GameObject::Find("_GameCamera")->transform().position() - marker->transform().position();
    // The dot product of two unit vectors is -1 when they point in opposite directions. The bound
    // of -0.999 leaves about 2.6 degrees of slack for rounding.
    EXPECT_LT(Vector3::Dot(marker->transform().forward(), toCamera.normalized()), -0.999f)
        << "the quad's face (-z) turns to the camera";

    car.transform().SetPosition(Vector3(10.0f, 0.0f, 0.0f));
    world.Step();
    EXPECT_TRUE(Vector3::Distance(marker->transform().position(), Vector3(10.0f, 1.5f, 0.0f)) < 1e-4f);

    // The Ref turns false once the marker is destroyed, whereas the raw pointer would be left
    // dangling and could not be tested.
    Ref<GameObject> markerRef(marker);
    Destroy(car);
    world.Step(2);
    EXPECT_FALSE(markerRef) << "a marker whose car is gone removes itself";
}

TEST_F(CompanionsTest, TheMarkerShowsAWholeSpriteAsItIsAndCutsAnAtlasSpriteOut) {
    engine::testing::World world;
    world.AddScene("Markers", [](Scene&) {});
    world.Load("Markers");
    RegisterRaceHudTemplates();
    CarAvatar& avatar = *Instantiate(Resources::LoadTemplate(kCarPointerTemplate))->GetComponent<CarAvatar>();
    auto& renderer = *avatar.GetComponent<MeshRenderer>();

    // A 4 x 2 atlas whose pixels carry their own index in the red channel.
    auto atlas = std::make_shared<Texture>();
    atlas->width = 4;
    atlas->height = 2;
    // Four bytes a pixel, opaque: the first row holds reds 0 to 3 and the second 4 to 7.
    for (uint8_t p = 0; p < 8; ++p) atlas->pixels.insert(atlas->pixels.end(), {p, 0, 0, 255});

    avatar.SetTexture(Sprite::Create(atlas));
    ASSERT_TRUE(renderer.material()->mainTexture);
    EXPECT_EQ(renderer.material()->mainTexture->width, 4);
    EXPECT_EQ(renderer.material()->mainTexture->pixels, atlas->pixels);

    // The rectangle starts at column 1 and is two wide, so it keeps 1, 2 from the first row and 5,
    // 6 from the second. It spans the full height, so the result does not depend on which edge y
    // is counted from.
    avatar.SetTexture(Sprite::Create(atlas, Rect(1.0f, 0.0f, 2.0f, 2.0f)));
    const Texture& cut = *renderer.material()->mainTexture;
    EXPECT_EQ(cut.width, 2);
    EXPECT_EQ(cut.height, 2);
    std::vector<uint8_t> reds;
    for (size_t i = 0; i < cut.pixels.size(); i += 4) reds.push_back(cut.pixels[i]);
    EXPECT_EQ(reds, (std::vector<uint8_t>{1, 2, 5, 6}));
}

TEST_F(CompanionsTest, AnEmptyImageGetsOneOfTheFirstSixStandByAvatars) {
    std::set<const Sprite*> chosen;
    // Sprites are compared by address, so this test relies on GeneratedDummyAvatars handing out
    // the same sprite objects here and in each scene below.
    std::vector<std::shared_ptr<const Sprite>> avatars = GeneratedDummyAvatars();
    // The choice follows the world's seed. Forty fixed seeds give each of the six avatars ample
    // chances to appear and keep the outcome the same on every run.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        engine::testing::World world(1.0f / 60.0f, seed);
        world.AddScene("Avatars", [](Scene&) {
            GameObject& managerObject = GameObject::Create("_RaceManager");
            managerObject.AddComponent<HUD_Script>().dummyAvatars = GeneratedDummyAvatars();
            GameObject& o = GameObject::Create("Avatar");
            // The image is left without a sprite, which is the condition for a stand-by avatar to
            // be put in.
            o.AddComponent<AvatarCheck>().img = &o.AddComponent<Image>();
        });
        world.Load("Avatars");
        world.Step();
        const Image& image = *GameObject::Find("Avatar")->GetComponent<Image>();
        ASSERT_TRUE(image.sprite);
        chosen.insert(image.sprite.get());
        const auto kept = image.sprite;
        world.Step(3);
        EXPECT_EQ(image.sprite, kept) << "a chosen avatar stays";
    }
    std::set<const Sprite*> firstSix;
    for (size_t i = 0; i < 6; ++i) firstSix.insert(avatars[i].get());
    // Equality checks both directions: no avatar past the sixth is picked, and none of the first
    // six is left out.
    EXPECT_EQ(chosen, firstSix);
}

TEST_F(CompanionsTest, AutoHideSwitchesItsObjectOffAfterItsTimeEachTimeItIsShown) {
    engine::testing::World world;
    world.AddScene("Hide", [](Scene&) { GameObject::Create("Note").AddComponent<AutoHide>().HideTime = 0.5f; });
    world.Load("Hide");
    GameObject& note = *UI::Find("Note");
    // With a HideTime of 0.5 the note is still on at 0.45 s and off at 0.55 s. The second round
    // passes only if showing the note again starts a full new wait.
    for (int round = 0; round < 2; ++round) {
        world.RunFor(0.45f);
        EXPECT_TRUE(note.activeSelf());
        world.RunFor(0.1f);
        EXPECT_FALSE(note.activeSelf());
        note.SetActive(true);
    }
}

class BoundScriptTest : public HudTest {
protected:
    // Both are filled by Load. The zone belongs to the world given to Load, so it must not be used
    // after that world is gone.
    BoundScript* zone = nullptr;
    std::shared_ptr<Racer_Detail> record;

    // Sets up a zone and two cars whose bodies carry the same tag, then names one of them the
    // local player's. Passing false for withRespawn leaves _RaceManager without its respawn
    // component.
    void Load(engine::testing::World& world, bool withRespawn = true) {
        world.AddScene("Bounds", [withRespawn](Scene&) {
            GameObject& managerObject = GameObject::Create("_RaceManager");
            if (withRespawn) managerObject.AddComponent<PlayerRespawn>();
            GameObject::Create("Zone").AddComponent<BoundScript>();
            GameObject& car = GameObject::Create("PlayerCar");
            // The register is switched off because the test supplies its RacerDetail by hand
            // further down.
            car.AddComponent<Racer_Register>().SetEnabled(false);
            GameObject& body = GameObject::Create("Body");
            body.SetTag("Player");
            body.transform().SetParent(&car.transform(), false);
            GameObject& other = GameObject::Create("OtherCar");
            GameObject& otherBody = GameObject::Create("OtherBody");
            otherBody.SetTag("Player");
            otherBody.transform().SetParent(&other.transform(), false);
        });
        world.Load("Bounds");
        // One step runs before the record and the local car are assigned, so the scene's
        // components have started by then.
        world.Step();
        zone = FindObjectOfType<BoundScript>();
        GameObject& car = *GameObject::Find("PlayerCar");
        record = Racer("P", 100.0f, true);
        car.GetComponent<Racer_Register>()->RacerDetail = record;
        // The root object is registered, while the tests pass in its child Body, so the zone has
        // to get from a collider to the car that owns it.
        LocalPlayerCar::Set(&car);
    }
};

TEST_F(BoundScriptTest, ThePlayersCarEnteringTheZoneIsFlaggedOutOfBounds) {
    // The last two rows each break one condition: the other car has the right tag but is not the
    // local one, and the untagged body is on the right car. Both conditions must hold for the flag
    // to be set.
    struct Case {
        const char* what;
        bool online;
        const char* collider;
        const char* tag;
        bool flagged;
    };
    const Case cases[] = {
        {"the player's body offline", false, "PlayerCar/Body", "Player", true},
        {"the player's body online", true, "PlayerCar/Body", "Player", true},
        {"another device's car online", true, "OtherCar/OtherBody", "Player", false},
        {"an untagged part", false, "PlayerCar/Body", "Untagged", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Constants::isMultiplayerSelected = c.online;
        engine::testing::World world;
        // Load makes a new record for each case, so a flag set by an earlier row cannot show up in
        // a later one.
        Load(world);
        GameObject& collider = *UI::Find(c.collider);
        collider.SetTag(c.tag);
        zone->Entered(collider);
        EXPECT_EQ(record->RacerOutOfBound(), c.flagged);
    }
}

TEST_F(BoundScriptTest, WithoutARespawnTheZoneLeavesCarsAlone) {
    engine::testing::World world;
    // The capture opens before Load so that it catches the warning whether it is logged at
    // start-up or on entry.
    LogCapture log;
    Load(world, false);
    zone->Entered(*UI::Find("PlayerCar/Body"));
    EXPECT_FALSE(record->RacerOutOfBound());
    EXPECT_TRUE(log.HasContaining(LogLevel::Warning, "no PlayerRespawn on _RaceManager"));
}

TEST_F(CompanionsTest, TheManualWrongWaySpriteShowsAndHidesOnRequest) {
    engine::testing::World world;
    world.AddScene("WrongWay", [](Scene&) {
        GameObject& sprite = GameObject::Create("Sprite");
        sprite.SetActive(false);
        GameObject::Create("Switch").AddComponent<ManualWrongWayUI>().WrongwaySprite = &sprite;
    });
    world.Load("WrongWay");
    auto& manual = *FindObjectOfType<ManualWrongWayUI>();
    // The methods are called by name, so these strings must match exactly, including the different
    // capitals in "WrongWay" and "Wrongway".
    EXPECT_TRUE(manual.CallMethod("ShowWrongWayUI"));
    EXPECT_TRUE(UI::Find("Sprite")->activeSelf());
    EXPECT_TRUE(manual.CallMethod("HideWrongwayUI"));
    // This lookup comes after the sprite is switched off, so it relies on UI::Find returning
    // inactive objects too.
    EXPECT_FALSE(UI::Find("Sprite")->activeSelf());
}

}  // namespace
}  // namespace hudtest
