#pragma once

#include <vector>

#include "platform/content/Reflection.h"
#include "platform/content/Template.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"

namespace quillon {

// Keeps one separator between each two neighbouring children of its object, whenever the
// children change: real, separator, real, separator, ...
class LayoutSeparators : public platform::Behaviour {
    QUILLON_COMPONENT(LayoutSeparators)

public:
    static void Reflect(platform::Reflection<LayoutSeparators>& r);

    LayoutSeparators() { _separators.reserve(5); }
    LayoutSeparators(const LayoutSeparators& other) : Behaviour(other), _separatorPrefab(other._separatorPrefab) {
        _separators.reserve(5);
    }

    platform::Template* _separatorPrefab = nullptr;

    void Awake() override;
    // Brings the separators in line with the children now.
    void UpdateSeparators();
    const std::vector<platform::Ref<platform::GameObject>>& Separators() const { return _separators; }

private:
    void OnChildrenChanged();

    std::vector<platform::Ref<platform::GameObject>> _separators;
    bool _updatingSeparatos = false;
    platform::DisposablePtr childrenChanged_;
};

}  // namespace quillon
