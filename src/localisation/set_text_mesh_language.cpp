/*
 * Writes the localised text into a 3D text once, at Start; without a TextMesh it does nothing.
 */
#include "localisation/set_text_mesh_language.h"

#include "localisation/text_loader_manager.h"
#include "platform/core/game_object.h"
#include "platform/render/text_mesh.h"

namespace portolan {

void SetTextMeshLanguage::Start() {
    if (!text) text = gameObject().GetComponent<TextMesh>();
    if (text) text->text = TextLoaderManager::GetText(textId);
}

} // namespace portolan
