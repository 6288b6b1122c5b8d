/*
 * Looks the registry up through the current runtime on every call, caching nothing here.
 */
#include "platform/render/render_registry.h"

namespace engine {

RenderRegistry* RenderRegistry::Current() {
    Runtime* runtime = Runtime::CurrentOrNull();
    return runtime ? &runtime->GetOrAddSystem<RenderRegistry>() : nullptr;
}

}  // namespace engine
