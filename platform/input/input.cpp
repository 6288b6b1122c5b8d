/*
 * Collects input changes in a queue and turns them into one fixed picture per frame. The feeding
 * methods check a change and pass it to Queue, which stamps it for the next frame. Reads of that
 * picture call Settle first, and Settle runs BeginFrameView for each frame not yet built; that
 * ages the touches, applies the due changes through Apply and moves the axes. Touch changes that
 * cannot share a frame wait in waitingFingers_, one queue per finger. The static Input functions
 * at the end forward to the current runtime's InputState, or give a default when there is no
 * runtime.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    return "?";
}

namespace {
// Relies on TouchBegin, TouchMove, TouchEnd and TouchCancel standing next to each other in Change;
// a kind inserted among them would be treated as a touch change.
bool IsTouchChange(int c, int begin, int cancel) { return c >= begin && c <= cancel; }
// std::clamp would let a NaN through, so anything not finite becomes 0 first.
float Clamp1(float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; }
float MoveTowards(float v, float target, float step) {
    // Landing on the target when it is within reach prevents overshoot and lets a released axis
    // come to rest at exactly 0, which GetAxis tests for.
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}
}  // namespace

// Starting settled_ at the present frame means a state created late in a run does not build
// pictures for the frames before it. The key lists of an axis are negative first, then positive,
// so LeftArrow gives -1 and RightArrow 1.
InputState::InputState() : settled_(NowFrame()) {
    DefineAxis("Horizontal", {{KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}});
    DefineAxis("Vertical", {{KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}});
    DefineButton("Jump", {KeyCode::Space});
    DefineButton("Fire1", {KeyCode::LeftControl, KeyCode::Mouse0});
    DefineButton("Submit", {KeyCode::Return, KeyCode::KeypadEnter});
    DefineButton("Cancel", {KeyCode::Escape});
}

InputState& InputState::Current() { return Runtime::Current().GetOrAddSystem<InputState>(); }

long InputState::NowFrame() const {
    const Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->clock.frame : 0;
}

bool InputState::FirstTime(const std::string& problem) { return warnedNames_.insert(problem).second; }

// ---- feeding ----

void InputState::Queue(Pending p) {
    p.frame = NowFrame() + 1;
    // The number is unique across all changes, so BeginFrameView can tell which of several waiting
    // fingers has the oldest change.
    p.order = arrivals_++;
    pending_.push_back(std::move(p));
}

void InputState::SetKey(KeyCode key, bool down) {
    // The key becomes an index into keys_ when the change is applied, so the range is checked
    // here, before it is queued.
    if (key == KeyCode::None || int(key) < 0 || int(key) >= kKeyCount) return;
    Pending p{};
    p.change = Change::Key;
    p.key = key;
    p.down = down;
    Queue(std::move(p));
}

void InputState::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) {
        Log::Warning("Input: there is no mouse button " + std::to_string(button));
        return;
    }
    // Mouse buttons are stored as keys. That is why anyKey counts them, ReleaseAll lets go of them
    // and a virtual button can list Mouse0.
    SetKey(MouseKey(button), down);
}

void InputState::SetMousePosition(Vector2 position) {
    Pending p{};
    p.change = Change::MouseMove;
    p.value = Vector3(position.x, position.y, 0.0f);
    Queue(std::move(p));
}

int InputState::BeginTouch(Vector2 position) {
    // With fingers 0 and 2 live, the new touch gets 1. EndTouch frees an id at once, so it may be
    // handed out again while the old touch is still in the picture; Apply then holds the new one
    // back.
    int id = 0;
    while (liveFingers_.count(id)) ++id;
    liveFingers_.insert(id);
    Pending p{};
    p.change = Change::TouchBegin;
    p.finger = id;
    p.value = Vector3(position.x, position.y, 0.0f);
    Queue(std::move(p));
    return id;
}

void InputState::MoveTouch(int fingerId, Vector2 position) {
    if (!liveFingers_.count(fingerId)) {
        Log::Warning("Input: no touch with finger id " + std::to_string(fingerId) + " to move");
        return;
    }
    Pending p{};
    p.change = Change::TouchMove;
    p.finger = fingerId;
    p.value = Vector3(position.x, position.y, 0.0f);
    Queue(std::move(p));
}

void InputState::EndTouch(int fingerId, Vector2 position) {
    // Erased now rather than when the end is applied, so a second end or a late move for this
    // finger is refused with a warning.
    if (!liveFingers_.erase(fingerId)) {
        Log::Warning("Input: no touch with finger id " + std::to_string(fingerId) + " to end");
        return;
    }
    Pending p{};
    p.change = Change::TouchEnd;
    p.finger = fingerId;
    p.value = Vector3(position.x, position.y, 0.0f);
    Queue(std::move(p));
}

void InputState::CancelTouch(int fingerId) {
    if (!liveFingers_.erase(fingerId)) {
        Log::Warning("Input: no touch with finger id " + std::to_string(fingerId) + " to cancel");
        return;
    }
    Pending p{};
    p.change = Change::TouchCancel;
    p.finger = fingerId;
    // No position is passed: a cancelled touch stays where it was last seen.
    Queue(std::move(p));
}

void InputState::SetAcceleration(Vector3 acceleration) {
    if (!std::isfinite(acceleration.x) || !std::isfinite(acceleration.y) || !std::isfinite(acceleration.z)) {
        Log::Warning("Input: ignored a tilt that is not a finite vector");
        return;
    }
    Pending p{};
    p.change = Change::Tilt;
    p.value = acceleration;
    Queue(std::move(p));
}

void InputState::SetAxisInput(const std::string& axis, float value) {
    Pending p{};
    p.change = Change::AxisInput;
    p.axis = axis;
    // The number travels in value.x. The axis name is looked up only when the change is applied,
    // so an unknown name is reported then.
    p.value.x = Clamp1(value);
    Queue(std::move(p));
}

void InputState::ReleaseAll() {
    // The ids are released at once, though the touches on screen are cancelled only in the next
    // frame's picture.
    liveFingers_.clear();
    Pending p{};
    p.change = Change::ReleaseAll;
    Queue(std::move(p));
}

// ---- frame boundaries ----

void InputState::EndFrame() { Settle(); }

void InputState::Settle() {
    const long now = NowFrame();
    // Later reads in the same frame stop here, which keeps the picture unchanged until the clock
    // moves on.
    if (settled_ >= now) return;
    const Runtime* rt = Runtime::CurrentOrNull();
    const float dt = rt ? rt->clock.unscaledDeltaTime : 0.0f;
    while (settled_ < now) BeginFrameView(++settled_, dt);
}

// Builds the picture of one frame from the previous one. The order matters: old touches are aged
// first, then waiting fingers are served, then new arrivals, and the axes move last so that they
// see this frame's keys.
void InputState::BeginFrameView(long frame, float dt) {
    // An ended or cancelled touch is shown for one frame and dropped here. This also frees its id
    // for a TouchBegin that has been waiting.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const Touch& t) {
                                      return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    // Touches that survive count as still until a move is applied below, so deltaPosition covers
    // this frame alone.
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
    }
    touchBeganThisFrame_.clear();

    // A finger that must wait keeps its later changes waiting behind it, so its story stays in order.
    // The waiting fingers go first, oldest change first: they arrived before anything still pending.
    std::vector<int> blocked;
    // Each pass applies the oldest head among the fingers not yet blocked. Take a tap and a new
    // touch with the same id, all fed in one frame: the first picture shows Began, the second
    // Ended, the third the new Began.
    for (;;) {
        std::deque<Pending>* oldest = nullptr;
        int oldestFinger = 0;
        for (auto& [finger, queue] : waitingFingers_) {
            if (queue.empty() || std::find(blocked.begin(), blocked.end(), finger) != blocked.end()) continue;
            if (!oldest || queue.front().order < oldest->front().order) {
                oldest = &queue;
                oldestFinger = finger;
            }
        }
        if (!oldest) break;
        if (Apply(oldest->front(), frame)) {
            oldest->pop_front();
        } else {
            blocked.push_back(oldestFinger);
        }
    }
    // Empty queues must go before the next loop, which takes a finger's presence in the map to
    // mean that it is still waiting.
    std::erase_if(waitingFingers_, [](const auto& entry) { return entry.second.empty(); });

    // Stamps rise along pending_, so the first change meant for a later frame ends the loop.
    while (!pending_.empty() && pending_.front().frame <= frame) {
        Pending p = std::move(pending_.front());
        pending_.pop_front();
        const bool touch = IsTouchChange(int(p.change), int(Change::TouchBegin), int(Change::TouchCancel));
        if (touch) {
            const auto waiting = waitingFingers_.find(p.finger);
            if (waiting != waitingFingers_.end()) {
                waiting->second.push_back(std::move(p));
                continue;
            }
        }
        // Apply returns false for touch changes only, so p.finger is a real finger here.
        if (!Apply(p, frame)) waitingFingers_[p.finger].push_back(std::move(p));
    }

    for (auto& [name, axis] : axes_) {
        // Opposite keys held together give 0, and the axis then falls back by gravity as if
        // released. With sensitivity 3 and a dt of 0.1, an axis at 0.5 heading for 1 goes to 0.8
        // and then to 1.
        const float target = KeysOf(axis);
        if (target != 0.0f) {
            // A negative product means the value and the held direction have opposite signs.
            if (axis.config.snap && axis.value * target < 0.0f) axis.value = 0.0f;
            axis.value = MoveTowards(axis.value, target, axis.config.sensitivity * dt);
        } else {
            axis.value = MoveTowards(axis.value, 0.0f, axis.config.gravity * dt);
        }
    }
}

bool InputState::Apply(const Pending& p, long frame) {
    switch (p.change) {
        case Change::Key: {
            KeyInfo& k = keys_[int(p.key)];
            // Only a real change of state stamps a frame, so repeated downs of a held key do not
            // count as new presses. A press and release in one frame leave held false but set both
            // stamps, so GetKeyDown and GetKeyUp both report it.
            if (p.down && !k.held) {
                k.held = true;
                k.downFrame = frame;
            } else if (!p.down && k.held) {
                k.held = false;
                k.upFrame = frame;
            }
            return true;
        }
        case Change::MouseMove: mouse_ = p.value; return true;
        case Change::TouchBegin:
            // The id is still on screen (it ended this frame): the new touch starts next frame.
            if (FindTouch(p.finger)) return false;
            touches_.push_back({p.finger, Vector2(p.value.x, p.value.y), Vector2::zero(), TouchPhase::Began});
            touchBeganThisFrame_.insert(p.finger);
            return true;
        case Change::TouchMove: {
            Touch* t = FindTouch(p.finger);
            // True means the change is finished with. A move for a touch that is gone or over is
            // dropped, as waiting would not bring the touch back.
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) return true;
            const Vector2 to(p.value.x, p.value.y);
            if (to.x == t->position.x && to.y == t->position.y) return true;
            // Moves within a frame add up: from x 10 to 12 to 15 gives a delta of 5.
            t->deltaPosition = t->deltaPosition + (to - t->position);
            t->position = to;
            // Began is kept even if the finger moves in the same frame, so readers do not miss the
            // start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            return true;
        }
        case Change::TouchEnd:
        case Change::TouchCancel: {
            // A touch that began this frame ends in the next, so a quick tap is still seen to begin.
            if (touchBeganThisFrame_.count(p.finger)) return false;
            Touch* t = FindTouch(p.finger);
            if (!t) return true;
            if (p.change == Change::TouchEnd) {
                const Vector2 to(p.value.x, p.value.y);
                // The last stretch to the lifting point counts as movement too.
                t->deltaPosition = t->deltaPosition + (to - t->position);
                t->position = to;
                t->phase = TouchPhase::Ended;
            } else {
                t->phase = TouchPhase::Canceled;
            }
            return true;
        }
        case Change::Tilt: acceleration_ = p.value; return true;
        case Change::AxisInput: {
            if (Axis* a = FindAxis(p.axis)) a->analog = p.value.x;
            return true;
        }
        case Change::ReleaseAll:
            for (KeyInfo& k : keys_) {
                if (!k.held) continue;
                k.held = false;
                // Stamped like an ordinary release, so GetKeyUp reports these keys in this frame.
                k.upFrame = frame;
            }
            for (Touch& t : touches_)
                if (t.phase != TouchPhase::Ended) t.phase = TouchPhase::Canceled;
            touchBeganThisFrame_.clear();
            for (auto& [name, axis] : axes_) axis.analog = 0.0f;
            return true;
    }
    return true;
}

Touch* InputState::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    // Null is an ordinary answer: Apply uses it to tell whether an id is still on screen.
    return nullptr;
}

// ---- reading ----

long InputState::frame() {
    Settle();
    return settled_;
}

bool InputState::GetKey(KeyCode key) {
    if (int(key) <= 0 || int(key) >= kKeyCount) return false;
    Settle();
    return keys_[int(key)].held;
}

bool InputState::GetKeyDown(KeyCode key) {
    if (int(key) <= 0 || int(key) >= kKeyCount) return false;
    Settle();
    // The stamp is compared with the frame on show, so the press is reported throughout that frame
    // and stops by itself when the next one is built.
    return keys_[int(key)].downFrame == settled_;
}

bool InputState::GetKeyUp(KeyCode key) {
    if (int(key) <= 0 || int(key) >= kKeyCount) return false;
    Settle();
    return keys_[int(key)].upFrame == settled_;
}

bool InputState::anyKey() {
    Settle();
    return std::any_of(std::begin(keys_), std::end(keys_), [](const KeyInfo& k) { return k.held; });
}

bool InputState::anyKeyDown() {
    Settle();
    return std::any_of(std::begin(keys_), std::end(keys_), [&](const KeyInfo& k) { return k.downFrame == settled_; });
}

Vector3 InputState::mousePosition() {
    Settle();
    return mouse_;
}

int InputState::touchCount() {
    Settle();
    const int n = int(touches_.size());
    // With multi-touch off only the first touch is exposed; the others are still tracked and
    // appear once it is turned on again.
    return multiTouch_ ? n : std::min(n, 1);
}

Touch InputState::GetTouch(int index) {
    const int n = touchCount();
    if (index < 0 || index >= n) {
        // At most one warning per frame, however many bad indices are asked for. settled_ is up to
        // date because touchCount has just settled.
        if (warnedTouchFrame_ != settled_) {
            warnedTouchFrame_ = settled_;
            Log::Warning("Input.GetTouch(" + std::to_string(index) + "): there are " + std::to_string(n) +
                         " touches; read as no touch");
        }
        return Touch{};
    }
    return touches_[size_t(index)];
}

std::vector<Touch> InputState::touches() {
    const int n = touchCount();
    // touchCount settles and applies the multi-touch limit, so the copy holds just the touches
    // GetTouch would give.
    return std::vector<Touch>(touches_.begin(), touches_.begin() + n);
}

Vector3 InputState::acceleration() {
    Settle();
    return acceleration_;
}

// ---- axes and buttons ----

void InputState::DefineAxis(const std::string& name, AxisConfig config) {
    // Written as a negated comparison so that NaN is replaced by 0 as well as negative rates; a
    // negative step would drive MoveTowards away from its target.
    if (!(config.sensitivity >= 0.0f)) config.sensitivity = 0.0f;
    if (!(config.gravity >= 0.0f)) config.gravity = 0.0f;
    // A fresh Axis also drops the old smoothed value and stick input.
    axes_[name] = Axis{std::move(config)};
}

void InputState::DefineButton(const std::string& name, std::vector<KeyCode> keys) { buttons_[name] = std::move(keys); }

InputState::Axis* InputState::FindAxis(const std::string& name) {
    const auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    // The prefix keeps an axis and a button with the same unknown name apart, so each gets its own
    // warning.
    if (FirstTime("axis " + name)) Log::Warning("Input: there is no axis named '" + name + "'; it reads 0");
    return nullptr;
}

const std::vector<KeyCode>* InputState::FindButton(const std::string& name) {
    const auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    if (FirstTime("button " + name)) Log::Warning("Input: there is no button named '" + name + "'; it reads false");
    return nullptr;
}

float InputState::KeysOf(const Axis& a) const {
    auto held = [&](const std::vector<KeyCode>& ks) {
        // Key lists come from the caller unchecked, so codes outside keys_ are skipped here. This
        // reads keys_ directly instead of through GetKey, since it also runs while a frame is
        // being built, when a call to Settle would be out of place.
        return std::any_of(ks.begin(), ks.end(), [&](KeyCode k) { return int(k) > 0 && int(k) < kKeyCount && keys_[int(k)].held; });
    };
    return (held(a.config.positive) ? 1.0f : 0.0f) - (held(a.config.negative) ? 1.0f : 0.0f);
}

float InputState::GetAxis(const std::string& name) {
    Settle();
    const Axis* a = FindAxis(name);
    if (!a) return 0.0f;
    // The keys win while their smoothed value is not 0, including while it falls after release.
    // With gravity 3, a key axis at 1 hides the stick for about a third of a second.
    return a->value != 0.0f ? a->value : a->analog;
}

float InputState::GetAxisRaw(const std::string& name) {
    Settle();
    const Axis* a = FindAxis(name);
    if (!a) return 0.0f;
    // The unsmoothed keys decide, so the stick is back in the first frame without a held
    // direction.
    const float keys = KeysOf(*a);
    return keys != 0.0f ? keys : a->analog;
}

bool InputState::GetButton(const std::string& name) {
    const auto* keys = FindButton(name);
    if (!keys) return false;
    return std::any_of(keys->begin(), keys->end(), [&](KeyCode k) { return GetKey(k); });
}

bool InputState::GetButtonDown(const std::string& name) {
    const auto* keys = FindButton(name);
    if (!keys) return false;
    // Each key counts by itself: with LeftControl already held, pressing Mouse0 makes Fire1 read
    // as down again. GetButtonUp likewise reports one key's release while another is still held.
    return std::any_of(keys->begin(), keys->end(), [&](KeyCode k) { return GetKeyDown(k); });
}

bool InputState::GetButtonUp(const std::string& name) {
    const auto* keys = FindButton(name);
    if (!keys) return false;
    return std::any_of(keys->begin(), keys->end(), [&](KeyCode k) { return GetKeyUp(k); });
}

// ---- facade ----

namespace {
// Asks for the runtime without requiring one, so the facade can be called before it exists or
// after it has gone. The InputState is created here on first use.
InputState* State() {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? &rt->GetOrAddSystem<InputState>() : nullptr;
}

KeyCode Named(InputState& s, std::string_view name) {
    const KeyCode k = KeyFromName(name);
    // The warning is tied to the name, so a misspelt key polled every frame is logged once.
    if (k == KeyCode::None && s.FirstTime("key " + std::string(name)))
        Log::Warning("Input: there is no key named '" + std::string(name) + "'; it reads false");
    return k;
}

// Checked before MouseKey is called, so only numbers in range are turned into key codes.
bool MouseButtonOk(InputState& s, int button) {
    if (button >= 0 && button < kMouseButtonCount) return true;
    if (s.FirstTime("mouse " + std::to_string(button)))
        Log::Warning("Input: there is no mouse button " + std::to_string(button) + "; it reads false");
    return false;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
    auto* s = State();
    return s && s->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
    auto* s = State();
    return s && s->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    auto* s = State();
    return s && s->GetKeyUp(key);
}
bool Input::GetKey(std::string_view name) {
    auto* s = State();
    return s && s->GetKey(Named(*s, name));
}
bool Input::GetKeyDown(std::string_view name) {
    auto* s = State();
    return s && s->GetKeyDown(Named(*s, name));
}
bool Input::GetKeyUp(std::string_view name) {
    auto* s = State();
    return s && s->GetKeyUp(Named(*s, name));
}
bool Input::anyKey() {
    auto* s = State();
    return s && s->anyKey();
}
bool Input::anyKeyDown() {
    auto* s = State();
    return s && s->anyKeyDown();
}
bool Input::GetMouseButton(int button) {
    auto* s = State();
    return s && MouseButtonOk(*s, button) && s->GetKey(MouseKey(button));
}
bool Input::GetMouseButtonDown(int button) {
    auto* s = State();
    return s && MouseButtonOk(*s, button) && s->GetKeyDown(MouseKey(button));
}
bool Input::GetMouseButtonUp(int button) {
    auto* s = State();
    return s && MouseButtonOk(*s, button) && s->GetKeyUp(MouseKey(button));
}
Vector3 Input::mousePosition() {
    auto* s = State();
    return s ? s->mousePosition() : Vector3::zero();
}
int Input::touchCount() {
    auto* s = State();
    return s ? s->touchCount() : 0;
}
Touch Input::GetTouch(int index) {
    auto* s = State();
    return s ? s->GetTouch(index) : Touch{};
}
std::vector<Touch> Input::touches() {
    auto* s = State();
    return s ? s->touches() : std::vector<Touch>{};
}
bool Input::multiTouchEnabled() {
    auto* s = State();
    // True matches the setting a new InputState starts with.
    return s ? s->multiTouchEnabled() : true;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    // Acts at once rather than from the next frame, so touch reads before and after the call may
    // differ within one frame. Without a runtime the request is dropped.
    if (auto* s = State()) s->SetMultiTouchEnabled(enabled);
}
Vector3 Input::acceleration() {
    auto* s = State();
    return s ? s->acceleration() : Vector3::zero();
}
float Input::GetAxis(const std::string& name) {
    auto* s = State();
    return s ? s->GetAxis(name) : 0.0f;
}
float Input::GetAxisRaw(const std::string& name) {
    auto* s = State();
    return s ? s->GetAxisRaw(name) : 0.0f;
}
bool Input::GetButton(const std::string& name) {
    auto* s = State();
    return s && s->GetButton(name);
}
bool Input::GetButtonDown(const std::string& name) {
    auto* s = State();
    return s && s->GetButtonDown(name);
}
bool Input::GetButtonUp(const std::string& name) {
    auto* s = State();
    return s && s->GetButtonUp(name);
}

}  // namespace engine
