#pragma once
// Where a save goes after the local store: the account manager registers itself here once it
// exists and a player is signed in; until then saves stay local.
#include <string>

class CloudSave {
public:
    virtual ~CloudSave() = default;
    virtual void SetPlayerStatistics(int score) = 0;
    virtual void PushData(const std::string& json) = 0;
    // True between a login and its first cloud record: a purchase made then would be undone when
    // the record arrives, so spending waits.
    virtual bool HoldsSpending() const { return false; }
    static bool SpendingHeld() { return current_ && current_->HoldsSpending(); }

    static void Register(CloudSave* sink) { current_ = sink; }
    static void Unregister(CloudSave* sink) {
        if (current_ == sink) current_ = nullptr;
    }
    static CloudSave* Current() { return current_; }

private:
    static inline CloudSave* current_ = nullptr;
};
