/*
 * Converts points and rays between world, viewport and screen space, and decides which cameras,
 * layers and distances take part in drawing. The conversions rebuild the view and projection
 * matrices on each call from the transform and the public fields, unless a custom matrix is set,
 * so a changed field takes effect at once. The screen forms are the viewport forms with pixelRect
 * applied before or after. Enabling and disabling a camera add it to and remove it from the
 * current RenderRegistry, which main and allCameras search.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/screen.h"
#include "platform/render/render_registry.h"

namespace engine {

// Depth plays no part: the first match in registry order wins. The walk goes on after a match, so
// the !found test keeps a later camera from replacing it.
Camera* Camera::main() {
    RenderRegistry* registry = RenderRegistry::Current();
    if (!registry) return nullptr;
    Camera* found = nullptr;
    registry->cameras.ForEach([&](Camera& c) {
        if (!found && c.isActiveAndEnabled() && c.CompareTag("MainCamera")) found = &c;
    });
    return found;
}

std::vector<Camera*> Camera::allCameras() {
    RenderRegistry* registry = RenderRegistry::Current();
    if (!registry) return {};
    std::vector<Camera*> out = registry->cameras.Live();
    std::erase_if(out, [](Camera* c) { return !c->isActiveAndEnabled(); });
    // An unstable sort could reorder cameras of equal depth, and with them which one draws on top.
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

void Camera::OnEnable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->cameras.Add(*this);
}

void Camera::OnDisable() {
    if (RenderRegistry* registry = RenderRegistry::Current()) registry->cameras.Remove(*this);
}

Rect Camera::pixelRect() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    const float x0 = Mathf::Clamp01(rect.xMin()), x1 = Mathf::Clamp01(rect.xMax());
    const float y0 = Mathf::Clamp01(rect.yMin()), y1 = Mathf::Clamp01(rect.yMax());
    // Clamping edges rather than the size crops a rect that hangs off the screen: x from -0.5 to
    // 0.5 on an 800 pixel wide screen gives 0 to 400. Max turns reversed edges into an empty rect,
    // so the size is not negative.
    return Rect::MinMaxRect(x0 * w, y0 * h, Mathf::Max(x0, x1) * w, Mathf::Max(y0, y1) * h);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty rect falls back to 1, which keeps a zero or infinite aspect out of
    // projectionMatrix.
    return r.height > 0.0f && r.width > 0.0f ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    if (customView_) return *customView_;
    // Read the product right to left: move the camera to the origin, undo its rotation, then flip
    // z because the transform looks along +z and view space along -z. A point 5 m ahead ends at
    // view z = -5. The transform's scale is left out.
    const Transform& t = transform();
    // The inverse of a rigid transform, built directly: exact, where a general inverse would round.
    return Matrix4x4::Scale(Vector3(1.0f, 1.0f, -1.0f)) * Matrix4x4::Rotate(Quaternion::Inverse(t.rotation())) *
           Matrix4x4::Translate(-t.position());
}

Matrix4x4 Camera::projectionMatrix() const {
    if (customProjection_) return *customProjection_;
    // Degenerate planes would make a singular matrix and NaNs everywhere downstream.
    const float zNear = Mathf::Max(nearClipPlane, 1e-4f);
    // Depends on the clamped near plane: with near 0.3 and far 0, far becomes 0.301.
    const float zFar = Mathf::Max(farClipPlane, zNear + 1e-3f);
    const float fov = Mathf::Clamp(fieldOfView, 1e-3f, 179.0f);
    return Matrix4x4::Perspective(fov, aspect(), zNear, zFar);
}

Vector3 Camera::ViewportToScreen(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewport(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1.0f);
    // A point in the camera's own plane has no projection; report the centre rather than infinity.
    if (Mathf::Abs(clip.w) < 1e-12f) return {0.5f, 0.5f, -view.z};
    // Dividing by w gives -1..1, which is then mapped to 0..1. With the perspective projection, w
    // is negative behind the camera, so such points still get an x and y, mirrored; callers tell
    // them apart by the negative z.
    return {clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Ray ray = ViewportPointToRay(viewport);
    // Eye and forward come from the inverted view matrix, not the transform, so a custom view is
    // respected.
    const Matrix4x4 cameraToWorld = worldToCameraMatrix().inverse();
    const Vector3 eye = cameraToWorld.GetPosition();
    const Vector3 forward = cameraToWorld.MultiplyVector(Vector3(0.0f, 0.0f, -1.0f)).normalized();
    const float along = Vector3::Dot(ray.direction(), forward);
    if (along < 1e-6f) return eye;
    // viewport.z is depth along forward, not length along the ray, hence the division: if along is
    // 0.5, a depth of 10 needs 20 units of travel.
    return eye + ray.direction() * (viewport.z / along);
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    // Undoes both matrices at once, then unprojects the same x and y at clip depths -1 and 1, the
    // near and far planes. Viewport x of 0.5 becomes 0, the middle of clip space.
    const Matrix4x4 clipToWorld = (projectionMatrix() * worldToCameraMatrix()).inverse();
    const float x = viewport.x * 2.0f - 1.0f, y = viewport.y * 2.0f - 1.0f;
    const Vector3 nearPoint = clipToWorld.MultiplyPoint(Vector3(x, y, -1.0f));
    const Vector3 farPoint = clipToWorld.MultiplyPoint(Vector3(x, y, 1.0f));
    return Ray(nearPoint, farPoint - nearPoint);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreen(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const { return ViewportToWorldPoint(ScreenToViewport(screen)); }
Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewport(screen)); }

bool Camera::DrawsLayer(int layer) const {
    // Must precede the shift, which is undefined for a negative count or one of 32 and above.
    if (layer < 0 || layer >= kLayerCount) return false;
    return (static_cast<unsigned>(cullingMask) >> unsigned(layer)) & 1u;
}

float Camera::CullDistance(int layer) const {
    if (layer < 0 || layer >= kLayerCount) return farClipPlane;
    const float d = layerCullDistances[size_t(layer)];
    // A layer distance can only shorten the view: with far at 1000, 50 stays 50 but 2000 becomes
    // 1000.
    return d > 0.0f ? Mathf::Min(d, farClipPlane) : farClipPlane;
}

template <class F>
void Camera::Notify(const char* method, F&& call) {
    // A listener may add or remove components while it runs, so work from a snapshot.
    struct Entry {
        Ref<Behaviour> owner;
        CameraListener* listener;
    };
    std::vector<Entry> entries;
    for (const auto& c : gameObject().components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        auto* l = dynamic_cast<CameraListener*>(c.get());
        if (b && l) entries.push_back({Ref<Behaviour>(b), l});
    }
    for (const Entry& e : entries) {
        Behaviour* b = e.owner.Get();
        // Checked just before each call, since an earlier listener may have destroyed or disabled
        // this one. The raw listener pointer is valid only while its owner is.
        if (!b || !b->isActiveAndEnabled()) continue;
        Runtime::Guarded(*b, method, [&] { call(*e.listener); });
    }
}

void Camera::SendPreCull() {
    Notify("OnPreCull", [](CameraListener& l) { l.OnPreCull(); });
}
void Camera::SendPreRender() {
    Notify("OnPreRender", [](CameraListener& l) { l.OnPreRender(); });
}
void Camera::SendPostRender() {
    Notify("OnPostRender", [](CameraListener& l) { l.OnPostRender(); });
}

}  // namespace engine
