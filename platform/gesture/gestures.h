#pragma once
// Gesture recognisers: objects that watch every frame's touches (the window's left mouse button
// is a finger, so mouse drags count) and call back when they see their gesture. The runtime's
// Gestures system owns the registered recognisers and feeds them once a frame, after the
// components' frame callbacks; whoever registered one removes it by its id.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/input/input.h"

namespace engine {

class GestureRecognizer {
public:
    virtual ~GestureRecognizer() = default;
    // This frame's touches, as Input::touches() gives them.
    virtual void OnTouches(const std::vector<Touch>& touches) = 0;
};

// Names one registered recogniser; 0 is none.
using GestureId = std::uint64_t;

class Gestures : public EngineSystem {
public:
    // The current runtime's (created on first use).
    static Gestures& Current();

    // Takes the recogniser and feeds it from the next frame on. A null recogniser is refused (0).
    GestureId Add(std::unique_ptr<GestureRecognizer> recognizer);
    // Ends it; an id that is not registered (already removed, or 0) is ignored.
    void Remove(GestureId id);
    bool Has(GestureId id) const;
    // The recogniser, or null when the id is not registered.
    GestureRecognizer* Find(GestureId id) const;
    size_t count() const { return entries_.size(); }

    void FrameUpdate() override;

private:
    struct Entry {
        GestureId id;
        std::unique_ptr<GestureRecognizer> recognizer;
    };
    std::vector<Entry> entries_;
    // Removed while the frame's recognisers were being fed; kept alive until that is over.
    std::vector<std::unique_ptr<GestureRecognizer>> retired_;
    GestureId nextId_ = 1;
    bool feeding_ = false;
};

}  // namespace engine
