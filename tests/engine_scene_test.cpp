// Scenes and objects: look-ups, templates and their references, overrides, scene loads and the
// objects that survive them, transforms.
#include <gtest/gtest.h>

#include "engine/core/template.h"
#include "test_support.h"

using namespace testing_support;
using eng::GameObject;

namespace {

// Builds object trees, from the Lookups scene or by hand, and checks what a caller sees after a
// change: look-ups by path and tag, sibling order, references inside template copies, and world
// transforms. lookupScene runs one frame because loadScene just notes the request, and the scene
// is in place once the next frame has begun. Loads in the tests follow the same two steps, so a
// source that fails throws from the frame call. Tests that need exact places start from an engine
// without a scene.
std::unique_ptr<eng::Engine> lookupScene() {
    auto e = makeEngine();
    e->loadScene("Lookups");
    e->frame(kFrame);
    return e;
}

}  // namespace

TEST(EngineScene, FindSeesActiveObjectsOnlyAndWalksPaths) {
    auto e = lookupScene();
    ASSERT_NE(e->find("G/Ball (3)"), nullptr);
    EXPECT_EQ(e->find("G/Ball (3)")->parent(), e->find("G"));
    EXPECT_EQ(e->find("G/Ball (2)"), nullptr) << "hidden objects are not found";
    EXPECT_EQ(e->find("H/Ball (3)"), nullptr) << "nor the children of hidden objects";
    EXPECT_EQ(e->find("Area/G/Ball (3)")->parent()->parent(), e->find("Area"));
    EXPECT_EQ(e->find("/G/Ball (3)"), e->find("G/Ball (3)")) << "a leading slash anchors at a root";
    EXPECT_EQ(e->find("/Area"), e->find("Area"));
    EXPECT_EQ(e->find("Nothing"), nullptr);
    EXPECT_EQ(e->find("G/Nothing"), nullptr);
}

TEST(EngineScene, FindWithTagKeepsSceneOrderAndSkipsHidden) {
    auto e = lookupScene();
    auto valid = e->findWithTag("Gecerli");
    ASSERT_EQ(valid.size(), 4u);
    EXPECT_EQ(valid[0]->name(), "Ball");
    EXPECT_EQ(valid[1]->name(), "Ball (1)");
    EXPECT_EQ(valid[2], e->find("G/Ball (3)"));
    EXPECT_EQ(valid[3], e->find("Area/G/Ball (3)"));
    EXPECT_TRUE(e->findWithTag("Duvar").empty());
    e->forEachObject([](GameObject& o) {
        if (o.name() == "Ball (2)") o.setActive(true);
    });
    EXPECT_EQ(e->findWithTag("Duvar").size(), 1u);
}

TEST(EngineScene, FindWithTagSeesEveryChangeSinceTheLastLookUp) {
    struct Case {
        const char* what;
        // Plain function pointers take lambdas without captures, so a change gets what it works on
        // through its arguments.
        void (*change)(eng::Engine& e, GameObject* first, GameObject* holder);
        std::vector<std::string> found;
    };
    const Case cases[] = {
        {"retagged",
         [](eng::Engine&, GameObject* first, GameObject*) { first->setTag("Duvar"); },
         {"B"}},
        {"hidden",
         [](eng::Engine&, GameObject* first, GameObject*) { first->setActive(false); },
         {"B"}},
        {"parent hidden",
         [](eng::Engine&, GameObject*, GameObject* holder) { holder->setActive(false); },
         {"A"}},
        {"removed",
         [](eng::Engine& e, GameObject* first, GameObject*) {
             e.destroy(first);
             // destroy takes effect at the end of a frame, so the change is not complete until one
             // has run.
             e.frame(kFrame);
         },
         {"B"}},
        {"made",
         [](eng::Engine& e, GameObject*, GameObject*) { e.createObject("C")->setTag("Gecerli"); },
         {"A", "B", "C"}},
        {"moved before it",
         [](eng::Engine&, GameObject* first, GameObject* holder) { first->setParent(holder); },
         {"B", "A"}},
        {"put first",
         [](eng::Engine&, GameObject*, GameObject* holder) { holder->setSiblingIndex(0); },
         {"B", "A"}},
    };
    // Scene order before the change is A, then Holder with B inside, which gives A, B. Moving A
    // under Holder puts it after B, and moving Holder to index 0 brings B ahead of A; both give B,
    // A.
    for (const Case& c : cases) {
        auto e = makeEngine();
        GameObject* first = e->createObject("A");
        first->setTag("Gecerli");
        GameObject* holder = e->createObject("Holder");
        e->createObject("B", holder)->setTag("Gecerli");
        // This first look-up has to stay: an answer kept from it and not refreshed would show up
        // in the second one.
        ASSERT_EQ(e->findWithTag("Gecerli").size(), 2u);
        c.change(*e, first, holder);
        std::vector<std::string> names;
        for (GameObject* o : e->findWithTag("Gecerli")) names.push_back(o->name());
        EXPECT_EQ(names, c.found) << c.what;
    }
}

TEST(EngineScene, ChildrenBySiblingIndex) {
    auto e = lookupScene();
    GameObject* g = e->find("G");
    ASSERT_EQ(g->childCount(), 4u);
    EXPECT_EQ(g->child(3)->name(), "Ball (3)");
    // Four children have indices 0 to 3; one past the end gives null and not an error.
    EXPECT_EQ(g->child(4), nullptr);
    GameObject* last = g->child(3);
    last->setSiblingIndex(0);
    EXPECT_EQ(last->siblingIndex(), 0);
    EXPECT_EQ(g->child(1)->name(), "Ball");
}

TEST(EngineScene, TemplateInstancesResolveTheirOwnReferencesAndTakeOverrides) {
    auto e = lookupScene();
    GameObject* barrel = e->find("Turret/Barrel");
    ASSERT_NE(barrel, nullptr);
    EXPECT_EQ(barrel->tag(), "Weapon");
    EXPECT_EQ(barrel->localPosition(), (eng::Vec3{0, 2, 0}));
    auto* links = barrel->getComponent<TestLinks>();
    GameObject* muzzle = e->find("Turret/Barrel/Muzzle");
    EXPECT_EQ(links->target.get(), muzzle) << "template paths start at the template's root";
    EXPECT_EQ(links->self.get(), barrel) << "the empty path is the root itself";
    // A path can also stand for a component: it leads to the Muzzle object, and the reference
    // holds that object's Recorder.
    EXPECT_EQ(links->recorder.get(), muzzle->getComponent<Recorder>());
    EXPECT_EQ(links->other.get(), e->find("G/Ball (1)")) << "overrides resolve in the scene";
    EXPECT_EQ(muzzle->getComponent<Recorder>()->label, "overridden");
    EXPECT_EQ(muzzle->position(), (eng::Vec3{6, 2, 0}));
}

TEST(EngineScene, TemplateCopiesAreNewObjectsWokenAtOnce) {
    auto e = lookupScene();
    Recorder::log().clear();
    auto gun = e->resources().load<eng::Template>("Prefabs/Gun");
    ASSERT_TRUE(gun);
    GameObject* a = e->instantiate(*gun, {3, 4, 0}, 90);
    GameObject* b = e->instantiate(*gun, {-3, 0, 0}, 0);
    EXPECT_EQ(a->name(), "Gun (Clone)");
    EXPECT_NE(a, b);
    // No frame runs between instantiate and this check, so the wakes come from the calls
    // themselves, the root before its child, copy by copy.
    EXPECT_EQ((std::vector<std::string>{"Awake:gun", "Awake:muzzle", "Awake:gun", "Awake:muzzle"}),
              Recorder::log());
    // Each copy's references name its own objects.
    EXPECT_EQ(a->getComponent<TestLinks>()->target.get(), a->findChild("Muzzle"));
    EXPECT_EQ(b->getComponent<TestLinks>()->target.get(), b->findChild("Muzzle"));
    // The muzzle sits 1 along x from the gun's root; turned by 90 degrees, (1, 0) becomes (0, 1),
    // and (3, 4) + (0, 1) = (3, 5).
    const eng::Vec3 muzzle = a->findChild("Muzzle")->position();
    EXPECT_NEAR(muzzle.x, 3, 1e-5);
    EXPECT_NEAR(muzzle.y, 5, 1e-5) << "the muzzle turns with the copy";
    Recorder::log().clear();
    a->getComponent<TestLinks>()->onFire[0].invoke();
    EXPECT_EQ(Recorder::log(), (std::vector<std::string>{"Mark:muzzle"}));
}

TEST(EngineScene, SceneLoadsReplaceAllButSurvivors) {
    auto e = lookupScene();
    TraceLog trace(*e);
    GameObject* keeper = e->find("Keeper");
    keeper->dontDestroyOnLoad();
    // Handles test empty once their object is gone; a plain pointer to G would dangle after the
    // load.
    eng::ObjectRef g(e->find("G")), kept(keeper);
    e->loadScene("Second");
    e->frame(kFrame);
    EXPECT_EQ(e->find("G"), nullptr) << "loading happens at the start of the next frame";
    EXPECT_FALSE(g);
    EXPECT_TRUE(kept);
    EXPECT_NE(e->find("Fresh"), nullptr);
    EXPECT_EQ(e->sceneName(), "Second");
    EXPECT_EQ(e->sceneBuildIndex(), 1);
    ASSERT_EQ(trace.of("scene").size(), 1u);
    EXPECT_EQ(trace.of("scene")[0]["name"], "Second");
    // The survivor is kept, not rebuilt, so the pointer taken before the load still names it.
    EXPECT_EQ(kept->getComponent<TestLinks>()->self.get(), keeper)
        << "the survivor's reference to itself survives with it";
}

TEST(EngineScene, LoadingAnUnknownSceneKeepsTheCurrentOne) {
    auto e = lookupScene();
    // An unknown name is reported on stderr and not thrown, so the capture spans both the request
    // and the frame that acts on it.
    testing::internal::CaptureStderr();
    e->loadScene("Level999");
    e->frame(kFrame);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Level999"), std::string::npos);
    EXPECT_EQ(e->sceneName(), "Lookups");
    EXPECT_NE(e->find("G"), nullptr);
}

TEST(EngineScene, WorldTransformsComposeThroughParents) {
    auto e = makeEngine();
    GameObject* parent = e->createObject("P");
    parent->setLocalPosition({1, 2, 0});
    parent->setLocalRotation(90);
    parent->setLocalScale({2, 2, 1});
    GameObject* child = e->createObject("C", parent);
    child->setLocalPosition({1, 0, 0});
    // Scale first, then turn, then move: (1, 0) becomes (2, 0), then (0, 2), then (1, 4).
    EXPECT_NEAR(child->position().x, 1, 1e-5);
    EXPECT_NEAR(child->position().y, 4, 1e-5);
    EXPECT_NEAR(child->rotation(), 90, 1e-4);
    child->setPosition({0, 0, 0});
    EXPECT_NEAR(child->position().x, 0, 1e-5);
    EXPECT_NEAR(child->position().y, 0, 1e-5);
    child->setRotation(30);
    EXPECT_NEAR(child->rotation(), 30, 1e-4);

    // A mirrored parent (negative y scale) flips the turning sense; world values still hold.
    GameObject* mirror = e->createObject("M");
    mirror->setLocalScale({0.8423f, -0.8423f, 0.8423f});
    GameObject* wall = e->createObject("W");
    wall->setPosition({3, 1, 0});
    wall->setRotation(-45);
    // With true the wall keeps its world pose, so its local values must absorb the mirror: its own
    // scale has to cancel 0.8423 for the world scale to stay 1.
    wall->setParent(mirror, true);
    EXPECT_NEAR(wall->position().x, 3, 1e-4);
    EXPECT_NEAR(wall->position().y, 1, 1e-4);
    EXPECT_NEAR(wall->rotation(), -45, 1e-3);
    EXPECT_NEAR(wall->lossyScale().x, 1, 1e-4);
}

TEST(EngineScene, AWorldPositionReadOnceFollowsEveryLaterChangeAbove) {
    struct Vec3Expect {
        float x, y;
    };
    struct Case {
        const char* what;
        void (*change)(GameObject* grandparent, GameObject* parent, GameObject* other);
        Vec3Expect expect;
    };
    const Case cases[] = {
        {"grandparent moved",
         [](GameObject* g, GameObject*, GameObject*) {
             // Every case starts from parent (1, 0) plus child (0, 1), so (1, 1); moving the
             // grandparent by 5 gives (6, 1).
             g->setLocalPosition({5, 0, 0});
         },
         {6, 1}},
        {"grandparent turned",
         [](GameObject* g, GameObject*, GameObject*) { g->rotate(90); },
         {-1, 1}},
        {"parent scaled",
         [](GameObject*, GameObject* p, GameObject*) {
             // Scale acts on the child's offset and not on the parent's own place: (1, 0) + 3 *
             // (0, 1) = (1, 3).
             p->setLocalScale({3, 3, 1});
         },
         {1, 3}},
        {"parent put elsewhere in the world",
         [](GameObject*, GameObject* p, GameObject*) {
             p->setPosition({0, -4, 0});
         },
         {0, -3}},
        {"parent moved under another",
         [](GameObject*, GameObject* p, GameObject* o) { p->setParent(o, false); },
         {11, 1}},
        {"parent teleported",
         [](GameObject*, GameObject* p, GameObject*) {
             p->teleport({2, 2, 0});
         },
         {2, 3}},
    };
    for (const Case& c : cases) {
        auto e = makeEngine();
        GameObject* grandparent = e->createObject("G");
        GameObject* parent = e->createObject("P", grandparent);
        parent->setLocalPosition({1, 0, 0});
        GameObject* child = e->createObject("C", parent);
        child->setLocalPosition({0, 1, 0});
        GameObject* other = e->createObject("O");
        // The parent moves under this object with its local values kept, so it stands at (10, 0) +
        // (1, 0) and the child at (11, 1).
        other->setLocalPosition({10, 0, 0});
        ASSERT_NEAR(child->position().x, 1, 1e-5);  // read, and so kept
        c.change(grandparent, parent, other);
        EXPECT_NEAR(child->position().x, c.expect.x, 1e-4) << c.what;
        EXPECT_NEAR(child->position().y, c.expect.y, 1e-4) << c.what;
    }
}

TEST(EngineScene, AMadeSceneIsBuiltAtEveryLoadOfItsName) {
    auto e = makeEngine();
    int made = 0;
    // The object's name holds the count, so finding it tells which run of the source built the
    // scene.
    e->addSceneSource("Made", [&made] {
        ++made;
        return nlohmann::json{{"buildIndex", 7},
                              {"objects", {{{"name", "Made " + std::to_string(made)}}}}};
    });
    EXPECT_TRUE(e->hasScene("Made")) << "a scene the game makes is one it has";
    EXPECT_FALSE(e->hasScene("Unmade"));
    e->loadScene("Made");
    e->frame(kFrame);
    EXPECT_EQ(e->sceneName(), "Made");
    EXPECT_EQ(e->sceneBuildIndex(), 7);
    ASSERT_NE(e->find("Made 1"), nullptr);
    e->loadScene(e->sceneName());  // a restart builds it again
    e->frame(kFrame);
    // Two loads, two runs: asking hasScene did not run the source.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(e->find("Made 1"), nullptr);
    EXPECT_NE(e->find("Made 2"), nullptr);
    // A source that cannot make its scene stops the load with its message; nothing of it stays.
    e->addSceneSource("Made", []() -> nlohmann::json { throw eng::LoadError("Made: no days"); });
    e->loadScene("Made");
    // The request itself raises nothing; the source runs, and throws, inside the frame.
    expectLoadError([&] { e->frame(kFrame); }, "a broken source", {"Made: no days"});
    // Adding a source under a name that has one replaces it. An array is valid JSON but has no
    // objects key, so the load must refuse it, naming both the scene and that key.
    e->addSceneSource("Made", [] { return nlohmann::json::array(); });
    e->loadScene("Made");
    expectLoadError([&] { e->frame(kFrame); }, "a made scene that is no scene",
                    {"Made (made by the game)", "objects"});
}
