#pragma once

#include <memory>
#include <vector>

#include "platform/content/Reflection.h"
#include "platform/object/Behaviour.h"
#include "platform/object/GameObject.h"
#include "platform/object/Ref.h"
#include "platform/reactive/Disposable.h"
#include "platform/reactive/ReactiveProperty.h"
#include "platform/ui/controls/PageCarousel.h"

namespace quillon {

class Panel;
class PanelData;
class PanelShortcutButton;

// The base screen's carousel of pages with a row of shortcut tabs. Pages are made from _panels in
// order on first use; SelectedPanel and CenteredPanel hold no page and publish nothing until the
// carousel control first reports one, and then publish changes only.
class PanelGroup : public platform::Behaviour {
    QUILLON_COMPONENT(PanelGroup)

public:
    static void Reflect(platform::Reflection<PanelGroup>& r);

    PanelGroup() = default;
    PanelGroup(const PanelGroup& other);

    PanelData* _startingPanel = nullptr;
    std::vector<PanelData*> _panels;
    platform::Ref<platform::PageCarousel> _scrollSnap;
    platform::Ref<platform::GameObject> _panelContainer;
    platform::Ref<platform::GameObject> _shortcutsContainer;

    // Idempotent: observables, pages, tabs, then the starting page.
    void Init();
    int IndexOf(const PanelData* data);
    Panel* InstanceOf(const PanelData* data);
    void MoveToPanel(int index);
    void MoveToPanel(Panel* panel);
    void MoveToPanel(const PanelData* data) { MoveToPanel(IndexOf(data)); }

    const platform::IReadOnlyReactiveProperty<Panel*>& SelectedPanel();
    const platform::IReadOnlyReactiveProperty<Panel*>& CenteredPanel();
    std::vector<Panel*> Panels();
    std::vector<PanelShortcutButton*> Shortcuts() const;

    void Awake() override;
    void OnDestroy() override;

private:
    Panel* PanelAt(int index) const;

    std::vector<platform::Ref<Panel>> _panelsInstances;
    std::vector<platform::Ref<PanelShortcutButton>> _shortcutInstances;
    std::unique_ptr<platform::ReadOnlyReactiveProperty<Panel*>> selectedPanel_;
    std::unique_ptr<platform::ReadOnlyReactiveProperty<Panel*>> centeredPanel_;
    platform::CompositeDisposable subscriptions_;
    bool _initialized = false;
};

}  // namespace quillon
