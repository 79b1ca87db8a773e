// Texts that fill themselves: an interface text when its object is created, a 3D text when it starts.
#include "localisation/language_component.h"
#include "localisation/localisation_fixture.h"
#include "localisation/set_text_mesh_language.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/render/text_mesh.h"
#include "platform/ui/text.h"

using namespace portolan;
using namespace portolan::testing;

class LanguageComponentsTest : public LocalisationTest {
protected:
    void SetUp() override {
        // The base set-up clears the rows and selects English, so it has to run before the table
        // is loaded and Italian chosen.
        LocalisationTest::SetUp();
        ASSERT_TRUE(LanguageXMLManager::LoadFromText(
            R"(<T><R StringID="Settings" EN="Settings" IT="Impostazioni"/><R StringID="Map" EN="Map" IT="Mappa"/></T>)",
            "test"));
        TextLoaderManager::SetCurrentLanguage(SuportedLanguages::IT);
    }
};

TEST_F(LanguageComponentsTest, AnInterfaceTextIsFilledWhenItsTemplateIsBuilt) {
    // The id is assigned after AddComponent has returned, yet the title must show that id's text.
    // The fill therefore has to wait until the whole template function has run.
    Resources::RegisterTemplate("Test/Title", [](GameObject& go) {
        go.AddComponent<Text>()->SetText("placeholder");
        go.AddComponent<LanguageComponent>()->textId = TextIds::Settings;
    });
    GameObject* title = Resources::Instantiate("Test/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->GetComponent<Text>()->text(), "IMPOSTAZIONI");

    // A later language change does not touch texts already shown.
    TextLoaderManager::SetCurrentLanguage(SuportedLanguages::EN);
    Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(title->GetComponent<Text>()->text(), "IMPOSTAZIONI");
    // A new instance reads the language current at its own creation, hence English here while the
    // first title stays Italian.
    EXPECT_EQ(Resources::Instantiate("Test/Title")->GetComponent<Text>()->text(), "SETTINGS");
}

// On an object that already exists the fill happens inside AddComponent, with the default id and
// without a frame being run. The placeholder must be overwritten even though the lookup finds
// nothing.
TEST_F(LanguageComponentsTest, AnIdWithoutATextLeavesTheWidgetEmpty) {
    GameObject* go = GameObject::Create("Label");
    Text* text = go->AddComponent<Text>();
    text->SetText("placeholder");
    go->AddComponent<LanguageComponent>(); // About: no row in this table
    EXPECT_EQ(text->text(), "");
}

TEST_F(LanguageComponentsTest, A3DTextIsFilledWhenItStarts) {
    GameObject* sign = GameObject::Create("Sign");
    TextMesh* mesh = sign->AddComponent<TextMesh>();
    auto* language = sign->AddComponent<SetTextMeshLanguage>();
    // Setting the id after AddComponent is early enough here, since the text is not looked up
    // before the first frame.
    language->textId = TextIds::Map;
    EXPECT_EQ(mesh->text, "") << "not before its first frame";
    Engine::RunFrame(1.0f / 60.0f);
    EXPECT_EQ(mesh->text, "MAPPA");
}
