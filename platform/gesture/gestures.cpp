/*
 * Keeps the registered recognisers in order of arrival and hands them one shared copy of the
 * frame's touches. FrameUpdate walks a list of ids rather than the entries, so a callback may add
 * or remove recognisers during the pass. Remove parks a recogniser in retired_ while feeding_ is
 * set, and the end of the pass destroys it.
 */
#include "platform/gesture/gestures.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/core/log.h"

namespace engine {

Gestures& Gestures::Current() { return Runtime::Current().GetOrAddSystem<Gestures>(); }

GestureId Gestures::Add(std::unique_ptr<GestureRecognizer> recognizer) {
    if (!recognizer) {
        Log::Warning("Gestures: a null recogniser was not registered");
        return 0;
    }
    // Ids count up and are not reused, so a stale id cannot reach a later recogniser.
    const GestureId id = nextId_++;
    entries_.push_back({id, std::move(recognizer)});
    return id;
}

void Gestures::Remove(GestureId id) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return;
    // A callback may remove its own recogniser; it must outlive the call it is in.
    if (feeding_) retired_.push_back(std::move(it->recognizer));
    entries_.erase(it);
}

bool Gestures::Has(GestureId id) const { return Find(id) != nullptr; }

GestureRecognizer* Gestures::Find(GestureId id) const {
    for (const Entry& e : entries_) {
        if (e.id == id) return e.recognizer.get();
    }
    return nullptr;
}

void Gestures::FrameUpdate() {
    if (entries_.empty()) return;
    const std::vector<Touch> touches = InputState::Current().touches();
    // Recognisers added during the frame start with the next one; removed ones are skipped.
    std::vector<GestureId> ids;
    ids.reserve(entries_.size());
    for (const Entry& e : entries_) ids.push_back(e.id);
    feeding_ = true;
    for (GestureId id : ids) {
        // Looked up afresh: an earlier callback may have removed it or made entries_ reallocate.
        GestureRecognizer* r = Find(id);
        if (!r) continue;
        try {
            // Caught per recogniser, so a std::exception from one does not keep the touches from
            // the rest.
            r->OnTouches(touches);
        } catch (const std::exception& e) {
            Log::Error(std::string("Gestures: a recogniser failed: ") + e.what());
        }
    }
    feeding_ = false;
    retired_.clear();
}

}  // namespace engine
