/*
 * Runs the engine on small scenes and checks the order of component callbacks, deferred
 * destruction, object search, scene loading and unloading, content errors and templates. Two
 * component types record what happens to them in function-local lists, which outlive a test and so
 * must be cleared before use. Scenes come from JSON held in memory or, for templates, from files
 * in a temporary folder. Time advances only when a test runs frames, so each check can say whether
 * an effect is immediate or waits for the frame.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Time.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Support/TempDir.h"
#include "Support/TestWorld.h"

namespace {

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Logs each lifecycle callback as its label, a dot and the callback's name. Update only counts, so
// running frames does not bury the order of the other calls.
class Probe : public mg::Component {
    MG_COMPONENT(Probe)
public:
    std::string label = "p";
    int updates = 0;
    // Lets scene data set the label. The recorded names carry it, so "a.Awake" also shows that
    // fields are filled before Awake runs.
    void Visit(mg::FieldVisitor& v) override { v("label", label); }
    void Awake() override { Calls().push_back(label + ".Awake"); }
    void OnEnable() override { Calls().push_back(label + ".OnEnable"); }
    void Start() override { Calls().push_back(label + ".Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { Calls().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Calls().push_back(label + ".OnDestroy"); }
};

// A static object, so Probe is registered before the tests run and scene data can name it as a
// type.
struct EngineRegistered {
    EngineRegistered() { mg::ComponentRegistry::Instance().Register<Probe>(); }
} g_engineRegistered;

// A and B are active, and A has an inactive child with a probe of its own. Several tests depend on
// that child staying asleep until it is activated.
mg::Json TwoProbes() {
    return mg::Json::parse(R"({"objects":[
        {"name":"A","components":[{"type":"Probe","label":"a"}],
         "children":[{"name":"Child","active":false,"components":[{"type":"Probe","label":"c"}]}]},
        {"name":"B","components":[{"type":"Probe","label":"b"}]}]})");
}

}  // namespace

TEST(EngineLifecycle, AwakeAndEnableInSceneOrderThenStartBeforeFirstUpdate) {
    Calls().clear();
    mgtest::TestWorld w;
    w.Load("S", TwoProbes());
    // Each object gets Awake and OnEnable before the next one begins. The inactive child is
    // absent, and no Start appears until a frame runs.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable"}));
    w.Frames(1);
    EXPECT_EQ(Calls().back(), "b.Start");
    // One frame brought both the Start and the first Update.
    EXPECT_EQ(w.Find("A")->GetComponent<Probe>()->updates, 1);
}

TEST(EngineLifecycle, InactiveObjectWakesOnFirstActivationAndDisablesOnDeactivate) {
    Calls().clear();
    mgtest::TestWorld w;
    w.Load("S", TwoProbes());
    mg::GameObject* child = w.Find("A/Child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeInHierarchy());
    // The callbacks run inside SetActive, with no frame needed.
    child->SetActive(true);
    EXPECT_EQ(Calls().back(), "c.OnEnable");
    // The child's own flag stays on, but an inactive parent takes it out of the hierarchy, and so
    // it gets OnDisable as well.
    w.Find("A")->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(Calls().back(), "c.OnDisable");
}

TEST(EngineLifecycle, DestroyIsDeferredToTheEndOfTheFrameAndEmptiesRefs) {
    Calls().clear();
    mgtest::TestWorld w;
    w.Load("S", TwoProbes());
    mg::Ref<mg::GameObject> a(w.Find("A"));
    // Nothing destroys this probe directly. Its Ref must still empty, because the child goes
    // together with its parent.
    mg::Ref<Probe> childProbe(w.Find("A/Child")->GetComponent<Probe>());
    mg::Destroy(a.Get());
    // Destroy only requests the removal, so the object stays reachable until the frame has run.
    EXPECT_TRUE(a);
    w.Frames(1);
    EXPECT_FALSE(a);
    EXPECT_TRUE(a.RefersToDestroyed());
    EXPECT_FALSE(childProbe);
    // The inactive child never woke, so it gets no OnDestroy.
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "a.OnDestroy"), 1);
    EXPECT_EQ(std::count(Calls().begin(), Calls().end(), "c.OnDestroy"), 0);
    // Only B's probe is left.
    EXPECT_EQ(w.engine().Count<Probe>(), 1);
}

TEST(EngineFind, FindFirstSkipsInactiveUnlessAsked) {
    mgtest::TestWorld w;
    w.Load("S", TwoProbes());
    EXPECT_EQ(w.engine().Count<Probe>(), 2);
    // With true the search also counts the inactive child's probe.
    EXPECT_EQ(w.engine().Count<Probe>(true), 3);
    EXPECT_EQ(w.engine().FindFirst<Probe>()->label, "a");
    EXPECT_EQ(w.engine().FindFirstByTypeName("Probe")->gameObject().name(), "A");
}

TEST(EngineScenes, AdditiveLoadReportsProgressOverFramesAndKeepsTheActiveScene) {
    mgtest::TestWorld w;
    w.Load("First", TwoProbes());
    mg::Json big = mg::Json::parse(R"({"objects":[]})");
    // Forty objects give the loader enough work to spread over several frames.
    for (int i = 0; i < 40; ++i)
        big["objects"].push_back({{"name", "O" + std::to_string(i)}});
    w.source().Add("Second", big);
    std::vector<std::string> loaded;
    auto sub = w.scenes().sceneLoaded.Subscribe(
        [&](mg::Scene& s, mg::LoadSceneMode) { loaded.push_back(s.name()); });
    auto op = w.scenes().LoadSceneAsync("Second");
    std::vector<float> progress;
    // The bound of 20 turns a load that never finishes into a failure instead of a hang.
    for (int i = 0; i < 20 && !op->isDone(); ++i) {
        w.Frames(1);
        progress.push_back(op->progress());
        // A progress of 1 is reserved for a finished load.
        if (!op->isDone()) {
            EXPECT_LT(op->progress(), 1.f);
        }
    }
    ASSERT_TRUE(op->isDone());
    EXPECT_GE(progress.size(), 3u);
    // Neighbouring readings may be equal, but progress must not go backwards.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(op->progress(), 1.f);
    EXPECT_EQ(loaded, std::vector<std::string>{"Second"});
    // Loaded without a mode, the second scene is added beside the first and does not become
    // active.
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "First");
    EXPECT_EQ(w.scenes().sceneCount(), 2);
}

TEST(EngineScenes, UnloadingTheActiveSceneActivatesTheRemainingOneAndPersistentObjectsSurvive) {
    mgtest::TestWorld w;
    w.Load("First", TwoProbes());
    mg::GameObject* keeper = w.engine().CreateGameObject("Keeper");
    // Takes the object out of scene unloading. It must outlive both the unload of First and the
    // replacing load further down.
    mg::DontDestroyOnLoad(keeper);
    w.source().Add("Second", TwoProbes());
    auto op = w.scenes().LoadSceneAsync("Second");
    while (!op->isDone())
        w.Frames(1);
    std::vector<std::string> unloaded;
    auto sub = w.scenes().sceneUnloaded.Subscribe([&](mg::Scene& s) { unloaded.push_back(s.name()); });
    // First is the active scene at this point, so Second has to take over that role.
    w.scenes().UnloadSceneAsync("First");
    w.Frames(1);
    EXPECT_EQ(unloaded, std::vector<std::string>{"First"});
    EXPECT_EQ(w.scenes().GetActiveScene()->name(), "Second");
    // Unlike the asynchronous load above, this one replaces what is loaded, so First is the only
    // scene left after the frame.
    w.scenes().LoadScene("First");
    w.Frames(1);
    EXPECT_EQ(w.scenes().LoadedSceneNames(), std::vector<std::string>{"First"});
    EXPECT_NE(w.Find("Keeper"), nullptr);
}

TEST(EngineScenes, ContentErrorsNameFileObjectAndField) {
    struct Case {
        const char* json;
        const char* expected;
    };
    // Messages give the path from the root object, as in 'A/B'. Misspelled component types, fields
    // and object keys are errors and are not skipped.
    const Case cases[] = {
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","label":3}]}]})",
         "object 'A': Probe: field 'label': expected a string"},
        {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Nope"}]}]}]})",
         "object 'A/B': unknown component type 'Nope'"},
        {R"({"objects":[{"name":"A","components":[{"type":"Probe","lable":"x"}]}]})",
         "object 'A': Probe: unknown field 'lable'"},
        {R"({"objects":[{"name":"A","positon":[0,0,0]}]})", "object 'A': unknown object key 'positon'"},
        {R"({"objects":[{"name":"A","position":[0,0]}]})", "expected a list of 3 numbers"},
    };
    for (const Case& c : cases) {
        // Each case gets its own world, so the failure text read below can only come from that
        // row.
        mgtest::TestWorld w;
        mg::LogCapture log;
        w.source().Add("Bad", mg::Json::parse(c.json));
        EXPECT_EQ(w.scenes().LoadSceneImmediate("Bad"), nullptr) << c.json;
        EXPECT_TRUE(w.engine().failed());
        EXPECT_NE(w.engine().failure().find(c.expected), std::string::npos) << w.engine().failure();
        EXPECT_NE(w.engine().failure().find("Bad.json"), std::string::npos) << w.engine().failure();
    }
}

TEST(EngineScenes, TemplateObjectsMergeTheInstanceOverTheTemplateFile) {
    namespace fs = std::filesystem;
    mgtest::TempDir folder("mg-templates");
    const fs::path& root = folder.Path();
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "templates");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // loader reads it.
    auto write = [](const fs::path& p, const char* text) { std::ofstream(p) << text; };
    write(root / "templates" / "Lamp.json",
          R"({"name":"Lamp","position":[1,2,3],"components":[{"type":"Probe","label":"lamp"}],
              "children":[{"name":"Bulb","components":[{"type":"Probe","label":"bulb"}]}]})");
    // A template built on another template, so RedLamp gets its components, position and child
    // from Lamp.
    write(root / "templates" / "RedLamp.json", R"({"template":"Lamp","name":"RedLamp"})");
    // Left replaces the label and keeps the position 1, 2, 3. The RedLamp object replaces the
    // position; its Bulb merges with the template's child of the same name, while Shade matches
    // none and is added.
    write(root / "scenes" / "Room.json", R"({"objects":[
        {"template":"Lamp","name":"Left","components":[{"type":"Probe","label":"left"}]},
        {"template":"RedLamp","position":[0,5,0],
         "children":[{"name":"Bulb","components":[{"type":"Probe","label":"red"}]},{"name":"Shade"}]}]})");
    // Both entries are faulty. The error expected below is the one for "../Lamp", a name that
    // would lead out of the templates folder.
    write(root / "scenes" / "Broken.json", R"({"objects":[{"template":"../Lamp"},{"template":"Missing"}]})");

    {
        mgtest::TestWorld w;
        w.scenes().SetSource(std::make_unique<mg::SceneLoader>(root));
        mg::Scene* room = w.scenes().LoadSceneImmediate("Room");
        ASSERT_NE(room, nullptr) << w.engine().failure();
        mg::GameObject* left = room->FindObject("Left");
        ASSERT_NE(left, nullptr);
        EXPECT_EQ(left->GetComponent<Probe>()->label, "left");
        EXPECT_EQ(left->transform().localPosition(), mg::Vector3(1, 2, 3));
        EXPECT_EQ(room->FindObject("Left/Bulb")->GetComponent<Probe>()->label, "bulb");
        mg::GameObject* red = room->FindObject("RedLamp");
        ASSERT_NE(red, nullptr);
        // The label comes from Lamp through RedLamp, two templates away.
        EXPECT_EQ(red->GetComponent<Probe>()->label, "lamp");
        EXPECT_EQ(red->transform().localPosition(), mg::Vector3(0, 5, 0));
        EXPECT_EQ(room->FindObject("RedLamp/Bulb")->GetComponent<Probe>()->label, "red");
        EXPECT_NE(room->FindObject("RedLamp/Shade"), nullptr);
    }

    // One engine at a time: the first world is gone before the second starts.
    mgtest::TestWorld bad;
    mg::LogCapture log;
    bad.scenes().SetSource(std::make_unique<mg::SceneLoader>(root));
    EXPECT_EQ(bad.scenes().LoadSceneImmediate("Broken"), nullptr);
    EXPECT_NE(bad.engine().failure().find("must name a file in content/templates"), std::string::npos)
        << bad.engine().failure();
}

namespace {

std::vector<std::string>& Updates() {
    static std::vector<std::string> order;
    return order;
}

// Writes its object's name on every Update; a Waker also wakes its target in its own Update.
class UpdateOrder : public mg::Component {
    MG_COMPONENT(UpdateOrder)
public:
    mg::GameObject* wakes = nullptr;
    void Update() override {
        Updates().push_back(gameObject().name());
        if (wakes) wakes->SetActive(true);
        // Cleared after one use, so that later frames do not switch the target on again.
        wakes = nullptr;
    }
};

}  // namespace

TEST(EngineLifecycle, UpdatesGoInAttachOrderWhenComponentsStartLateOrComeBack) {
    mgtest::TestWorld w;
    w.Load("S", mg::Json::parse(R"({"objects":[]})"));
    // The active flag is set before the component is attached, so B and D get theirs without
    // waking. The calls below fix the attach order A to E, which is the order the updates must
    // follow.
    auto make = [&](const char* name, bool active) {
        mg::GameObject* g = w.engine().CreateGameObject(name);
        g->SetActive(active);
        g->AddComponent<UpdateOrder>();
        return g;
    };
    mg::GameObject* a = make("A", true);
    mg::GameObject* b = make("B", false);
    mg::GameObject* c = make("C", true);
    mg::GameObject* d = make("D", false);
    mg::GameObject* e = make("E", true);
    using Order = std::vector<std::string>;
    struct Step {
        const char* what;
        std::function<void()> change;
        Order order;
    };
    // All steps act on the same five objects and run one frame each, so a step starts from the
    // state the one before it left.
    const std::vector<Step> steps = {
        {"the active ones", [] {}, {"A", "C", "E"}},
        {"one that wakes late takes its place", [&] { b->SetActive(true); }, {"A", "B", "C", "E"}},
        {"one switched off is left out", [&] { a->SetActive(false); }, {"B", "C", "E"}},
        {"and back in its place", [&] { a->SetActive(true); }, {"A", "B", "C", "E"}},
        {"woken during the walk, it starts the next frame",
         [&] { e->GetComponent<UpdateOrder>()->wakes = d; },
         {"A", "B", "C", "E"}},
        {"and then walks in its place", [] {}, {"A", "B", "C", "D", "E"}},
        {"woken behind the walk, at once: already started",
         [&] {
             // C stands before E in the walk, so when E wakes it in the same frame its place has
             // already been passed. C is missing from this frame although it had started earlier,
             // and it returns in the next.
             c->SetActive(false);
             e->GetComponent<UpdateOrder>()->wakes = c;
         },
         {"A", "B", "D", "E"}},
        {"so in its place the next frame", [] {}, {"A", "B", "C", "D", "E"}},
    };
    for (const auto& s : steps) {
        s.change();
        // Cleared after the change and before the frame, so the list holds the updates of this
        // frame alone.
        Updates().clear();
        w.Frames(1);
        EXPECT_EQ(Updates(), s.order) << s.what;
    }
}
