/*
 * Looks a behaviour up by name: the part up to the last "::" is dropped, so "A::B::Car" matches
 * "Car", and the first match is returned, else null.
 */
#include "race/race_seams.h"

namespace Velomark {

engine::Behaviour* FindBehaviourByClassName(const engine::GameObject& object, std::string_view className) {
    for (const auto& c : object.components()) {
        auto* b = dynamic_cast<engine::Behaviour*>(c.get());
        if (!b) continue;
        std::string_view name = b->ClassName();
        if (const size_t colons = name.rfind("::"); colons != std::string_view::npos) name.remove_prefix(colons + 2);
        if (name == className) return b;
    }
    return nullptr;
}

}  // namespace Velomark
