// Templates on any text: Template::Parse checks it, and a template that
// parses is built into a scratch scene with the engine's component types
// (world, interface, animation), woken like a window, and torn down.
// Properties: a refused template says why; a built tree's root is the
// template's root node; the template has a child path exactly when the built
// tree finds an object at it (both take the first of children sharing a name).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimComponents.h"
#include "engine/resources/Template.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiComponents.h"
#include "fuzz/FuzzSupport.h"

namespace {

// Checks the path of every object under `node` (relative to `root`, "" for the root) against the template.
void CheckPaths(const engine::Template& t, const engine::Transform& root, engine::Transform& node,
                const std::string& path, int depth) {
    fuzz::Check(t.HasPath(path) == (root.Find(path) != nullptr),
                "the template and the built tree disagree about a child path");
    if (depth > 8) return;
    for (int i = 0; i < node.childCount(); ++i) {
        engine::Transform* child = node.GetChild(i);
        const std::string& name = child->gameObject()->name;
        if (name.find('/') != std::string::npos || name.empty()) continue;  // not addressable by path
        CheckPaths(t, root, *child, path.empty() ? name : path + "/" + name, depth + 1);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::RegisterWorldComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimComponents();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> problems;
    std::unique_ptr<engine::Template> t = engine::Template::Parse("fuzz", text, "fuzz.json", &problems);
    if (!t) {
        fuzz::Check(!problems.empty(), "a refused template gave no reason");
        return 0;
    }
    engine::Scene scratch;
    engine::GameObject* root = t->Instantiate(scratch, nullptr, &problems);
    if (!root) return 0;
    fuzz::Check(root->name == t->rootName(), "the built root is not named as the template's root");
    CheckPaths(*t, root->transform(), root->transform(), "", 0);
    return 0;
}
