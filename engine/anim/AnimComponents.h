#pragma once
// Registers the Animator with ComponentRegistry for templates:
//   {"type": "Animator", "controller": "anim/Crane", "speed": 1, "updateMode": "Normal"}
// where "controller" names a content file or holds the controller inline
// (format in docs/ui.md). Call once at start-up (again is harmless).
namespace engine {

void RegisterAnimComponents();

}  // namespace engine
