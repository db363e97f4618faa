#pragma once
// ComponentRegistry: the component types that templates may name, each with
// the code that reads its fields.
//
//   ComponentRegistry::Register<Button>("Button", [](Button& b, FieldReader& f) {
//       f.Read("interactable", b.interactable);
//   });
//
// Register from an explicit set-up function of the library that owns the
// components (the libraries are static, so a registration hidden in an
// otherwise unused file would never run). Registering a name again replaces
// the earlier entry. Node sections other than the transform (the interface
// layer's "rect") are read by section readers registered the same way.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/FieldReader.h"
#include "engine/scene/GameObject.h"

namespace engine {

class ComponentRegistry {
public:
    // Adds the component to `go`, reads its fields; nullptr if it could not be made.
    using Factory = std::function<Component*(GameObject& go, FieldReader& fields)>;
    using SectionReader = std::function<void(GameObject& go, FieldReader& fields)>;

    template <class T>
    static void Register(std::string typeName, std::function<void(T&, FieldReader&)> read = {}) {
        RegisterFactory(std::move(typeName),
                        [read = std::move(read)](GameObject& go, FieldReader& fields) -> Component* {
                            T* component = go.AddComponent<T>();
                            if (read) read(*component, fields);
                            return component;
                        });
    }
    static void RegisterFactory(std::string typeName, Factory factory);
    static bool Unregister(std::string_view typeName);
    static const Factory* Find(std::string_view typeName);
    static std::vector<std::string> TypeNames();

    // A reader for the node key `section` (for example "rect").
    static void RegisterSection(std::string section, SectionReader reader);
    static const SectionReader* FindSection(std::string_view section);
};

}  // namespace engine
