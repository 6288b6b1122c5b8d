#pragma once
// A transport stand-in for the rooms rules: it decodes what each peer is sent, so tests read the
// messages, and remembers the peers the rules dropped.
#include <map>
#include <string>
#include <vector>

#include "app/buggy-rooms/room_logic.h"

namespace app::rooms::testing {

class RecordingOutbox : public Outbox {
public:
    struct Sent {
        engine::wire::ServerMessage message;
        bool reliable;
    };
    std::map<PeerId, std::vector<Sent>> sent;
    std::map<PeerId, engine::EnetDropReason> dropped;

    void Send(const PeerId* peers, size_t count, const std::vector<uint8_t>& bytes, bool reliable) override {
        std::string error;
        auto m = engine::wire::DecodeServer(bytes.data(), bytes.size(), error);
        if (!m) {
            decodeErrors.push_back(error);
            return;
        }
        for (size_t i = 0; i < count; ++i) sent[peers[i]].push_back({*m, reliable});
    }
    void Drop(PeerId peer, engine::EnetDropReason reason) override { dropped[peer] = reason; }

    // The messages of one kind a peer was sent, in order.
    template <class T>
    std::vector<T> Of(PeerId peer) const {
        std::vector<T> out;
        auto it = sent.find(peer);
        if (it == sent.end()) return out;
        for (const auto& s : it->second)
            if (const T* t = std::get_if<T>(&s.message)) out.push_back(*t);
        return out;
    }
    void Clear() { sent.clear(); }
    std::vector<std::string> decodeErrors;
};

}  // namespace app::rooms::testing
