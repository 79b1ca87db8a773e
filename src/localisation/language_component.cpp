/*
 * Fills the text widget once, on Awake; a later language change is not picked up here.
 */
#include "localisation/language_component.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace portolan {

void LanguageComponent::Awake() {
    if (Text* text = gameObject().GetComponent<Text>()) text->SetText(TextLoaderManager::GetText(textId));
}

} // namespace portolan
