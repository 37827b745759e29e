/*
 * Answers questions about the current time and local offset from one process-wide state: a source,
 * a shift and an optional offset override. Reads copy that state under its mutex and then compute
 * from the copy, so a single read never mixes old and new settings, and the source is queried
 * after the lock is released. The shift is applied to the source's UTC time first, and the offset
 * is then looked up at the shifted instant. A manual source has its own mutex, and a scoped guard
 * swaps such a source in and later restores the three settings.
 */
#include "platform/time/Clock.h"

#include <chrono>
#include <ctime>
#include <utility>

namespace quillon::platform {

namespace {

struct ClockState {
    std::mutex mutex;
    std::shared_ptr<IClock> source = std::make_shared<SystemClock>();
    TimeSpan shift;
    std::optional<TimeSpan> offsetOverride;
};

// The function-local static is built on first use, so code running during static initialization
// can already ask for the time.
ClockState& State() {
    static ClockState state;
    return state;
}

struct Snapshot {
    std::shared_ptr<IClock> source;
    TimeSpan shift;
    std::optional<TimeSpan> offsetOverride;
};

// The copied shared_ptr keeps the source alive for the reader even if SetSource replaces it
// meanwhile.
Snapshot Take() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.source, state.shift, state.offsetOverride};
}

TimeSpan OffsetAt(const Snapshot& snapshot, DateTime utc) {
    return snapshot.offsetOverride ? *snapshot.offsetOverride : snapshot.source->LocalOffsetAt(utc);
}

DateTime ShiftedNow(const Snapshot& snapshot) {
    const DateTime now = snapshot.source->UtcNow();
    // The kind is forced to Utc whatever the source returned. Add throws std::out_of_range if the
    // shift leaves the valid range; it does not clamp.
    return DateTime::SpecifyKind(now, DateTimeKind::Utc).Add(snapshot.shift);
}

// Saturates at the range ends because the DateTime constructor throws outside them, which an
// offset could cause near either end.
DateTime ClampedUtc(std::int64_t ticks) {
    return DateTime(ticks < DateTime::MIN_TICKS ? DateTime::MIN_TICKS : ticks > DateTime::MAX_TICKS ? DateTime::MAX_TICKS : ticks,
                    DateTimeKind::Utc);
}

// The UTC instant of a local wall-clock reading.
DateTime LocalToUtc(const Snapshot& snapshot, std::int64_t localTicks, TimeSpan offsetGuess) {
    // The guess only locates the instant at which to look up the real offset. If it is now +2h but
    // midnight fell before the change from +1h, local 00:00 minus 2h is 22:00 UTC, the offset
    // there is +1h, and the result is 23:00 UTC.
    const TimeSpan offset = OffsetAt(snapshot, ClampedUtc(localTicks - offsetGuess.Ticks()));
    return ClampedUtc(localTicks - offset.Ticks());
}

}  // namespace

DateTime SystemClock::UtcNow() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // The ratio gives 100-nanosecond units, the same as DateTime ticks, so the count can be added
    // to the epoch directly.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime(DateTime::UNIX_EPOCH_TICKS + ticks.count(), DateTimeKind::Utc);
}

TimeSpan SystemClock::LocalOffsetAt(DateTime utc) {
    const std::int64_t seconds = (utc.Ticks() - DateTime::UNIX_EPOCH_TICKS) / TimeSpan::TICKS_PER_SECOND;
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm local{};
    // When the conversion fails, local time falls back to UTC. On success tm_gmtoff holds seconds
    // east of UTC, daylight saving included.
    if (localtime_r(&time, &local) == nullptr) return TimeSpan();
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TICKS_PER_SECOND);
}

ManualClock::ManualClock(DateTime utcNow, TimeSpan localOffset)
    : utcNow_(DateTime::SpecifyKind(utcNow, DateTimeKind::Utc)), localOffset_(localOffset) {}

DateTime ManualClock::UtcNow() {
    std::lock_guard lock(mutex_);
    return utcNow_;
}

TimeSpan ManualClock::LocalOffsetAt(DateTime) {
    std::lock_guard lock(mutex_);
    return localOffset_;
}

void ManualClock::SetUtcNow(DateTime utcNow) {
    std::lock_guard lock(mutex_);
    utcNow_ = DateTime::SpecifyKind(utcNow, DateTimeKind::Utc);
}

void ManualClock::SetLocalNow(DateTime localNow) {
    std::lock_guard lock(mutex_);
    // Reads localOffset_ directly, since calling LocalOffsetAt here would lock the non-recursive
    // mutex twice. With an offset of +2h, a local 09:00 is stored as 07:00 UTC.
    utcNow_ = DateTime(localNow.Ticks() - localOffset_.Ticks(), DateTimeKind::Utc);
}

void ManualClock::Advance(TimeSpan span) {
    std::lock_guard lock(mutex_);
    utcNow_ = utcNow_.Add(span);
}

// The UTC instant stays put, so the local reading moves by the difference between the offsets.
void ManualClock::SetLocalOffset(TimeSpan offset) {
    std::lock_guard lock(mutex_);
    localOffset_ = offset;
}

DateTime Clock::UtcNow() { return ShiftedNow(Take()); }

DateTime Clock::Now() {
    const Snapshot snapshot = Take();
    const DateTime utc = ShiftedNow(snapshot);
    // At 23:30 UTC with an offset of +2h this gives 01:30 of the next day, kind Local.
    return DateTime::SpecifyKind(ClampedUtc(utc.Ticks() + OffsetAt(snapshot, utc).Ticks()), DateTimeKind::Local);
}

TimeSpan Clock::LocalOffset() {
    const Snapshot snapshot = Take();
    return OffsetAt(snapshot, ShiftedNow(snapshot));
}

// The shift is not applied to the given instant; only the source and the override matter here.
TimeSpan Clock::LocalOffsetAt(DateTime utc) { return OffsetAt(Take(), utc); }

DateTime Clock::TodayLocalMidnightUtc() {
    const Snapshot snapshot = Take();
    const DateTime utc = ShiftedNow(snapshot);
    const TimeSpan offset = OffsetAt(snapshot, utc);
    const std::int64_t local = utc.Ticks() + offset.Ticks();
    // Cutting off the part-day must happen on local ticks. At 23:30 UTC with +2h, local time is
    // 01:30 of the next day, its midnight is 00:00, and the result is 22:00 UTC.
    return LocalToUtc(snapshot, local - local % TimeSpan::TICKS_PER_DAY, offset);
}

DateTime Clock::TomorrowLocalMidnightUtc() {
    const Snapshot snapshot = Take();
    const DateTime utc = ShiftedNow(snapshot);
    const TimeSpan offset = OffsetAt(snapshot, utc);
    const std::int64_t local = utc.Ticks() + offset.Ticks();
    // The day is added in local ticks before conversion, so the two midnights can lie 23 or 25
    // hours apart when the offset changes in between.
    return LocalToUtc(snapshot, local - local % TimeSpan::TICKS_PER_DAY + TimeSpan::TICKS_PER_DAY, offset);
}

void Clock::SetSource(std::shared_ptr<IClock> source) {
    // Keeps the stored source non-null, which readers rely on because they dereference it without
    // a check.
    if (!source) source = std::make_shared<SystemClock>();
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.source = std::move(source);
}

std::shared_ptr<IClock> Clock::Source() { return Take().source; }

void Clock::SetShift(TimeSpan shift) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.shift = shift;
}

TimeSpan Clock::Shift() { return Take().shift; }

void Clock::SetLocalOffsetOverride(std::optional<TimeSpan> offset) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.offsetOverride = offset;
}

std::optional<TimeSpan> Clock::LocalOffsetOverride() { return Take().offsetOverride; }

void Clock::Reset() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.source = std::make_shared<SystemClock>();
    state.shift = TimeSpan();
    state.offsetOverride.reset();
}

// The initializers save the current settings before the body replaces them. Nested guards must end
// in reverse order of creation, or an outer guard's settings would be overwritten by an inner
// one's.
ScopedManualClock::ScopedManualClock(DateTime utcNow, TimeSpan localOffset)
    : clock_(std::make_shared<ManualClock>(utcNow, localOffset)),
      previousSource_(Clock::Source()),
      previousShift_(Clock::Shift()),
      previousOverride_(Clock::LocalOffsetOverride()) {
    Clock::SetSource(clock_);
    Clock::SetShift(TimeSpan());
    Clock::SetLocalOffsetOverride(std::nullopt);
}

ScopedManualClock::~ScopedManualClock() {
    Clock::SetSource(previousSource_);
    Clock::SetShift(previousShift_);
    Clock::SetLocalOffsetOverride(previousOverride_);
}

std::optional<TimeSpan> ParseClockOffset(std::string_view text) {
    std::size_t pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    static constexpr struct {
        char unit;
        std::int64_t ticks;
    } UNITS[] = {{'d', TimeSpan::TICKS_PER_DAY},
                 {'h', TimeSpan::TICKS_PER_HOUR},
                 {'m', TimeSpan::TICKS_PER_MINUTE},
                 {'s', TimeSpan::TICKS_PER_SECOND}};
    const std::int64_t limit = MAX_CLOCK_OFFSET.Ticks();
    std::int64_t total = 0;
    std::size_t nextUnit = 0;  // units must come in the order d, h, m, s
    bool any = false;
    while (pos < text.size()) {
        std::int64_t number = 0;
        std::size_t digits = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            number = number * 10 + (text[pos] - '0');
            // Checking after each digit keeps number at or below the limit, so the next
            // multiplication by ten cannot overflow.
            if (number > limit) return std::nullopt;
            ++pos;
            ++digits;
        }
        // Rejects a unit without a number and a number without a unit, such as "90".
        if (digits == 0 || pos >= text.size()) return std::nullopt;
        const char unit = text[pos++];
        // The search starts after the last unit used, so "4h3d" and "2h2h" both fail.
        std::size_t index = nextUnit;
        while (index < std::size(UNITS) && UNITS[index].unit != unit) ++index;
        if (index == std::size(UNITS)) return std::nullopt;
        nextUnit = index + 1;
        // Dividing the remaining room avoids an overflowing product. "36500d" just fits, while
        // "36500d1s" has no room left and fails.
        if (number > (limit - total) / UNITS[index].ticks) return std::nullopt;
        total += number * UNITS[index].ticks;
        any = true;
    }
    // Reached with nothing read for empty text or a lone sign.
    if (!any) return std::nullopt;
    return TimeSpan(negative ? -total : total);
}

}  // namespace quillon::platform
