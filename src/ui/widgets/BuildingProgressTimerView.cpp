/*
 * Shows a construction countdown by recomputing the text and the bar from a stored BuildStatus at
 * every Update. Create is the way in: it stores the status, fills the widgets without waiting for
 * the first Update, then turns and places the view. A view without a status leaves its time and
 * bar untouched, and Start logs an error for it.
 */
#include "ui/widgets/BuildingProgressTimerView.h"

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"

namespace quillon {

void BuildingProgressTimerView::Reflect(platform::Reflection<BuildingProgressTimerView>& r) {
    r.Field("Name", &BuildingProgressTimerView::Name)
        .Field("Time", &BuildingProgressTimerView::Time)
        .Field("Progress", &BuildingProgressTimerView::Progress)
        .Field("Offset", &BuildingProgressTimerView::Offset);
}

BuildingProgressTimerView* BuildingProgressTimerView::Create(const platform::Template& prefab,
                                                             platform::Transform* parent, platform::Quaternion rotation,
                                                             const std::string& name, const BuildStatus& status) {
    auto* view = platform::InstantiateAs<BuildingProgressTimerView>(prefab, parent);
    if (!view) return nullptr;
    view->_status = status;
    if (platform::TextLabel* label = view->Name.Get()) label->SetText(name);
    view->Refresh();
    platform::Transform* t = view->GetTransform();
    t->SetRotation(rotation);
    // Rotating Offset first makes the shift follow the view's own axes: with (0, 2, 0) and a
    // quarter turn about z, the view moves 2 sideways instead of up.
    t->SetPosition(t->Position() + rotation * view->Offset);
    return view;
}

std::string BuildingProgressTimerView::RemainingText(platform::TimeSpan remaining) {
    const std::string hours = remaining.Hours() > 0 ? std::to_string(remaining.Hours()) + "h" : std::string();
    const std::string minutes = remaining.Minutes() > 0 ? std::to_string(remaining.Minutes()) + "m" : std::string();
    // Both spaces are added even when a part is empty: 45 seconds alone gives two spaces and then
    // "45s".
    return hours + " " + minutes + " " + std::to_string(remaining.Seconds()) + "s";
}

void BuildingProgressTimerView::Start() {
    if (!_status) {
        platform::Log::Error("You've instatiated or placed a BuildingProgressTimerView without using the Create() method.");
    }
}

void BuildingProgressTimerView::Update() { Refresh(); }

void BuildingProgressTimerView::Refresh() {
    if (!_status) return;
    if (platform::TextLabel* label = Time.Get()) label->SetText(RemainingText(_status->Remaining()));
    if (platform::Slider* slider = Progress.Get()) {
        const double total = _status->BuildTime.TotalSeconds();
        // A build time of zero would divide by zero, so the bar shows full instead; otherwise 30
        // seconds elapsed of 120 gives 0.25.
        slider->SetValue(total > 0.0 ? static_cast<float>(_status->Elapsed().TotalSeconds() / total) : 1.0f);
    }
}

void BuildingProgressTimerView::Dispose() { platform::Destroy(GetGameObject()); }

}  // namespace quillon
