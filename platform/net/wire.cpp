/*
 * Turns client and service messages into byte packets and back. A packet is one type byte, the
 * message's position in its variant plus a base for the direction, followed by the fields in a
 * fixed order without names, so an Encode branch and its decode case must list the same fields in
 * the same order. Decoding runs straight through a Decoder: the first failure leaves the reader
 * failed, later reads yield zeros or empty values, and Done then refuses the message. Property
 * maps and call arguments go through the recursive value functions, which limit depth and element
 * counts.
 */
#include "platform/net/wire.h"

#include <cmath>

namespace engine::wire {

namespace {

// These numbers go out on the wire ahead of each value, so reordering them changes the format on
// both sides.
enum ValueTag : uint8_t { kNull = 0, kBool, kInt, kFloat, kDouble, kString, kArray, kMap };

// Merges several lambdas into one callable so that std::visit picks the one matching the held
// alternative. A message struct without a lambda of its own does not compile, which is why
// messages without fields still have an empty one.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Floats are copied bit for bit from the packet and may hold NaN or infinity. NaN compares false
// with everything, so a later range check could let it through; it is stopped here instead.
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A decoding pass: the reader plus the first reason it failed.
struct Decoder {
    StateReader in;
    std::string error;

    // Keeps the first reason, since what follows a failure is usually its consequence. Failing the
    // reader also moves it to the end, so the rest of a decode case can run on without checks: its
    // reads consume nothing and Done rejects the result.
    bool Bad(const std::string& why) {
        if (error.empty()) error = why;
        in.Fail();
        return false;
    }
    std::string Str(size_t max, const char* what) {
        std::string s = in.Str(max);
        // Also runs when an earlier read had already failed; Bad then keeps the earlier reason if
        // there was one.
        if (!in.ok()) Bad(std::string(what) + " is truncated or longer than " + std::to_string(max) + " bytes");
        return s;
    }
    int32_t I32() { return in.I32(); }
    // 0 or 1 only, so that every accepted packet has one encoding.
    bool Bool(const char* what) {
        const uint8_t b = in.U8();
        // The ok() test leaves a byte that was never there to be reported as truncated by Done.
        if (in.ok() && b > 1) Bad(std::string(what) + " is not a bool");
        return b == 1;
    }
    Vector3 Vec3(const char* what) {
        Vector3 v = in.Vec3();
        if (in.ok() && !Finite(v)) Bad(std::string(what) + " is not finite");
        return v;
    }
    Quaternion Quat(const char* what) {
        Quaternion q = in.Quat();
        if (in.ok() && !Finite(q)) Bad(std::string(what) + " is not finite");
        return q;
    }
    NetMap Map(const char* what) {
        NetMap m;
        // ReadMap can return false while the reader itself is still ok, for example on keys out of
        // order. Bad turns that into a failed reader; without it Done would not see the problem.
        if (in.ok() && !ReadMap(in, m)) Bad(std::string(what) + " is malformed");
        return m;
    }
    NetArray Array(const char* what) {
        NetArray a;
        if (in.ok() && !ReadArray(in, a)) Bad(std::string(what) + " is malformed");
        return a;
    }
    // The last step of a decode case, giving the value only if every read succeeded and the packet
    // is used up. T is named by the caller because it is the whole message variant, not the struct
    // passed in.
    template <class T>
    std::optional<T> Done(T value) {
        if (!in.ok()) {
            if (error.empty()) error = "truncated";
            return std::nullopt;
        }
        // Surplus bytes mean that the sender laid the message out differently, so a packet with 3
        // extra bytes is refused rather than half understood.
        if (in.remaining() != 0) {
            error = std::to_string(in.remaining()) + " bytes left over";
            return std::nullopt;
        }
        return value;
    }
};

void WritePlayer(StateWriter& out, const NetPlayer& p) {
    out.I32(p.actor);
    out.Str(p.nickname);
    out.Str(p.userId);
    WriteMap(out, p.properties);
}

NetPlayer ReadPlayer(Decoder& d) {
    NetPlayer p;
    p.actor = d.I32();
    p.nickname = d.Str(kMaxName, "nickname");
    p.userId = d.Str(kMaxUserId, "user id");
    p.properties = d.Map("player properties");
    // Actor 0 stands for no player elsewhere: LocalActor() is 0 outside a room and a masterActor
    // of 0 is no master. A listed player must therefore have a positive number.
    if (d.in.ok() && p.actor <= 0) d.Bad("actor number " + std::to_string(p.actor) + " is not positive");
    return p;
}

void WriteOptions(StateWriter& out, const RoomOptions& o) {
    out.I32(o.maxPlayers);
    out.Bool(o.visible);
    out.Bool(o.open);
    WriteMap(out, o.customProperties);
    // The count and the loop below stop at the same limit, so the count always matches the names
    // that follow; names beyond kMaxElements are dropped.
    out.U8(static_cast<uint8_t>(o.lobbyProperties.size() > kMaxElements ? kMaxElements : o.lobbyProperties.size()));
    for (size_t i = 0; i < o.lobbyProperties.size() && i < kMaxElements; ++i) out.Str(o.lobbyProperties[i]);
    out.Bool(o.publishUserId);
}

RoomOptions ReadOptions(Decoder& d) {
    RoomOptions o;
    o.maxPlayers = d.I32();
    o.visible = d.Bool("visible flag");
    o.open = d.Bool("open flag");
    o.customProperties = d.Map("room properties");
    const uint8_t n = d.in.U8();
    // Bad fails the reader, so the loop below does not run for an oversized count, and it also
    // stops at the first name that cannot be read.
    if (n > kMaxElements) d.Bad("too many lobby properties");
    for (uint8_t i = 0; i < n && d.in.ok(); ++i) o.lobbyProperties.push_back(d.Str(kMaxKey, "lobby property"));
    o.publishUserId = d.Bool("publish flag");
    return o;
}

}  // namespace

// ---- values ----

void WriteValue(StateWriter& out, const NetValue& value) {
    // One tag byte, then the payload; null is the tag alone. The int 5 becomes 2, 5, 0, 0, 0, and
    // an array holding only true becomes 6, 1, 1, 1: array tag, count, bool tag, value.
    std::visit(Overloaded{
                   [&](std::monostate) { out.U8(kNull); },
                   [&](bool b) { out.U8(kBool); out.Bool(b); },
                   [&](int32_t i) { out.U8(kInt); out.I32(i); },
                   [&](float f) { out.U8(kFloat); out.F32(f); },
                   [&](double d) { out.U8(kDouble); out.F64(d); },
                   [&](const std::string& s) { out.U8(kString); out.Str(s); },
                   [&](const NetArray& a) { out.U8(kArray); WriteArray(out, a); },
                   [&](const NetMap& m) { out.U8(kMap); WriteMap(out, m); },
               },
               value.value);
}

// Callers must test the result and not just in.ok(): an unknown tag, a bool byte above 1, a
// non-finite number or too much nesting returns false without failing the reader. On false, out
// may or may not have been assigned.
bool ReadValue(StateReader& in, NetValue& out, int depth) {
    const uint8_t tag = in.U8();
    if (!in.ok()) return false;
    switch (tag) {
        case kNull: out = NetValue(); return true;
        case kBool: {
            const uint8_t b = in.U8();
            if (b > 1) return false;
            out = NetValue(b == 1);
            // A missing byte reads as 0 and passes the range check above, so truncation shows only
            // here. The number cases rely on the same final test.
            return in.ok();
        }
        case kInt: out = NetValue(in.I32()); return in.ok();
        case kFloat: {
            const float f = in.F32();
            if (!std::isfinite(f)) return false;
            out = NetValue(f);
            return in.ok();
        }
        case kDouble: {
            const double d = in.F64();
            if (!std::isfinite(d)) return false;
            out = NetValue(d);
            return in.ok();
        }
        case kString: {
            std::string s = in.Str(kMaxText);
            if (!in.ok()) return false;
            out = NetValue(std::move(s));
            return true;
        }
        case kArray: {
            // Tested before recursing, so a packet made of nested containers cannot drive the call
            // stack deeper than kMaxDepth. Elements are read at depth + 1, while ReadArray and
            // ReadMap hand their own depth on unchanged.
            if (depth + 1 > kMaxDepth) return false;
            NetArray a;
            if (!ReadArray(in, a, depth + 1)) return false;
            out = NetValue(std::move(a));
            return true;
        }
        case kMap: {
            if (depth + 1 > kMaxDepth) return false;
            NetMap m;
            if (!ReadMap(in, m, depth + 1)) return false;
            out = NetValue(std::move(m));
            return true;
        }
        default: return false;
    }
}

void WriteArray(StateWriter& out, const NetArray& array) {
    // Elements past kMaxElements are dropped without notice. ReadArray refuses a larger count, so
    // sending them all would cost the receiver the whole message.
    const size_t n = array.size() > kMaxElements ? kMaxElements : array.size();
    out.U8(static_cast<uint8_t>(n));
    for (size_t i = 0; i < n; ++i) WriteValue(out, array[i]);
}

bool ReadArray(StateReader& in, NetArray& out, int depth) {
    const uint8_t n = in.U8();
    // The count is checked before reserve, so a packet cannot ask for room for more than
    // kMaxElements values. After a later failure, out holds the elements read so far.
    if (!in.ok() || n > kMaxElements) return false;
    out.clear();
    out.reserve(n);
    for (uint8_t i = 0; i < n; ++i) {
        NetValue v;
        if (!ReadValue(in, v, depth)) return false;
        out.push_back(std::move(v));
    }
    return true;
}

// Entries go out in the map's own iteration order, which has to be increasing by key, because
// ReadMap refuses anything else.
void WriteMap(StateWriter& out, const NetMap& map) {
    const size_t n = map.size() > kMaxElements ? kMaxElements : map.size();
    out.U8(static_cast<uint8_t>(n));
    size_t i = 0;
    for (const auto& [k, v] : map) {
        // Stops after n entries, in step with the count already written; i counts the entries seen
        // before this one.
        if (i++ == n) break;
        out.Str(k);
        WriteValue(out, v);
    }
}

bool ReadMap(StateReader& in, NetMap& out, int depth) {
    const uint8_t n = in.U8();
    if (!in.ok() || n > kMaxElements) return false;
    out.clear();
    for (uint8_t i = 0; i < n; ++i) {
        std::string key = in.Str(kMaxKey);
        // An empty key is malformed, so a property without a name never gets into a decoded map.
        if (!in.ok() || key.empty()) return false;
        NetValue v;
        if (!ReadValue(in, v, depth)) return false;
        // Keys come in increasing order, so a key given twice is malformed rather than a silent
        // overwrite, and every map has one encoding.
        if (!out.empty() && !(out.rbegin()->first < key)) return false;
        // The check above proved this key greater than those already stored, so end() is the exact
        // hint and the insert needs no search. The key is moved only now because the comparison
        // still needed it.
        out.emplace_hint(out.end(), std::move(key), std::move(v));
    }
    return true;
}

// Encodes into a throwaway writer, so the result matches what WriteMap sends, including its cut at
// kMaxElements. An empty map takes 1 byte; one key "a" holding null takes 5: count, two length
// bytes, the letter and the null tag.
size_t EncodedSize(const NetMap& map) {
    StateWriter w;
    WriteMap(w, map);
    return w.size();
}

// ---- client to service ----

namespace {
// Client types run from 1 to 14 and service types from 64 to 81. As the ranges do not overlap, a
// packet given to the decoder for the other direction fails as an unknown type.
constexpr uint8_t kClientBase = 1;
constexpr uint8_t kServerBase = 64;
}  // namespace

std::vector<uint8_t> Encode(const ClientMessage& message) {
    StateWriter out;
    // The type is the alternative's position in the variant, so a Call, at position 11, is sent as
    // 12. Inserting or reordering alternatives renumbers messages and must be matched by the case
    // labels in DecodeClient.
    out.U8(static_cast<uint8_t>(kClientBase + message.index()));
    std::visit(Overloaded{
                   [&](const c::Hello& m) { out.U16(m.protocol); out.Str(m.appId); out.Str(m.version); },
                   [&](const c::Create& m) {
                       out.Str(m.name);
                       WriteOptions(out, m.options);
                       out.Str(m.nickname);
                       out.Str(m.userId);
                   },
                   [&](const c::Join& m) { out.Str(m.name); out.Str(m.nickname); out.Str(m.userId); },
                   [&](const c::JoinRandom& m) {
                       WriteMap(out, m.expected);
                       out.I32(m.expectedMaxPlayers);
                       out.Str(m.nickname);
                       out.Str(m.userId);
                   },
                   [&](const c::Leave&) {},
                   [&](const c::SetRoomProperties& m) { WriteMap(out, m.changed); },
                   [&](const c::SetPlayerProperties& m) { WriteMap(out, m.changed); },
                   [&](const c::SetOpen& m) { out.Bool(m.open); },
                   [&](const c::LoadLevel& m) { out.Str(m.level); },
                   [&](const c::Instantiate& m) {
                       out.I32(m.viewId);
                       out.Str(m.path);
                       out.Vec3(m.position);
                       out.Quat(m.rotation);
                       out.I32(m.group);
                       WriteArray(out, m.data);
                   },
                   [&](const c::Destroy& m) { out.I32(m.viewId); },
                   [&](const c::Call& m) {
                       out.I32(m.viewId);
                       out.U8(static_cast<uint8_t>(m.target));
                       out.Str(m.method);
                       WriteArray(out, m.args);
                   },
                   [&](const c::State& m) {
                       out.I32(m.viewId);
                       out.U16(static_cast<uint16_t>(m.blob.size()));
                       out.Bytes(m.blob.data(), m.blob.size());
                   },
                   [&](const c::Ping& m) { out.F64(m.clientTime); },
               },
               message);
    return out.Take();
}

// On success error is empty; on failure the result is nullopt and error is never empty. The
// message owns its strings and blobs, so the packet buffer can be released afterwards.
std::optional<ClientMessage> DecodeClient(const uint8_t* data, size_t size, std::string& error) {
    error.clear();
    if (!data || size == 0) {
        error = "empty packet";
        return std::nullopt;
    }
    // Size is checked before any parsing, so an oversized packet costs no decoding work.
    if (size > kMaxClientPacket) {
        error = "packet of " + std::to_string(size) + " bytes is over the limit";
        return std::nullopt;
    }
    Decoder d{StateReader(data, size), {}};
    const uint8_t type = d.in.U8();
    std::optional<ClientMessage> out;
    switch (type) {
        case kClientBase + 0: {
            c::Hello m;
            m.protocol = d.in.U16();
            m.appId = d.Str(kMaxName, "app id");
            m.version = d.Str(kMaxName, "version");
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 1: {
            c::Create m;
            m.name = d.Str(kMaxName, "room name");
            m.options = ReadOptions(d);
            m.nickname = d.Str(kMaxName, "nickname");
            m.userId = d.Str(kMaxUserId, "user id");
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 2: {
            c::Join m;
            m.name = d.Str(kMaxName, "room name");
            m.nickname = d.Str(kMaxName, "nickname");
            m.userId = d.Str(kMaxUserId, "user id");
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 3: {
            c::JoinRandom m;
            m.expected = d.Map("expected properties");
            m.expectedMaxPlayers = d.I32();
            m.nickname = d.Str(kMaxName, "nickname");
            m.userId = d.Str(kMaxUserId, "user id");
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 4: out = d.Done<ClientMessage>(c::Leave{}); break;
        // The argument is read from the packet before Done's body runs, so Done sees the reader
        // after the last field. The other one-line cases depend on this too.
        case kClientBase + 5: out = d.Done<ClientMessage>(c::SetRoomProperties{d.Map("room properties")}); break;
        case kClientBase + 6: out = d.Done<ClientMessage>(c::SetPlayerProperties{d.Map("player properties")}); break;
        case kClientBase + 7: {
            const uint8_t b = d.in.U8();
            if (b > 1) d.Bad("open flag is not a bool");
            out = d.Done<ClientMessage>(c::SetOpen{b == 1});
            break;
        }
        case kClientBase + 8: out = d.Done<ClientMessage>(c::LoadLevel{d.Str(kMaxPath, "level")}); break;
        case kClientBase + 9: {
            c::Instantiate m;
            m.viewId = d.I32();
            m.path = d.Str(kMaxPath, "template path");
            m.position = d.Vec3("position");
            m.rotation = d.Quat("rotation");
            m.group = d.I32();
            m.data = d.Array("instantiation data");
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 10: out = d.Done<ClientMessage>(c::Destroy{d.I32()}); break;
        case kClientBase + 11: {
            c::Call m;
            m.viewId = d.I32();
            const uint8_t target = d.in.U8();
            // AllViaServer, 2, is the highest target, so 3 and up are refused; a target added
            // after it needs this bound raised. The cast below still runs for a bad value, but
            // Done then discards the message.
            if (target > static_cast<uint8_t>(CallTarget::AllViaServer)) d.Bad("unknown call target");
            m.target = static_cast<CallTarget>(target);
            m.method = d.Str(kMaxName, "method name");
            // A call is addressed by its method name, so one without a name is refused here.
            if (d.in.ok() && m.method.empty()) d.Bad("empty method name");
            m.args = d.Array("call arguments");
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 12: {
            c::State m;
            m.viewId = d.I32();
            const uint16_t n = d.in.U16();
            // The announced length is checked against the bytes really left before the cursor is
            // used: a blob announced as 10 bytes with 6 remaining is refused, and the copy below
            // is skipped.
            if (n > kMaxStateBlob || n > d.in.remaining()) d.Bad("state blob is truncated or too large");
            if (d.in.ok()) {
                m.blob.assign(d.in.cursor(), d.in.cursor() + n);
                // The copy went through the cursor and did not move the reader; without this step
                // Done would count the blob as bytes left over.
                d.in.Skip(n);
            }
            out = d.Done<ClientMessage>(m);
            break;
        }
        case kClientBase + 13: {
            c::Ping m;
            m.clientTime = d.in.F64();
            if (d.in.ok() && !std::isfinite(m.clientTime)) d.Bad("ping time is not finite");
            out = d.Done<ClientMessage>(m);
            break;
        }
        // out stays empty here, so the shared failure path below passes this reason on.
        default: d.error = "unknown message type " + std::to_string(type); break;
    }
    if (!out) error = d.error.empty() ? "malformed" : d.error;
    return out;
}

// ---- service to client ----

std::vector<uint8_t> Encode(const ServerMessage& message) {
    using namespace room_event;
    StateWriter out;
    // Same scheme as for the client: a State, at position 17, is sent as 81, and DecodeServer's
    // case labels have to follow the variant's order.
    out.U8(static_cast<uint8_t>(kServerBase + message.index()));
    std::visit(Overloaded{
                   [&](const s::Welcome& m) { out.F64(m.serverTime); },
                   [&](const s::Pong& m) { out.F64(m.clientTime); out.F64(m.serverTime); },
                   [&](const CreateFailed& m) { out.I32(static_cast<int>(m.code)); out.Str(m.message); },
                   [&](const JoinFailed& m) { out.I32(static_cast<int>(m.code)); out.Str(m.message); },
                   [&](const RandomJoinFailed& m) { out.I32(static_cast<int>(m.code)); out.Str(m.message); },
                   [&](const Joined& m) {
                       out.Str(m.room.name);
                       out.I32(m.room.maxPlayers);
                       out.Bool(m.room.open);
                       out.Bool(m.room.visible);
                       WriteMap(out, m.room.properties);
                       // A one-byte count precedes the players, who are written in list order, so
                       // the receiver's copy keeps the order in which they joined.
                       out.U8(static_cast<uint8_t>(m.room.players.size()));
                       for (const NetPlayer& p : m.room.players) WritePlayer(out, p);
                       out.I32(m.room.masterActor);
                       out.Str(m.room.level);
                       out.I32(m.localActor);
                   },
                   [&](const Left&) {},
                   [&](const PlayerEntered& m) { WritePlayer(out, m.player); },
                   [&](const PlayerLeft& m) { WritePlayer(out, m.player); },
                   [&](const MasterSwitched& m) { out.I32(m.newMaster); },
                   [&](const RoomPropertiesChanged& m) { WriteMap(out, m.changed); },
                   [&](const RoomOpenChanged& m) { out.Bool(m.open); },
                   [&](const PlayerPropertiesChanged& m) { out.I32(m.actor); WriteMap(out, m.changed); },
                   [&](const LevelLoaded& m) { out.Str(m.level); },
                   [&](const Instantiated& m) {
                       out.I32(m.owner);
                       out.I32(m.viewId);
                       out.Str(m.path);
                       out.Vec3(m.position);
                       out.Quat(m.rotation);
                       out.I32(m.group);
                       WriteArray(out, m.data);
                   },
                   [&](const Destroyed& m) { out.I32(m.viewId); },
                   [&](const Called& m) {
                       out.I32(m.sender);
                       out.I32(m.viewId);
                       out.Str(m.method);
                       WriteArray(out, m.args);
                   },
                   [&](const State& m) {
                       out.I32(m.sender);
                       out.I32(m.viewId);
                       out.F64(m.serverTime);
                       out.U16(static_cast<uint16_t>(m.blob.size()));
                       out.Bytes(m.blob.data(), m.blob.size());
                   },
               },
               message);
    return out.Take();
}

std::optional<ServerMessage> DecodeServer(const uint8_t* data, size_t size, std::string& error) {
    using namespace room_event;
    error.clear();
    if (!data || size == 0) {
        error = "empty packet";
        return std::nullopt;
    }
    if (size > kMaxServerPacket) {
        error = "packet of " + std::to_string(size) + " bytes is over the limit";
        return std::nullopt;
    }
    Decoder d{StateReader(data, size), {}};
    const uint8_t type = d.in.U8();
    std::optional<ServerMessage> out;
    // Any 32-bit number is accepted as a code, so code handling a RoomError must expect values
    // outside the enum. It is called in the initializer so that the code is read ahead of the
    // message text.
    auto code = [&] { return static_cast<RoomError>(d.I32()); };
    switch (type) {
        case kServerBase + 0: out = d.Done<ServerMessage>(s::Welcome{d.in.F64()}); break;
        case kServerBase + 1: {
            s::Pong m;
            m.clientTime = d.in.F64();
            m.serverTime = d.in.F64();
            if (d.in.ok() && !(std::isfinite(m.clientTime) && std::isfinite(m.serverTime))) d.Bad("pong time is not finite");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 2: {
            CreateFailed m{code(), {}};
            m.message = d.Str(kMaxText, "message");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 3: {
            JoinFailed m{code(), {}};
            m.message = d.Str(kMaxText, "message");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 4: {
            RandomJoinFailed m{code(), {}};
            m.message = d.Str(kMaxText, "message");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 5: {
            Joined m;
            m.room.name = d.Str(kMaxName, "room name");
            m.room.maxPlayers = d.I32();
            m.room.open = d.Bool("open flag");
            m.room.visible = d.Bool("visible flag");
            m.room.properties = d.Map("room properties");
            const uint8_t n = d.in.U8();
            // A count of 8 or more is refused before any player is read. The loop below also ends
            // at the first malformed player, since ReadPlayer fails the reader.
            if (n > kMaxPlayersPerRoom) d.Bad("more players than a room holds");
            for (uint8_t i = 0; i < n && d.in.ok(); ++i) m.room.players.push_back(ReadPlayer(d));
            m.room.masterActor = d.I32();
            m.room.level = d.Str(kMaxPath, "level");
            m.localActor = d.I32();
            // Code that looks up its own player through LocalActor() depends on this. It also
            // rules out a local actor of 0, because ReadPlayer accepts positive numbers only.
            if (d.in.ok() && !m.room.Find(m.localActor)) d.Bad("the local actor is not among the room's players");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 6: out = d.Done<ServerMessage>(Left{}); break;
        case kServerBase + 7: {
            PlayerEntered m{ReadPlayer(d)};
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 8: {
            PlayerLeft m{ReadPlayer(d)};
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 9: out = d.Done<ServerMessage>(MasterSwitched{d.I32()}); break;
        case kServerBase + 10: out = d.Done<ServerMessage>(RoomPropertiesChanged{d.Map("room properties")}); break;
        case kServerBase + 11: {
            const uint8_t b = d.in.U8();
            if (b > 1) d.Bad("open flag is not a bool");
            out = d.Done<ServerMessage>(RoomOpenChanged{b == 1});
            break;
        }
        case kServerBase + 12: {
            PlayerPropertiesChanged m;
            m.actor = d.I32();
            m.changed = d.Map("player properties");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 13: out = d.Done<ServerMessage>(LevelLoaded{d.Str(kMaxPath, "level")}); break;
        case kServerBase + 14: {
            Instantiated m;
            m.owner = d.I32();
            m.viewId = d.I32();
            m.path = d.Str(kMaxPath, "template path");
            m.position = d.Vec3("position");
            m.rotation = d.Quat("rotation");
            m.group = d.I32();
            m.data = d.Array("instantiation data");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 15: out = d.Done<ServerMessage>(Destroyed{d.I32()}); break;
        case kServerBase + 16: {
            Called m;
            m.sender = d.I32();
            m.viewId = d.I32();
            m.method = d.Str(kMaxName, "method name");
            m.args = d.Array("call arguments");
            out = d.Done<ServerMessage>(m);
            break;
        }
        case kServerBase + 17: {
            State m;
            m.sender = d.I32();
            m.viewId = d.I32();
            m.serverTime = d.in.F64();
            // Checked apart from the blob so that a NaN or infinite time never reaches code that
            // does arithmetic with it; a truncated time is left for the later checks to report.
            if (d.in.ok() && !std::isfinite(m.serverTime)) d.Bad("state time is not finite");
            const uint16_t n = d.in.U16();
            // Same order as in DecodeClient: check the length, copy through the cursor, then skip,
            // so that Done finds nothing left over.
            if (n > kMaxStateBlob || n > d.in.remaining()) d.Bad("state blob is truncated or too large");
            if (d.in.ok()) {
                m.blob.assign(d.in.cursor(), d.in.cursor() + n);
                d.in.Skip(n);
            }
            out = d.Done<ServerMessage>(m);
            break;
        }
        default: d.error = "unknown message type " + std::to_string(type); break;
    }
    // Done has normally set a reason by now; the fallback word keeps error non-empty whenever the
    // result is nullopt.
    if (!out) error = d.error.empty() ? "malformed" : d.error;
    return out;
}

}  // namespace engine::wire
