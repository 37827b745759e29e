/*
 * Builds the carousel's pages and tabs from _panels and translates between page indexes, PanelData
 * and Panel instances. The carousel control reports indexes, which PanelAt turns into pages for
 * the selected and centred properties; tab clicks travel the other way, through IndexOf and
 * MoveToPanel to the control. The lookups by data and the property getters run Init first, so
 * other components may call them before this one's Awake.
 */
#include "ui/carousel/PanelGroup.h"

#include "platform/content/Template.h"
#include "platform/log/Log.h"
#include "ui/carousel/Panel.h"
#include "ui/carousel/PanelData.h"
#include "ui/carousel/PanelShortcutButton.h"

namespace quillon {

void PanelGroup::Reflect(platform::Reflection<PanelGroup>& r) {
    r.Field("_startingPanel", &PanelGroup::_startingPanel)
        .Field("_panels", &PanelGroup::_panels)
        .Field("_scrollSnap", &PanelGroup::_scrollSnap)
        .Field("_panelContainer", &PanelGroup::_panelContainer)
        .Field("_shortcutsContainer", &PanelGroup::_shortcutsContainer);
}

// A copy takes the settings alone: it starts uninitialized and makes pages and tabs of its own.
PanelGroup::PanelGroup(const PanelGroup& other)
    : Behaviour(other),
      _startingPanel(other._startingPanel),
      _panels(other._panels),
      _scrollSnap(other._scrollSnap),
      _panelContainer(other._panelContainer),
      _shortcutsContainer(other._shortcutsContainer) {}

void PanelGroup::Awake() { Init(); }

Panel* PanelGroup::PanelAt(int index) const {
    // Index -1 gives null, which lets InstanceOf pass on a failed IndexOf unchecked.
    if (index < 0 || static_cast<std::size_t>(index) >= _panelsInstances.size()) return nullptr;
    return _panelsInstances[static_cast<std::size_t>(index)].Get();
}

void PanelGroup::Init() {
    if (_initialized) return;
    // Set before the work starts, because Init is re-entered during it: each page's Initialize
    // asks for SelectedPanel, and the end of Init calls IndexOf and MoveToPanel. Set later, those
    // calls would recurse.
    _initialized = true;
    platform::PageCarousel* carousel = _scrollSnap.Get();

    // Observables first: pages subscribe to them when they are made.
    platform::Observable<Panel*> selected = carousel ? carousel->OnPageSelected.AsObservable().Select(
                                                           [this](int index) { return PanelAt(index); })
                                                     : platform::Observable<Panel*>::Never();
    // The filter reads the property it feeds, dropping indexes without a page and repeats: reports
    // of 1, 1, 2 publish the page at 1 once, then the page at 2.
    selectedPanel_ = std::make_unique<platform::ReadOnlyReactiveProperty<Panel*>>(
        selected.Where([this](Panel* panel) { return panel && panel != selectedPanel_->Value(); }));
    // The second number of the reported pair is taken as the index of the centred page.
    platform::Observable<Panel*> centered =
        carousel ? carousel->OnPageCentered.AsObservable().Select([this](const std::tuple<int, int>& pages) {
            return PanelAt(std::get<1>(pages));
        })
                 : platform::Observable<Panel*>::Never();
    centeredPanel_ = std::make_unique<platform::ReadOnlyReactiveProperty<Panel*>>(
        centered.Where([this](Panel* panel) { return panel && panel != centeredPanel_->Value(); }));

    // Pages.
    platform::GameObject* container = _panelContainer.Get();
    for (PanelData* data : _panels) {
        // Entries left out take no index: with a broken second entry of three, the third page gets
        // index 1, not 2. Indexes therefore count _panelsInstances, not _panels.
        if (!data || !data->PanelPrefab) {
            platform::Log::Error("A page of the carousel '" + GetGameObject()->Name() +
                                 "' has no PanelData or no PanelPrefab; it is left out. Check its _panels.");
            continue;
        }
        platform::GameObject* page = platform::Instantiate(*data->PanelPrefab, container ? container->GetTransform() : nullptr);
        Panel* panel = page ? page->GetComponent<Panel>() : nullptr;
        if (!panel) {
            platform::Log::Error("The page template of '" + data->PanelName + "' has no Panel on its root; it is left out.");
            if (page) platform::Destroy(page);
            continue;
        }
        page->SetName(data->PanelName);
        // Listed before Initialize, so IndexOf already finds the page if anything asks during it.
        _panelsInstances.emplace_back(panel);
        panel->Initialize(this, data);
    }
    // Puts the pages' sibling order in line with their list order, by which PanelAt reads the
    // control's indexes.
    for (std::size_t i = 0; i < _panelsInstances.size(); ++i) {
        if (Panel* panel = _panelsInstances[i].Get()) panel->GetTransform()->SetSiblingIndex(static_cast<int>(i));
    }

    // Tabs.
    platform::GameObject* shortcuts = _shortcutsContainer.Get();
    for (const auto& entry : _panelsInstances) {
        Panel* panel = entry.Get();
        if (!panel || !panel->Data()->ShortcutButtonPrefab) continue;
        auto* tab = platform::InstantiateAs<PanelShortcutButton>(*panel->Data()->ShortcutButtonPrefab,
                                                                 shortcuts ? shortcuts->GetTransform() : nullptr);
        if (!tab) continue;
        _shortcutInstances.emplace_back(tab);
        tab->PopulateInstance(panel);
        PanelData* data = panel->Data();
        // The click captures the data and looks up the index when it happens. A PanelData listed
        // twice leads to its first page.
        subscriptions_.Add(tab->OnClick().Subscribe([this, data] { MoveToPanel(IndexOf(data)); }));
    }

    const int start = IndexOf(_startingPanel);
    // A starting panel that is not found gives -1: the control then starts at page 0, and the
    // MoveToPanel call below does nothing.
    if (carousel) carousel->StartingPage = start < 0 ? 0 : start;
    MoveToPanel(start);
}

int PanelGroup::IndexOf(const PanelData* data) {
    Init();
    for (std::size_t i = 0; i < _panelsInstances.size(); ++i) {
        if (Panel* panel = _panelsInstances[i].Get(); panel && panel->Data() == data) return static_cast<int>(i);
    }
    return -1;
}

Panel* PanelGroup::InstanceOf(const PanelData* data) { return PanelAt(IndexOf(data)); }

void PanelGroup::MoveToPanel(int index) {
    Init();
    if (index < 0) return;
    if (platform::PageCarousel* carousel = _scrollSnap.Get()) carousel->GoToPage(index);
}

void PanelGroup::MoveToPanel(Panel* panel) {
    Init();
    for (std::size_t i = 0; i < _panelsInstances.size(); ++i) {
        if (_panelsInstances[i].Get() == panel) {
            MoveToPanel(static_cast<int>(i));
            return;
        }
    }
}

const platform::IReadOnlyReactiveProperty<Panel*>& PanelGroup::SelectedPanel() {
    Init();
    return *selectedPanel_;
}

const platform::IReadOnlyReactiveProperty<Panel*>& PanelGroup::CenteredPanel() {
    Init();
    return *centeredPanel_;
}

std::vector<Panel*> PanelGroup::Panels() {
    Init();
    std::vector<Panel*> out;
    // Entries keep their positions, so a page that no longer resolves appears as null.
    for (const auto& panel : _panelsInstances) out.push_back(panel.Get());
    return out;
}

// Does not run Init, so the result is empty until something else has.
std::vector<PanelShortcutButton*> PanelGroup::Shortcuts() const {
    std::vector<PanelShortcutButton*> out;
    for (const auto& tab : _shortcutInstances) out.push_back(tab.Get());
    return out;
}

void PanelGroup::OnDestroy() {
    subscriptions_.Clear();
    for (const auto& panel : _panelsInstances) {
        if (Panel* page = panel.Get()) platform::Destroy(page);
    }
}

}  // namespace quillon
