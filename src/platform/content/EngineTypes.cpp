#include "platform/content/EngineTypes.h"

#include "platform/content/ComponentFields.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/ui/UiContentFields.h"

namespace quillon::platform {

void RegisterEngineTypes() {
    static const bool done = [] {
        RegisterUiContentTypes();
        ComponentFields::Register<PlayableDirector>();
        return true;
    }();
    (void)done;
}

}  // namespace quillon::platform
