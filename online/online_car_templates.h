#pragma once
// The four buggies as the online race creates them over the network ("Cars/OnlineBuggy0" ..
// "Cars/OnlineBuggy3"): the player's buggy with a network view, the race synchronisation and the
// pose stream. Every copy starts tagged "Enemy"; the owner's device retags its own car "Player".
#include <string>

namespace engine {
class GameObject;
class Runtime;
}  // namespace engine

namespace Velomark {

std::string OnlineBuggyPath(int index);
void BuildOnlineBuggy(engine::GameObject& root, int index);
void RegisterOnlineCarTemplates(engine::Runtime& runtime);

}  // namespace Velomark
