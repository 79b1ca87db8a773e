/*
 * Checks how a material combines a shader's declared properties with values set by name, and how
 * renderers share or own materials. Values belong to the material, so they outlive a change of
 * shader and may be set under names the shader does not declare. The renderer tests follow one
 * shared material through two renderers, where the first call to material() splits off a private
 * copy and SetSharedMaterial discards it.
 */
#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"
#include "render_fixture.h"

namespace portolan {
namespace {

using testing::RenderTest;

TEST(Material, StartsWithTheShadersDefaultsAndKeepsValues) {
    Material m("Portolan/Lit");
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_TRUE(m.HasProperty("_Emission"));
    EXPECT_TRUE(m.HasProperty("_MKGlowTexStrength"));
    EXPECT_FALSE(m.HasProperty("_HorizonColor"));
    EXPECT_EQ(m.GetFloat("_Emission"), 0.0f);
    // color() is a shorthand for the "_Color" property, as mainTexture() is for "_MainTex".
    EXPECT_EQ(m.color(), Color::White());

    m.SetFloat("_Emission", 1);
    m.SetFloat("_MKGlowTexStrength", 0.1f);
    m.SetColor("_EmisColor", Color(1, 0.5f, 0, 1));
    EXPECT_EQ(m.GetFloat("_Emission"), 1.0f);
    EXPECT_FLOAT_EQ(m.GetFloat("_MKGlowTexStrength"), 0.1f);
    EXPECT_EQ(m.GetColor("_EmisColor"), Color(1, 0.5f, 0, 1));
    // A property the shader does not use is remembered all the same.
    m.SetColor("_TintColor", Color(0, 0, 1, 0.5f));
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    EXPECT_EQ(m.GetColor("_TintColor"), Color(0, 0, 1, 0.5f));
    auto tex = Texture::SolidColor(Color::Red());
    m.SetTexture("_MainTex", tex);
    EXPECT_EQ(m.mainTexture(), tex);
    // Never-set, unknown properties read neutral values.
    EXPECT_EQ(m.GetFloat("_Nothing"), 0.0f);
    EXPECT_EQ(m.GetTexture("_Nothing"), nullptr);
}

TEST(Material, ShadersOfferThePropertiesTheGameSets) {
    struct Case {
        const char* shader;
        std::vector<const char*> properties;
    };
    const Case cases[] = {
        {"Skybox/Procedural",
         {"_SunSize", "_SkyExponent", "_SunTint", "_SkyTopColor", "_SkyMidColor", "_SkyEquatorColor", "_GroundColor"}},
        {"Portolan/Water", {"_HorizonColor", "_Color"}},
        {"Particles/Additive", {"_EmisColor", "_TintColor"}},
        {"Particles/Alpha Blended", {"_EmisColor", "_TintColor"}},
        {"Portolan/Lit", {"_Color", "_Emission", "_EmisColor", "_MKGlowTexStrength", "_MainTex"}},
    };
    for (const Case& c : cases) {
        // A fresh material for each shader matters: HasProperty also answers true for names that
        // were merely set, so only an untouched material shows what the shader itself declares.
        Material m(c.shader);
        EXPECT_EQ(m.shader()->name(), c.shader);
        for (const char* p : c.properties)
            EXPECT_TRUE(m.HasProperty(p)) << c.shader << " " << p;
    }
    auto sky = Material::Load("Skybox");
    EXPECT_EQ(sky->shader()->program(), ShaderProgram::Sky);
    // Load hands out the asset; a copy leaves it untouched.
    auto copy = sky->Clone();
    copy->SetFloat("_SunSize", 0.5f);
    // Loading again has to give the asset's own value. The check tells the two apart only as long
    // as that value is not 0.5 itself.
    EXPECT_NE(Material::Load("Skybox")->GetFloat("_SunSize"), 0.5f);
}

TEST(Material, UnknownShaderOrMaterialLogsAndFallsBackToTheErrorShader) {
    LogCapture log;
    Material m("No/Such Shader");
    EXPECT_EQ(m.shader(), Shader::Error());
    EXPECT_TRUE(log.Contains("Shader not found: \"No/Such Shader\""));
    auto missing = Material::Load("NoSuchMaterial");
    // A failed load still gives a usable material, so callers need no null check; the assertion
    // stops the test before the pointer is used.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->shader(), Shader::Error());
    EXPECT_TRUE(log.Contains("Material not found: \"NoSuchMaterial\""));
}

TEST(Material, SwitchingShadersKeepsSharedValues) {
    Material m("Portolan/Lit");
    m.SetColor("_Color", Color::Green());
    m.SetFloat("_Emission", 1);
    m.SetShader(Shader::Find("Portolan/Unlit"));
    EXPECT_EQ(m.color(), Color::Green());
    EXPECT_TRUE(m.HasProperty("_TintColor"));
    m.SetShader(Shader::Find("Portolan/Lit"));
    // The value set under the first Lit shader has survived the detour through Unlit without being
    // set again.
    EXPECT_EQ(m.GetFloat("_Emission"), 1.0f);
}

class RendererMaterialTest : public RenderTest {};

TEST_F(RendererMaterialTest, MaterialGivesTheRendererItsOwnCopy) {
    auto shared = Material::Create("Portolan/Lit");
    MeshRenderer* a = MakeBox("A", {});
    MeshRenderer* b = MakeBox("B", {});
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call to material() makes the copy, and from here on A and B no longer read the
    // same object.
    a->material().SetColor(Color::Red());
    EXPECT_EQ(shared->color(), Color::White()) << "the shared material is untouched";
    EXPECT_EQ(b->sharedMaterial()->color(), Color::White());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::Red()) << "sharedMaterial now reads the instance";
    Material* first = &a->material();
    EXPECT_EQ(&a->material(), first) << "one copy, made once";

    // B still points at the shared material and follows the edit; A has its own copy and stays
    // red.
    shared->SetColor(Color::Blue());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::Blue());
    EXPECT_EQ(a->material().color(), Color::Red());
    // Assigning a shared material again drops the instance.
    a->SetSharedMaterial(shared);
    EXPECT_EQ(a->sharedMaterial(), shared);
}

} // namespace
} // namespace portolan
