/*
 * Fills the content's list through three builders, then calls Initialize on it.
 */
#include "content/Templates.h"

#include "content/ContentAssistant.h"

void RegisterTemplates(ContentAssistant& content) {
    RegisterBoardTemplates(content);
    RegisterChipTemplates(content);
    RegisterBoosterTemplates(content);
    content.Initialize();
}
