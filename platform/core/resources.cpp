/*
 * Reads text assets from disk under one root folder and hands template, instantiate and destroy
 * requests to the current Runtime. Only the root path is kept here; templates and the destroy
 * queue live in the Runtime. A missing asset or template gives an empty result, so callers test
 * what they get back.
 */
#include "platform/core/resources.h"

#include "platform/core/bounded_file.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace engine {
namespace {
// Text assets are names and short lists; anything larger is not one of ours.
constexpr std::size_t kMaxTextAssetBytes = std::size_t{1} << 20;

// Built on first use, so it is ready however early it is asked for; SetRoot replaces the value
// through this reference.
std::filesystem::path& RootPath() {
    static std::filesystem::path root = std::filesystem::path(BUGGY_CONTENT_DIR) / "resources";
    return root;
}

// Asset paths come from data; refuse anything that could leave the resources folder.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string::npos) return false;
    // Whole path components are compared, so "a..b/x" passes while "ai/../x" is refused.
    for (const auto& part : std::filesystem::path(path)) {
        if (part == "..") return false;
    }
    return true;
}
}  // namespace

void Resources::SetRoot(std::filesystem::path root) { RootPath() = std::move(root); }
const std::filesystem::path& Resources::Root() { return RootPath(); }

std::optional<std::string> Resources::LoadText(const std::string& path) {
    if (!SafeRelative(path)) {
        Log::Warning("Resources: refused the asset path '" + path + "'");
        return std::nullopt;
    }
    // The order decides ties: for "ai_names", ai_names.json hides ai_names.txt, and the bare name
    // comes last. The first file that exists ends the search, so a failed read gives nullopt
    // without trying the next extension.
    for (const char* ext : {".json", ".txt", ""}) {
        const std::filesystem::path file = RootPath() / (path + ext);
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        FileText read = ReadBoundedFile(file, kMaxTextAssetBytes);
        if (!read.text) Log::Warning("Resources: the asset " + file.string() + " " + read.error);
        return std::move(read.text);
    }
    return std::nullopt;
}

Template Resources::LoadTemplate(const std::string& path) {
    if (!Runtime::Current().HasTemplate(path)) {
        Log::Warning("Resources: no object template at '" + path + "'");
        return Template{};
    }
    return Template{path};
}

bool Resources::HasTemplate(const std::string& path) { return Runtime::Current().HasTemplate(path); }

void Resources::RegisterTemplate(const std::string& path, TemplateBuilder builder) {
    Runtime::Current().RegisterTemplate(path, std::move(builder));
}

// Null position and rotation mean "not given", which differs from passing zero and identity.
GameObject* Instantiate(const Template& t) { return Runtime::Current().InstantiateTemplate(t, nullptr, nullptr, nullptr); }

GameObject* Instantiate(const Template& t, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Runtime::Current().InstantiateTemplate(t, &position, &rotation, parent);
}

GameObject* Instantiate(const Template& t, Transform* parent) {
    return Runtime::Current().InstantiateTemplate(t, nullptr, nullptr, parent);
}

void Destroy(GameObject* object, float delay) {
    if (object) Runtime::Current().QueueDestroy(*object, delay);
}
void Destroy(GameObject& object, float delay) { Runtime::Current().QueueDestroy(object, delay); }
void Destroy(Component* component, float delay) {
    if (component) Runtime::Current().QueueDestroy(*component, delay);
}

}  // namespace engine
