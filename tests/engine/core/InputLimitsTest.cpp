// Damaged templates and numbers at the engine's edges: wrong-typed members, nesting without end,
// a template that includes itself, numbers beyond their type, non-finite frame times and time
// scales. Each is a logged error and the world goes on.

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TemplateInstantiator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

using testing_support::LogCapture;
using testing_support::SceneTestContext;

namespace {

enum class Mode { Off, On, Auto };

// The defaults are all different from zero (Auto is 2), so a refused value that left a zeroed
// field behind could not pass for a kept default.
class Numbers : public engine::Component {
public:
    int count = 7;
    float speed = 1.5f;
    glm::vec3 offset{1.0f, 2.0f, 3.0f};
    Mode mode = Mode::Auto;
};

void registerTypes() {
    engine::TypeRegistry::instance()
        .component<Numbers>("LimitNumbers")
        .field("count", &Numbers::count)
        .field("speed", &Numbers::speed)
        .field("offset", &Numbers::offset)
        .field("mode", &Numbers::mode);
}

// Counts the object itself and everything below it, 0 for null. The recursion goes as deep as the
// hierarchy, so it relies on the depth limit the build has already applied.
int objectCount(engine::GameObject* o) {
    if (!o) return 0;
    int n = 1;
    for (engine::Transform* c : o->transform().children())
        n += objectCount(&c->gameObject());
    return n;
}

}  // namespace

TEST(TemplateLimits, WrongTypedMembersAreLoggedNotThrown) {
    // One damaged object list with the message it must log and the name the root still ends up
    // with; "GameObject" is the name left when the given one is unusable.
    struct Case {
        const char* objects;
        const char* logged;
        const char* name;  // the root's name after the build
    };
    for (const Case& c : {
             // A type that is not a text is reported as an empty name, and 1e39 lies above the
             // largest float, about 3.4e38.
             Case{R"([{"name":5}])", "an object's \"name\" must be a text", "GameObject"},
             Case{R"([{"name":["a"],"tag":3,"active":"yes"}])", "an object's \"name\" must be a text", "GameObject"},
             Case{R"([{"name":"A","components":[{"type":12}]}])", "unknown component type \"\"", "A"},
             Case{R"([{"name":"A","components":[{"type":{"x":1}}, 3]}])", "unknown component type \"\"", "A"},
             Case{R"([{"name":"A","scale":1e39}])", "scale: expected a number within float range", "A"},
         }) {
        // A new world and capture for each row, so that a message from one row cannot satisfy the
        // next.
        SceneTestContext ctx;
        LogCapture log;
        ctx.writeAsset("T.json", std::string(R"({"objects":)") + c.objects + "}");
        engine::GameObject* root = ctx.world().instantiate("T");
        ASSERT_NE(root, nullptr) << c.objects;
        EXPECT_EQ(root->name(), c.name) << c.objects;
        EXPECT_TRUE(log.contains(c.logged)) << c.objects;
        EXPECT_TRUE(std::isfinite(root->transform().localScale().x)) << c.objects;
    }
}

TEST(TemplateLimits, NestingAndSelfInclusionStopAtTheirLimits) {
    SceneTestContext ctx;
    LogCapture log;
    // Children 5000 deep once exhausted the stack.
    std::string deep = R"({"name":"leaf"})";
    // Each round wraps the text so far in one more parent, which gives a single chain of 5001
    // objects.
    for (int i = 0; i < 5000; ++i)
        deep = R"({"name":"n","children":[)" + deep + "]}";
    ctx.writeAsset("Deep.json", R"({"objects":[)" + deep + "]}");
    engine::GameObject* root = ctx.world().instantiate("Deep");
    ASSERT_NE(root, nullptr);
    // The chain has one object per level, so the count is the depth that was kept. The part above
    // the limit is returned, and the cut is logged once, not for each level below.
    EXPECT_EQ(objectCount(root), engine::TemplateInstantiator::kMaxHierarchyDepth);
    EXPECT_EQ(log.count("nests objects more than 64 deep"), 1);

    // Including itself twice doubled the objects at every level: 2^16 before the nesting limit.
    ctx.writeAsset("Twice.json",
                   R"({"objects":[{"name":"t","children":[{"template":"Twice"},{"template":"Twice"}]}]})");
    root = ctx.world().instantiate("Twice");
    ASSERT_NE(root, nullptr);
    // A full tree of 16 levels would hold 65535 objects, so the object limit ends the build first.
    // What was built up to then stays.
    EXPECT_EQ(objectCount(root), engine::TemplateInstantiator::kMaxObjects);
    EXPECT_EQ(log.count("builds more than 20000 objects"), 1);

    // The limits belong to one build: the next template builds whole.
    ctx.writeAsset("Small.json", R"({"objects":[{"name":"s","children":[{"name":"a"},{"name":"b"}]}]})");
    // One root and two children; a count carried over from the build before would leave no room
    // for them.
    EXPECT_EQ(objectCount(ctx.world().instantiate("Small")), 3);
}

TEST(TemplateLimits, FieldNumbersBeyondTheirTypeKeepTheDefault) {
    registerTypes();
    struct Case {
        const char* fields;
        const char* logged;
        glm::vec3 offset = {1.0f, 2.0f, 3.0f};  // a vector's bad element alone keeps its default
    };
    for (const Case& c : {
             // 1e10 and -3e9 do not fit a 32-bit int, and 1e39 does not fit a float. In the offset
             // row y stays at its default 2 while x and z take the given 0, hence {0, 2, 0}.
             Case{R"({"count":1e10})", "field count: expected a whole number from -2147483648 to 2147483647"},
             Case{R"({"count":-3e9})", "field count: expected a whole number"},
             Case{R"({"speed":1e39})", "field speed: expected a number within float range"},
             Case{R"({"offset":[0,1e39,0]})", "field offset[1]: expected a number within float range", {0, 2, 0}},
             Case{R"({"mode":1e300})", "field mode: expected a whole number"},
         }) {
        SceneTestContext ctx;
        LogCapture log;
        ctx.writeAsset("N.json",
                       std::string(R"({"objects":[{"name":"N","components":[{"type":"LimitNumbers","fields":)") +
                           c.fields + "}]}]}");
        engine::GameObject* root = ctx.world().instantiate("N");
        ASSERT_NE(root, nullptr);
        auto* n = root->getComponent<Numbers>();
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->count, 7) << c.fields;
        EXPECT_EQ(n->speed, 1.5f) << c.fields;
        EXPECT_EQ(n->offset, c.offset) << c.fields;
        EXPECT_EQ(n->mode, Mode::Auto) << c.fields;
        EXPECT_TRUE(log.contains(c.logged)) << c.fields;
    }
}

TEST(FrameLimits, NonFiniteFrameTimesAndTimeScalesCountAsNone) {
    // A gameTime of 0 also marks the row as refused: the error count below is derived from it.
    struct Case {
        double frame;
        double gameTime;  // after the frame, from 0
    };
    const double inf = std::numeric_limits<double>::infinity();
    // 1e300 is finite and still counts as none; 0.5 is the ordinary frame to compare with.
    for (const Case& c : {Case{std::numeric_limits<double>::quiet_NaN(), 0.0}, Case{inf, 0.0}, Case{-1.0, 0.0},
                          Case{1e300, 0.0}, Case{0.5, 0.5}}) {
        SceneTestContext ctx;
        LogCapture log;
        ctx.world().runFrame(c.frame);
        EXPECT_EQ(ctx.world().time().gameTime(), c.gameTime) << c.frame;
        EXPECT_EQ(ctx.world().time().realTime(), c.gameTime) << c.frame;
        EXPECT_EQ(log.errors(), c.gameTime == 0.0 ? 1 : 0) << c.frame;
        // 0.5 and 0.25 are exact in binary, so the sum 0.75 can be compared without a tolerance.
        ctx.world().runFrame(0.25);  // and time goes on
        EXPECT_EQ(ctx.world().time().gameTime(), c.gameTime + 0.25) << c.frame;
    }
    struct Scale {
        float wanted;
        float kept;
    };
    // NaN and negative scales become 0, infinity and 1e30 are cut to the maximum, and 2 passes
    // unchanged.
    for (const Scale& s : {Scale{std::numeric_limits<float>::quiet_NaN(), 0.0f}, Scale{-2.0f, 0.0f},
                           Scale{std::numeric_limits<float>::infinity(), engine::Time::kMaxTimeScale},
                           Scale{1e30f, engine::Time::kMaxTimeScale}, Scale{2.0f, 2.0f}}) {
        SceneTestContext ctx;
        ctx.world().time().setTimeScale(s.wanted);
        EXPECT_EQ(ctx.world().time().timeScale(), s.kept) << s.wanted;
        ctx.world().runFrame(0.01);
        EXPECT_TRUE(std::isfinite(ctx.world().time().gameTime())) << s.wanted;
    }
}
