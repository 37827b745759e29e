#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace quillon::app {

// Where the game's content is read from: --content-dir when given, else the content installed
// beside the binary (<binary dir>/../share/quillon/content; a build tree links its own there).
// No path is built into the binary, so an installed or moved binary finds the content that
// travels with it.
class ContentDir {
public:
    static constexpr const char* INSTALLED = "../share/quillon/content";

    // The content dir, or nullopt with a one-line reason in `error` when there is none: the flag
    // names no directory, or no content is installed beside `executable`.
    static std::optional<std::filesystem::path> Resolve(const std::optional<std::string>& flag,
                                                        const std::filesystem::path& executable, std::string& error);
    // The running binary (from /proc/self/exe, else argv[0]).
    static std::filesystem::path Executable(const char* argv0);
};

}  // namespace quillon::app
