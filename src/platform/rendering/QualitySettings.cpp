/*
 * Keeps the current quality level, the level names and a count of level changes. The state is a
 * service of the current engine, and level setters go through Set, which clamps and counts.
 */
#include "platform/rendering/QualitySettings.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/log/Log.h"

namespace quillon::platform {

namespace {

struct QualityState {
    QualityState() = default;
    explicit QualityState(Engine&) {}
    std::vector<std::string> Names = QualitySettings::DefaultNames();
    int Level = QualitySettings::DEFAULT_LEVEL;
    int Changes = 0;
    bool Expensive = false;
};

QualityState& State() {
    if (Engine* e = Engine::Current()) return e->Service<QualityState>();
    // One shared state for calls made with no engine; it is separate from any engine's state.
    static QualityState outside;  // without an engine (tools)
    return outside;
}

void Set(QualityState& s, int level, bool expensive) {
    // Needs at least one name, which SetNames ensures. With six names, level 9 becomes 5 and -1
    // becomes 0.
    const int clamped = std::clamp(level, 0, static_cast<int>(s.Names.size()) - 1);
    // Stepping past either end changes nothing, so the count and the expensive flag still describe
    // the last real change.
    if (clamped == s.Level) return;
    s.Level = clamped;
    s.Expensive = expensive;
    ++s.Changes;
}

}  // namespace

std::vector<std::string> QualitySettings::DefaultNames() {
    return {"Very Low", "Low", "Medium", "High", "Very High", "Ultra"};
}

int QualitySettings::GetQualityLevel() { return State().Level; }

void QualitySettings::SetQualityLevel(int level, bool applyExpensiveChanges) {
    QualityState& s = State();
    if (level < 0 || level >= static_cast<int>(s.Names.size())) {
        // Only warns; Set does the clamping.
        Log::Warning("Quality level " + std::to_string(level) + " is out of range; clamped");
    }
    Set(s, level, applyExpensiveChanges);
}

void QualitySettings::IncreaseLevel(bool applyExpensiveChanges) {
    QualityState& s = State();
    Set(s, s.Level + 1, applyExpensiveChanges);
}

void QualitySettings::DecreaseLevel(bool applyExpensiveChanges) {
    QualityState& s = State();
    Set(s, s.Level - 1, applyExpensiveChanges);
}

std::vector<std::string> QualitySettings::Names() { return State().Names; }
int QualitySettings::LevelCount() { return static_cast<int>(State().Names.size()); }

void QualitySettings::SetNames(std::vector<std::string> names) {
    if (names.empty()) {
        Log::Error("QualitySettings.SetNames: at least one level is needed");
        return;
    }
    QualityState& s = State();
    s.Names = std::move(names);
    // A shorter list can pull the level down: level 5 with three names becomes 2. Changes is not
    // raised here.
    s.Level = std::clamp(s.Level, 0, static_cast<int>(s.Names.size()) - 1);
}

int QualitySettings::ChangeCount() { return State().Changes; }
bool QualitySettings::LastChangeWasExpensive() { return State().Expensive; }

}  // namespace quillon::platform
