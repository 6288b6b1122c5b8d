/*
 * Four meters count frames in Update, turn the count into a figure when their period ends, and
 * start again from zero. Two work from a plain frame count; the other two add up a rate for each
 * frame through GameFrameRate and divide by the number of frames. The last one also gathers the
 * scene's renderers at its start and draws its own figures in OnGUI.
 */
#include "template/devtools/frame_counters.h"

#include <cmath>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/json/number_text.h"
#include "platform/render/renderers.h"
#include "platform/ui/gui.h"

namespace Velomark {

using engine::Time;

namespace {
// accum / frames, where a frame whose unscaled time is 0 (a stalled clock) adds nothing.
float GameFrameRate(float timeScale, float unscaledFrameTime) {
    // A frame of 0.02 s gives 50 at time scale 1, 25 at scale 0.5 and 0 at scale 0.
    return unscaledFrameTime > 0.0f ? timeScale / unscaledFrameTime : 0.0f;
}

std::string PlainNumber(float v) {
    std::string s = engine::json::FormatFloat(v);
    // "60.0" becomes "60" and "59.5" stays; the length test keeps size() - 2 from wrapping below
    // zero.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    return s;
}
}  // namespace

void GetFPS::Update() {
    if (m_timeCounter < m_refreshTime) {
        m_timeCounter += Time::unscaledDeltaTime();
        ++m_frameCounter;
    } else {
        // The frame that closes a period adds neither itself nor its time, so 30 frames over 0.5 s
        // give 60. With a refresh time of 0 nothing has been counted, and the test yields 0
        // instead of 0/0.
        m_lastFramerate = m_timeCounter > 0.0f ? static_cast<float>(m_frameCounter) / m_timeCounter : 0.0f;
        m_frameCounter = 0;
        m_timeCounter = 0.0f;
    }
    if (engine::Text* t = fpsText.Get()) t->text = "FPS " + std::to_string(static_cast<int>(m_lastFramerate));
}

void FPSCounter_3DText::Start() { m_FpsNextPeriod = Time::unscaledTime() + 0.5f; }

void FPSCounter_3DText::Update() {
    ++m_FpsAccumulator;
    if (Time::unscaledTime() > m_FpsNextPeriod) {
        m_CurrentFps = m_FpsAccumulator * 2;
        m_FpsAccumulator = 0;
        // Counting on from the planned end, not from the present time, keeps one late frame from
        // delaying the periods after it.
        m_FpsNextPeriod += 0.5f;
        m_Text = std::to_string(m_CurrentFps) + " FPS";
    }
}

void FPScount::Start() {
    if (!fpsText) fpsText = GetComponent<engine::Text>();
    if (!fpsText) {
        engine::Log::Warning("UtilityFramesPerSecond needs a GUIText component!");
        SetEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void FPScount::Update() {
    const float dt = Time::unscaledDeltaTime();
    timeleft -= dt;
    accum += GameFrameRate(Time::timeScale(), dt);
    ++frames;
    if (timeleft <= 0.0f) {
        // This is a mean of rates: frames of 0.01 s and 0.04 s give (100 + 25) / 2 = 62.5. The
        // increment above makes frames at least 1 here.
        if (engine::Text* t = fpsText.Get()) t->text = PlainNumber(accum / static_cast<float>(frames));
        accum = 0.0f;
        frames = 0;
        timeleft = updateInterval;
    }
}

void ShowInfo::Start() {
    timeleft_ = updateInterval;
    renderers_.clear();
    // Gathered once, so renderers created later are not counted.
    for (engine::Renderer* r : engine::FindObjectsOfType<engine::Renderer>()) renderers_.emplace_back(r);
}

void ShowInfo::Update() {
    const float dt = Time::unscaledDeltaTime();
    timeleft_ -= dt;
    accum_ += GameFrameRate(Time::timeScale(), dt);
    ++frames_;
    if (timeleft_ <= 0.0f) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%.2f FPS", static_cast<double>(accum_ / static_cast<float>(frames_)));
        fpsText = buf;
        accum_ = 0.0f;
        frames_ = 0;
        timeleft_ = updateInterval;
    }
    visibleCount = 0;
    for (const auto& r : renderers_) {
        if (const engine::Renderer* live = r.Get(); live && live->isVisible()) ++visibleCount;
    }
}

void ShowInfo::OnGUI() {
    engine::GUI::Label(engine::Rect(0.0f, 0.0f, 100.0f, 25.0f), fpsText);
    engine::GUI::Label(engine::Rect(0.0f, 50.0f, 200.0f, 25.0f), "Total Draw Calls : " + std::to_string(visibleCount));
}

}  // namespace Velomark
