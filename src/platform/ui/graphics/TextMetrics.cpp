/*
 * Keeps the process-wide glyph measures in a function-local static, built on first use, and counts
 * each replacement, resets included.
 */
#include "platform/ui/graphics/TextMetrics.h"

namespace quillon::platform {

namespace {
struct MetricsState {
    std::shared_ptr<const ITextMetrics> Current = std::make_shared<FixedAdvanceMetrics>();
    int Version = 0;
};
MetricsState& State() {
    static MetricsState state;
    return state;
}
}  // namespace

const ITextMetrics& TextMetrics::Get() { return *State().Current; }

void TextMetrics::Set(std::shared_ptr<const ITextMetrics> metrics) {
    // Null becomes the fixed-advance measures, so Get() can dereference the pointer without a
    // check.
    if (!metrics) metrics = std::make_shared<FixedAdvanceMetrics>();
    State().Current = std::move(metrics);
    ++State().Version;
}

void TextMetrics::Reset() { Set(nullptr); }

int TextMetrics::Version() { return State().Version; }

}  // namespace quillon::platform
