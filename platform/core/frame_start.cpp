/*
 * Carries calls from other threads to the main one: Post appends under the mutex, and Drain takes
 * the whole list and runs it. DrainAll drops expired queues, then drains the rest in the order
 * they were registered.
 */
#include "platform/core/frame_start.h"

#include <algorithm>

namespace engine {

void MainThreadQueue::Post(std::function<void()> call) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(call));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        // The calls run after the lock is released, so one may Post to this same queue without
        // deadlocking.
        batch.swap(pending_);
    }
    for (auto& call : batch) call();
    return batch.size();
}

bool MainThreadQueue::Empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

namespace {
std::vector<std::weak_ptr<MainThreadQueue>>& Queues() {
    static std::vector<std::weak_ptr<MainThreadQueue>> queues;
    return queues;
}
}  // namespace

void FrameStart::Register(const std::shared_ptr<MainThreadQueue>& queue) { Queues().push_back(queue); }

void FrameStart::DrainAll() {
    auto& queues = Queues();
    std::erase_if(queues, [](const std::weak_ptr<MainThreadQueue>& q) { return q.expired(); });
    // A call may register a new queue (a client made in a callback): walk a copy.
    const auto snapshot = queues;
    for (const auto& weak : snapshot)
        if (auto queue = weak.lock()) queue->Drain();
}

}  // namespace engine
