#pragma once
// A fresh runtime with an empty scene loaded, stepping 1/50 s frames, and every static the
// scenery touches put back afterwards.
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/core/log_once.h"
#include "platform/core/testing/world.h"
#include "platform/physics/physics.h"
#include "platform/render/render_settings.h"

namespace scenerytest {

using namespace engine;

class SceneryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::ResetForTests();
        RenderSettings::ResetForTests();
        LogOnce::ResetForTests();
        world.AddScene("Scene", [](Scene&) {});
        world.Load("Scene");
    }
    void TearDown() override {
        Physics::ResetForTests();
        RenderSettings::ResetForTests();
        LogOnce::ResetForTests();
    }

    GameObject& Make(const std::string& name, const Vector3& at = Vector3::zero()) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetPosition(at);
        return o;
    }

    static constexpr float kFrame = 0.02f;
    engine::testing::World world{kFrame};
};

}  // namespace scenerytest
