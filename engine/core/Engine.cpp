#include "engine/core/Engine.h"

namespace engine {

Engine& Engine::Get() {
    static Engine engine;  // stateless: every call goes to the current context
    return engine;
}

}  // namespace engine
