#pragma once
// The look of the number balls: one cell per value 2 … 2048 in one texture, each cell the whole
// surface of a ball (longitude across, latitude down) in that value's colour with the number
// written twice, once on the side that faces a camera behind the ball (−z, a quarter across the
// cell) and once on the far side (three quarters across). The
// texture is drawn from the font at start-up; the cell layout is plain arithmetic, so headless
// runs and meshes need no font. registerGenerators() hands both to the engine's generated
// meshes and textures, which the road's templates name: "NumberBall/8", "NumberBalls".

#include <memory>

#include <glm/glm.hpp>

#include "engine/core/Color.h"

namespace engine {
class Texture;
}

class NumberBallAtlas {
public:
    static constexpr int kValues = 11;  // 2, 4, … 2048
    static constexpr int kColumns = 4;
    static constexpr int kRows = 3;
    static constexpr int kCellWidth = 512;  // pixels
    static constexpr int kCellHeight = 256;
    static constexpr int kGutter = 8;  // pixels of plain colour around each cell's picture

    /// 0 for 2, 1 for 4, … 10 for 2048; −1 for anything that is not such a power of two.
    static int indexOf(int value);
    /// The ball colour of a value (white for values outside 2 … 2048).
    static engine::Color colorOf(int value);
    /// The cell of a value in texture coordinates: (u0, v0, u1, v1), v from the top row, inset by
    /// the gutter so that sampling never reaches a neighbour.
    static glm::vec4 cellRect(int value);
    /// Draws the atlas (the built-in texture "NumberBalls"); a font that cannot be opened gives
    /// plain coloured cells and one error line.
    static std::shared_ptr<const engine::Texture> makeTexture();
    /// Registers the texture "NumberBalls" and the meshes "NumberBall/<value>" (the sphere with
    /// its texture coordinates in the value's cell, and a coarse copy for distant balls) with
    /// the engine's generated meshes and textures. Any other value gives no mesh.
    static void registerGenerators();
};
