/*
 * Lays four buggies and two drivers out in one row along x, so that changing what is shown means
 * only moving the camera. BuildShowroom makes the scene and places the models with the same
 * functions the hub aims the camera with. It then hands the hub its camera and screens and wires
 * the screens to it. Calls from the screens reach the hub through IGarageHub or by method name,
 * and the hub moves the camera and passes the chosen buggy back to the garage screen. The hub's
 * screens must be filled before its methods run.
 */
#pragma once
// A small scene around the garage and driver screens, for tests until they sit in the menu scene:
// a camera, a sun, a floor, the menu canvas with both screens, and a stand-in for the menu hub's
// carousel that puts the camera straight at the shown buggy or driver.
#include <string>

#include "content/scenes/menu_garage.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/render/shapes.h"
#include "platform/ui/ui.h"

class ShowroomHub : public engine::Behaviour, public IGarageHub {
public:
    content::GarageScreens screens;
    engine::Ref<engine::Transform> camera;
    int buggyPos = 0;
    bool charFlag = false;
    // Goes up by one on each Leave, so a test can tell that the way back was taken and how often.
    int backs = 0;

    // Buggies stand at x 0, 12, 24 and 36, and drivers at 60 and 66, so the two groups do not
    // overlap. A fifth buggy would still fit, at 48.
    static engine::Vector3 BuggyPlace(int i) { return engine::Vector3(12.0f * float(i), 0.0f, 0.0f); }
    static engine::Vector3 DriverPlace(int d) { return engine::Vector3(60.0f + 6.0f * float(d), 0.0f, 0.0f); }

    void ResetBuggyCarousel() override { buggyPos = 0; }
    void SelectforwardBuggy(int val) override {
        // Running off either end lands on the opposite end, whatever the size of the step: 3 plus
        // 1 gives 0, 0 minus 1 gives 3, and 2 plus 3 also gives 0. This comes before the position
        // is used to aim the camera or sent to the garage screen.
        buggyPos += val;
        if (buggyPos < 0) buggyPos = 3;
        if (buggyPos > 3) buggyPos = 0;
        // Looking a little left of the buggy, so it stands clear of the stats card.
        const engine::Vector3 at = BuggyPlace(buggyPos) + engine::Vector3(-1.6f, 0.8f, 0.0f);
        // For buggy 1 the aim is (10.4, 0.8, 0) and the camera stands at (10.4, 2.4, -7.5).
        Look(at + engine::Vector3(0.0f, 1.6f, -7.5f), at);
        screens.garage->ResetValues(buggyPos);
        screens.garage->SetBuggyPosition(buggyPos);
    }
    // Passes the step on unchanged, so the caller must give a negative number to go back.
    void SelectbackwardBuggy(int val) { SelectforwardBuggy(val); }
    void SelectNextCharacter(int) {
        charFlag = !charFlag;
        ShowDriver(charFlag ? 1 : 0);
    }
    void ShowDriver(int d) {
        // Aimed below the driver, so it stands above the skin buttons.
        const engine::Vector3 at = DriverPlace(d) + engine::Vector3(0.0f, 0.35f, 0.0f);
        Look(at + engine::Vector3(0.0f, 0.9f, -5.2f), at);
    }
    void BackButtonClickSound() {}
    void Leave() {
        ++backs;
        screens.garagePanel->SetActive(false);
        screens.driverPanel->SetActive(false);
    }
    void OpenGarage() { screens.garagePanel->SetActive(true); }
    void OpenDrivers() {
        screens.driverPanel->SetActive(true);
        ShowDriver(0);
    }

    // Methods are found by these strings, so renaming one means changing every place that uses its
    // name, such as the "Leave" given to WireGarageToHub.
    static void Methods(engine::MethodTable<ShowroomHub>& m) {
        m.Add("SelectforwardBuggy", &ShowroomHub::SelectforwardBuggy);
        m.Add("SelectbackwardBuggy", &ShowroomHub::SelectbackwardBuggy);
        m.Add("SelectNextCharacter", &ShowroomHub::SelectNextCharacter);
        m.Add("BackButtonClickSound", &ShowroomHub::BackButtonClickSound);
        m.Add("Leave", &ShowroomHub::Leave);
        m.Add("OpenGarage", &ShowroomHub::OpenGarage);
        m.Add("OpenDrivers", &ShowroomHub::OpenDrivers);
    }

private:
    void Look(const engine::Vector3& from, const engine::Vector3& at) {
        // With no camera linked the move is skipped, and the rest of the hub's work goes on.
        if (engine::Transform* t = camera.Get()) {
            t->SetPosition(from);
            t->LookAt(at);
        }
    }
};

inline void BuildShowroom(engine::Scene& scene) {
    using namespace engine;
    GameObject& cam = scene.Create("Camera");
    cam.SetTag("MainCamera");
    Camera& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 45.0f;
    GameObject& sun = scene.Create("Sun");
    Light& light = sun.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = 1.1f;
    sun.transform().SetRotation(Quaternion::Euler(45.0f, 30.0f, 0.0f));
    GameObject& floor = scene.Create("Floor");
    floor.AddComponent<MeshFilter>().mesh = shapes::Share(shapes::Plane(200.0f, 60.0f));
    floor.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("Floor", ShaderKind::Lit, Color(0.32f, 0.35f, 0.42f)));
    floor.transform().SetPosition(Vector3(40.0f, 0.0f, 0.0f));

    GameObject& canvas = scene.Create("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<Canvas>();
    canvas.AddComponent<CanvasScaler>();

    content::GarageScreenPlaces places;
    for (int i = 0; i < 4; ++i) {
        places.buggies[static_cast<size_t>(i)] = ShowroomHub::BuggyPlace(i);
        places.buggyYaw[static_cast<size_t>(i)] = 215.0f;
    }
    for (int d = 0; d < 2; ++d) {
        places.drivers[static_cast<size_t>(d)] = ShowroomHub::DriverPlace(d);
        places.driverYaw[static_cast<size_t>(d)] = 180.0f;
    }
    GameObject& hubObject = scene.Create("MenuManager");
    ShowroomHub& hub = hubObject.AddComponent<ShowroomHub>();
    hub.camera = cam.transform();
    // The result is stored in the hub before the wiring, which reads it from there.
    hub.screens = content::BuildGarageScreens(scene, canvas, places);
    content::WireGarageToHub(hub.screens, hub, hubObject.GetInterface<IGarageHub>(), "Leave");
}
