/*
 * Checks how a material is found by its shader's exact name, how it is copied, and how its
 * property store keeps values. Values are set by name and read back by the id that
 * ShaderPropertyId gives for that name. The last test drives a bare store through a chain of
 * changes and follows its revision counter, so its steps depend on their order.
 */
#include "platform/scene/Material.h"

#include <gtest/gtest.h>

#include "platform/scene/ShaderProperties.h"

namespace quorvel::scene {
namespace {

TEST(MaterialTest, ShadersAreFoundByNameWithTheirBlending) {
    struct Case {
        const char* name;
        BlendMode blend;
        bool transparent;
    };
    const Case cases[] = {
        {"Quorvel/Map Surface", BlendMode::Opaque, false},
        {"Quorvel/ActorSprite", BlendMode::Alpha, true},
        {"Quorvel/Unlit Transparent", BlendMode::Alpha, true},
        {"Quorvel/Unlit Additive", BlendMode::Additive, true},
    };
    for (const Case& c : cases) {
        const auto material = Material::Create(c.name);
        ASSERT_NE(material, nullptr) << c.name;
        // Addresses are compared: the material must refer to the very shader FindShader returns,
        // not to an equal copy.
        EXPECT_EQ(&material->GetShader(), FindShader(c.name));
        EXPECT_EQ(material->GetShader().blend, c.blend) << c.name;
        EXPECT_EQ(material->Transparent(), c.transparent) << c.name;
    }
    EXPECT_EQ(Material::Create("Quorvel/Missing"), nullptr);
    EXPECT_EQ(Material::Create("quorvel/map surface"), nullptr) << "names are exact";
}

TEST(MaterialTest, CopiesAreIndependent) {
    const auto original = Material::Create("Quorvel/Unlit Transparent");
    original->Properties().SetColor("_BaseColor", {1, 0, 0, 1});
    const auto copy = original->Copy();
    // One write goes to a key the original has and one to a key it lacks, so a store shared by the
    // two would fail the checks below either way.
    copy->Properties().SetColor("_BaseColor", {0, 0, 1, 1});
    copy->Properties().SetFloat("_EffectUvU", 0.25f);
    EXPECT_EQ(*original->Properties().Vector(ShaderPropertyId("_BaseColor")), glm::vec4(1, 0, 0, 1));
    EXPECT_FALSE(original->Properties().Has(ShaderPropertyId("_EffectUvU")));
    EXPECT_EQ(&copy->GetShader(), &original->GetShader());
}

TEST(MaterialTest, PropertiesKeepTheirPlaceAndCountRevisions) {
    // The second name is put together at run time, so equal ids must come from the characters and
    // not from a literal's address.
    EXPECT_EQ(ShaderPropertyId("_BaseColor"), ShaderPropertyId(std::string("_Base") + "Color"));
    EXPECT_NE(ShaderPropertyId("_BaseColor"), ShaderPropertyId("_BaseMap"));

    ShaderProperties properties;
    const auto texture = std::make_shared<ui::Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 255});
    properties.SetFloat("_ApplyEntityLighting", 1);
    properties.SetTexture("_BaseMap", texture);
    properties.SetTextureScaleOffset("_BaseMap", {2, 2, 0.5f, 0});
    properties.SetFloat("_ApplyEntityLighting", 0);  // overwritten in place
    const std::uint64_t revision = properties.Revision();
    // Each of the four sets above counts once, the overwriting one included.
    EXPECT_EQ(revision, 4u);

    // Four sets leave three entries: the overwrite added none, and the scale and offset have an
    // entry of their own beside the texture's.
    ASSERT_EQ(properties.Entries().size(), 3u);
    EXPECT_EQ(properties.Entries()[0].id, ShaderPropertyId("_ApplyEntityLighting"));
    EXPECT_EQ(properties.Entries()[2].id, ShaderPropertyId("_BaseMap_ST"));
    EXPECT_EQ(*properties.Float(ShaderPropertyId("_ApplyEntityLighting")), 0);
    EXPECT_EQ(*properties.Vector(ShaderPropertyId("_BaseMap_ST")), glm::vec4(2, 2, 0.5f, 0));
    EXPECT_EQ(properties.Texture(ShaderPropertyId("_BaseMap")), texture.get());
    // A lookup of another kind finds nothing.
    EXPECT_EQ(properties.Float(ShaderPropertyId("_BaseMap")), nullptr);
    EXPECT_EQ(properties.Vector(ShaderPropertyId("_ApplyEntityLighting")), nullptr);
    EXPECT_EQ(properties.Texture(ShaderPropertyId("_Missing")), nullptr);

    properties.Remove(ShaderPropertyId("_Missing"));
    EXPECT_EQ(properties.Revision(), revision) << "removing nothing changes nothing";
    properties.Remove(ShaderPropertyId("_ApplyEntityLighting"));
    EXPECT_EQ(properties.Revision(), revision + 1);
    EXPECT_EQ(properties.Entries().front().id, ShaderPropertyId("_BaseMap"));
    properties.Clear();
    EXPECT_TRUE(properties.Empty());
    EXPECT_EQ(properties.Revision(), revision + 2);
    // Clearing two entries counted as one change; clearing an empty store counts as none.
    properties.Clear();
    EXPECT_EQ(properties.Revision(), revision + 2);
}

}  // namespace
}  // namespace quorvel::scene
