/*
 * Takes a base block from creation to disposal. The slots are made first, without views; once the
 * block's scene has loaded, its slot views and spawn points are found and bound. View i goes to
 * slot i, so both counts must agree. The shared flag alive_ tells a load callback or a waiting
 * Dispose task whether the block still exists.
 */
#include "base/slots/DungeonBlockInstance.h"

#include "base/buildings/SlotOccupierInstance.h"
#include "base/slots/SlotView.h"
#include "combat/world/Position.h"
#include "platform/log/Log.h"
#include "platform/math/Random.h"
#include "platform/rendering/Renderer.h"
#include "platform/scene/SceneManager.h"
#include "shared/ExtensionMethods.h"
#include "shared/SceneExtensionMethods.h"

namespace quillon {

using platform::SceneManager;

std::unique_ptr<DungeonBlockInstance> DungeonBlockInstance::Create(DungeonBlockModel* model) {
    std::unique_ptr<DungeonBlockInstance> block(new DungeonBlockInstance());
    block->model_ = model;
    if (!model) {
        platform::Log::Error("A base block was made without a block definition; it has no slots. Give the block model.");
        // Without a model the caller still gets a block, just one with no slots, and not null.
        return block;
    }
    block->slots_.reserve(model->NumberOfSlots);
    for (std::uint32_t i = 0; i < model->NumberOfSlots; ++i) {
        // Identities come from a counter shared by all slots: if the first block takes 1 to 6, a
        // second one starts at 7.
        block->slots_.push_back(Slot::Create(nullptr, nullptr, SlotStatus::Locked));
    }
    return block;
}

DungeonBlockInstance::~DungeonBlockInstance() {
    *alive_ = false;
    if (loadHandler_) loadHandler_->Dispose();
    ClearAllSlots();
}

std::string DungeonBlockInstance::ScenePath() const {
    if (!model_) return {};
    const std::string& path = model_->ScenePath;
    // "Base/PlayerBase" becomes "scenes/Base/PlayerBase"; a path that already has the prefix is
    // returned unchanged.
    if (path.rfind("scenes/", 0) == 0) return path;
    return "scenes/" + path;
}

// The pointers are borrowed from slots_ and dangle once Dispose or the destructor has destroyed
// the slots.
std::vector<Slot*> DungeonBlockInstance::LockedSlots() const {
    std::vector<Slot*> out;
    for (const auto& slot : slots_) {
        if (slot->Status() == SlotStatus::Locked) out.push_back(slot.get());
    }
    return out;
}

std::vector<Position*> DungeonBlockInstance::PlayerSpawnPoints() const {
    std::vector<Position*> out;
    out.reserve(spawnPoints_.size());
    for (const auto& point : spawnPoints_) {
        // References whose object is gone are left out, so the result can be shorter than the
        // stored list.
        if (point) out.push_back(point.Get());
    }
    return out;
}

void DungeonBlockInstance::OpenRandomSlot() {
    const std::vector<Slot*> locked = LockedSlots();
    if (locked.empty()) {
        platform::Log::Warning("Could not unlock a random slot since all slots are unlocked.");
        return;
    }
    const int index = platform::Random::Range(0, static_cast<int>(locked.size()) - 1);
    locked[static_cast<std::size_t>(index)]->Open();
}

std::pair<platform::AsyncOperationPtr, platform::Scene> DungeonBlockInstance::Load() {
    const std::string path = ScenePath();
    platform::AsyncOperationPtr operation = SceneManager::LoadSceneAsync(path, platform::LoadSceneMode::Additive);
    if (operation) {
        // Drops the handler of an earlier load, so that only the latest one binds the views.
        if (loadHandler_) loadHandler_->Dispose();
        std::weak_ptr<bool> alive = alive_;
        loadHandler_ = operation->OnCompleted([this, alive](platform::AsyncOperation&) {
            // The callback may run after the block is destroyed. It then finds the flag gone or
            // false and does not touch `this`.
            if (auto flag = alive.lock(); flag && *flag) SceneLoaded();
        });
    }
    return {operation, SceneManager::GetSceneByPath(path)};
}

std::pair<platform::AsyncOperationPtr, platform::Scene> DungeonBlockInstance::Unload() {
    // Cleared at once, so IsLoaded() is already false while the scene is still unloading.
    loaded_ = false;
    const platform::Scene scene = SceneManager::GetSceneByPath(ScenePath());
    // The operation is null when the scene is not loaded; callers must check it before waiting, as
    // Dispose does.
    return {scene.IsLoaded() ? SceneManager::UnloadSceneAsync(scene) : nullptr, scene};
}

void DungeonBlockInstance::SceneLoaded() {
    loaded_ = true;
    if (loadHandler_) loadHandler_->Dispose();
    loadHandler_.reset();
    const platform::Scene scene = SceneManager::GetSceneByPath(ScenePath());

    if (!model_->MaterialVariance.empty()) {
        if (auto ground = SceneExtensionMethods::FindAllGameObjectsWithLayer(scene, "Ground")) {
            // Picked once outside the loop, so all ground objects of this load get the same
            // material.
            const auto material = ExtensionMethods::ChooseRandom(model_->MaterialVariance);
            for (platform::GameObject* object : *ground) {
                if (auto* renderer = object->GetComponent<platform::Renderer>()) renderer->SetMaterial(material);
            }
        }
    }

    const auto views = SceneExtensionMethods::FindAllGameObjectsOfType<SlotView>(scene);
    if (!views) return;
    // Pairing is by index, so a mismatch binds nothing: 5 views for 6 slots leave all 6 without a
    // new view.
    if (views->size() != slots_.size()) {
        platform::Log::Error("The number of slot views in Dungeon (" + scene.Name() +
                             ") do not match the number of slots associated with the DungeonBlockModel (" +
                             model_->ObjectName() + "). Please assign the correct numnber to NumberOfSlots.");
        return;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        // The slot draws its current status on the new view, so a slot opened before the scene was
        // loaded shows as open.
        slots_[i]->AssignNewView((*views)[i]);
        if (const auto& building = slots_[i]->Occupier()) building->View();
    }
    spawnPoints_.clear();
    if (const auto points = SceneExtensionMethods::FindAllGameObjectsOfType<Position>(scene)) {
        for (Position* point : *points) spawnPoints_.emplace_back(point);
    }
}

platform::Task<void> DungeonBlockInstance::Dispose() {
    // The task's own copy of the flag stays readable even if the block is destroyed during a wait.
    std::shared_ptr<bool> alive = alive_;
    if (loaded_) {
        auto [operation, scene] = Unload();
        while (operation && !operation->IsDone()) {
            co_await platform::WaitForNextFrame{};
            // After each wait the members may be gone. The destructor has then already disposed of
            // the buildings, so nothing is left to do.
            if (!*alive) co_return;
        }
    }
    // Destroying a slot only lets go of its building and does not dispose of it, so this must come
    // before the slots are cleared.
    ClearAllSlots();
    slots_.clear();
}

void DungeonBlockInstance::ClearAllSlots() {
    for (const auto& slot : slots_) {
        // The slot empties itself when its building is removed; keep the building alive meanwhile.
        if (std::shared_ptr<SlotOccupierInstance> building = slot->Occupier()) building->Dispose();
    }
}

}  // namespace quillon
