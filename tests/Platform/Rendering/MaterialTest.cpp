/*
 * Covers how materials are shared, how bad ones are reported and how long global shader values
 * last. Material documents enter a library from memory or from a folder, and loading the same path
 * again gives back the same object, so a change made through one holder is seen by the others.
 * TestWorld comes first in the tests that use the current library or the globals, since both are
 * reached through static calls.
 */
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "Platform/Core/Log.h"
#include "Platform/Rendering/Material.h"
#include "Platform/Rendering/MaterialLibrary.h"
#include "Platform/Rendering/ParticleSystem.h"
#include "Platform/Rendering/ShaderGlobals.h"
#include "Support/TestWorld.h"

namespace {

const char* kGhost =
    R"({"shader":"Unlit/Transparent","colors":{"_Color":[1,1,1,0.6]},"floats":{"_Cutoff":0.5},
                         "textures":{"_MainTex":"sprites/ghost.png"}})";

// Gives two objects the same material path, so a test can compare what their particle systems
// received, or see the load fail when the path leads nowhere.
mg::Json TwoEmitters(const char* material) {
    mg::Json scene = mg::Json::parse(R"({"objects":[
        {"name":"A","components":[{"type":"ParticleSystem"}]},
        {"name":"B","components":[{"type":"ParticleSystem"}]}]})");
    for (auto& o : scene["objects"])
        o["components"][0]["material"] = material;
    return scene;
}

}  // namespace

TEST(Material, ObjectsNamingOneMaterialShareItsPropertyChanges) {
    mgtest::TestWorld w;
    std::string error;
    // The material has to be in the library before the scene loads, because loading resolves the
    // path and fails if it cannot.
    ASSERT_TRUE(mg::MaterialLibrary::Current()->Add("materials/Ghost.json", mg::Json::parse(kGhost), error))
        << error;
    w.Load("S", TwoEmitters("materials/Ghost.json"));
    auto a = w.Find("A")->GetComponent<mg::ParticleSystem>()->material;
    auto b = w.Find("B")->GetComponent<mg::ParticleSystem>()->material;
    ASSERT_TRUE(a);
    // This compares pointers: equal contents in two separate copies would not pass.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->shader(), "Unlit/Transparent");
    EXPECT_EQ(b->GetColor("_Color"), (mg::Color{1.f, 1.f, 1.f, 0.6f}));
    EXPECT_EQ(b->GetTexture("_MainTex"), "sprites/ghost.png");

    // Taken before the two writes through the other holder. The test requires the number to grow
    // but not by how much.
    auto version = b->version();
    mg::Color c = a->GetColor("_Color");
    c.a = 0.f;
    a->SetColor("_Color", c);
    a->SetFloat("_Cutoff", 0.25f);
    EXPECT_EQ(b->GetColor("_Color").a, 0.f);
    EXPECT_EQ(b->GetFloat("_Cutoff"), 0.25f);
    EXPECT_GT(b->version(), version);
    // An unset property is not an error: HasProperty tells it apart, while GetFloat just reads 0.
    EXPECT_FALSE(b->HasProperty("_Outline"));
    EXPECT_EQ(b->GetFloat("_Outline"), 0.f);
}

TEST(Material, ContentErrorsNameTheMaterialAndTheField) {
    struct Row {
        const char* document;
        const char* expected;
    };
    // The rows cover an unknown top-level field, text where a number belongs, and a colour with
    // two components. For nested values the message must give the path, as in "floats._Cutoff".
    for (Row r : {Row{R"({"colour":{}})", "unknown field 'colour'"},
                  Row{R"({"floats":{"_Cutoff":"half"}})", "floats._Cutoff"},
                  Row{R"({"colors":{"_Color":[1,2]}})", "colors._Color"}}) {
        std::string error;
        EXPECT_FALSE(mg::Material::FromJson("materials/Bad.json", mg::Json::parse(r.document), error));
        EXPECT_NE(error.find("materials/Bad.json"), std::string::npos) << error;
        EXPECT_NE(error.find(r.expected), std::string::npos) << error;
    }

    // A scene naming a material that does not exist does not start.
    mgtest::TestWorld w;
    // Adding the scene only registers it; the missing material comes to light in LoadNamed, which
    // returns null.
    w.source().Add("S", TwoEmitters("materials/Missing.json"));
    mg::LogCapture log;
    EXPECT_EQ(w.LoadNamed("S"), nullptr);
    EXPECT_TRUE(log.Contains("materials/Missing.json"));
    EXPECT_NE(w.engine().failure().find("materials/Missing.json"), std::string::npos) << w.engine().failure();
    EXPECT_NE(w.engine().failure().find("material"), std::string::npos);
}

TEST(Material, FilesAreReadOncePerLibrary) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("mg-materials-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "materials");
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // library reads it.
    std::ofstream(dir / "materials" / "Ghost.json") << kGhost;
    mg::MaterialLibrary library(dir);
    std::string error;
    auto first = library.Load("materials/Ghost.json", error);
    ASSERT_TRUE(first) << error;
    // The file says 0.5, so finding 0.9 after another load proves that the library returned its
    // object without reading the file again.
    first->SetFloat("_Cutoff", 0.9f);
    EXPECT_EQ(library.Load("materials/Ghost.json", error), first);
    EXPECT_EQ(library.Load("materials/Ghost.json", error)->GetFloat("_Cutoff"), 0.9f);
    EXPECT_FALSE(library.Load("materials/Nope.json", error));
    EXPECT_NE(error.find("materials/Nope.json"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(ShaderGlobals, HoldValuesForOneRun) {
    {
        // The inner scope destroys this world before the next is built. The values set here must
        // not reach the second run, where the float reads 0 and the colour table is empty.
        mgtest::TestWorld w;
        mg::Shader::SetGlobalFloat("_UNOShaderLightmapOpacity", 0.7f);
        mg::Shader::SetGlobalColor("_UNOShaderShadowColor", mg::Color{0.1f, 0.f, 0.2f, 1.f});
        EXPECT_EQ(mg::Shader::GetGlobalFloat("_UNOShaderLightmapOpacity"), 0.7f);
        EXPECT_EQ(mg::Shader::GetGlobalColor("_UNOShaderShadowColor"), (mg::Color{0.1f, 0.f, 0.2f, 1.f}));
        EXPECT_EQ(mg::Shader::GetGlobalFloat("_UNOShaderShadowFalloff"), 0.f);
    }
    mgtest::TestWorld next;
    EXPECT_EQ(mg::Shader::GetGlobalFloat("_UNOShaderLightmapOpacity"), 0.f);
    EXPECT_TRUE(mg::ShaderGlobals::colors().empty());
}
