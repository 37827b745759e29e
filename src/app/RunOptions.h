#pragma once

#include <optional>
#include <string>

#include "platform/time/TimeSpan.h"

namespace quillon::app {

// What the command line asked for, checked. Every flag is read and checked here; the runs only
// use the values.
struct RunOptions {
    static constexpr double DEFAULT_SECONDS = 10.0;
    static constexpr int DEFAULT_WINDOW_WIDTH = 540;  // portrait 9:16, phone-shaped
    static constexpr int DEFAULT_WINDOW_HEIGHT = 960;
    static constexpr int MAX_WINDOW_SIDE = 16384;
    // The longest run: a year and a day of game time (the frame counter holds about 414 days of
    // 1/60 s frames).
    static constexpr double MAX_SECONDS = 366.0 * 24 * 60 * 60;

    bool Headless = false;
    bool Mobile = false;
    // Seconds of game time to run before closing (headless), or of play (in the window).
    double Seconds = DEFAULT_SECONDS;
    // Whether --seconds was given: the window runs until closed without it.
    bool SecondsGiven = false;
    int WindowWidth = DEFAULT_WINDOW_WIDTH;
    int WindowHeight = DEFAULT_WINDOW_HEIGHT;
    // Where to write the window's pixels after Seconds; empty for none.
    std::string Screenshot;
    // As given; none for the default data dir.
    std::optional<std::string> DataDir;
    // As given; none for the content installed beside the binary.
    std::optional<std::string> ContentDir;
    std::optional<platform::TimeSpan> ClockOffset;
    // Seconds until the stand-in publisher SDK reports ready; negative for never.
    std::optional<double> PublisherDelay;
};

// The outcome of reading the command line: options to run with, or an exit code (help printed,
// or a bad flag whose one-line message is already on stderr).
struct ParsedCommandLine {
    std::optional<RunOptions> Options;
    int ExitCode = 0;

    static ParsedCommandLine Parse(int argc, char** argv);
};

inline constexpr int EXIT_BAD_USAGE = 2;

// Prints "quillon: <message>" on stderr and returns EXIT_BAD_USAGE.
int BadUsage(const std::string& message);

}  // namespace quillon::app
