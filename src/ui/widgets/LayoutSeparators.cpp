/*
 * Adds, removes and moves separator objects as the child list changes. Awake subscribes to the
 * object's notifier, adding one if it is missing, and a notice leads to UpdateSeparators, which
 * works out how many separators are needed and puts them in place. Separators are children too, so
 * _separators is what tells how many of the children are real.
 */
#include "ui/widgets/LayoutSeparators.h"

#include <algorithm>

#include "platform/ui/ChildrenChangedNotifier.h"

namespace quillon {

void LayoutSeparators::Reflect(platform::Reflection<LayoutSeparators>& r) {
    r.Field("_separatorPrefab", &LayoutSeparators::_separatorPrefab);
}

void LayoutSeparators::Awake() {
    platform::GameObject* go = GetGameObject();
    auto* notifier = go->GetComponent<platform::ChildrenChangedNotifier>();
    if (!notifier) notifier = go->AddComponent<platform::ChildrenChangedNotifier>();
    childrenChanged_ = notifier->ChildrenChanged.Subscribe([this] { OnChildrenChanged(); });
    Disposables().Add(childrenChanged_);
}

void LayoutSeparators::OnChildrenChanged() {
    // The update itself changes the children; the flag drops notices raised meanwhile, which would
    // otherwise start the update again from inside itself.
    if (_updatingSeparatos) return;
    _updatingSeparatos = true;
    UpdateSeparators();
    _updatingSeparatos = false;
}

void LayoutSeparators::UpdateSeparators() {
    if (!_separatorPrefab) return;
    // Separators destroyed elsewhere must leave the list first, as its size is subtracted from the
    // child count below.
    std::erase_if(_separators, [](const platform::Ref<platform::GameObject>& separator) { return !separator.Get(); });
    platform::GameObject* self = GetGameObject();
    const int real = static_cast<int>(self->Children().size()) - static_cast<int>(_separators.size());
    // With 4 children of which 1 is a separator, 3 are real and 2 separators are wanted; with no
    // children, max(-1, 0) gives 0.
    const std::size_t wanted = static_cast<std::size_t>(std::max(real - 1, 0));
    while (_separators.size() < wanted) {
        _separators.emplace_back(platform::Instantiate(*_separatorPrefab, self->GetTransform()));
    }
    while (_separators.size() > wanted) {
        platform::DestroyImmediate(_separators.front().Get());
        _separators.erase(_separators.begin());
    }
    // Working upwards, index 2 * i + 1 puts the separators at 1, 3, 5 and leaves the real children
    // at 0, 2, 4.
    for (std::size_t i = 0; i < _separators.size(); ++i) {
        if (platform::GameObject* separator = _separators[i].Get()) {
            separator->GetTransform()->SetSiblingIndex(static_cast<int>(2 * i + 1));
        }
    }
}

}  // namespace quillon
