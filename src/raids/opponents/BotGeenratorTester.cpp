/*
 * Generates batches of opponents for each difficulty and logs how full their barracks are and how
 * much of their first resource they carry, on average. Start launches a short delayed routine that
 * calls RunAll, which finds a generator, builds temporary empty slots for every cycle and passes
 * the averages to Report. Nothing is kept between runs; the log is the only output.
 */
#include "raids/opponents/BotGeenratorTester.h"

#include <memory>
#include <vector>

#include "base/buildings/BarracksOccupierInstance.h"
#include "base/slots/Slot.h"
#include "base/slots/SlotStatus.h"
#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/text/TextFormat.h"
#include "raids/opponents/Bot.h"
#include "raids/opponents/BotGeneration.h"

namespace quillon {

void BotGeenratorTester::Reflect(platform::Reflection<BotGeenratorTester>& r) {
    r.Field("slotsCount", &BotGeenratorTester::slotsCount).Field("cycles", &BotGeenratorTester::cycles);
}

std::string BotGeenratorTester::Report(Difficulty difficulty, float occupationAverage, float rewardAverage) {
    return platform::Format("Difficulty {0}, slots occupation average: {1}, reward average: {2}", ToString(difficulty),
                            occupationAverage, rewardAverage);
}

void BotGeenratorTester::Start() { StartRoutine(RunAfterDelay()); }

platform::Routine BotGeenratorTester::RunAfterDelay() {
    // RunAll therefore starts about a tenth of a second after Start, not within it.
    co_await platform::WaitForSeconds(0.1f);
    RunAll();
}

BotGeneration* BotGeenratorTester::Generator() const {
    // A generator on this object takes precedence over one found elsewhere in the scene.
    if (auto* own = GetGameObject()->GetComponent<BotGeneration>()) return own;
    return platform::FindObjectOfType<BotGeneration>();
}

void BotGeenratorTester::RunAll() {
    BotGeneration* generator = Generator();
    if (!generator) {
        platform::Log::Error(platform::Format(
            "BotGeenratorTester on '{0}': no BotGeneration is loaded, so no opponent is generated. Put one on this "
            "object or in the scene.",
            GetGameObject()->Name()));
        return;
    }
    // Steps through the enum by number, so the values from VeryEasy to Impossible must be
    // consecutive and in that order.
    for (int d = static_cast<int>(Difficulty::VeryEasy); d <= static_cast<int>(Difficulty::Impossible); ++d) {
        const auto difficulty = static_cast<Difficulty>(d);
        int made = 0;
        float occupied = 0;
        float reward = 0;
        for (int cycle = 0; cycle < cycles; ++cycle) {
            // `owned` keeps the slots alive and `slots` lends them to the generator. Both are
            // rebuilt each cycle, so no cycle sees slots used by an earlier one; the raw pointers
            // stay valid while `owned` grows, since it moves only the unique_ptrs.
            std::vector<std::unique_ptr<Slot>> owned;
            std::vector<Slot*> slots;
            for (int i = 0; i < slotsCount; ++i) {
                owned.push_back(Slot::Create(nullptr, nullptr, SlotStatus::AvailableEmpty));
                slots.push_back(owned.back().get());
            }
            std::optional<Bot> bot = generator->GenerateBot(difficulty, slots, false, true);
            // A failed generation is left out of the averages instead of counting as zero.
            if (!bot) continue;
            ++made;
            // Empty places in the list add nothing: three entries with one null count as 2.
            for (const auto& barracks : bot->Barracks) occupied += barracks ? 1.0f : 0.0f;
            if (!bot->AvailableResources.empty()) reward += bot->AvailableResources.front().Amount;
        }
        // If 8 of 10 cycles made a bot and these held 20 barracks, the average is 20 / 8 = 2.5.
        // With none made, the divisor 1 avoids 0 / 0 and both averages are reported as 0.
        const float count = made > 0 ? static_cast<float>(made) : 1.0f;
        platform::Log::Info(Report(difficulty, occupied / count, reward / count));
    }
}

}  // namespace quillon
