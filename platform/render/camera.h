#pragma once
// A camera: how the scene is projected onto the screen. Headless it answers projection questions
// (world to screen and back); with a window, the view draws every enabled camera in depth order
// and calls the camera listeners on the camera's object around each one.
#include <array>
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// A behaviour on a camera's object that derives from this as well hears about that camera's
// drawing: before culling, before drawing and after drawing, every time the camera is drawn.
// Only enabled behaviours on active objects are called.
class CameraListener {
public:
    virtual ~CameraListener() = default;
    virtual void OnPreCull() {}
    virtual void OnPreRender() {}
    virtual void OnPostRender() {}
};

class Camera final : public Behaviour {
public:
    static constexpr int kLayerCount = 32;

    // Vertical, in degrees.
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    // Cameras are drawn from the lowest depth up, so higher depths draw on top.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);
    // The part of the screen drawn into, 0..1 from the bottom-left corner.
    Rect rect = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    // One bit per layer; objects on layers whose bit is clear are not drawn.
    int cullingMask = -1;
    // Per-layer draw distances in metres; 0 means the far clip plane.
    std::array<float, kLayerCount> layerCullDistances{};

    // The first enabled camera on an active object tagged "MainCamera"; null when none.
    static Camera* main();
    // Enabled cameras on active objects, by depth (cameras of equal depth in the order enabled).
    static std::vector<Camera*> allCameras();

    // The drawn part of the screen in pixels, from the bottom-left corner.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    // World to view space, in the GPU's convention (looking down -z). Follows the transform
    // unless set; the reset returns to following it.
    Matrix4x4 worldToCameraMatrix() const;
    void SetWorldToCameraMatrix(const Matrix4x4& m) { customView_ = m; }
    void ResetWorldToCameraMatrix() { customView_.reset(); }
    // View to clip space. Follows the field of view, aspect and clip planes unless set.
    Matrix4x4 projectionMatrix() const;
    void SetProjectionMatrix(const Matrix4x4& m) { customProjection_ = m; }
    void ResetProjectionMatrix() { customProjection_.reset(); }

    // Screen points are pixels from the bottom-left corner with z the distance in metres in front
    // of the camera; viewport points are the same with x and y in 0..1 of the camera's rect.
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // From the near plane through a screen point (z is ignored).
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;

    // Whether something on this layer at this distance from the camera is drawn.
    bool DrawsLayer(int layer) const;
    float CullDistance(int layer) const;

    // Called by the view around drawing this camera; each reaches the camera listeners of the
    // camera's object.
    void SendPreCull();
    void SendPreRender();
    void SendPostRender();

    void OnEnable() override;
    void OnDisable() override;

private:
    template <class F>
    void Notify(const char* method, F&& call);
    Vector3 ViewportToScreen(const Vector3& v) const;
    Vector3 ScreenToViewport(const Vector3& s) const;

    std::optional<Matrix4x4> customView_;
    std::optional<Matrix4x4> customProjection_;
};

}  // namespace engine
