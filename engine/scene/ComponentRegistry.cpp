/*
 * Keeps two process-wide tables, one from component type name to factory and one from node key to
 * section reader. Each table is built inside a function on first use, so a registration made
 * during static initialisation still finds it ready. Registering overwrites an entry, and a
 * look-up hands back a pointer into the table or nullptr. No lock guards either table.
 */
#include "engine/scene/ComponentRegistry.h"

#include <map>

namespace engine {

namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

std::map<std::string, ComponentRegistry::SectionReader, std::less<>>& Sections() {
    static std::map<std::string, ComponentRegistry::SectionReader, std::less<>> sections;
    return sections;
}

}  // namespace

void ComponentRegistry::RegisterFactory(std::string typeName, Factory factory) {
    Factories()[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Unregister(std::string_view typeName) {
    auto it = Factories().find(typeName);
    if (it == Factories().end()) return false;
    Factories().erase(it);
    return true;
}

// The pointer refers to the map's own element: adding other names leaves it valid, while
// Unregister of this name ends its life.
const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view typeName) {
    auto it = Factories().find(typeName);
    return it == Factories().end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}

void ComponentRegistry::RegisterSection(std::string section, SectionReader reader) {
    Sections()[std::move(section)] = std::move(reader);
}

const ComponentRegistry::SectionReader* ComponentRegistry::FindSection(std::string_view section) {
    auto it = Sections().find(section);
    return it == Sections().end() ? nullptr : &it->second;
}

}  // namespace engine
