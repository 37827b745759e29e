/*
 * Registers a light's fields for reflection and keeps the enabled lights in a list held as a
 * service of the current engine. OnEnable adds to it, and OnDisable and the destructor remove.
 */
#include "platform/rendering/Light.h"

#include <algorithm>

#include "platform/loop/Engine.h"

namespace quillon::platform {

QUILLON_ENUM_NAMES(LightType, Spot, Directional, Point)

namespace {

// The enabled lights of one engine, in the order they were enabled.
struct LightList {
    explicit LightList(Engine&) {}
    std::vector<Light*> Lights;
};

LightList* Lights(bool make) {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    return make ? &e->Service<LightList>() : e->FindService<LightList>();
}

const std::vector<Light*> NO_LIGHTS;

}  // namespace

void Light::Reflect(Reflection<Light>& r) {
    r.Field("Type", &Light::Type)
        .Field("Color", &Light::Color)
        .Field("Intensity", &Light::Intensity)
        .Field("Range", &Light::Range)
        .Field("SpotAngle", &Light::SpotAngle)
        .Field("CullingMask", &Light::CullingMask);
}

// The list holds raw pointers; erasing a light that is already out does nothing.
Light::~Light() {
    if (auto* list = Lights(false)) std::erase(list->Lights, this);
}

void Light::OnEnable() {
    if (auto* list = Lights(true)) list->Lights.push_back(this);
}

void Light::OnDisable() {
    if (auto* list = Lights(false)) std::erase(list->Lights, this);
}

// Returns the live list, which changes as lights are enabled or disabled, or a shared empty one.
const std::vector<Light*>& Light::AllLights() {
    auto* list = Lights(false);
    return list ? list->Lights : NO_LIGHTS;
}

}  // namespace quillon::platform
