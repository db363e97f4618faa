#pragma once
// Registers the interface widgets with ComponentRegistry under their type
// names, and the node section "rect" that gives a node its RectTransform, so
// templates can use them. Field names are the members' names; the format is
// in docs/ui.md. Call once at start-up (again is harmless).
namespace engine {

void RegisterUiComponents();

}  // namespace engine
