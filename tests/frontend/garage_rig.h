/*
 * Builds a complete four-buggy garage in the scene it is given and hands back a struct of
 * references to the pieces a test presses or reads. Build makes the hub first, then the inactive
 * panel with the bars component and its images and texts under it, and last the four models, which
 * stand in the scene outside the panel. The per-buggy lists run in parallel, so one index from 0
 * to 3 means the same buggy in the prices, bars, parts, rotations and hints. Later changes to the
 * garage show through these references, since the rig and the components point at the same
 * objects.
 */
#pragma once
// A garage screen without a layout: the components and the objects they show, wired to the menu
// hub as the menu scene wires them (the hub flies no camera here). The panel starts switched off;
// switching it on opens the garage.
#include <array>
#include <string>
#include <vector>

#include "frontend/buggy_rotation.h"
#include "frontend/menu_manager.h"
#include "frontend/update_bar_values.h"
#include "frontend/vehicle_parts_upgrade_menu.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

using namespace Velomark;

struct GarageRig {
    // One entry per buggy, in carousel order. Tests compare bars and records with these arrays, so
    // a changed number here moves both the set-up and its expectation.
    static constexpr std::array<float, 4> kAcc{0.30f, 0.35f, 0.28f, 0.40f};
    static constexpr std::array<float, 4> kSpeed{0.45f, 0.30f, 0.50f, 0.40f};
    static constexpr std::array<float, 4> kHandle{0.50f, 0.55f, 0.35f, 0.60f};
    static constexpr std::array<int, 4> kCost{500, 1500, 3000, 5000};

    engine::Ref<engine::GameObject> panel;
    engine::Ref<UpdateBarValues> garage;
    engine::Ref<MenuManager> hub;
    engine::Ref<engine::Image> acc, speed, handle, accGreen, speedGreen, handleGreen, stage;
    engine::Ref<engine::Text> cost, upgradeLabel, selected, coins, percentAcc;
    engine::Ref<engine::GameObject> buyGroup, selectGroup, upgradeButton, upgradedMarker;
    std::vector<engine::Ref<engine::GameObject>> models, spoilers, hints;
    std::vector<engine::Ref<BuggyRotation>> rotations;
    std::vector<std::shared_ptr<engine::Sprite>> stageSprites;

    static GarageRig Build(const engine::Scene& scene) {
        using namespace engine;
        GarageRig r;
        GameObject& hubObject = scene.Create(kMenuManagerObject);
        MenuManager& hub = hubObject.AddComponent<MenuManager>();
        r.hub = hub;

        GameObject& panel = scene.Create("Buggy_Selection");
        // Switched off before anything hangs under it, so the components added below join an
        // inactive hierarchy and the garage first opens when a test activates the panel.
        panel.SetActive(false);
        r.panel = panel;
        // Parents the new object before returning it, so a component that a caller adds is already
        // under the switched-off panel.
        auto child = [&](const char* name) -> GameObject& {
            GameObject& o = GameObject::Create(name);
            o.transform().SetParent(&panel.transform(), false);
            return o;
        };
        auto image = [&](const char* name) -> Image& {
            Image& i = child(name).AddComponent<Image>();
            i.type = Image::Type::Filled;
            return i;
        };
        auto text = [&](const char* name) -> Text& { return child(name).AddComponent<Text>(); };

        GameObject& barsObject = child("Bar_Values");
        UpdateBarValues& g = barsObject.AddComponent<UpdateBarValues>();
        r.garage = g;
        // The link goes both ways: the hub reaches the bars through the IGarageBars interface, and
        // the bars component holds the hub itself.
        hub.Bar_Values = barsObject.GetInterface<IGarageBars>();
        g.menuManager = hub;
        // Green values sit one increment above the plain ones. With the 0.12175 the tests expect
        // for strength, buggy 0 gets 0.45 and 0.57175.
        for (int i = 0; i < 4; ++i) {
            const size_t k = static_cast<size_t>(i);
            g.DefaultAccBarValue.push_back(kAcc[k]);
            g.DefaultStrengthBarValue.push_back(kSpeed[k]);
            g.DefaultHandleBarValue.push_back(kHandle[k]);
            g.DefaultAccGreenBarValue.push_back(kAcc[k] + g.AccIncrement);
            g.DefaultStrengthGreenBarValue.push_back(kSpeed[k] + g.StrengthIncrement);
            g.DefaultHandleGreenBarValue.push_back(kHandle[k] + g.HandleIncrement);
            g.BuggiesCost.push_back(kCost[k]);
        }
        // Each chained assignment gives the component and the rig the same object, so a test reads
        // exactly what the garage draws.
        g.AccBar = r.acc = image("AccBar");
        g.StrengthBar = r.speed = image("StrengthBar");
        g.HandleBar = r.handle = image("HandleBar");
        g.AccGreenBar = r.accGreen = image("AccGreenBar");
        g.StrengthGreenBar = r.speedGreen = image("StrengthGreenBar");
        g.HandleGreenBar = r.handleGreen = image("HandleGreenBar");
        g.Stage = r.stage = image("Stage");
        g.CostText = r.cost = text("Cost");
        g.UpgradeText = r.upgradeLabel = text("UpgradeLabel");
        g.selectedText = r.selected = text("Selected");
        g.CoinsText = r.coins = text("Coins");
        g.PercentTextAcc = r.percentAcc = text("PercentAcc");
        g.PercentTextStrngth = text("PercentSpeed");
        g.PercentTextHandle = text("PercentHandle");
        g.BuyButtonLock = r.buyGroup = child("BuyButtonLock");
        g.BuyButtonUnlock = r.selectGroup = child("BuyButtonUnlock");
        g.UpgradeBtn = r.upgradeButton = child("UpgradeBtn");
        g.UpgradedBtn = r.upgradedMarker = child("UpgradedBtn");
        // Indexed by upgrade level, 0 to 4, as is PercentageValue: level 3 shows "2000" and 30.
        // The last label is no number, so it cannot be parsed as a price.
        g.UpgradeCost = {"500", "1000", "1500", "2000", "MAX"};
        g.PercentageValue = {0, 10, 20, 30, 40};
        for (int level = 0; level <= 4; ++level) {
            auto sprite = Sprite::Create(Texture::Solid("stage" + std::to_string(level)), "stage" + std::to_string(level));
            // The rig keeps the same shared sprites as the component, which lets a test compare
            // pointers to tell which stage is shown.
            r.stageSprites.push_back(sprite);
            g.StageSprites.push_back(sprite);
        }

        for (int i = 0; i < 4; ++i) {
            GameObject& model = scene.Create("Buggy" + std::to_string(i));
            r.models.push_back(model);
            // A spoiler for levels 1 and up, a roll cage swapped in at level 4.
            GameObject& spoiler = GameObject::Create("Spoiler");
            spoiler.transform().SetParent(&model.transform(), false);
            // Hidden at the start, so a spoiler found active means that an upgrade level has been
            // applied to the model.
            spoiler.SetActive(false);
            r.spoilers.push_back(spoiler);
            VehiclePartsUpgradeMenu& parts = model.AddComponent<VehiclePartsUpgradeMenu>();
            parts.Id = i;
            // The entry for a level sits at index level - 1, so level 4 is entry 3. All four
            // entries enable the same spoiler.
            for (int level = 1; level <= 4; ++level) {
                ::UpgradeParts entry;
                entry.name = "Level" + std::to_string(level);
                entry.levelRequired = level;
                entry.partsToEnable.push_back(spoiler);
                parts.vehiclePartsToUpgrade.push_back(entry);
            }
            g.vehicleParts.push_back(parts);

            GameObject& hint = GameObject::Create("TurnHint");
            hint.transform().SetParent(&model.transform(), false);
            r.hints.push_back(hint);
            BuggyRotation& rotation = model.AddComponent<BuggyRotation>();
            rotation.buggyTransform = model.transform();
            rotation.tutorial = hint;
            // Starts disabled, so a buggy takes no turning gesture until the garage enables it for
            // the one on show.
            rotation.SetEnabled(false);
            r.rotations.push_back(rotation);
            g.buggyRotation.push_back(rotation);
        }
        return r;
    }
};
