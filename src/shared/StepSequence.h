#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <string_view>
#include <utility>

namespace quillon {

// A lazy, restartable sequence of a progression's thresholds: every enumeration (range-for, or
// GetEnumerator for a MoveNext/Current walk kept across frames) starts afresh from a copy of the
// progression, so later edits of the authored fields do not reach a running enumeration.
//
// E is the progression's enumerator: ValueType, bool MoveNext(), ValueType Current() const,
// bool Stalled() const (the current element is not above the one before and none after it will be).
template <class E>
class StepSequence {
public:
    using value_type = typename E::ValueType;

    class iterator {
    public:
        using value_type = typename E::ValueType;
        using difference_type = std::ptrdiff_t;

        iterator() = default;
        explicit iterator(const E& start) : enumerator_(start) { Advance(); }

        value_type operator*() const { return enumerator_->Current(); }
        iterator& operator++() {
            Advance();
            return *this;
        }
        void operator++(int) { Advance(); }
        friend bool operator==(const iterator& it, std::default_sentinel_t) { return !it.enumerator_; }

    private:
        void Advance() {
            if (enumerator_ && !enumerator_->MoveNext()) enumerator_.reset();
        }
        std::optional<E> enumerator_;
    };

    explicit StepSequence(E start) : start_(std::move(start)) {}

    iterator begin() const { return iterator(start_); }
    std::default_sentinel_t end() const { return {}; }
    E GetEnumerator() const { return start_; }

private:
    E start_;
};

namespace detail {

// A search stops after this many elements in a row that are not above the one before (a step
// that grows too slowly to ever matter).
inline constexpr int MAX_STALLED_STEPS = 100000;

void LogStepsStalled(std::string_view progression, double value);

// Walks the progression for a search, handing each element to `visit` until it returns false.
// Ends with a log line where the values stop increasing for good, so no search runs forever.
template <class E, class Visit>
void WalkSteps(E enumerator, std::string_view progression, Visit visit) {
    bool first = true;
    typename E::ValueType previous{};
    int stalled = 0;
    while (enumerator.MoveNext()) {
        const auto current = enumerator.Current();
        if (!first && !(current > previous)) {
            if (enumerator.Stalled() || ++stalled > MAX_STALLED_STEPS) {
                LogStepsStalled(progression, static_cast<double>(current));
                return;
            }
        } else {
            stalled = 0;
        }
        if (!visit(current)) return;
        previous = current;
        first = false;
    }
}

// The shared searches: the leading elements strictly below v, the last of them, the first
// element strictly above v.
template <class E, class V>
int CountStepsBelow(E enumerator, std::string_view progression, V value) {
    int count = 0;
    WalkSteps(std::move(enumerator), progression, [&](V current) {
        if (!(current < value)) return false;
        ++count;
        return true;
    });
    return count;
}

template <class E, class V>
std::optional<V> LastStepBelow(E enumerator, std::string_view progression, V value) {
    std::optional<V> last;
    WalkSteps(std::move(enumerator), progression, [&](V current) {
        if (!(current < value)) return false;
        last = current;
        return true;
    });
    return last;
}

template <class E, class V>
std::optional<V> FirstStepAbove(E enumerator, std::string_view progression, V value) {
    std::optional<V> found;
    WalkSteps(std::move(enumerator), progression, [&](V current) {
        if (current > value) {
            found = current;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace detail
}  // namespace quillon
