// Template: loading, structure checks, instantiation and content checks.
//
//   cache and loading   - Template::Load, Parse, ClearCache
//   structure checks    - CheckNode (problems that stop a template loading)
//   instantiation       - Builder (objects, placement, sections, components)
//   queries             - HasPath, Part, TemplateCheck
#include "engine/resources/Template.h"

#include <algorithm>
#include <map>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldReader.h"
#include "engine/scene/Scene.h"

namespace engine {

using nlohmann::json;

namespace {

// ------------------------------------------------------ cache and loading

void Report(std::vector<std::string>* problems, std::string text) {
    if (problems)
        problems->push_back(std::move(text));
    else
        Log::Error(text);
}

// The keys a node may have besides registered sections.
bool IsNodeKey(std::string_view key) {
    // Build reads these keys itself and skips them when it looks for section readers.
    return key == "name" || key == "active" || key == "layer" || key == "transform" || key == "components" ||
           key == "children";
}

// ------------------------------------------------------- structure checks

// Problems that make the tree impossible to build. Field-level problems are
// found while building (they need the component readers).
bool CheckNode(const json& node, const std::string& file, const std::string& pointer,
               std::vector<std::string>* problems) {
    auto at = [&](const std::string& sub) {
        const std::string p = pointer + sub;
        return file + " " + (p.empty() ? "/" : p);
    };
    if (!node.is_object()) {
        Report(problems, at("") + ": a node must be an object, found " + std::string(node.type_name()));
        return false;
    }
    bool ok = true;
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) {
            Report(problems, at("/components") + ": expected an array of components");
            ok = false;
        } else {
            // Build relies on this loop: it takes each component's "type" with at() and
            // get<std::string>(), which would throw if the key were missing or not a string.
            for (size_t i = 0; i < it->size(); ++i) {
                const json& c = (*it)[i];
                const std::string place = at("/components/" + std::to_string(i));
                if (!c.is_object()) {
                    Report(problems, place + ": a component must be an object");
                    ok = false;
                } else if (auto t = c.find("type"); t == c.end() || !t->is_string()) {
                    Report(problems, place + ": a component needs a \"type\" string");
                    ok = false;
                }
            }
        }
    }
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) {
            Report(problems, at("/children") + ": expected an array of nodes");
            ok = false;
        } else {
            // The recursive call stands to the left of && ok, so the remaining siblings are still
            // checked after one has failed and their problems are reported in the same pass.
            for (size_t i = 0; i < it->size(); ++i)
                ok = CheckNode((*it)[i], file, pointer + "/children/" + std::to_string(i), problems) && ok;
        }
    }
    return ok;
}

std::string LineAndColumn(std::string_view text, size_t byte) {
    // nlohmann reports the 1-based offset of the byte where parsing stopped.
    size_t upto = std::min(byte > 0 ? byte - 1 : 0, text.size());
    size_t line = 1, lineStart = 0;
    for (size_t i = 0; i < upto; ++i)
        if (text[i] == '\n') ++line, lineStart = i + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(upto - lineStart + 1);
}

// ------------------------------------------------------------ instantiation

class Builder {
public:
    Builder(Scene& scene, const std::string& file, std::vector<std::string>* problems)
        : m_scene(scene), m_file(file), m_problems(problems) {}

    // Builds one node and then, by recursion, its children. The order is object, transform,
    // sections, components, children, so a component factory runs before the child objects of its
    // node exist. The node must have passed CheckNode. rootActive is written only when isRoot is
    // true.
    GameObject* Build(const json& node, Transform* parent, const std::string& pointer,
                      const std::string& defaultName, bool isRoot, bool& rootActive) {
        FieldReader fields(node, m_file + " " + (pointer.empty() ? "" : pointer), m_problems);
        std::string name = defaultName;
        fields.Read("name", name);
        bool active = true;
        fields.Read("active", active);
        int layer = 0;
        fields.Read("layer", layer);

        GameObject* go = m_scene.CreateGameObject(name, parent);
        // The root stays inactive while the tree is built, so nothing wakes
        // before every object and field is in place.
        if (isRoot) {
            go->SetActive(false);
            // The wanted state is handed back instead of applied; BuildTree sets it once the
            // recursion has finished.
            rootActive = active;
        } else {
            go->SetActive(active);
        }
        go->layer = layer;

        if (const json* t = fields.Raw("transform")) ReadTransform(*t, *go, pointer + "/transform");

        // Registered sections ("rect") come before the components, which may rely on them.
        for (auto it = node.begin(); it != node.end(); ++it) {
            // nlohmann::json keeps object keys sorted, so several sections are read in key order,
            // not in the order the file lists them.
            if (IsNodeKey(it.key())) continue;
            if (const ComponentRegistry::SectionReader* reader = ComponentRegistry::FindSection(it.key())) {
                fields.Accept(it.key());
                FieldReader section(it.value(), m_file + " " + pointer + "/" + it.key(), m_problems);
                (*reader)(*go, section);
                section.Finish();
            } else if (it.key() == "rect") {
                // Reserved for the interface layer, which registers its reader at start-up.
                fields.Accept(it.key());
                fields.Problem("rect", "no section reader registered (the interface layer reads \"rect\")");
            }
        }

        if (const json* comps = fields.Raw("components")) {
            for (size_t i = 0; i < comps->size(); ++i) {
                const json& c = (*comps)[i];
                const std::string place = m_file + " " + pointer + "/components/" + std::to_string(i);
                const std::string type = c.at("type").get<std::string>();
                const ComponentRegistry::Factory* factory = ComponentRegistry::Find(type);
                if (!factory) {
                    Report(m_problems, place + ": unknown component type \"" + type + "\" (skipped)");
                    // Only this component is dropped; the loop goes on with the next one.
                    continue;
                }
                // "type" was read straight from c above, not through cf, so it is passed to the
                // reader here.
                FieldReader cf(c, place, m_problems, {"type"});
                if (!(*factory)(*go, cf))
                    Report(m_problems, place + ": component \"" + type + "\" could not be made");
                cf.Finish();
            }
        }

        if (const json* children = fields.Raw("children")) {
            // Only the root writes this flag, so for children it merely fills the parameter.
            bool unused = false;
            for (size_t i = 0; i < children->size(); ++i)
                Build((*children)[i], &go->transform(), pointer + "/children/" + std::to_string(i),
                      "GameObject", false, unused);
        }
        fields.Finish();
        return go;
    }

private:
    // One vector serves all three fields, and each setter runs only when its own Read returns
    // true. A field that is absent therefore leaves that part of the new object's transform as it
    // was.
    void ReadTransform(const json& t, GameObject& go, const std::string& pointer) {
        FieldReader f(t, m_file + " " + pointer, m_problems);
        Transform& tr = go.transform();
        Vector3 v;
        if (f.Read("position", v)) tr.SetLocalPosition(v);
        if (f.Read("rotation", v)) tr.SetLocalEulerAngles(v);
        if (f.Read("scale", v)) tr.SetLocalScale(v);
        f.Finish();
    }

    Scene& m_scene;
    // Held by reference, so the string must outlive the builder. BuildTree passes the template's
    // own file name, which does.
    const std::string& m_file;
    std::vector<std::string>* m_problems;
};

// Shared by both Instantiate overloads and TemplateCheck. A parent from another scene is reported
// and dropped, so the tree becomes a root of `scene` rather than linking two scenes. With `wake`
// false the root is left inactive, whatever the template asks for.
GameObject* BuildTree(const Template& tpl, Scene& scene, Transform* parent,
                      std::vector<std::string>* problems, bool wake) {
    if (parent && parent->gameObject()->scene() != &scene) {
        Report(problems, tpl.file() + ": parent belongs to another scene; built as a root");
        parent = nullptr;
    }
    Builder builder(scene, tpl.file(), problems);
    bool rootActive = true;
    GameObject* root = builder.Build(tpl.root(), parent, "", tpl.rootName(), true, rootActive);
    // This is the step that can wake the tree, so it must come after Build has returned. A
    // template whose root says "active": false stays inactive here too.
    if (wake) root->SetActive(rootActive);
    return root;
}

}  // namespace

// Returns a pointer owned by the context's cache, so callers must not delete it. The name is the
// cache key exactly as given.
const Template* Template::Load(std::string_view name) {
    TemplateCache& cache = EngineContext::Current().templates();
    if (auto it = cache.m_loaded.find(name); it != cache.m_loaded.end()) return it->second.get();
    const std::filesystem::path path = Resources::Find(name);
    std::optional<std::string> text = path.empty() ? std::nullopt : Resources::LoadText(name);
    // A file that was not found and one that could not be read both end here, with the same
    // message.
    if (!text) {
        Log::Error("Template \"" + std::string(name) + "\": no such template under " +
                   Resources::Root().string());
        return nullptr;
    }
    std::unique_ptr<Template> tpl =
        Parse(std::string(name), *text, std::string(name) + path.extension().string());
    // Parse got no problem list, so it has already logged the reason. Returning before the emplace
    // keeps the failure out of the cache.
    if (!tpl) return nullptr;
    // Taken before the move below, which leaves tpl empty.
    const Template* raw = tpl.get();
    cache.m_loaded.emplace(std::string(name), std::move(tpl));
    return raw;
}

std::unique_ptr<Template> Template::Parse(std::string name, std::string_view text, std::string file,
                                          std::vector<std::string>* problems) {
    json root;
    try {
        // The last two arguments make the parser throw on errors and accept comments in the
        // template text.
        root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        Report(problems, file + " " + LineAndColumn(text, e.byte) + ": malformed JSON: " + e.what());
        return nullptr;
    } catch (const json::exception& e) {
        // A number too large for a double ("1E400") is an out_of_range error, not a parse_error.
        Report(problems, file + ": malformed JSON: " + e.what());
        return nullptr;
    }
    // Past this point the root is known to be an object, which the name lookup below and Builder
    // depend on.
    if (!CheckNode(root, file, "", problems)) return nullptr;
    // Key can be created only inside Template, so the constructor can be public for make_unique
    // without letting other code call it.
    auto tpl = std::make_unique<Template>(Key{});
    tpl->m_name = std::move(name);
    tpl->m_file = std::move(file);
    if (auto it = root.find("name"); it != root.end() && it->is_string()) {
        tpl->m_rootName = it->get<std::string>();
    } else {
        const size_t slash = tpl->m_name.rfind('/');
        // Keeps what follows the last slash: "ui/Win_MainWindow" gives "Win_MainWindow". A "name"
        // that is not a string counts as none and ends up here as well.
        tpl->m_rootName = slash == std::string::npos ? tpl->m_name : tpl->m_name.substr(slash + 1);
    }
    tpl->m_root = std::move(root);
    return tpl;
}

void Template::ClearCache() {
    TemplateCache& cache = EngineContext::Current().templates();
    // Moving the pointers out leaves null entries in the map. The clear below has to follow, or
    // Load would find a null entry and return it instead of reading the file.
    for (auto& [name, tpl] : cache.m_loaded) cache.m_retired.push_back(std::move(tpl));
    cache.m_loaded.clear();
}

GameObject* Template::Instantiate(Transform* parent) const {
    // Taking the scene from the parent means the scene check in BuildTree cannot fail here. The
    // parent's object must belong to a scene, since the pointer is dereferenced. The null list
    // sends problems to the log.
    return BuildTree(*this, parent ? *parent->gameObject()->scene() : Scene::Current(), parent, nullptr,
                     true);
}

GameObject* Template::Instantiate(Scene& scene, Transform* parent, std::vector<std::string>* problems) const {
    return BuildTree(*this, scene, parent, problems, true);
}

// ------------------------------------------------------------------ queries

const json* Template::FindNode(std::string_view childPath) const {
    // Follows the path one name per pass: "Root/BG" looks for "Root" among the root's children,
    // then for "BG" among the children of that node. An empty path skips the loop and gives the
    // root.
    const json* node = &m_root;
    while (!childPath.empty()) {
        const size_t slash = childPath.find('/');
        const std::string_view step = childPath.substr(0, slash);
        // A leading or doubled slash makes an empty step and fails. A trailing one does not: after
        // "Root/" nothing is left, the loop ends and "Root" is returned.
        if (step.empty()) return nullptr;
        const json* next = nullptr;
        if (auto children = node->find("children"); children != node->end() && children->is_array())
            for (const json& child : *children) {
                auto n = child.find("name");
                // An unnamed child is called "GameObject", as when it is built.
                std::string_view childName = (n != child.end() && n->is_string())
                                                 ? std::string_view(n->get_ref<const std::string&>())
                                                 : std::string_view("GameObject");
                if (childName == step) {
                    next = &child;
                    // Among siblings of the same name the first in file order wins. The search
                    // does not come back to try the others if a later step fails.
                    break;
                }
            }
        if (!next) return nullptr;
        node = next;
        if (slash == std::string_view::npos) break;
        childPath.remove_prefix(slash + 1);
    }
    return node;
}

bool Template::HasPath(std::string_view childPath) const {
    return FindNode(childPath) != nullptr;
}

std::unique_ptr<Template> Template::Part(std::string_view childPath) const {
    const json* node = FindNode(childPath);
    if (!node) {
        Log::Error(m_file + ": no node \"" + std::string(childPath) + "\" to copy");
        return nullptr;
    }
    // Writing the node out and parsing it again gives the part its own copy of the JSON, so it
    // does not depend on this template staying alive. JSON pointers in its messages start from the
    // part's root. The result is not cached; the caller owns it.
    return Parse(m_name + "#" + std::string(childPath), node->dump(), m_file + " " + std::string(childPath));
}

std::vector<std::string> TemplateCheck(std::string_view name, const std::vector<std::string>& requiredPaths,
                                       const TemplateInspector& inspect) {
    std::vector<std::string> problems;
    const std::filesystem::path path = Resources::Find(name);
    std::optional<std::string> text = path.empty() ? std::nullopt : Resources::LoadText(name);
    if (!text) {
        problems.push_back(std::string(name) + ": no such template");
        return problems;
    }
    std::unique_ptr<Template> tpl =
        Template::Parse(std::string(name), *text, std::string(name) + path.extension().string(), &problems);
    // Without a parsed tree there is nothing to build or search, so the later checks are skipped.
    // Problems found after this point add up instead of stopping the check.
    if (!tpl) return problems;
    {
        // Build in a scratch scene without waking anything, so the component
        // readers check their fields and no game code runs.
        Scene scratch;
        GameObject* root = BuildTree(*tpl, scratch, nullptr, &problems, false);
        // The inspector sees the tree before it is woken and must not keep `root`, because the
        // scratch scene ends with this block.
        if (inspect && root) inspect(*root, problems);
    }
    // Paths are looked up in the template's JSON, not in the built objects, so what `inspect` does
    // to the tree has no effect here.
    for (const std::string& p : requiredPaths)
        if (!tpl->HasPath(p)) problems.push_back(tpl->file() + ": missing child path \"" + p + "\"");
    return problems;
}

}  // namespace engine
