// Language-bearing labels and pictures on the real frame loop, with a language table written to
// a temporary assets root: the switch at the next frame after setLang, "@@" as a line break,
// and a stored language other than zh / en (English texts, pictures left as they are).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/LocalizationImage.h"
#include "platform/LocalizationManager.h"
#include "platform/LocalizationText.h"
#include "runtime/core/Assets.h"
#include "runtime/core/Engine.h"
#include "runtime/core/SceneLoader.h"
#include "runtime/platform/Input.h"
#include "runtime/render/Sprite.h"
#include "runtime/settings/SettingsStore.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/TestScripts.h"

namespace {

using nursery::LocalizationManager;

// Each line holds a key, the Chinese text and the English text, split at '='. The "steps" texts
// carry two "@@" marks, so a replacement that stopped after the first would show.
const char* kLang =
    "title=宝宝托儿所=Baby@@Nursery\nplay=开始=Play\nsteps=一@@二@@三=one@@two@@three";

// The key "nope" is absent from kLang, so Unknown must keep its own text. LangBtn starts with a
// third sprite that is neither its zh nor its en picture, which lets a test tell "nothing chosen"
// from either choice.
const char* kScene = R"({"objects": [
  {"name": "Main Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Title", "components": [{"type": "Text", "text": "?"},
       {"type": "LocalizationText", "key": "title"}]},
    {"name": "Steps", "components": [{"type": "Text", "text": "?"},
       {"type": "LocalizationText", "key": "steps"}]},
    {"name": "Unknown", "components": [{"type": "Text", "text": "as set"},
       {"type": "LocalizationText", "key": "nope"}]},
    {"name": "LangBtn", "components": [{"type": "Image", "sprite": "UI/btn_lang"},
       {"type": "LocalizationImage", "zh": "UI/lang_zh", "en": "UI/lang_en"}]}]}]})";

class LocalizedPictures : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("nursery_loc_pictures_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "assets/resources/My");
        // Binary mode leaves the line feeds as they stand in kLang. The temporary stream closes at
        // the end of this statement, so the table is complete on disk before a scene is loaded.
        std::ofstream(dir_ / "assets/resources/My/lang.txt", std::ios::binary) << kLang;
        rt::Assets::SetRoots(rt::Assets::FindRoots("", dir_ / "assets"));
        rt::SettingsStore::Get().Open(dir_ / "settings");
        // Starts without a stored language, so the only "lang" a scene finds is the one Open
        // writes.
        rt::SettingsStore::Get().DeleteAll();
        LocalizationManager::ResetInstance();
        rt::E().Reset();
        rt::Input::Get().Reset();
        tst::UseSceneText(kScene, "loc_fixture.json");
    }
    // The engine, the settings and the asset roots are shared by the whole process, so the scene,
    // its factory and the manager are dropped here. The roots go back to the default before the
    // folder they point at is deleted.
    void TearDown() override {
        rt::E().Reset();
        rt::E().sceneFactory = nullptr;
        LocalizationManager::ResetInstance();
        rt::Assets::SetRoots(rt::Assets::FindRoots());
        std::error_code ec;
        // The error_code overload reports a failed delete through ec instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(dir_, ec);
    }
    // Stores the language before the load, because a fresh manager takes its language from the
    // store. The one frame afterwards lets labels and pictures settle before the first check.
    void Open(const std::string& storedLang) {
        rt::SettingsStore::Get().SetString("lang", storedLang);
        ASSERT_TRUE(rt::E().LoadSceneNow("Home"));
        Frames(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) rt::E().Frame(1.0 / 60);
    }
    static std::string Label(const char* name) {
        return rt::E().Find(std::string("Canvas/") + name)->GetComponent<rt::Text>()->text;
    }
    static rt::SpriteRef Picture() {
        return rt::E().Find("Canvas/LangBtn")->GetComponent<rt::Image>()->sprite;
    }
    // The picture checks compare references, so they rely on the library giving an equal one each
    // time the same name is looked up.
    static rt::SpriteRef Sprite(const char* n) { return rt::SpriteLibrary::Get().Find(n); }
    std::filesystem::path dir_;
};

TEST_F(LocalizedPictures, EverythingSwitchesAtTheNextFrameAfterSetLang) {
    Open("zh");
    // Without this check, a sprite that could not be found would be null on both sides of the
    // comparisons below and they would pass for nothing.
    ASSERT_NE(Sprite("UI/lang_zh"), nullptr);
    EXPECT_EQ(Label("Title"), "宝宝托儿所");
    EXPECT_EQ(Picture(), Sprite("UI/lang_zh"));
    EXPECT_EQ(Label("Unknown"), "as set") << "a key missing from the table leaves the label";

    LocalizationManager::GetInstance()->setLang("en");
    // setLang writes the store at once; the labels and pictures follow only when a frame runs.
    EXPECT_EQ(rt::SettingsStore::Get().GetString("lang"), "en");
    EXPECT_EQ(Label("Title"), "宝宝托儿所") << "not before the next frame";
    EXPECT_EQ(Picture(), Sprite("UI/lang_zh"));
    Frames(1);
    EXPECT_EQ(Label("Title"), "Baby\nNursery");
    EXPECT_EQ(Label("Steps"), "one\ntwo\nthree");
    EXPECT_EQ(Picture(), Sprite("UI/lang_en"));
    EXPECT_EQ(rt::E().Find("Canvas/LangBtn")->GetComponent<nursery::LocalizationImage>()->key,
              "en");

    // a label overwritten by someone else is put right again; a picture only on a change
    rt::E().Find("Canvas/Title")->GetComponent<rt::Text>()->text = "x";
    rt::E().Find("Canvas/LangBtn")->GetComponent<rt::Image>()->sprite = Sprite("UI/star");
    Frames(1);
    EXPECT_EQ(Label("Title"), "Baby\nNursery");
    EXPECT_EQ(Picture(), Sprite("UI/star"));

    // A real change of language replaces the star too, so a sprite set from outside lasts only
    // until the next switch.
    LocalizationManager::GetInstance()->setLang("zh");
    Frames(1);
    EXPECT_EQ(Label("Steps"), "一\n二\n三");
    EXPECT_EQ(Picture(), Sprite("UI/lang_zh"));
}

TEST_F(LocalizedPictures, AnotherStoredLanguageReadsEnglishAndLeavesPictures) {
    // "ZH" shows that the language is matched by exact case, and the empty string that a stored
    // but blank value is not turned into a default.
    for (const char* lang : {"fr", "", "ZH"}) {
        SCOPED_TRACE(std::string("stored '") + lang + "'");
        // Each round ends with the manager set to "en". A new manager has to read the next stored
        // value, and a new scene has to bring back the button's first sprite.
        LocalizationManager::ResetInstance();
        rt::E().Reset();
        Open(lang);
        // The stored value is kept as it is, not rewritten to "en"; the English labels come from
        // how the table is read.
        EXPECT_EQ(LocalizationManager::GetInstance()->language, lang);
        EXPECT_EQ(Label("Title"), "Baby\nNursery");
        EXPECT_EQ(Picture(), Sprite("UI/btn_lang")) << "neither picture is chosen";
        // Two more frames show that the picture is not chosen late either.
        Frames(2);
        EXPECT_EQ(Picture(), Sprite("UI/btn_lang"));
        // and a later real language still takes over the picture
        LocalizationManager::GetInstance()->setLang("en");
        Frames(1);
        EXPECT_EQ(Picture(), Sprite("UI/lang_en"));
    }
}

}  // namespace
