// A rooms client in a process of its own: joins the named room, makes one object, says so on
// stdout, and then only keeps the connection alive, so a test can kill it mid-room.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/net/enet_rooms_client.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rooms_probe_client PORT ROOM\n");
        return 2;
    }
    engine::EnetRoomsClient client;
    client.SetNickname("probe");
    client.Connect({"127.0.0.1", static_cast<uint16_t>(std::atoi(argv[1]))}, "buggy", "1.3");
    const std::string room = argv[2];
    for (;;) {
        client.Service();
        engine::RoomEvent e;
        while (client.Poll(e)) {
            if (std::holds_alternative<engine::room_event::Connected>(e)) client.JoinRoom(room);
            if (std::holds_alternative<engine::room_event::Joined>(e)) {
                // One object of its own, which the service must clear when this process dies.
                client.Instantiate(client.AllocateViewId(), "Cars/Buggy", {}, {0, 0, 0, 1}, 0, {});
                std::printf("joined %d\n", client.LocalActor());
                std::fflush(stdout);
            }
            if (std::holds_alternative<engine::room_event::JoinFailed>(e) ||
                std::holds_alternative<engine::room_event::Disconnected>(e))
                return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
