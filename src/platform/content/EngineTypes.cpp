#include "platform/content/EngineTypes.h"

#include "platform/content/ComponentFields.h"
#include "platform/rendering/Light.h"
#include "platform/timeline/PlayableDirector.h"
#include "platform/tween/DOTweenAnimation.h"
#include "platform/ui/controls/FillGlobeView.h"
#include "platform/ui/UiContentFields.h"

namespace quillon::platform {

void RegisterEngineTypes() {
    static const bool done = [] {
        RegisterUiContentTypes();
        ComponentFields::Register<PlayableDirector>();
        ComponentFields::Register<Light>();
        ComponentFields::Register<DOTweenAnimation>();
        ComponentFields::Register<FillGlobeView>();
        return true;
    }();
    (void)done;
}

}  // namespace quillon::platform
