/*
 * Malformed scene and template files are fed to the scene loader, and each must be refused with an
 * error text that names the file and what is wrong. A case starts as JSON text, is written into a
 * temporary content folder, and is read back by a loader rooted there; a failed scene load leaves
 * its reason on the engine, a failed template comes back through an error string. A small
 * component with one field per kind of value gives the field checks something to reject. One test
 * goes the other way and shows that repeated, non-circular templates load, and one, built when its
 * two macros are defined, runs the game's binary.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "Platform/Core/Engine.h"
#include "Platform/Core/Log.h"
#include "Platform/Core/Scene.h"
#include "Platform/SceneData/ComponentRegistry.h"
#include "Platform/SceneData/FieldVisitor.h"
#include "Platform/SceneData/SceneLoader.h"
#include "Support/RunCommand.h"
#include "Support/TestWorld.h"

namespace fs = std::filesystem;

namespace {

// Nested inside Knobs so that errors below the first level of fields are covered too: a number too
// large for a float, and the deliberately misspelt key "wieght", which must be refused as unknown.
struct Tuning {
    float weight = 0.f;
    void Visit(mg::FieldVisitor& v) { v("weight", weight); }
};

// The integer fields differ in width on purpose. 4294967297 is 2^32 + 1 and would become 1 if it
// were cut to 32 bits, and 256 would become 0 in the unsigned char, so a loader that narrows
// before checking the range would accept both.
class Knobs : public mg::Component {
    MG_COMPONENT(Knobs)
public:
    std::string label;
    int count = 0;
    unsigned char small = 0;
    float weight = 0.f;
    std::vector<int> list;
    Tuning tuning;
    // The names given here are the keys the JSON in the cases must use.
    void Visit(mg::FieldVisitor& v) override {
        v("label", label);
        v("count", count);
        v("small", small);
        v("weight", weight);
        v("list", list);
        v("tuning", tuning);
    }
};

// The constructor of this global registers the component during static initialisation, before a
// test can load a scene that names "Knobs".
struct BadSceneContentRegistered {
    BadSceneContentRegistered() { mg::ComponentRegistry::Instance().Register<Knobs>(); }
} g_badSceneContentRegistered;

/// A content folder of its own: scenes/ and templates/ written by each case.
class ContentDir {
public:
    // mkdtemp writes the unique ending over the X characters in place, so it needs a writable
    // buffer, and the path is copied to _root only after the call.
    ContentDir() {
        std::string pattern = (fs::temp_directory_path() / "maulgrim-content-XXXXXX").string();
        if (mkdtemp(pattern.data())) _root = pattern;
        fs::create_directories(_root / "scenes");
        fs::create_directories(_root / "templates");
    }
    // The error_code overload reports failure without throwing a filesystem error, which must not
    // leave a destructor. Symbolic links are removed, not followed, so content linked into the
    // folder survives.
    ~ContentDir() {
        std::error_code ec;
        fs::remove_all(_root, ec);
    }
    // Two copies would share one folder, and the first to be destroyed would delete it under the
    // other.
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // loader opens it. Binary mode writes the bytes unchanged. The parent folder has to exist
    // already.
    void Write(const std::string& relative, const std::string& text) const {
        std::ofstream(_root / relative, std::ios::binary) << text;
    }
    const fs::path& root() const { return _root; }

private:
    fs::path _root;
};

// All the openings come first, then all the closings, with nothing between: "[" and "]" at depth 3
// give [[[]]].
std::string BadSceneContentDeep(const std::string& open, const std::string& close, int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i)
        s += open;
    for (int i = 0; i < depth; ++i)
        s += close;
    return s;
}

/// Objects inside objects, `depth` levels.
std::string DeepChildren(int depth) {
    // Each level costs two JSON levels, an object and its list. The 80 levels used below make 160,
    // plus 2 for the outer wrapping, which is 162: under the 256 limit on plain nesting, so it is
    // the limit of 64 on objects that refuses it.
    return R"({"objects":[)" + BadSceneContentDeep(R"({"name":"n","children":[)", "]}", depth) + "]}";
}

// The argument is pasted in as it is, so several objects separated by commas work as well.
std::string BadSceneContentScene(const std::string& object) {
    return R"({"objects":[)" + object + "]}";
}

// Takes the inside of a JSON object without braces. It follows the comma after the type, so it
// must not be empty: "count":1.5 gives {"type":"Knobs","count":1.5}.
std::string WithKnobs(const std::string& fields) {
    return BadSceneContentScene(R"({"name":"A","components":[{"type":"Knobs",)" + fields + "}]}");
}

// Templates are keyed by file name without the extension. The expected text is searched for inside
// the failure, so a row may give just the part that matters.
struct BadContent {
    std::string scene;
    std::map<std::string, std::string> templates;
    std::string expected;
};

// Two sizes of number tell two checks apart. 1e400 does not fit a double, so the message has no
// field to name; 1e39 fits a double but not a float, whose largest value is about 3.4e38, so the
// field is named. The byte \xff can't occur in UTF-8, which makes that text invalid JSON. In the
// circular rows the chain lists templates only: the plain object Mid lies between A and B but
// isn't in "A -> B -> A".
const BadContent kBadScenes[] = {
    {"5", {}, "a scene file must be an object with an \"objects\" list"},
    {R"({"objects":{}})", {}, "object '(scene)': \"objects\"/\"children\" must be a list"},
    {"{\"objects\":[{\"name\":\"\xff\"}]}", {}, "not valid JSON"},
    {BadSceneContentScene(R"({"name":"A","position":[1e400,0,0]})"), {}, "number out of range"},
    {"[" + BadSceneContentDeep("[", "]", 100000) + "]", {}, "lists and objects nest deeper than 256 levels"},
    {DeepChildren(80), {}, "objects nest deeper than 64 levels"},
    {BadSceneContentScene(R"({"name":5})"), {}, "object '?': every object needs a \"name\" string"},
    {BadSceneContentScene(R"({"name":"A","children":[{"name":null}]})"),
     {},
     "object 'A/?': every object needs a \"name\" string"},
    {BadSceneContentScene(R"({"name":"A","position":[1e39,0,0]})"),
     {},
     "object 'A': field 'position': number out of range"},
    {BadSceneContentScene(R"({"name":"A","rotation":[0,-1e39,0]})"),
     {},
     "object 'A': field 'rotation': number out of range"},
    {BadSceneContentScene(R"({"name":"A","scale":[1,1,3.5e38]})"),
     {},
     "object 'A': field 'scale': number out of range"},
    {BadSceneContentScene(R"({"name":"A","position":[0,"1",0]})"),
     {},
     "object 'A': field 'position': expected numbers"},
    {BadSceneContentScene(R"({"name":"A","tag":5})"), {}, "object 'A': \"tag\" must be a string"},
    {BadSceneContentScene(R"({"name":"A","layer":32})"),
     {},
     "object 'A': \"layer\" must be an integer from 0 to 31"},
    {BadSceneContentScene(R"({"name":"A","layer":-1})"), {}, "\"layer\" must be an integer from 0 to 31"},
    {BadSceneContentScene(R"({"name":"A","layer":18446744073709551615})"),
     {},
     "\"layer\" must be an integer from 0 to 31"},
    {BadSceneContentScene(R"({"name":"A","active":"yes"})"),
     {},
     "object 'A': \"active\" must be true or false"},
    {BadSceneContentScene(R"({"name":"A","components":[{"type":5}]})"),
     {},
     "every component needs a \"type\" string"},
    {BadSceneContentScene(R"({"name":"A","components":[5]})"), {}, "every component needs a \"type\" string"},
    {WithKnobs(R"("enabled":1)"), {}, "Knobs: \"enabled\" must be true or false"},
    {WithKnobs(R"("label":5)"), {}, "object 'A': Knobs: field 'label': expected a string"},
    {WithKnobs(R"("count":4294967297)"),
     {},
     "field 'count': expected an integer from -2147483648 to 2147483647"},
    {WithKnobs(R"("count":-4294967297)"), {}, "field 'count': expected an integer from"},
    {WithKnobs(R"("count":1.5)"), {}, "field 'count': expected an integer"},
    {WithKnobs(R"("small":256)"), {}, "field 'small': expected an integer from 0 to 255"},
    {WithKnobs(R"("small":-1)"), {}, "field 'small': expected an integer from 0 to 255"},
    {WithKnobs(R"("weight":1e39)"), {}, "field 'weight': number out of range"},
    {WithKnobs(R"("weight":"heavy")"), {}, "field 'weight': expected a number"},
    {WithKnobs(R"("list":[1,"2"])"), {}, "field 'list': expected an integer"},
    {WithKnobs(R"("list":{})"), {}, "field 'list': expected a list"},
    {WithKnobs(R"("tuning":{"weight":-1e39})"), {}, "number out of range"},
    {WithKnobs(R"("tuning":{"wieght":1})"), {}, "unknown field 'wieght'"},
    {WithKnobs(R"("tuning":[])"), {}, "field 'tuning': expected an object"},
    {BadSceneContentScene(R"({"template":5})"),
     {},
     "object '(scene)': \"template\" must name a file in content/templates"},
    {BadSceneContentScene(R"({"template":"Big"})"),
     {{"Big", R"({"name":"B","scale":[1e400,1,1]})"}},
     "template 'Big': "},
    {BadSceneContentScene(R"({"template":"List"})"), {{"List", "[1]"}}, "template 'List' must be one object"},
    {BadSceneContentScene(R"({"template":"Nameless"})"),
     {{"Nameless", R"({"name":[]})"}},
     "every object needs a \"name\" string"},
    {BadSceneContentScene(R"({"template":"Self"})"),
     {{"Self", R"({"name":"S","children":[{"template":"Self"}]})"}},
     "template 'Self' places itself (Self -> Self)"},
    {BadSceneContentScene(R"({"template":"A"})"),
     {{"A", R"({"name":"A","children":[{"name":"Mid","children":[{"template":"B"}]}]})"},
      {"B", R"({"template":"A"})"}},
     "template 'A' places itself (A -> B -> A)"},
    {BadSceneContentScene(R"({"template":"Outer"})"),
     {{"Outer", R"({"template":"Inner"})"}, {"Inner", R"({"template":"Outer","name":"I"})"}},
     "template 'Outer' places itself (Outer -> Inner -> Outer)"},
};

}  // namespace

// A scene that fails gives a null result, a reason kept by the engine, and exactly one error in
// the log, so a failure may not be logged again on its way up.
TEST(BadSceneContent, EachBadSceneGivesOneErrorNamingTheFileAndTheObject) {
    for (const BadContent& c : kBadScenes) {
        // Declared before the world, so the folder is deleted after the world and the loader that
        // reads from it are gone.
        ContentDir dir;
        dir.Write("scenes/Bad.json", c.scene);
        for (auto& [name, text] : c.templates)
            dir.Write("templates/" + name + ".json", text);
        mgtest::TestWorld w;
        mg::LogCapture log;
        w.scenes().SetSource(std::make_unique<mg::SceneLoader>(dir.root()));
        // Cut to 80 characters because the row with 100000 nested lists is 200002 characters long.
        SCOPED_TRACE(c.scene.substr(0, 80));
        EXPECT_EQ(w.scenes().LoadSceneImmediate("Bad"), nullptr);
        const std::string& failure = w.engine().failure();
        EXPECT_NE(failure.find("Bad.json"), std::string::npos) << failure;
        EXPECT_NE(failure.find(c.expected), std::string::npos) << failure;
        EXPECT_EQ(log.CountLevel(mg::LogLevel::Error), 1);
    }
}

// The check for circles has to look at the chain of templates being placed, not at those already
// seen: Leaf occurs twice in Pair and Pair twice in the room, so four times in all.
TEST(BadSceneContent, ATemplateMayBeUsedManyTimesWhereItDoesNotContainItself) {
    ContentDir dir;
    dir.Write("templates/Leaf.json", R"({"name":"Leaf","components":[{"type":"Knobs","count":1}]})");
    dir.Write("templates/Pair.json", R"({"name":"Pair","children":[{"template":"Leaf"},
        {"name":"Stem","children":[{"template":"Leaf","name":"Leaf2"}]}]})");
    dir.Write("scenes/Room.json",
              BadSceneContentScene(R"({"template":"Pair"},{"template":"Pair","name":"Pair2"})"));
    mgtest::TestWorld w;
    w.scenes().SetSource(std::make_unique<mg::SceneLoader>(dir.root()));
    mg::Scene* room = w.scenes().LoadSceneImmediate("Room");
    ASSERT_NE(room, nullptr) << w.engine().failure();
    // The path joins both kinds of naming: Pair2 and Leaf2 are names given beside "template" that
    // replace the template's own, and Stem is written inside Pair.
    EXPECT_NE(room->FindObject("Pair2/Stem/Leaf2"), nullptr);
    // The field's default is 0, so a 1 proves the value was read from Leaf.json.
    EXPECT_EQ(room->FindObject("Pair/Leaf")->GetComponent<Knobs>()->count, 1);
}

// Here the loader is called directly on a running scene, so the reason arrives in the error
// argument.
TEST(BadSceneContent, InstantiatingABadTemplateGivesOneErrorAndLeavesNothingBehind) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"name":"T","position":[0,1e400,0]})", "number out of range"},
        {R"({"name":"T","position":[0,1e39,0]})", "field 'position': number out of range"},
        {R"({"name":{"x":1}})", "every object needs a \"name\" string"},
        {R"({"name":"T","children":[{"template":"T"}]})", "template 'T' places itself (T -> T)"},
        {R"({"name":"T","components":[{"type":"Knobs","count":"3"}]})", "field 'count': expected an integer"},
        {BadSceneContentDeep("[", "]", 300), "nest deeper than 256 levels"},
    };
    for (auto& [text, expected] : cases) {
        ContentDir dir;
        dir.Write("templates/T.json", text);
        mgtest::TestWorld w;
        // The scene starts with no objects, so a T found later could only come from the failed
        // call.
        mg::Scene& scene = w.Load("Empty", mg::Json::parse(R"({"objects":[]})"));
        mg::SceneLoader loader(dir.root());
        std::string error;
        EXPECT_EQ(loader.Instantiate("T", scene, error), nullptr) << text;
        EXPECT_NE(error.find("T.json"), std::string::npos) << error;
        EXPECT_NE(error.find(expected), std::string::npos) << error;
        // Looking after a frame checks the scene once it has run, not just at the moment of the
        // call.
        w.Frames(1);
        EXPECT_EQ(scene.FindObject("T"), nullptr);
    }
}

#if defined(MAULGRIM_BINARY) && defined(MAULGRIM_SOURCE_CONTENT)
TEST(BadSceneContent, TheGameStartedOnABadSceneExitsWithCodeTwoAndOneError) {
    // The real content with one more scene: the game's own folders are linked, not copied.
    ContentDir dir;
    fs::path content = MAULGRIM_SOURCE_CONTENT;
    // ContentDir made this folder, still empty here; it must go, or the link of the same name
    // below could not be created.
    fs::remove(dir.root() / "templates");
    for (auto& entry : fs::directory_iterator(content))
        if (entry.path().filename() != "scenes")
            fs::create_directory_symlink(entry.path(), dir.root() / entry.path().filename());
    // Scenes are linked one by one into a real folder, so Bad.json can be added beside them
    // without writing into the source content.
    for (auto& entry : fs::directory_iterator(content / "scenes"))
        fs::create_symlink(entry.path(), dir.root() / "scenes" / entry.path().filename());
    dir.Write("scenes/Bad.json", BadSceneContentScene(R"({"name":"Lamp","position":[0,1e400,0]})"));
    // The data folder lies inside the temporary one and is deleted with it. 2>&1 joins the error
    // stream to the output, so both are searched. MAULGRIM_BINARY has to be a string literal, as
    // it is joined to its neighbours by the compiler.
    std::string cmd = "MAULGRIM_CONTENT_DIR=" + dir.root().string() +
                      " MAULGRIM_DATA_DIR=" + (dir.root() / "data").string() +
                      " " MAULGRIM_BINARY " --headless --scene Bad --frames 1 2>&1";
    const auto [output, exitCode] = mgtest::RunCommand(cmd);
    EXPECT_EQ(exitCode, 2) << output;
    EXPECT_NE(output.find("Bad.json: number out of range"), std::string::npos) << output;
    // One error line in the log stream; the start-up failure line after it repeats it as the reason.
    const std::string errorLine = R"("level":"error")";
    std::size_t errors = 0;
    for (std::size_t at = output.find(errorLine); at != std::string::npos;
         at = output.find(errorLine, at + 1))
        ++errors;
    EXPECT_EQ(errors, 1u) << output;
}
#endif
