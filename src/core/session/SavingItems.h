#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "core/session/SavedTime.h"
#include "platform/storage/Json.h"
#include "platform/time/TimeSpan.h"

namespace quillon {

// The save record, stored as one indented JSON text under "Quillon". Members are written in
// declaration order under their own names; a member missing from a stored text keeps the value of
// a new record, and members the record lacks are ignored.
struct SavingItems {
    static constexpr const char* KEY = "Quillon";

    // One saved building: model object name, slot index, level, its own upgrade counts by
    // identity, construction progress and mining progress ("Item1" to "Item6").
    using OccupierStatus =
        std::tuple<std::string, int, int, platform::OrderedMap<std::string, int>, platform::TimeSpan, platform::TimeSpan>;

    // The application's version at save time; never read back.
    std::string Version;
    bool NewUser = true;
    // The first avatar's character name; empty without one.
    std::string Avatar;
    // Resource Name -> amount truncated toward zero, in the economy's order.
    platform::OrderedMap<std::string, int> Resources;
    std::vector<OccupierStatus> OccuipersStatus;
    // Permanent upgrade identity -> times taken.
    platform::OrderedMap<std::string, int> Upgrades;
    SavedTime LastLogin = SavedTime::Now();

    std::string ToJson() const;
    // The record in the text, or nullopt with `error` saying what is wrong.
    static std::optional<SavingItems> FromJson(std::string_view text, std::string* error = nullptr);

    QUILLON_JSON_FIELDS(SavingItems, Version, NewUser, Avatar, Resources, OccuipersStatus, Upgrades, LastLogin)
};

}  // namespace quillon
