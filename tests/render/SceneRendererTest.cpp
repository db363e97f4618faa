// What the scene renderer collects from a scene's lists of renderables: the
// meshes in creation order whatever was hidden and shown again, the first
// camera made of those enabled, and nothing of another engine context.
// Collecting needs no GPU; these run with the rendering suite.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

class SceneRendererCollect : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEchoLevel(LogLevel::Error);
        Engine::Reset();
    }
    void TearDown() override { Engine::Reset(); }

    static MeshRenderer* Mesh(const std::string& name) {
        auto* m = Scene::Current().CreateGameObject(name)->AddComponent<MeshRenderer>();
        m->mesh = name;
        return m;
    }
    std::vector<std::string> Collected(Scene& scene) {
        renderer.Collect(scene);
        std::vector<std::string> names;
        for (const MeshDraw& d : renderer.world().Meshes()) names.push_back(d.mesh);
        return names;
    }

    SceneRenderer renderer;
};

TEST_F(SceneRendererCollect, MeshesAreDrawnInCreationOrderWhateverWasHiddenMeanwhile) {
    std::vector<MeshRenderer*> m;
    for (const char* name : {"a", "b", "c", "d"}) m.push_back(Mesh(name));
    Scene& scene = Scene::Current();
    m[0]->SetEnabled(false);
    m[2]->gameObject()->SetActive(false);
    EXPECT_EQ(Collected(scene), (std::vector<std::string>{"b", "d"}));
    m[2]->gameObject()->SetActive(true);
    m[0]->SetEnabled(true);
    EXPECT_EQ(Collected(scene), (std::vector<std::string>{"a", "b", "c", "d"}));
    // Destroyed during the frame: gone from the picture at once, from the list at the frame's end.
    GameObject::Destroy(m[1]->gameObject());
    EXPECT_EQ(Collected(scene), (std::vector<std::string>{"a", "c", "d"}));
    Engine::Get().Tick(0.1f);
    EXPECT_EQ(scene.renderables().meshes().size(), 3u);
    EXPECT_EQ(Collected(scene), (std::vector<std::string>{"a", "c", "d"}));
}

TEST_F(SceneRendererCollect, TheFirstEnabledCameraMadeIsTheOneLookedThrough) {
    Scene& scene = Scene::Current();
    Camera* first = scene.CreateGameObject("First")->AddComponent<Camera>();
    Camera* second = scene.CreateGameObject("Second")->AddComponent<Camera>();
    first->fogEnd = 111;
    second->fogEnd = 222;
    renderer.Collect(scene);
    EXPECT_FLOAT_EQ(renderer.world().fog.end, 111);
    first->SetEnabled(false);
    renderer.Collect(scene);
    EXPECT_FLOAT_EQ(renderer.world().fog.end, 222);
    first->SetEnabled(true);  // back in its place, ahead of the second
    renderer.Collect(scene);
    EXPECT_FLOAT_EQ(renderer.world().fog.end, 111);
}

TEST_F(SceneRendererCollect, ASceneOfAnotherContextIsNotSeen) {
    EngineContext other;
    {
        EngineContext::Use use(other);
        Mesh("theirs");
        Canvas* canvas = Scene::Current().CreateGameObject("Canvas")->AddComponent<Canvas>();
        GameObject* img = Scene::Current().CreateGameObject("Image", &canvas->gameObject()->transform());
        img->AddComponent<RectTransform>();
        img->AddComponent<Image>();
    }
    Mesh("ours");
    EXPECT_EQ(Collected(Scene::Current()), (std::vector<std::string>{"ours"}));
    EXPECT_EQ(renderer.screenCanvasCount(), 0u);
    EXPECT_EQ(Collected(other.scene()), (std::vector<std::string>{"theirs"}));
    EXPECT_EQ(renderer.screenCanvasCount(), 1u);
}

}  // namespace
