#pragma once
// Handles of packaged assets that the scene refers to by name. They only say
// which asset is meant and whether it exists; the renderer and the audio
// backend turn them into textures, materials and sounds.
//
//   SpriteRef         - a sprite of an atlas ("Atlas/<atlas>/<name>")
//   MaterialRef       - a material
//   PhysicMaterialRef - a physics material
//   AudioClipRef      - a sound
#include <string>

namespace engine {

struct SpriteRef {
    std::string atlas;  // "Atlas/Common" -> "Common"; empty for a loose sprite
    std::string name;
    bool valid = false;
    // Set by the renderer once the sprite is placed in its atlas (pixels).
    float width = 0, height = 0;
    explicit operator bool() const { return valid; }
    bool operator==(const SpriteRef&) const = default;
};

struct MaterialRef {
    std::string path;  // resource name, "Materials/Water"
    bool valid = false;
    explicit operator bool() const { return valid; }
    bool operator==(const MaterialRef&) const = default;
};

struct PhysicMaterialRef {
    std::string path;
    bool valid = false;
    explicit operator bool() const { return valid; }
    bool operator==(const PhysicMaterialRef&) const = default;
};

struct AudioClipRef {
    std::string path;  // "Sound/click"
    bool valid = false;
    explicit operator bool() const { return valid; }
    bool operator==(const AudioClipRef&) const = default;
};

}  // namespace engine
