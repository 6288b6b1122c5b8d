/*
 * Keeps one room copy in step with the event stream: Joined fills it, Left or Disconnected empties
 * it, and the other handled events edit it while in a room. View ids are drawn from the same
 * state, so they need a joined room and start over with each join.
 */
#include "platform/net/room_state.h"

#include <algorithm>

namespace engine {

void RoomState::MergeProperties(NetMap& into, const NetMap& changed) {
    for (const auto& [k, v] : changed) {
        if (v.isNull()) into.erase(k);
        else into[k] = v;
    }
}

int RoomState::AllocateViewId() {
    // Returns 0 outside a room and once n reaches 1000; actor 3 gets 3001 to 3999.
    if (!inRoom_ || localActor_ <= 0 || nextView_ >= kViewsPerActor) return 0;
    // Keeps the product below within 32 bits: the highest actor allowed is 2147482, whose last id
    // is 2147482999.
    if (localActor_ > (INT32_MAX / kViewsPerActor) - 1) return 0;
    return localActor_ * kViewsPerActor + nextView_++;
}

void RoomState::Apply(RoomEvent& event) {
    using namespace room_event;
    if (auto* j = std::get_if<Joined>(&event)) {
        inRoom_ = true;
        // Copied, not moved, because the caller still hands this event on.
        room_ = j->room;
        localActor_ = j->localActor;
        nextView_ = 1;
        return;
    }
    if (std::holds_alternative<Left>(event) || std::holds_alternative<Disconnected>(event)) {
        Clear();
        return;
    }
    if (!inRoom_) return;
    if (auto* e = std::get_if<PlayerEntered>(&event)) {
        // An actor already listed is not added twice.
        if (!room_.Find(e->player.actor)) room_.players.push_back(e->player);
    } else if (auto* l = std::get_if<PlayerLeft>(&event)) {
        auto it = std::find_if(room_.players.begin(), room_.players.end(),
                               [&](const NetPlayer& p) { return p.actor == l->player.actor; });
        if (it != room_.players.end()) {
            if (l->player.nickname.empty()) l->player.nickname = it->nickname;
            if (l->player.userId.empty()) l->player.userId = it->userId;
            // emplace leaves existing keys alone, so the event's own values win over the copy's.
            for (const auto& [k, v] : it->properties) l->player.properties.emplace(k, v);
            // Erase comes last, since it invalidates the iterator the lines above read from.
            room_.players.erase(it);
        }
    } else if (auto* m = std::get_if<MasterSwitched>(&event)) {
        room_.masterActor = m->newMaster;
    } else if (auto* r = std::get_if<RoomPropertiesChanged>(&event)) {
        MergeProperties(room_.properties, r->changed);
    } else if (auto* o = std::get_if<RoomOpenChanged>(&event)) {
        room_.open = o->open;
    } else if (auto* p = std::get_if<PlayerPropertiesChanged>(&event)) {
        if (NetPlayer* player = room_.Find(p->actor)) MergeProperties(player->properties, p->changed);
    } else if (auto* lv = std::get_if<LevelLoaded>(&event)) {
        room_.level = lv->level;
    }
}

}  // namespace engine
