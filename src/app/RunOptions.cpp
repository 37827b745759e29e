/*
 * Turns the command line into RunOptions or an exit code. CLI11 first fills plain switches and
 * folders straight into the options and leaves the values that need parsing as text in RawFlags.
 * Check then parses and validates that text, and stops at the first bad flag in its own fixed
 * order, not the order typed. Bad usage is printed to stderr with the program name in front, and
 * the caller gets no options.
 */
#include "app/RunOptions.h"

#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>

#include "platform/time/Clock.h"

namespace quillon::app {
namespace {

// Accepts a finite number of 0 or more that fills the whole text. "1.5" gives 1.5, while "12s"
// fails because strtod stops before the s.
std::optional<double> ParseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // strtod also reads "inf" and "nan", and returns infinity on overflow, so the finite check is
    // needed besides the end check.
    if (end != text.c_str() + text.size() || !std::isfinite(value) || value < 0) return std::nullopt;
    return value;
}

// Seconds, or "never" for an SDK that does not report ready.
std::optional<double> ParseDelay(const std::string& text) {
    // -1 can stand for "never" because ParseSeconds refuses negative numbers, so no typed delay
    // can collide with it.
    if (text == "never") return -1.0;
    return ParseSeconds(text);
}

// "WxH" in pixels, each side 1 .. MAX_WINDOW_SIDE.
bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find_first_of("xX");
    // Both sides need at least one character: "x960" has its x at 0, and "540x" has nothing after
    // index 3. A second x, as in "1x2x3", ends up in the height text and fails the digit test.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    auto side = [](const std::string& digits, int& out) {
        // At most five digits keeps the value at 99999 or less, so stoi cannot overflow; the real
        // limit is tested after the conversion.
        if (digits.empty() || digits.size() > 5) return false;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
        }
        out = std::stoi(digits);
        return out >= 1 && out <= RunOptions::MAX_WINDOW_SIDE;
    };
    // The width may already be written when the height fails, so the outputs count only when this
    // returns true.
    return side(text.substr(0, x), width) && side(text.substr(x + 1), height);
}

// The flags as given, before they are checked.
struct RawFlags {
    // Kept as text so that an error can quote exactly what was typed; an empty optional means the
    // flag was not given.
    std::optional<std::string> Seconds;
    std::optional<std::string> ClockOffset;
    std::optional<std::string> PublisherDelay;
    std::optional<std::string> Window;
    std::optional<std::string> Screenshot;
};

// Checks the raw flags into options; an error message when one is bad.
std::optional<std::string> Check(const RawFlags& raw, RunOptions& options) {
    if (raw.Seconds) {
        std::optional<double> parsed = ParseSeconds(*raw.Seconds);
        if (!parsed) return fmt::format("--seconds: '{}' is not a number of seconds (0 or more)", *raw.Seconds);
        if (*parsed > RunOptions::MAX_SECONDS) {
            return fmt::format("--seconds: '{}' is longer than a run can be; give at most {} seconds (366 days)",
                               *raw.Seconds, RunOptions::MAX_SECONDS);
        }
        // Set together, so later code can tell a given value, even 0, from the default.
        options.Seconds = *parsed;
        options.SecondsGiven = true;
    }
    // Only an empty text is refused here; a missing flag passes and leaves the choice of the
    // default dir to later code.
    if (options.DataDir && options.DataDir->empty()) {
        return "--data-dir: the value is empty; give a folder, or leave the flag out for the default data dir";
    }
    if (raw.ClockOffset) {
        options.ClockOffset = platform::ParseClockOffset(*raw.ClockOffset);
        if (!options.ClockOffset) {
            return fmt::format("--clock-offset: '{}' is not an offset like 2h, -90m or 3d4h, of at most {} days "
                               "either way",
                               *raw.ClockOffset, platform::MAX_CLOCK_OFFSET.Days());
        }
    }
    if (raw.PublisherDelay) {
        options.PublisherDelay = ParseDelay(*raw.PublisherDelay);
        if (!options.PublisherDelay) {
            return fmt::format("--publisher-delay: '{}' is not a number of seconds (0 or more) or 'never'",
                               *raw.PublisherDelay);
        }
    }
    if (raw.Window && !ParseWindowSize(*raw.Window, options.WindowWidth, options.WindowHeight)) {
        return fmt::format("--window: '{}' is not a size like 540x960 (1 to {} pixels a side)", *raw.Window,
                           RunOptions::MAX_WINDOW_SIDE);
    }
    if (raw.Screenshot) {
        if (options.Headless) return std::string("--screenshot needs the window; leave out --headless");
        // Tests that --seconds was given, not its size, so 0 is accepted. A malformed value has
        // already returned above.
        if (raw.Screenshot->empty() || !raw.Seconds) {
            return std::string("--screenshot FILE needs --seconds S: the picture is taken after S seconds of play");
        }
        options.Screenshot = *raw.Screenshot;
    }
    return std::nullopt;
}

}  // namespace

int BadUsage(const std::string& message) {
    std::fprintf(stderr, "quillon: %s\n", message.c_str());
    return EXIT_BAD_USAGE;
}

ParsedCommandLine ParsedCommandLine::Parse(int argc, char** argv) {
    RunOptions options;
    RawFlags raw;
    CLI::App app{"Quillon"};
    app.add_flag("--headless", options.Headless, "Run without a window, in fixed 1/60 s frames");
    app.add_flag("--mobile", options.Mobile, "Play as the phone build (on-screen controls, mobile flags)");
    app.add_option("--seconds", raw.Seconds, "Seconds to run (game time headless, play time in the window), then close");
    app.add_option("--data-dir", options.DataDir, "Where saves and the log live");
    app.add_option("--content-dir", options.ContentDir,
                   "The game's content (default: the content installed beside the binary)");
    app.add_option("--clock-offset", raw.ClockOffset, "Shift the wall clock, e.g. 2h, -90m, 3d4h");
    app.add_option("--publisher-delay", raw.PublisherDelay,
                   "Seconds until the stand-in publisher SDK reports ready, or 'never'");
    app.add_option("--window", raw.Window, "Window size in pixels, WxH (default 540x960)");
    app.add_option("--screenshot", raw.Screenshot, "After --seconds of play, write the window to this PNG and close");
    try {
        // Help arrives as an exception too. CallForHelp derives from ParseError, so its handler
        // must come first, or asking for help would be reported as bad usage instead of ending
        // with code 0.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return {std::nullopt, 0};
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        if (what.empty()) what = "bad command line";
        return {std::nullopt, BadUsage(what)};
    }
    // Runs only after a clean parse. On an error the half-filled options are dropped, so a caller
    // never sees a partly checked set.
    if (std::optional<std::string> error = Check(raw, options)) return {std::nullopt, BadUsage(*error)};
    return {std::move(options), 0};
}

}  // namespace quillon::app
