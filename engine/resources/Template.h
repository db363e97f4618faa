#pragma once
// Template: a scene object tree described in a JSON file under content/,
// loaded by name ("ui/Win_MainWindow" -> content/ui/Win_MainWindow.json) and
// copied into the scene with Instantiate. The node format is in
// docs/templates.md; component types come from ComponentRegistry.
//
//   Template::Load / Parse   - read and check the structure (cached by name)
//   Instantiate              - build the tree, read component fields, then wake it
//   HasPath, Part            - whether a child path exists; the subtree there as a template
//   TemplateCheck            - every problem of one template, for content checks
//
// Problems are reported with the file and a JSON pointer to the place
// ("ui/Win_MainWindow.json /children/0/components/1/color: ...") or, for
// malformed JSON, the line and column. A template whose JSON or node structure
// is broken does not load (nullptr); an unknown component type or a bad field
// is logged and skipped while the rest of the tree is built.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class GameObject;
class Scene;
class Transform;

class Template {
public:
    // Templates are made by Parse and Load only.
    class Key {
        friend class Template;
        Key() = default;
    };
    explicit Template(Key) {}

    // The cached template `name`, loaded on first use; nullptr (logged) when
    // the file is missing or broken. Failures are not cached, so a fixed file
    // loads on the next call. The cache is the current engine context's: a
    // template lives as long as that context (or until it is reset).
    static const Template* Load(std::string_view name);
    // Parses template text. `file` names it in messages. nullptr when broken;
    // each problem is appended to `problems` when given, else logged.
    static std::unique_ptr<Template> Parse(std::string name, std::string_view text, std::string file,
                                           std::vector<std::string>* problems = nullptr);
    // Makes the next Load read the files again (templates loaded so far stay valid).
    static void ClearCache();

    const std::string& name() const { return m_name; }
    const std::string& file() const { return m_file; }
    const nlohmann::json& root() const { return m_root; }
    // The root node's own name ("Win_MainWindow"); the file name when it has none.
    const std::string& rootName() const { return m_rootName; }

    // Builds a copy of the tree as the last child of `parent` (a root of the
    // current scene when nullptr), with the template's local placement. All
    // objects and components are made and their fields read before anything
    // wakes: Awake/OnEnable run once the whole tree exists. Problems are logged.
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The same into `scene`, collecting problems instead of logging when
    // `problems` is given.
    GameObject* Instantiate(Scene& scene, Transform* parent, std::vector<std::string>* problems) const;

    // True if the child path ("Root/BG/btnClose", names from the root node's
    // children down) exists in the template; "" is the root itself.
    bool HasPath(std::string_view childPath) const;
    // The subtree at `childPath` as a template of its own, so a part authored
    // inside a window (a list row) can be copied as often as needed, each copy
    // as it was authored. nullptr (logged) when the path is not there.
    std::unique_ptr<Template> Part(std::string_view childPath) const;

private:
    // The node at `childPath` ("" is the root), nullptr when there is none.
    const nlohmann::json* FindNode(std::string_view childPath) const;

    std::string m_name;
    std::string m_file;
    std::string m_rootName;
    nlohmann::json m_root;
};

// Looks at the tree a TemplateCheck built and appends what is wrong with it.
using TemplateInspector = std::function<void(GameObject& root, std::vector<std::string>& problems)>;

// The templates one engine context has loaded (EngineContext::templates).
class TemplateCache {
private:
    friend class Template;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> m_loaded;
    // Templates dropped by ClearCache stay alive: pools may still point at them.
    std::vector<std::unique_ptr<Template>> m_retired;
};

// Loads template `name` without caching it and returns every problem found:
// malformed JSON, bad node structure, unknown component types, bad or unknown
// fields, each of `requiredPaths` that the template lacks, and whatever
// `inspect` finds on the built tree. Empty when the template is sound. The
// tree is built in a scratch scene and never woken, so no game code runs.
std::vector<std::string> TemplateCheck(std::string_view name,
                                       const std::vector<std::string>& requiredPaths = {},
                                       const TemplateInspector& inspect = {});

}  // namespace engine
