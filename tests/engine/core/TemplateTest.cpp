// Templates, data assets and the asset root's confinement.

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/engine/core/HookRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using engine::Component;
using engine::GameObject;
using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

class Tuning : public engine::DataAsset {
public:
    float speed = 0.0f;
    std::vector<int> values;
    // Tells a shared asset from one loaded again for a second user.
    int loadedCalls = 0;

protected:
    void onLoaded() override { ++loadedCalls; }
};

class Mover;

// Gathers four kinds of reference (object, component, template, asset) beside plain values, so one
// template can exercise how each is read from JSON.
class Pointer : public Component {
public:
    engine::ObjectRef target;
    engine::ComponentRef<Mover> mover;
    engine::TemplateRef spawn;
    engine::AssetRef<Tuning> tuning;
    glm::vec3 offset{0.0f};
    engine::Color tint;
    std::string label;
    bool flag = false;
    // What the fields held when the object was created: references resolve before creation.
    bool targetResolvedAtCreate = false;

protected:
    void onCreate() override { targetResolvedAtCreate = target.alive(); }
};

class Mover : public Component {
public:
    // None of the templates below gives 1, so a speed of 2, 7 or 16 shows which text set it.
    float speed = 1.0f;
};

void registerTypes() {
    auto& r = engine::TypeRegistry::instance();
    r.component<Pointer>("TestPointer")
        .field("target", &Pointer::target)
        .field("mover", &Pointer::mover)
        .field("spawn", &Pointer::spawn)
        .field("tuning", &Pointer::tuning)
        .field("offset", &Pointer::offset)
        .field("tint", &Pointer::tint)
        .field("label", &Pointer::label)
        .field("flag", &Pointer::flag);
    r.component<Mover>("TestMover").field("speed", &Mover::speed);
    r.asset<Tuning>("TestTuning").field("speed", &Tuning::speed).field("values", &Tuning::values);
}

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The types have to be registered before a template names them. This runs for each test,
        // on the one registry of the process.
        registerTypes();
        ctx.writeAsset("Config/Tuning.json", R"({"type":"TestTuning","fields":{"speed":4.5,"values":[2,4,8]}})");
        // A single number for scale applies to all three axes, as the (0.5, 0.5, 0.5) checked
        // below shows.
        ctx.writeAsset("Ball/Ball.json", R"({"objects":[{"name":"Ball","tag":"Index","scale":0.5,
            "components":[{"type":"TestMover","fields":{"speed":2}}]}]})");
        // Pointer refers to id "m", which stands after it in the list, so references can be
        // resolved only once the objects of the template exist. The last child takes the Ball
        // template and replaces its name, position and one field.
        ctx.writeAsset("Level/Test.json", R"({"objects":[{"id":"root","name":"Level","children":[
            {"id":"p","name":"Pointer","position":[1,2,3],"rotation":[0,90,0],
             "components":[{"type":"TestPointer","fields":{
                "target":{"ref":"m"},"mover":{"ref":"m","component":"TestMover"},
                "spawn":{"template":"Ball/Ball"},"tuning":{"asset":"Config/Tuning"},
                "offset":[0,1,-2],"tint":"#ff8000","label":"hello","flag":true}}]},
            {"id":"m","name":"MoverObject","active":false,
             "components":[{"type":"TestMover","fields":{"speed":7}}]},
            {"template":"Ball/Ball","id":"b","name":"Ball16","position":[0,0,10],
             "overrides":{"TestMover":{"speed":16}}}
          ]}]})");
    }
    SceneTestContext ctx;
};

}  // namespace

TEST_F(TemplateTest, InstantiateWithReferencesNestedTemplatesAndOverrides) {
    GameObject* level = ctx.world().instantiate("Level/Test");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->transform().childCount(), 3);
    auto* p = level->transform().find("Pointer")->gameObject().getComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    GameObject& moverObject = level->transform().find("MoverObject")->gameObject();
    EXPECT_EQ(p->target.get(), &moverObject);
    // onCreate saw the target alive although MoverObject comes later and is inactive.
    EXPECT_TRUE(p->targetResolvedAtCreate);
    EXPECT_EQ(p->mover.get(), moverObject.getComponent<Mover>());
    EXPECT_FLOAT_EQ(p->mover->speed, 7.0f);
    EXPECT_FALSE(moverObject.activeSelf());
    // A template reference holds just the path; nothing is built until it is instantiated below.
    EXPECT_EQ(p->spawn.path, "Ball/Ball");
    ASSERT_TRUE(p->tuning);
    EXPECT_FLOAT_EQ(p->tuning->speed, 4.5f);
    EXPECT_EQ(p->tuning->values, (std::vector<int>{2, 4, 8}));
    EXPECT_EQ(p->offset, glm::vec3(0, 1, -2));
    EXPECT_EQ(p->tint, engine::Color::hex(0xff8000));
    EXPECT_EQ(p->label, "hello");
    EXPECT_TRUE(p->flag);
    EXPECT_NEAR(p->transform().eulerAngles().y, 90.0f, 1e-3f);
    // The parent sits at the origin, unturned and unscaled, so the local position is the world
    // position as well.
    EXPECT_EQ(p->transform().position(), glm::vec3(1, 2, 3));

    GameObject& ball = level->transform().find("Ball16")->gameObject();
    EXPECT_EQ(ball.tag(), "Index");
    EXPECT_FLOAT_EQ(ball.getComponent<Mover>()->speed, 16.0f);  // the override wins
    EXPECT_EQ(ball.transform().localScale(), glm::vec3(0.5f));  // the nested template's own value stays

    // A template spawned by reference, under a parent.
    GameObject* spawned = ctx.world().instantiate(p->spawn, &ball);
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->transform().parent(), &ball.transform());
    // 2, not 16: the override belonged to the one nested ball and left the template as it was.
    EXPECT_FLOAT_EQ(spawned->getComponent<Mover>()->speed, 2.0f);
}

TEST_F(TemplateTest, DataAssetsAreLoadedOnceAndShared) {
    auto a = ctx.world().assets().load<Tuning>("Config/Tuning");
    auto b = ctx.world().assets().load<Tuning>("Config/Tuning");
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a->loadedCalls, 1);
    GameObject* level = ctx.world().instantiate("Level/Test");
    auto* p = level->getComponentInChildren<Pointer>();
    // A reference inside a template resolves to the same instance as a direct load.
    EXPECT_EQ(p->tuning.get(), a.get());
}

TEST_F(TemplateTest, BrokenContentIsLoggedAndNothingCrashes) {
    LogCapture log;
    ctx.writeAsset("Bad/NotJson.json", "{ nope");
    ctx.writeAsset("Bad/TwoRoots.json", R"({"objects":[{"name":"A"},{"name":"B"}]})");
    ctx.writeAsset("Bad/Unknown.json", R"({"objects":[{"name":"A","components":[{"type":"NoSuchType"},
        {"type":"TestPointer","fields":{"target":{"ref":"missing"},"offset":"wrong","nofield":1}}]}]})");
    // A template that is nothing but itself never reaches an object of its own, so nothing is
    // built and the result is null.
    ctx.writeAsset("Bad/Self.json", R"({"objects":[{"template":"Bad/Self"}]})");
    EXPECT_EQ(ctx.world().instantiate("Bad/NotJson"), nullptr);
    EXPECT_EQ(ctx.world().instantiate("Bad/TwoRoots"), nullptr);
    EXPECT_EQ(ctx.world().instantiate("Bad/Missing"), nullptr);
    EXPECT_EQ(ctx.world().instantiate("Bad/Self"), nullptr);
    // Here the faults sit in single components and fields: the unknown type is skipped, and
    // TestPointer is still added with its bad fields logged.
    GameObject* a = ctx.world().instantiate("Bad/Unknown");
    ASSERT_NE(a, nullptr);  // what can be built is built
    EXPECT_NE(a->getComponent<Pointer>(), nullptr);
    EXPECT_TRUE(log.contains("not valid JSON"));
    EXPECT_TRUE(log.contains("exactly one root"));
    EXPECT_TRUE(log.contains("unknown component type \"NoSuchType\""));
    EXPECT_TRUE(log.contains("no object with id missing"));
    EXPECT_TRUE(log.contains("expected an array of 3 numbers"));
    EXPECT_TRUE(log.contains("unknown field nofield"));
    EXPECT_TRUE(log.contains("nested too deep"));
    // The partly built object also has to get through frames with its target unresolved.
    ctx.frames(2);
}

namespace {
// The registry makes components without arguments, so the journal is handed to the constructor
// through this global. It has to be set before instantiate, and the pointer is copied once per
// recorder.
std::vector<std::string>* g_journal = nullptr;
struct Recorder : testing_support::HookRecorder {
    Recorder() { journal = g_journal; }
};
}  // namespace

TEST_F(TemplateTest, InstantiatedTreeRunsCreationHooksInHierarchyOrder) {
    std::vector<std::string> journal;
    g_journal = &journal;
    engine::TypeRegistry::instance().component<Recorder>("TestRecorder").field("label", &Recorder::label);
    ctx.writeAsset("Tree.json",
                   R"({"objects":[{"name":"A","components":[{"type":"TestRecorder","fields":{"label":"a"}}],
        "children":[{"name":"B","components":[{"type":"TestRecorder","fields":{"label":"b"}}]}]}]})");
    GameObject* a = ctx.world().instantiate("Tree");
    ASSERT_NE(a, nullptr);
    // An object is created and enabled before its child is created. The entries begin with "a" and
    // "b", not the default "r", so the fields are filled before onCreate.
    EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "b.create", "b.enable"}));
    ctx.frames(1);
    // Start waits for the first frame.
    EXPECT_EQ(journal[4], "a.start");
    EXPECT_EQ(journal[5], "b.start");
    for (auto* r : a->getComponentsInChildren<Recorder>())
        r->journal = nullptr;  // the world outlives `journal`
    g_journal = nullptr;
}

struct RefusedPath {
    const char* path;
};

class AssetPathTest : public ::testing::TestWithParam<RefusedPath> {};

TEST_P(AssetPathTest, PathsOutsideTheRootAreRefusedWithALogLine) {
    SceneTestContext ctx;
    auto outside = ctx.assetRoot().parent_path() / (ctx.assetRoot().filename().string() + "-outside");
    // Built beside the asset root, not in it, so the test removes it by hand at the end.
    std::filesystem::create_directories(outside);
    { std::ofstream(outside / "secret.json") << R"({"objects":[{"name":"Secret"}]})"; }
    // The text "link/secret" stays within the root; only following the link shows that the file
    // lies outside.
    std::filesystem::create_symlink(outside, ctx.assetRoot() / "link");
    ctx.writeAsset("Fine.json", R"({"objects":[{"name":"Fine"}]})");

    LogCapture log;
    EXPECT_EQ(ctx.world().instantiate(GetParam().path), nullptr);
    EXPECT_TRUE(log.contains("asset path refused")) << GetParam().path;
    // A refusal leaves the loader working for paths within the root.
    EXPECT_NE(ctx.world().instantiate("Fine"), nullptr);
    std::filesystem::remove_all(outside);
}

// In "Level/../../x" the first step up cancels Level and the second leaves the root, so looking
// only for a leading ".." would miss it.
INSTANTIATE_TEST_SUITE_P(Refused, AssetPathTest,
                         ::testing::Values(RefusedPath{"../x"}, RefusedPath{"/etc/passwd"}, RefusedPath{"link/secret"},
                                           RefusedPath{"Level/../../x"}, RefusedPath{""}));
