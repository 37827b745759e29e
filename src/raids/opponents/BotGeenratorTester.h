#pragma once

#include <string>

#include "platform/content/Reflection.h"
#include "platform/loop/Routine.h"
#include "platform/object/Behaviour.h"
#include "raids/opponents/Difficulty.h"

namespace quillon {

class BotGeneration;

// Development harness for the opponent settings: 0.1 s after its scene starts it generates
// `cycles` opponents of every difficulty (the difficulty kept) on `slotsCount` empty slots, with
// the BotGeneration on its own object (else the first one loaded), and logs for each difficulty
// how many slots the opponents' barracks took and how much gold they carried, on average.
class BotGeenratorTester : public platform::Behaviour {
    QUILLON_COMPONENT(BotGeenratorTester)

public:
    static void Reflect(platform::Reflection<BotGeenratorTester>& r);

    int slotsCount = 8;
    int cycles = 100;

    // "Difficulty {0}, slots occupation average: {1}, reward average: {2}" over the opponents
    // that could be made (0 and 0 when none could).
    static std::string Report(Difficulty difficulty, float occupationAverage, float rewardAverage);
    // Generates and logs every difficulty at once.
    void RunAll();

    void Start() override;

private:
    platform::Routine RunAfterDelay();
    BotGeneration* Generator() const;
};

}  // namespace quillon
