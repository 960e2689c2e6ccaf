/*
 * Plays MobilePortalEffect on a headless engine and checks when layers show, how they move and are
 * coloured, how particles are emitted and how authored values are read. Most tests build layers by
 * hand with MakeLayer, start them with Play and then call Draw with a time in milliseconds since
 * the start. Layers hold pointers to scene objects, so a test's own copy sees what the effect does
 * to the nodes. Tests of the lifetime step the runner instead, whose steps are given in seconds.
 * The last tests feed JSON and built-in models through the component registry and check which
 * malformed values are refused.
 */
#include "world/MobilePortalEffect.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/assets/Assets.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"
#include "platform/engine/HeadlessRunner.h"
#include "platform/engine/SceneObject.h"
#include "platform/scene/Camera.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Model.h"
#include "world/SceneSearch.h"

namespace quorvel {
namespace {

// Draws the values a test scripts, then 0.5 (the middle of every range) once they run out.
class ScriptedRandom final : public Random {
public:
    // The values are used in the order given, so a script has to follow the exact order in which
    // the effect draws.
    explicit ScriptedRandom(std::deque<float> values) : values_(std::move(values)) {}
    float Value() override {
        if (values_.empty()) return 0.5f;
        const float v = values_.front();
        values_.pop_front();
        return v;
    }

private:
    std::deque<float> values_;
};

// Sets up an engine with a camera above and behind an empty effect node. Tests that run several
// cases point root at a new node for each one, and do so before MakeLayer and Play, which both
// work on the current root.
class MobilePortalEffectTest : public ::testing::Test {
protected:
    MobilePortalEffectTest() {
        SceneObject& eye = engine.CreateObject("Camera");
        eye.GetTransform().SetLocalPosition({0, 10, -10});
        camera = &eye.AddComponent<scene::Camera>();
        root = &engine.CreateObject("Effect");
    }

    // A layer with its basis and model under the effect node (or under `parent`).
    MobilePortalEffect::Layer MakeLayer(SceneObject* parent = nullptr) {
        // The number keeps node names distinct across all layers of a test.
        const std::string n = std::to_string(names++);
        SceneObject& basis = engine.CreateObject("Basis " + n, parent ? parent : root);
        SceneObject& model = engine.CreateObject("Model " + n, &basis);
        // The model is a child of the basis: placing and showing a layer acts on the basis, while
        // the model can be switched off by itself. The layer is returned by value, but its copies
        // share the same nodes and renderer.
        MobilePortalEffect::Layer layer;
        layer.Basis = &basis;
        layer.Model = &model;
        layer.Renderers = {&model.AddComponent<scene::MeshRenderer>()};
        return layer;
    }

    // Configure has to come before Face, which starts the effect with the layers it was given.
    // Face already applies the state at time 0: tests read colours and count particles straight
    // after Play, without a Draw.
    MobilePortalEffect& Play(std::vector<MobilePortalEffect::Layer> layers, std::int32_t duration,
                             std::optional<std::int32_t> override = std::nullopt, bool secondary = false) {
        auto& effect = root->AddComponent<MobilePortalEffect>();
        effect.Configure(std::move(layers), duration);
        effect.Face(camera, override, 0, secondary);
        return effect;
    }

    HeadlessRunner runner;
    // Bound to the engine inside runner, so runner must stay declared above it; members are
    // initialised in the order of their declaration.
    Engine& engine = runner.GetEngine();
    scene::Camera* camera = nullptr;
    SceneObject* root = nullptr;
    int names = 0;
};

TEST_F(MobilePortalEffectTest, LayersStartAfterTheirDelayAndArrival) {
    struct Case {
        const char* name;
        std::int32_t trigger;
        bool secondary;
        bool withFlight;  // a travelling layer of 1 unit at 2 units/s first: arrival 500 ms
        double hiddenAt, shownAt;
    };
    // A layer shows at arrival + Delay. The flight takes 1 unit / 2 units per second = 500 ms, so
    // a delay of 100 ms gives 600; without a flight, or when it does not count, it gives 100. Both
    // sides of the moment are tested, 1 ms apart. The −1 marks a layer that must not show.
    const Case cases[] = {
        {"at arrival without travel is its delay", 2, false, false, 99, 100},
        {"at arrival after a flight", 2, false, true, 599, 600},
        {"trigger 1 without travel waits like 2", 1, false, true, 599, 600},
        {"trigger 0 ignores the flight", 0, false, true, 99, 100},
        {"a secondary hit skips the flight", 2, true, true, 99, 100},
        {"trigger 3 never shows", 3, false, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh node for each case, as Play adds another component to root every time.
        root = &engine.CreateObject("Effect");
        std::vector<MobilePortalEffect::Layer> layers;
        if (c.withFlight) {
            auto flight = MakeLayer();
            flight.TravelSpeed = 2;
            flight.Travel = {1, 0, 0};
            layers.push_back(flight);
        }
        auto layer = MakeLayer();
        layer.Trigger = c.trigger;
        layer.Delay = 100;
        layers.push_back(layer);
        MobilePortalEffect& effect = Play(layers, 2000, std::nullopt, c.secondary);
        // 1500 ms is far beyond any delay here and still within the 2000 ms duration, so the layer
        // is hidden by its trigger and not by the end of the effect.
        if (c.shownAt < 0) {
            effect.Draw(1500);
            EXPECT_FALSE(layer.Basis->ActiveSelf());
            continue;
        }
        effect.Draw(c.hiddenAt);
        EXPECT_FALSE(layer.Basis->ActiveSelf());
        effect.Draw(c.shownAt);
        EXPECT_TRUE(layer.Basis->ActiveSelf());
    }
}

TEST_F(MobilePortalEffectTest, SecondaryHitShowsOnlyArrivalLayers) {
    // This layer keeps the default trigger and stays dark in a secondary play. The other waits for
    // the arrival, which counts as already reached, so it shows within 10 ms.
    auto start = MakeLayer();
    auto hit = MakeLayer();
    hit.Trigger = 2;
    Play({start, hit}, 1000, std::nullopt, true).Draw(10);
    EXPECT_FALSE(start.Basis->ActiveSelf());
    EXPECT_TRUE(hit.Basis->ActiveSelf());
}

TEST_F(MobilePortalEffectTest, LifetimesEndTheNodeUnlessEndless) {
    struct Case {
        const char* name;
        std::int32_t duration;
        std::optional<std::int32_t> override;
        bool activeAfterTenSeconds;
    };
    // The override wins over the duration in both directions: 700 ends an effect that would be
    // endless, and −1 keeps one running that would stop after 500 ms.
    const Case cases[] = {
        {"its own duration", 500, std::nullopt, false},
        {"an override", -1, 700, false},
        {"override -1", 500, -1, true},
        {"duration -1", -1, std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root = &engine.CreateObject("Effect");
        Play({MakeLayer()}, c.duration, c.override);
        // The short first step shows that the node is still on at the beginning; the second is one
        // frame of ten seconds, well past both finite lifetimes.
        runner.Step();
        EXPECT_TRUE(root->ActiveSelf());
        runner.Step(1, 10);
        EXPECT_EQ(root->ActiveSelf(), c.activeAfterTenSeconds);
    }
}

TEST_F(MobilePortalEffectTest, ArrivalLayersLengthenTheLifetimeByTheirParticles) {
    // Covers 2 units at 4 units per second, so everything waiting for the arrival starts at 500
    // ms.
    auto flight = MakeLayer();
    flight.TravelSpeed = 4;
    flight.Travel = {0, 0, 2};  // 500 ms
    auto impact = MakeLayer();
    impact.Trigger = 2;
    impact.Delay = 50;
    impact.Duration = 200;
    impact.Emitter = MobilePortalEffect::ParticleEmitter{.Life = 300, .LifeVariance = 100};
    MobilePortalEffect& effect = Play({flight, impact}, 400);
    EXPECT_DOUBLE_EQ(effect.arrival, 500);
    // Arrival, delay, the layer's duration and the longest particle life, 300 + 100, add up to
    // 1150 ms. That is more than the configured 400, which would cut the impact off before it even
    // began.
    EXPECT_DOUBLE_EQ(effect.lifetime, 500 + 50 + 200 + 400);
}

TEST_F(MobilePortalEffectTest, TravelFliesAlongAnArcFromItsAxisDistance) {
    auto bolt = MakeLayer();
    bolt.TravelSpeed = 4;
    bolt.AxisDistance = 1;
    bolt.TravelArc = 0.5f;
    bolt.Travel = {0, 0, 3};
    MobilePortalEffect& effect = Play({bolt}, 2000);
    // The bolt starts 1 unit along its 3 units of travel, which leaves 2 units at 4 units per
    // second: 500 ms and not 750.
    const auto travel = effect.TravelVector(effect.layers[0]);
    EXPECT_DOUBLE_EQ(MobilePortalEffect::FlightMilliseconds(effect.layers[0], travel), 500);

    // Draws at the given time and reads the position back from the test's copy of the layer, whose
    // basis is the very node the effect moves.
    const auto at = [&](double ms) {
        effect.Draw(ms);
        return bolt.Basis->GetTransform().LocalPosition();
    };
    EXPECT_NEAR(at(0).z, 1, 1e-5) << "one unit along the travel at launch";
    const glm::vec3 middle = at(250);
    EXPECT_NEAR(middle.z, 2, 1e-5);
    // At half way t × (1 − t) is 0.25; times the length 3, the arc 0.5 and 4 this makes a height
    // of 1.5. Without the factor 4 the peak would be a quarter of length × arc.
    EXPECT_NEAR(middle.y, 0.25f * 3 * 0.5f * 4, 1e-5) << "the arc peaks half way";
    EXPECT_TRUE(bolt.Model->ActiveSelf());
    EXPECT_NEAR(at(500).z, 3, 1e-5);
    EXPECT_FALSE(bolt.Model->ActiveSelf()) << "the model goes once it has arrived";
}

TEST_F(MobilePortalEffectTest, TargetsAndFacings) {
    auto target = MakeLayer();
    target.TargetsActor = true;
    target.Height = 0.5f;
    auto upright = MakeLayer();
    upright.Orientation = 2;
    upright.Height = 1;
    auto& effect = root->AddComponent<MobilePortalEffect>();
    effect.Configure({target, upright}, -1);
    // The target is set before Face, which places the layers. A layer on the actor takes its
    // height from the target's, 0.5 × 1.6 = 0.8, and any other from the height given to Face, 1 ×
    // 0.84. Multiplying by 0.5 and 1 is exact in floating point, so the positions can be compared
    // with ==.
    effect.SetTarget({2, 0, 4}, 1.6f);
    effect.Face(camera, std::nullopt, 0.84f, false);
    EXPECT_EQ(target.Basis->GetTransform().LocalPosition(), glm::vec3(2, 0.8f, 4));
    EXPECT_EQ(upright.Basis->GetTransform().LocalPosition(), glm::vec3(0, 0.84f, 0));
    // Turns the local z axis by the basis rotation to get the direction the layer faces. The
    // camera stands 10 units up, yet the direction must have no vertical part for this
    // orientation.
    const glm::vec3 facing = upright.Basis->GetTransform().LocalRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(facing.y, 0, 1e-5) << "upright";
    EXPECT_NEAR(facing.z, -1, 1e-5) << "the camera's view mirrored with the map";
}

TEST_F(MobilePortalEffectTest, ColourKeysAreBlueGreenRedAlphaBytes) {
    auto layer = MakeLayer();
    layer.ColorTimes = {0, 10};
    // Stored as blue, green, red, alpha, so the first key reads as red 30, green 20, blue 10 when
    // it reaches the renderer.
    layer.Colors = {{10, 20, 30, 255}, {110, 120, 130, 55}};
    layer.Rate = 20;  // key units per second
    MobilePortalEffect& effect = Play({layer}, -1);
    // Fetches the property again on each call, so the second check sees the value written by the
    // Draw before it.
    const auto color = [&] { return *layer.Renderers[0]->PropertyBlock()->Vector(MobilePortalEffect::BaseColor); };
    EXPECT_EQ(color(), glm::vec4(30, 20, 10, 255) / 255.0f);
    // 0.25 s × 20 units per second is key 5, midway between 0 and 10. Blue is (10 + 110) / 2 = 60,
    // green 70, red 80 and alpha 155.
    effect.Draw(250);  // key 5: half way
    EXPECT_EQ(color(), glm::vec4(80, 70, 60, 155) / 255.0f);
}

TEST_F(MobilePortalEffectTest, TextureCoordinateTracksSetTheTransform) {
    auto layer = MakeLayer();
    layer.UVScale = {{0}, {{2, 3, 0}}};
    layer.UVTranslation = {{0}, {{0.25f, 0.5f, 0}}};
    layer.UVRotation = {{0}, {glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1))}};
    Play({layer}, -1);
    const auto* block = layer.Renderers[0]->PropertyBlock();
    // The second texture coordinate runs the other way up, so it is flipped before and after the
    // transform: 1 − (3 × (1 − v) + 0.5) = 3 × v + (1 − 3 − 0.5). The scale stays 3 and the offset
    // becomes −2.5.
    EXPECT_EQ(*block->Vector(MobilePortalEffect::BaseMapTransform), glm::vec4(2, 3, 0.25f, 1 - 3 - 0.5f));
    // A quarter turn about z takes the x axis to a = (0, 1) and the y axis to b = (−1, 0). The
    // same flip of the second coordinate changes the sign of the two mixed terms.
    const glm::vec4 u = *block->Vector(MobilePortalEffect::EffectUvU);
    const glm::vec4 v = *block->Vector(MobilePortalEffect::EffectUvV);
    EXPECT_NEAR(u.y, 1, 1e-5);   // −b.x with b = (−1, 0)
    EXPECT_NEAR(v.x, -1, 1e-5);  // −a.y with a = (0, 1)
}

TEST_F(MobilePortalEffectTest, EmittersKeepAtMostFortyEightParticles) {
    struct Case {
        std::int32_t capacity;
        std::size_t slots;
    };
    // The first burst asks for 200 particles, more than any of the pools holds, so the live count
    // equals the pool size. A capacity of 0 still gets one slot and 100 is cut to 48.
    for (const Case c : {Case{0, 1}, Case{5, 5}, Case{100, 48}}) {
        SCOPED_TRACE(c.capacity);
        root = &engine.CreateObject("Effect");
        auto layer = MakeLayer();
        layer.Emitter = MobilePortalEffect::ParticleEmitter{.Capacity = c.capacity, .FirstCount = 200, .Life = 1000};
        MobilePortalEffect& effect = Play({layer}, -1);
        EXPECT_EQ(effect.LiveParticles(0), c.slots);
        EXPECT_EQ(effect.emitters[0]->Particles.size(), c.slots);
        EXPECT_FALSE(layer.Model->ActiveSelf()) << "the template only lends its shape";
    }
}

// The scripted generator has to be in place before Play, because the first emission happens there.
// A draw v becomes 2 × v − 1 for positions and velocities, so 1, 0.5 and 0 mean +1, 0 and −1.
// Variances are scaled by v itself, which gives a life of 400 + 0.5 × 200 = 500.
TEST_F(MobilePortalEffectTest, ParticlesFollowTheirDrawsAndFall) {
    // Life, then the spawn point and the velocity per axis; the next emission's delay draw comes first.
    engine.SetRandom(std::make_unique<ScriptedRandom>(std::deque<float>{
        0.0f,               // delay variance
        0.5f,               // life variance: 100 of 200
        1.0f, 0.5f, 0.0f,   // spawn point (1, 0, −1) × half the extent
        0.75f, 0.5f, 0.5f,  // velocity (0.5, 0, 0) × Velocity
    }));
    auto layer = MakeLayer();
    layer.Offset = {0, 1, 0};
    layer.Emitter = MobilePortalEffect::ParticleEmitter{.Extent = {2, 2, 4},
                                                        .Velocity = {4, 4, 4},
                                                        .Capacity = 4,
                                                        .FirstCount = 1,
                                                        .Rate = 1,
                                                        .Gravity = 256,
                                                        .Delay = 300,
                                                        .DelayVariance = 100,
                                                        .Life = 400,
                                                        .LifeVariance = 200};
    MobilePortalEffect& effect = Play({layer}, -1);
    // The reference stays usable through the draws below because the first emission makes all four
    // slots at once, so the pool does not grow later.
    const MobilePortalEffect::Particle& particle = effect.emitters[0]->Particles.at(0);
    EXPECT_DOUBLE_EQ(particle.Life, 500);
    // Half the extent (2, 2, 4) is (1, 1, 2); times (1, 0, −1) this is (1, 0, −2), and the layer's
    // offset raises it by 1.
    EXPECT_EQ(particle.Origin, glm::vec3(1, 1, -2));
    EXPECT_EQ(particle.Velocity, glm::vec3(2, 0, 0));
    EXPECT_DOUBLE_EQ(effect.emitters[0]->NextEmission, 300);

    // After 0.2 s the particle has moved 2 × 0.2 = 0.4 along x and fallen 0.04, so x is 1.4 and y
    // is 0.96.
    effect.Draw(200);
    EXPECT_EQ(particle.View->GetTransform().LocalPosition(), glm::vec3(1.4f, 1 - 0.04f, -2));
    EXPECT_EQ(effect.LiveParticles(0), 1u);
    // The script has run out by now, so this particle's draws are all 0.5. It also lives 500 ms,
    // until 800, and is the one still alive in the checks at 600 and 650.
    effect.Draw(300);  // the second emission
    EXPECT_EQ(effect.LiveParticles(0), 2u);
    effect.Draw(600);  // the first died at 500; the next emission is due at 300 + 300 + 0.5 × 100
    EXPECT_EQ(effect.LiveParticles(0), 1u);
    effect.Draw(650);
    EXPECT_EQ(effect.LiveParticles(0), 2u) << "the dead one re-spawned in its slot";
    EXPECT_EQ(effect.emitters[0]->Particles.size(), 4u) << "the whole pool was made at the first emission";
}

TEST_F(MobilePortalEffectTest, HiddenEffectsKeepTheirClock) {
    auto layer = MakeLayer();
    layer.Emitter = MobilePortalEffect::ParticleEmitter{.Capacity = 3, .FirstCount = 1, .Rate = 1, .Life = 1000};
    MobilePortalEffect& effect = Play({layer}, 900);
    // Hiding must switch off the renderers of particles that already exist, and it has to hold for
    // those emitted afterwards.
    effect.SetVisible(false);
    EXPECT_FALSE(effect.emitters[0]->Particles[0].Renderers[0]->Enabled());
    effect.Draw(100);
    EXPECT_FALSE(effect.emitters[0]->Particles[1].Renderers[0]->Enabled()) << "a particle spawned later stays hidden";
    // One second passes the 900 ms duration, so the effect ends on time although nothing of it
    // could be seen.
    runner.Step(1, 1);
    EXPECT_FALSE(root->ActiveSelf());
}

TEST_F(MobilePortalEffectTest, ArmourAnchorsOfEmittersAreHidden) {
    // An anchor is a layer whose model carries the node of an emitting layer. The sparks hang
    // under this one's model, so its own mesh is to be hidden while the sparks go on.
    auto anchor = MakeLayer();
    auto sparks = MakeLayer(anchor.Model);
    sparks.Emitter =
        MobilePortalEffect::ParticleEmitter{.Capacity = 4, .FirstCount = 1, .Rate = 1, .Delay = 20, .Life = 1000};
    // As a loaded model has them: the anchor's renderers are every one under its model, the sparks' template too.
    anchor.Renderers.push_back(sparks.Renderers[0]);
    // Carries an emitter below it just like the anchor, but has colour keys of its own. That makes
    // it a visible part of the effect, so it must stay on.
    auto tinted = MakeLayer();
    tinted.Colors = {{1, 2, 3, 4}};
    tinted.ColorTimes = {0};
    auto more = MakeLayer(tinted.Model);
    more.Emitter = MobilePortalEffect::ParticleEmitter{};
    MobilePortalEffect& effect = Play({anchor, sparks, tinted, more}, -1);
    effect.HideArmorEmitterAnchors();
    EXPECT_FALSE(anchor.Renderers[0]->Enabled());
    EXPECT_TRUE(tinted.Renderers[0]->Enabled());
    // Two particles are alive: the one from the start and one emitted by this draw.
    effect.Draw(50);
    ASSERT_EQ(effect.LiveParticles(1), 2u);
    // Runs over the whole pool, including slots not yet in use. The anchor's renderer list also
    // holds the template of the sparks, so hiding it must not carry over to the particles made
    // from that template.
    for (const auto& particle : effect.emitters[1]->Particles) {
        EXPECT_TRUE(particle.Renderers[0]->Enabled()) << "the anchor's particles still show";
    }
}

TEST_F(MobilePortalEffectTest, AuthoredValuesResolveTheirNodes) {
    // Values in the shape a model file carries them. Only the first layer names nodes that exist
    // below the effect.
    const nlohmann::json values = {{"duration", 800},
                                   {"layers",
                                    {{{"basis", "Glow"},
                                      {"model", "Glow Mesh"},
                                      {"billboard", true},
                                      {"offset", {1, 0, 0}},
                                      {"colors", {{"times", {0}}, {"values", {{10, 20, 30, 255}}}}},
                                      {"emitter", {{"capacity", 6}, {"firstCount", 2}, {"life", 100}}}},
                                     {{"basis", "Missing"}, {"model", "Nowhere"}}}}};
    root->SetActive(false);
    SceneObject& glow = engine.CreateObject("Glow", root);
    engine.CreateObject("Glow Mesh", &glow).AddComponent<scene::MeshRenderer>();
    // Has to run before the lookup on the next line, which calls what it finds without testing it.
    MobilePortalEffect::Register();
    (*scene::ComponentRegistry::Shared().Find("MobilePortalEffect"))(*root, values);
    root->SetActive(true);
    auto* effect = root->GetComponent<MobilePortalEffect>();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->duration, 800);
    ASSERT_EQ(effect->layers.size(), 1u) << "a layer without its nodes is left out";
    // The x axis is negated on reading: an authored offset of (1, 0, 0) becomes (−1, 0, 0).
    EXPECT_EQ(effect->layers[0].Offset, glm::vec3(-1, 0, 0)) << "authored in glTF space";
    EXPECT_EQ(effect->layers[0].Renderers.size(), 1u);
    effect->Face(camera, std::nullopt, 0, false);
    EXPECT_EQ(effect->LiveParticles(0), 2u);
}

TEST_F(MobilePortalEffectTest, BuiltInEffectsPlayTheirLayers) {
    // Registered before any model is instantiated, so that the component named in the file can be
    // created along with its nodes.
    MobilePortalEffect::Register();
    const std::pair<const char*, std::size_t> effects[] = {
        {"Quorvel/PortalEffects/810", 3}, {"Quorvel/PortalEffects/815", 3}, {"Quorvel/PortalEffects/816", 3},
        {"Quorvel/WorldEffects/101", 3},  {"Quorvel/WorldEffects/102", 2},  {"Quorvel/WorldEffects/103", 3},
    };
    for (const auto& [path, layers] : effects) {
        SCOPED_TRACE(path);
        std::ifstream file(Assets::FindBuiltInFolder() / (std::string(path) + ".glb"), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        const auto model = scene::Model::Parse(bytes, path);
        // The scale of −1 on x mirrors the model. The quaternion is the identity, as glm takes w
        // first.
        SceneObject& node = model->Instantiate(*root, {0, 0, 0}, glm::quat(1, 0, 0, 0), {-1, 1, 1});
        // Searches below the new node and not below root, where the effects of earlier rounds
        // still hang.
        auto* effect = FindInSubtree<MobilePortalEffect>(node);
        ASSERT_NE(effect, nullptr);
        // A layer whose nodes are not found is dropped silently, so the count is what reveals a
        // wrong node name in the file.
        EXPECT_EQ(effect->layers.size(), layers);
        effect->SetTarget({-3, 0, 2}, 1.2f);
        effect->Face(camera, std::nullopt, 0.8f, false);
        // Keeps the highest live count over 20 frames of 0.05 s, one second in all. Looking only
        // at the last frame would miss particles that have already died.
        std::size_t particles = 0;
        for (int frame = 0; frame < 20; ++frame) {
            runner.Step(1, 0.05);
            std::size_t live = 0;
            for (std::size_t i = 0; i < effect->layers.size(); ++i) live += effect->LiveParticles(i);
            particles = std::max(particles, live);
        }
        EXPECT_GT(particles, 0u) << "every effect of ours sprays something within a second";
    }
}

TEST_F(MobilePortalEffectTest, MalformedValuesAreRefusedWithTheirFault) {
    // Each case pairs values having one fault with the words its message must contain. The
    // explicit array() calls matter: nlohmann::json reads a braced list of pairs that start with a
    // string as an object, so plain braces would make a valid-looking layer out of the one meant
    // to be a list. 4294967296 is 2 to the power of 32 and would turn into 0 if it were cut to 32
    // bits.
    const std::pair<nlohmann::json, const char*> cases[] = {
        {nlohmann::json::array(), "an object of values"},
        {{{"duration", 1.5}}, "a 32-bit integer in duration"},
        {{{"duration", 4294967296}}, "a 32-bit integer in duration"},
        {{{"layers", nlohmann::json::array({nlohmann::json::array({"basis", "A"})})}}, "layer objects"},
        {{{"layers", {{{"basis", "A"}}}}}, "a node name in model"},
        {{{"layers", {{{"basis", "A"}, {"model", "B"}, {"billboard", 1}}}}}, "a boolean in billboard"},
        {{{"layers", {{{"basis", "A"}, {"model", "B"}, {"height", "x"}}}}}, "1 numbers in height"},
        {{{"layers", {{{"basis", "A"}, {"model", "B"}, {"colors", {{"times", {0}}, {"values", {{1, 2, 300, 4}}}}}}}}},
         "bytes in colors"},
        {{{"layers",
           {{{"basis", "A"},
             {"model", "B"},
             {"colors", {{"times", {5, 1}}, {"values", {{1, 2, 3, 4}, {1, 2, 3, 4}}}}}}}}},
         "ascending times in colors"},
        {{{"layers", {{{"basis", "A"}, {"model", "B"}, {"scale", {{"times", {0}}, {"values", {{1, 2}}}}}}}}},
         "3 numbers in scale"},
        {{{"layers", {{{"basis", "A"}, {"model", "B"}, {"emitter", {{"capacity", true}}}}}}},
         "a 32-bit integer in capacity"},
        {{{"layers", {{{"basis", "A"}, {"model", "B"}, {"textures", {{"times", {0}}, {"values", {3}}}}}}}},
         "texture paths in textures"},
    };
    for (const auto& [values, fault] : cases) {
        SCOPED_TRACE(values.dump());
        // Caught by hand because the message is checked too, which EXPECT_THROW does not do. An
        // exception of another type is not caught here and is reported by GoogleTest as a failure.
        try {
            MobilePortalEffect::Read(values);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_NE(std::string(error.what()).find(fault), std::string::npos) << error.what();
        }
    }
    nlohmann::json many = {{"layers", nlohmann::json::array()}};
    // A layer with just these two names is well formed, so it is the number of layers, 65, that
    // has to be refused.
    for (int i = 0; i < 65; ++i) many["layers"].push_back({{"basis", "A"}, {"model", "B"}});
    EXPECT_THROW(MobilePortalEffect::Read(many), FormatError);
}

}  // namespace
}  // namespace quorvel
