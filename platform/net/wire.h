#pragma once
// The rooms wire format, shared by the client and the service. Every packet is one message: a
// type byte and its fields, little-endian. Decoding checks every length, count and depth against
// the limits below and refuses a packet with anything left over.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/net/rooms_client.h"
#include "platform/net/state_codec.h"

namespace engine::wire {

inline constexpr uint16_t kProtocol = 1;
inline constexpr uint8_t kReliableChannel = 0;
inline constexpr uint8_t kStateChannel = 1;
inline constexpr uint8_t kChannelCount = 2;

// Bounds of what a peer may send.
inline constexpr size_t kMaxClientPacket = 8 * 1024;
inline constexpr size_t kMaxServerPacket = 64 * 1024;
inline constexpr size_t kMaxStateBlob = 1024;
inline constexpr size_t kMaxName = 64;        // room names, nicknames, method names, app id, version
inline constexpr size_t kMaxKey = 32;         // property keys
inline constexpr size_t kMaxUserId = 128;
inline constexpr size_t kMaxPath = 128;       // template paths and level names
inline constexpr size_t kMaxText = 256;       // string values
inline constexpr size_t kMaxElements = 64;    // array elements, map entries, lobby properties
inline constexpr int kMaxDepth = 4;           // nesting of arrays and maps
inline constexpr size_t kMaxPropertiesBytes = 2048;  // one room's or player's properties, encoded

void WriteValue(StateWriter& out, const NetValue& value);
bool ReadValue(StateReader& in, NetValue& out, int depth = 0);
void WriteMap(StateWriter& out, const NetMap& map);
bool ReadMap(StateReader& in, NetMap& out, int depth = 0);
void WriteArray(StateWriter& out, const NetArray& array);
bool ReadArray(StateReader& in, NetArray& out, int depth = 0);
// The encoded size of a map, for the properties bound.
size_t EncodedSize(const NetMap& map);

// ---- client to service ----
namespace c {
struct Hello { uint16_t protocol = kProtocol; std::string appId, version; };
struct Create { std::string name; RoomOptions options; std::string nickname, userId; };
struct Join { std::string name, nickname, userId; };
struct JoinRandom { NetMap expected; int expectedMaxPlayers = 0; std::string nickname, userId; };
struct Leave {};
struct SetRoomProperties { NetMap changed; };
struct SetPlayerProperties { NetMap changed; };
struct SetOpen { bool open = false; };
struct LoadLevel { std::string level; };
struct Instantiate { int viewId = 0; std::string path; Vector3 position; Quaternion rotation; int group = 0; NetArray data; };
struct Destroy { int viewId = 0; };
struct Call { int viewId = 0; CallTarget target = CallTarget::Others; std::string method; NetArray args; };
struct State { int viewId = 0; std::vector<uint8_t> blob; };
struct Ping { double clientTime = 0; };
}  // namespace c

using ClientMessage = std::variant<c::Hello, c::Create, c::Join, c::JoinRandom, c::Leave, c::SetRoomProperties,
                                   c::SetPlayerProperties, c::SetOpen, c::LoadLevel, c::Instantiate, c::Destroy,
                                   c::Call, c::State, c::Ping>;

std::vector<uint8_t> Encode(const ClientMessage& message);
// Null, with the reason in `error`, for anything malformed, truncated, oversized or unknown.
std::optional<ClientMessage> DecodeClient(const uint8_t* data, size_t size, std::string& error);

// ---- service to client ----
namespace s {
struct Welcome { double serverTime = 0; };
struct Pong { double clientTime = 0, serverTime = 0; };
}  // namespace s

// Room events travel as themselves (all but Connected and Disconnected, which the transport makes).
using ServerMessage = std::variant<s::Welcome, s::Pong, room_event::CreateFailed, room_event::JoinFailed,
                                   room_event::RandomJoinFailed, room_event::Joined, room_event::Left,
                                   room_event::PlayerEntered, room_event::PlayerLeft, room_event::MasterSwitched,
                                   room_event::RoomPropertiesChanged, room_event::RoomOpenChanged,
                                   room_event::PlayerPropertiesChanged, room_event::LevelLoaded,
                                   room_event::Instantiated, room_event::Destroyed, room_event::Called,
                                   room_event::State>;

std::vector<uint8_t> Encode(const ServerMessage& message);
std::optional<ServerMessage> DecodeServer(const uint8_t* data, size_t size, std::string& error);

}  // namespace engine::wire
