/*
 * Finds the content folder and the path of the running binary. Executable supplies the path that
 * Resolve starts from when no flag was given, and failures come back as nullopt plus a message,
 * not as exceptions from the directory checks.
 */
#include "app/ContentDir.h"

#include <fmt/format.h>
#include <system_error>

namespace quillon::app {

std::optional<std::filesystem::path> ContentDir::Resolve(const std::optional<std::string>& flag,
                                                         const std::filesystem::path& executable, std::string& error) {
    std::error_code ec;
    if (flag) {
        if (flag->empty()) {
            error = "--content-dir: the value is empty; give the folder that holds scenes/ and assets/";
            return std::nullopt;
        }
        // A flag that names no folder is an error; it does not fall back to the installed content.
        if (!std::filesystem::is_directory(*flag, ec)) {
            error = fmt::format("--content-dir: '{}' is not a folder; give the folder that holds scenes/ and assets/",
                                *flag);
            return std::nullopt;
        }
        return std::filesystem::path(*flag);
    }
    // Normalised as text only: /opt/q/bin/quillon gives /opt/q/bin/../share/quillon/content, then
    // /opt/q/share/quillon/content.
    const std::filesystem::path installed = (executable.parent_path() / INSTALLED).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return installed;
    error = fmt::format("no content found beside the binary (looked in '{}'); install the game with its content or "
                        "pass --content-dir",
                        installed.string());
    return std::nullopt;
}

std::filesystem::path ContentDir::Executable(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty()) return self;
    return std::filesystem::absolute(argv0 ? argv0 : "quillon", ec);
}

}  // namespace quillon::app
