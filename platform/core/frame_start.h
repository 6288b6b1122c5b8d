#pragma once
// Results that service clients (accounts, social) finish on their worker threads and hand to the
// game: each client owns a queue, registers it here, and the frame loop drains every registered
// queue at the start of each frame, on the main thread, before any component runs. Within one
// queue the calls run in the order they were posted.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
public:
    // Any thread.
    void Post(std::function<void()> call);
    // Main thread: runs what was posted up to now; calls posted while draining wait for the next.
    // Returns how many ran.
    size_t Drain();
    bool Empty() const;

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

class FrameStart {
public:
    // Held weakly: a queue whose owner has gone is skipped and forgotten.
    static void Register(const std::shared_ptr<MainThreadQueue>& queue);
    // Called by the runtime at the start of every frame.
    static void DrainAll();
};

}  // namespace engine
