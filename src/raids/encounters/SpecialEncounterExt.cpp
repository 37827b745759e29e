/*
 * Picks one encounter type in two stages: the player's MMR selects a table, then a weighted draw
 * selects an entry of that table. GetEncounterType drives both stages through the two helpers and
 * turns every dead end into an exception, so its caller can rely on a valid reference. Nothing is
 * remembered between calls; the types to avoid come in as strings.
 */
#include "raids/encounters/SpecialEncounterExt.h"

#include <algorithm>
#include <stdexcept>

#include "platform/text/TextFormat.h"
#include "raids/encounters/SpecialEncounterType.h"
#include "shared/ExtensionMethods.h"

namespace quillon {

const EncounterTypesByMMR<SpecialEncounterType>* SpecialEncounterExt::GetValueByMMR(
    std::span<const EncounterTypesByMMR<SpecialEncounterType>> tables, int mmr) {
    const EncounterTypesByMMR<SpecialEncounterType>* chosen = nullptr;
    for (const auto& table : tables) {
        // With tables at 0, 100 and 300, an mmr of 100 yields the table at 0 and 101 yields the
        // one at 100. The tables need no sorting, and of two with equal MMR the later wins.
        if (table.MMR < mmr && (!chosen || table.MMR >= chosen->MMR)) chosen = &table;
    }
    return chosen;
}

SpecialEncounterType* SpecialEncounterExt::ChooseRandom(
    std::span<const SpecialEncounterWithWeight<SpecialEncounterType>> entries) {
    if (entries.empty()) return nullptr;
    return ExtensionMethods::ChooseRandom(entries, [](const auto& entry) { return entry.Weight; }).Value;
}

SpecialEncounterType& SpecialEncounterExt::GetEncounterType(const BaseSpecialEncounter& encounter, int mmr,
                                                            std::span<const std::string> typeNamesToIgnore) {
    const auto tables = encounter.PossibleEncounterTypesByMMR();
    if (tables.empty()) throw std::runtime_error("No encounter types assigned to encounter " + encounter.Name);
    // The pointer leads into the local `tables`, so it must not outlive this call; the reference
    // returned at the end is to the type itself, not to a table entry.
    const EncounterTypesByMMR<SpecialEncounterType>* table = tables.size() == 1 ? &tables.front() : GetValueByMMR(tables, mmr);
    if (!table || table->Value().empty()) {
        throw std::runtime_error(platform::Format("No encounter types assigned to mmr {0} in {1}", mmr, encounter.Name));
    }
    const auto& entries = table->Value();
    if (entries.size() == 1) {
        if (!entries.front().Value) throw std::runtime_error("An encounter type of " + encounter.Name + " is not set");
        return *entries.front().Value;
    }
    std::vector<SpecialEncounterWithWeight<SpecialEncounterType>> candidates;
    for (const auto& entry : entries) {
        // Unset entries are dropped here and again in the fallback, so a table of nothing but
        // unset entries leaves no candidates and ends in the exception below.
        if (!entry.Value) continue;
        const std::string key = entry.Value->ToString();
        if (std::find(typeNamesToIgnore.begin(), typeNamesToIgnore.end(), key) == typeNamesToIgnore.end()) {
            candidates.push_back(entry);
        }
    }
    // Every entry repeats the type met last time: draw among all of them.
    if (candidates.empty()) {
        for (const auto& entry : entries) {
            if (entry.Value) candidates.push_back(entry);
        }
    }
    SpecialEncounterType* type = ChooseRandom(candidates);
    if (!type) throw std::runtime_error("No encounter types assigned to encounter " + encounter.Name);
    return *type;
}

}  // namespace quillon
