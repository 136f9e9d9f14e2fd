// The seeded generator and the trace writer.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"

TEST(Random, SameSeedSameNumbersAndRangesHoldTheirBounds) {
    engine::Random a(42);
    engine::Random b(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(a.next(), b.next());
    engine::Random r(7);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.range(3, 8);  // exclusive top
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 8);
        // With five possible values and 10000 draws, a minimum that never came up would mean an
        // off-by-one at the low end.
        sawMin |= v == 3;
        float f = r.range(-1.0f, 2.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 2.0f);
        glm::vec3 p = r.insideUnitSphere();
        // The squared length is at most 1 exactly when the length is, so no root is needed.
        EXPECT_LE(glm::dot(p, p), 1.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range gives back its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    // Reseeding after many draws must rewind the generator to the state of a new one.
    r.setSeed(42);
    engine::Random c(42);
    EXPECT_EQ(r.value(), c.value());
}

TEST(Trace, LinesCarryFrameTimeKindAndEscapedFields) {
    auto path =
        std::filesystem::temp_directory_path() / ("twofold-trace-test-" + std::to_string(::getpid()) + ".jsonl");
    ASSERT_TRUE(engine::Trace::open(path.string()));
    // This moment is stamped on both lines written below.
    engine::Trace::setMoment(12, 0.2);
    engine::Log::setEcho(false);
    engine::Log::info("say \"hi\"\n");
    engine::TraceRecord r("pref");
    r.add("key", "Coins")
        .add("type", "int")
        .add("value", 25)
        .add("ok", true)
        .add("texts", std::vector<std::string>{"a", "1"});
    engine::Trace::write(r);
    engine::Trace::close();
    engine::Log::setEcho(true);
    engine::Log::info("not traced once closed");

    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    // The whole file is compared, so the line logged after closing would show if it were still
    // traced. The text also fixes the field order as that of the add calls.
    EXPECT_EQ(ss.str(),
              "{\"frame\":12,\"t\":0.2,\"kind\":\"log\",\"level\":\"info\",\"text\":\"say \\\"hi\\\"\\n\"}\n"
              "{\"frame\":12,\"t\":0.2,\"kind\":\"pref\",\"key\":\"Coins\",\"type\":\"int\",\"value\":25,\"ok\":true,"
              "\"texts\":[\"a\",\"1\"]}\n");
    std::filesystem::remove(path);
}
