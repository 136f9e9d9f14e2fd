// Meshes made in code, by a generator of the game and given as data, and render components read
// from a template.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestContext.h"

namespace {

// Every triangle of a closed convex shape faces away from its centre (the renderer culls the rest).
TEST(Mesh, BuiltInShapesAreClosedOutwardFacingAndNormalised) {
    for (const char* name : {"Sphere", "Box", "Cylinder", "RoundedBox"}) {
        SCOPED_TRACE(name);
        auto mesh = engine::Mesh::builtin(name);
        ASSERT_TRUE(mesh);
        const engine::MeshData& d = mesh->data();
        ASSERT_EQ(d.normals.size(), d.positions.size());
        ASSERT_EQ(d.uvs.size(), d.positions.size());
        // A box with two triangles on each of its six sides has 12, so the bound of 10 lets the
        // simplest solid pass and rejects an open or nearly empty one.
        ASSERT_GT(mesh->triangleCount(), 10);
        for (size_t t = 0; t < d.indices.size(); t += 3) {
            glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                      c = d.positions[d.indices[t + 2]];
            // The winding of the indices decides the sign of this cross product. The shapes are
            // convex and centred on the origin, so the triangle's own midpoint serves as the
            // outward direction. A triangle with no area gives a zero product and fails as well,
            // because the comparison is strict.
            glm::vec3 face = glm::cross(b - a, c - a);
            ASSERT_GT(glm::dot(face, (a + b + c) / 3.0f), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
        for (const glm::vec3& n : d.normals)
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // A built-in solid fills the cube from -0.5 to 0.5, so an object's scale is also its size
        // in world units.
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(mesh->boundsMin()[axis], -0.5f, 1e-4f);
            EXPECT_NEAR(mesh->boundsMax()[axis], 0.5f, 1e-4f);
        }
    }
    // A flat shape has no inside to face away from, so the test asks for a front that looks up:
    // the y part of the edge product must be positive.
    for (const char* flat : {"Plane", "Ring", "Water"}) {
        auto mesh = engine::Mesh::builtin(flat);
        ASSERT_TRUE(mesh) << flat;
        const engine::MeshData& d = mesh->data();
        for (size_t t = 0; t < d.indices.size(); t += 3) {
            glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]],
                      c = d.positions[d.indices[t + 2]];
            ASSERT_GT(glm::cross(b - a, c - a).y, 0.0f) << flat << " faces down";
        }
    }
    EXPECT_EQ(engine::Mesh::builtin("Teapot"), nullptr);
}

// The game's generated meshes and textures: asked by prefix, the longest prefix first, each name
// made once; a name the generator refuses, or one no prefix matches, is no mesh.
TEST(Mesh, GeneratedMeshesAndTexturesAreMadeOnceByTheirPrefix) {
    std::vector<std::string> asked;
    engine::Mesh::addGenerator("TestDie/", [&](std::string_view name) -> std::shared_ptr<const engine::Mesh> {
        asked.emplace_back(name);
        if (name == "TestDie/none") return nullptr;
        // The copy of the box carries the requested name, so the name checked below can only come
        // from this generator and not from the box itself.
        return std::make_shared<engine::Mesh>(engine::Mesh::builtin("Box")->data(), std::string(name));
    });
    // This prefix is added after the shorter one, which also matches "TestDie/big/1". The "big:"
    // mark in the list shows which of the two was asked.
    engine::Mesh::addGenerator("TestDie/big/", [&](std::string_view name) -> std::shared_ptr<const engine::Mesh> {
        asked.push_back("big:" + std::string(name));
        return std::make_shared<engine::Mesh>(engine::Mesh::builtin("Sphere")->data(), std::string(name));
    });
    auto six = engine::Mesh::builtin("TestDie/6");
    ASSERT_TRUE(six);
    EXPECT_EQ(six->name(), "TestDie/6");
    EXPECT_EQ(engine::Mesh::builtin("TestDie/6"), six);  // cached: asked once
    EXPECT_EQ(engine::Mesh::builtin("TestDie/none"), nullptr);
    ASSERT_TRUE(engine::Mesh::builtin("TestDie/big/1"));
    // One letter short of "TestDie/", so no prefix matches: the result is null and nothing is
    // added to the list of requests.
    EXPECT_EQ(engine::Mesh::builtin("TestDi"), nullptr);
    // Three entries for five requests: the second "TestDie/6" came from the cache and "TestDi"
    // reached no generator. The refused name is listed because the generator had to be asked to
    // refuse it.
    EXPECT_EQ(asked, (std::vector<std::string>{"TestDie/6", "TestDie/none", "big:TestDie/big/1"}));
    // The built-in shapes are never handed to a generator.
    engine::Mesh::addGenerator("Sp", [&](std::string_view) -> std::shared_ptr<const engine::Mesh> { return nullptr; });
    EXPECT_TRUE(engine::Mesh::builtin("Sphere"));

    int made = 0;
    engine::Texture::addGenerator("TestPattern", [&](std::string_view name) -> std::shared_ptr<const engine::Texture> {
        ++made;
        // The prefix also matches longer names such as "TestPatternX", so the generator itself
        // must turn down what it does not make.
        if (name != "TestPattern") return nullptr;
        // Two by two pixels of four bytes each need 16 bytes; at 255 throughout they are opaque
        // white.
        return std::make_shared<engine::Texture>(2, 2, std::vector<std::uint8_t>(16, 255), std::string(name));
    });
    auto pattern = engine::Texture::builtin("TestPattern");
    ASSERT_TRUE(pattern);
    EXPECT_EQ(pattern->width(), 2);
    EXPECT_EQ(engine::Texture::builtin("TestPattern"), pattern);
    EXPECT_EQ(engine::Texture::builtin("TestPatternX"), nullptr);
    // One call made the pattern and one refused "TestPatternX"; the repeated request for the
    // pattern added none.
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(engine::Texture::builtin("White"));
}

// Mesh::parse gives back either checked data or an empty result with a message in error. What a
// file leaves out is filled in: indices by parse, normals by the time a Mesh holds the data.
TEST(Mesh, MeshDataIsCheckedWhenRead) {
    std::string error;
    auto ok = engine::Mesh::parse(nlohmann::json::parse(R"({"positions": [[0,0,0],[0,0,1],[1,0,0]]})"), error);
    ASSERT_TRUE(ok);
    // Without an index list the positions are taken in order, three to a triangle.
    EXPECT_EQ(ok->indices, (std::vector<std::uint32_t>{0, 1, 2}));
    engine::Mesh m(*ok, "tri");
    // The edges are (0,0,1) and (1,0,0), and their cross product is (0,1,0), so the normal's y is
    // 1. Swapping the last two positions would turn it to -1.
    EXPECT_NEAR(m.data().normals[0].y, 1.0f, 1e-5f);  // computed from the triangle: its front faces up
    // In turn: a position of two numbers, an index of 5 with a single vertex, two indices where a
    // triangle needs three, an empty uv list beside one position, and a top level that is not an
    // object.
    for (const char* bad : {R"({"positions": [[0,0]]})", R"({"positions": [[0,0,0]], "indices": [0, 0, 5]})",
                            R"({"positions": [[0,0,0],[1,0,0]], "indices": [0, 1]})",
                            R"({"positions": [[0,0,0]], "uvs": []})", R"([1, 2])"}) {
        EXPECT_FALSE(engine::Mesh::parse(nlohmann::json::parse(bad), error)) << bad;
        EXPECT_FALSE(error.empty());
    }
}

TEST(RenderTemplates, RenderComponentsAreReadFromATemplate) {
    // The template names its components by type, so the render types have to be registered before
    // it is instantiated.
    engine::registerRenderTypes();
    testing_support::SceneTestContext ctx;
    // The file is written with its extension, but templates and load() refer to it as
    // "Material/Red".
    ctx.writeAsset("Material/Red.json", R"({"type": "Material", "fields": {"color": "#ff0000", "glossiness": 0.9}})");
    // The mesh and the sky are given inline as objects, while the material is a reference to an
    // asset. Both ways must fill the same kind of field that code would set.
    ctx.writeAsset("Thing.json", R"({"objects": [{"name": "Thing", "components": [
        {"type": "MeshFilter", "fields": {"mesh": {"positions": [[0,0,0],[1,0,0],[0,1,0]]}}},
        {"type": "MeshRenderer", "fields": {"material": {"asset": "Material/Red"}, "receiveShadows": false}},
        {"type": "ParticleSystem", "fields": {"bursts": [{"time": 0.5, "count": 7}], "shape": "Cone",
                                              "speed": [1, 2], "playOnEnable": false}},
        {"type": "RenderSettings", "fields": {"fogColor": "#102030", "fogEnd": 50,
                                              "sky": {"shader": "Sky", "skyTop": "#0000ff"}}},
        {"type": "Animation", "fields": {"defaultClip": "Spin", "playOnEnable": false, "clips": [
            {"name": "Spin", "loop": true, "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}]}}
    ]}]})");
    testing_support::LogCapture log;
    engine::GameObject* o = ctx.world().instantiate("Thing");
    ASSERT_TRUE(o);
    EXPECT_EQ(log.errors(), 0);
    // Three positions without indices make one triangle.
    EXPECT_EQ(o->getComponent<engine::MeshFilter>()->mesh->triangleCount(), 1);
    auto* mr = o->getComponent<engine::MeshRenderer>();
    EXPECT_FALSE(mr->receiveShadows);
    EXPECT_EQ(mr->sharedMaterial()->color, engine::Color::hex(0xff0000));
    EXPECT_FLOAT_EQ(mr->sharedMaterial()->glossiness, 0.9f);
    // Data assets are shared: a second renderer naming the same material gets the same one.
    EXPECT_EQ(ctx.world().assets().load<engine::Material>("Material/Red"), mr->sharedMaterial());
    auto* ps = o->getComponent<engine::ParticleSystem>();
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 7);
    EXPECT_EQ(ps->shape, engine::ParticleShape::Cone);
    EXPECT_EQ(ps->speed, glm::vec2(1, 2));
    auto* rs = engine::RenderSettings::find(ctx.world());
    ASSERT_TRUE(rs);
    EXPECT_EQ(rs->fogColor, engine::Color::hex(0x102030));
    ASSERT_TRUE(rs->sky);
    EXPECT_EQ(rs->sky->shaderKind(), engine::ShaderKind::Sky);
    EXPECT_EQ(rs->sky->skyTop, engine::Color::hex(0x0000ff));
    // The template gives no length, so it follows from the last key. The first number of a key is
    // its time, and [1, 0, 90, 0] therefore ends the clip at 1 second.
    EXPECT_EQ(o->getComponent<engine::Animation>()->clips.at(0).length, 1.0f);

    ctx.writeAsset("Broken.json", R"({"objects": [{"name": "B", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "NoSuchMesh"}},
        {"type": "MeshRenderer", "fields": {"material": {"colour": "#ff0000"}}}]}]})");
    // Emptied so that the messages found below belong to the broken template alone.
    log.clear();
    // A bad field is reported but does not stop the object from being made; the log then has to
    // name the mesh or field at fault.
    ASSERT_TRUE(ctx.world().instantiate("Broken"));
    EXPECT_TRUE(log.contains("NoSuchMesh"));
    EXPECT_TRUE(log.contains("Material has no field colour"));
}

TEST(Animation, ClipsPlayByNameAndSampleAtANormalisedTime) {
    testing_support::SceneTestContext ctx;
    engine::GameObject* o = ctx.world().createObject("Coin");
    auto* anim = o->addComponent<engine::Animation>();
    engine::AnimationClip rise;
    rise.name = "Rise";
    rise.length = 1.0f;
    rise.position = {{0.0f, {0, 0, 0}}, {1.0f, {0, 2, 0}}};
    // The last scale key lies at 0.5, before the clip's end at 1.0, to show what a track does once
    // its keys run out.
    rise.scale = {{0.0f, {1, 1, 1}}, {0.5f, {2, 2, 2}}};
    engine::AnimationClip spin;
    spin.name = "Spin";
    spin.length = 2.0f;
    spin.loop = true;
    spin.rotation = {{0.0f, {0, 0, 0}}, {2.0f, {0, 90, 0}}};
    anim->clips = {rise, spin};

    // The default clip is the first; a pose is shown without playing.
    anim->setNormalizedTime("", 0.5f);
    // setNormalizedTime chooses the moment and sample() puts that pose on the transform, even
    // though no clip is playing.
    anim->sample();
    EXPECT_FALSE(anim->isPlaying());
    // Half of a one second clip is 0.5 s, midway between the keys at y 0 and y 2, which gives 1.
    EXPECT_NEAR(o->transform().localPosition().y, 1.0f, 1e-5f);
    EXPECT_NEAR(o->transform().localScale().x, 2.0f, 1e-5f);  // held after its last key
    anim->setNormalizedTime("", 0.0f);
    anim->sample();
    EXPECT_NEAR(o->transform().localPosition().y, 0.0f, 1e-5f);

    // Played, a clip runs in game time and a non-looping clip ends on its last pose.
    ASSERT_TRUE(anim->play("Rise"));
    ctx.seconds(0.25);
    // The height rises by 2 a second, so 0.25 s gives 0.5. The tolerance of 0.05 allows for 0.025
    // s of difference from stepping in whole frames.
    EXPECT_NEAR(o->transform().localPosition().y, 0.5f, 0.05f);
    ctx.seconds(1.0);
    EXPECT_FALSE(anim->isPlaying());
    // By now 1.25 s have passed in a clip of 1 s. The time must stop at the end, not run past it
    // or fall back to the start, so the tolerance is tight.
    EXPECT_NEAR(o->transform().localPosition().y, 2.0f, 1e-5f);

    ASSERT_TRUE(anim->play("Spin"));
    EXPECT_TRUE(anim->isPlaying("Spin"));
    EXPECT_FALSE(anim->isPlaying("Rise"));
    ctx.seconds(3.0);  // looping: 1.0 s into the second turn
    EXPECT_TRUE(anim->isPlaying());
    // Three seconds less one full turn of 2 s leaves 1 s, half of the clip; half of 90 degrees
    // gives the angle below.
    EXPECT_NEAR(anim->normalizedTime(), 0.5f, 0.02f);
    EXPECT_NEAR(o->transform().localEulerAngles().y, 45.0f, 1.0f);

    testing_support::LogCapture log;
    // An unknown name is refused with false and a logged message that holds the name.
    EXPECT_FALSE(anim->play("Fly"));
    EXPECT_TRUE(log.contains("no clip Fly"));
}

TEST(Texture, PicturesLoadFromTheAssetsOnceAndBuiltInsNeedNoFile) {
    testing_support::SceneTestContext ctx;
    // IMG_SavePNG does not create directories, so the folder has to exist before the picture is
    // written.
    std::filesystem::create_directories(ctx.assetRoot() / "Texture");
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_TRUE(s);
    auto* px = static_cast<std::uint8_t*>(s->pixels);
    for (int i = 0; i < 4 * 2; ++i) {
        // Rows are found by the surface's pitch, which may be larger than 4 pixels times 4 bytes.
        // Pixel 5, for example, is row 1, column 1.
        std::uint8_t* p = px + (i / 4) * s->pitch + (i % 4) * 4;
        p[0] = i < 4 ? 255 : 0;  // top row red, bottom row blue
        p[1] = 0;
        p[2] = i < 4 ? 0 : 255;
        p[3] = 255;
    }
    ASSERT_EQ(IMG_SavePNG(s, (ctx.assetRoot() / "Texture" / "Tiles.png").c_str()), 0);
    // The surface belongs to the test and can go only after the picture is saved, since px and
    // IMG_SavePNG both use its memory.
    SDL_FreeSurface(s);

    auto t = engine::Texture::find("Texture/Tiles", &ctx.world().assets());
    ASSERT_TRUE(t);
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(t->pixels()[0], 255);  // first row is the top one
    // Four pixels of four bytes make up the first row, so byte 16 starts the second one and byte
    // 18 is its blue part.
    EXPECT_EQ(t->pixels()[4 * 4 + 2], 255);
    EXPECT_EQ(engine::Texture::find("Texture/Tiles", &ctx.world().assets()), t);

    testing_support::LogCapture log;
    EXPECT_EQ(engine::Texture::find("Texture/Missing", &ctx.world().assets()), nullptr);
    EXPECT_TRUE(log.contains("Texture/Missing"));
    // A name that leads out of the asset folder finds nothing.
    EXPECT_EQ(engine::Texture::find("../outside", &ctx.world().assets()), nullptr);
    auto particle = engine::Texture::builtin("Particle");
    ASSERT_TRUE(particle);
    EXPECT_EQ(particle->pixels()[3], 0);  // transparent corner, opaque middle
    // Row 32, column 32 of a picture 64 pixels wide; the last 3 picks the alpha byte of that
    // pixel.
    EXPECT_GT(particle->pixels()[(32 * 64 + 32) * 4 + 3], 240);
}

}  // namespace
