#pragma once
// ENet's global set-up, done once per process whoever needs it first (client or service).
namespace engine {
// False (logged by the caller) when ENet could not start.
bool EnsureEnet();

// Codes a service puts in its disconnect, so the client can tell why it was dropped.
enum class EnetDropReason : unsigned { None = 0, ServerClosed = 1, Refused = 3 };
}  // namespace engine
