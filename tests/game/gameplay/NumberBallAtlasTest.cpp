// The number balls' look: the atlas layout, and the meshes and texture the game hands to the
// engine's generated names ("NumberBall/<value>", "NumberBalls").

#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "game/gameplay/NumberBallAtlas.h"

namespace {

TEST(NumberBallAtlas, ANumberBallShowsItsValuesCellWithTheNumberFacingTheCamera) {
    // Both tests register the generators themselves, so each can run alone and the generated names
    // resolve before the first builtin lookup.
    NumberBallAtlas::registerGenerators();
    // The index is the power of two less one: 2 gives 0 and 2048, the eleventh power, gives 10. A
    // number that is no power of two, such as 6, gives -1.
    EXPECT_EQ(NumberBallAtlas::indexOf(2), 0);
    EXPECT_EQ(NumberBallAtlas::indexOf(2048), 10);
    EXPECT_EQ(NumberBallAtlas::indexOf(6), -1);
    // Every value has its own colour.
    for (int i = 0; i < NumberBallAtlas::kValues; ++i) {
        // Starting j below i compares each pair of colours once. 2 << i turns an index back into
        // its value, so index 3 is 16.
        for (int j = 0; j < i; ++j) {
            EXPECT_NE(NumberBallAtlas::colorOf(2 << i), NumberBallAtlas::colorOf(2 << j));
        }
    }
    // The rect holds two corners, not a corner and a size: x and y are the low edges, z and w the
    // high ones.
    glm::vec4 cell = NumberBallAtlas::cellRect(16);
    auto mesh = engine::Mesh::builtin("NumberBall/16");
    const engine::MeshData& d = mesh->data();
    // Starts beyond the ball's far side at 0.5, so the first vertex replaces it. The loop then
    // keeps the uv of the vertex with the lowest z, relying on positions and uvs sharing one
    // index.
    float bestZ = 1.0f;
    glm::vec2 front{0.0f};
    for (size_t i = 0; i < d.uvs.size(); ++i) {
        EXPECT_GE(d.uvs[i].x, cell.x - 1e-6f);
        EXPECT_LE(d.uvs[i].x, cell.z + 1e-6f);
        EXPECT_GE(d.uvs[i].y, cell.y - 1e-6f);
        EXPECT_LE(d.uvs[i].y, cell.w + 1e-6f);
        if (d.positions[i].z < bestZ) {
            bestZ = d.positions[i].z;
            front = d.uvs[i];
        }
    }
    // The point facing −z (towards a camera behind the ball) is where the number is written:
    // a quarter across the cell, half-way down.
    EXPECT_NEAR(front.x, cell.x + (cell.z - cell.x) * 0.25f, 0.01f);
    EXPECT_NEAR(front.y, cell.y + (cell.w - cell.y) * 0.5f, 0.03f);
}

TEST(NumberBallAtlas, OnlyThePowersOfTwoTheBallsCarryAreMeshesAndTheCoarseCopyMapsTheSameCell) {
    NumberBallAtlas::registerGenerators();
    // In turn: no power of two, a power above 2048, no number, trailing text after a valid number,
    // and a negative number.
    for (const char* bad : {"NumberBall/3", "NumberBall/4096", "NumberBall/", "NumberBall/8x", "NumberBall/-2"})
        EXPECT_EQ(engine::Mesh::builtin(bad), nullptr) << bad;
    for (int value : {2, 64, 2048}) {
        SCOPED_TRACE(value);
        auto mesh = engine::Mesh::builtin("NumberBall/" + std::to_string(value));
        ASSERT_TRUE(mesh);
        ASSERT_TRUE(mesh->lowDetail());
        // The coarse copy must have fewer than a third of the full mesh's triangles.
        EXPECT_LT(mesh->lowDetail()->triangleCount(), mesh->triangleCount() / 3);
        glm::vec4 cell = NumberBallAtlas::cellRect(value);
        for (const glm::vec2& uv : mesh->lowDetail()->data().uvs) {
            ASSERT_GE(uv.x, cell.x - 1e-6f);
            ASSERT_LE(uv.x, cell.z + 1e-6f);
            ASSERT_GE(uv.y, cell.y - 1e-6f);
            ASSERT_LE(uv.y, cell.w + 1e-6f);
        }
        // A ball of diameter 1 centred on its origin lets an object's scale serve directly as its
        // diameter.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->boundsMin()[axis], -0.5f, 1e-4f);
            EXPECT_NEAR(mesh->boundsMax()[axis], 0.5f, 1e-4f);
        }
    }
    auto atlas = engine::Texture::builtin("NumberBalls");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->width(), NumberBallAtlas::kColumns * NumberBallAtlas::kCellWidth);
    EXPECT_EQ(atlas->height(), NumberBallAtlas::kRows * NumberBallAtlas::kCellHeight);
    EXPECT_FALSE(atlas->repeat);
    // Compares pointers: a second request must hand back the same texture, not a newly generated
    // one.
    EXPECT_EQ(engine::Texture::builtin("NumberBalls"), atlas);
}

}  // namespace
