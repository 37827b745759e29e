/*
 * Describes the machine from Linux sources such as uname, the host name, /proc/cpuinfo and
 * /etc/os-release, with a fallback where one gives nothing. The first access to the shared Info
 * reads them all once, and later getters return the stored values. Setters overwrite single fields
 * of that same Info, and a reset replaces it with a fresh reading. The vibration counter is
 * separate and is not touched by that reset.
 */
#include "platform/app/Device.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <thread>

#include "platform/log/Log.h"

namespace quillon::platform {
namespace {

std::string Trim(std::string text) {
    auto notSpace = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r' && c != '\n'; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // base() of the reverse iterator is the position just after the last non-blank character, so
    // the erase drops only the tail. Blank-only text is already empty by now.
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

std::string ReadFirstLine(const char* path) {
    std::ifstream file(path);
    std::string line;
    // A missing or unreadable file gives an empty string, which the caller takes as a cue for its
    // fallback.
    if (file) std::getline(file, line);
    return Trim(line);
}

// The first "key : value" line of /proc/cpuinfo among the given keys.
std::optional<std::string> CpuInfoValue(std::initializer_list<std::string_view> keys) {
    std::ifstream file("/proc/cpuinfo");
    std::string line;
    while (std::getline(file, line)) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Keys in this file are padded with tabs before the colon, so they must be trimmed to
        // compare equal.
        std::string key = Trim(line.substr(0, colon));
        for (auto wanted : keys) {
            if (key == wanted) {
                std::string value = Trim(line.substr(colon + 1));
                // A matching key with an empty value does not end the search. The order of the
                // lines in the file decides, not the order of keys.
                if (!value.empty()) return value;
            }
        }
    }
    return std::nullopt;
}

std::string OsReleaseName() {
    std::ifstream file("/etc/os-release");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("PRETTY_NAME=", 0) != 0) continue;
        // 12 is the length of "PRETTY_NAME=".
        std::string value = line.substr(12);
        // Drops the quotes: a quoted value of 8 characters keeps the 6 from index 1. The size
        // check keeps a lone quote from making the length wrap around.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'')) value = value.substr(1, value.size() - 2);
        return Trim(value);
    }
    return {};
}

struct Info {
    // Not detected: it stays Desktop until SetDeviceType, and a reset brings Desktop back.
    DeviceType Type = DeviceType::Desktop;
    std::string Name;
    std::string Model;
    std::string Processor;
    int Processors = 1;
    std::string Os;
};

Info ReadMachine() {
    Info info;
    struct utsname uts {};
    bool haveUts = ::uname(&uts) == 0;

    std::array<char, 256> host{};
    // One byte less than the zeroed buffer is offered, so a name that fills it still ends in a
    // zero.
    if (::gethostname(host.data(), host.size() - 1) == 0 && host[0] != '\0') {
        info.Name = host.data();
    } else {
        info.Name = "Unknown";
    }

    info.Model = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (info.Model.empty()) info.Model = "PC";

    if (auto cpu = CpuInfoValue({"model name", "Hardware", "Processor", "cpu model"})) {
        info.Processor = *cpu;
    } else if (haveUts) {
        info.Processor = uts.machine;
    } else {
        info.Processor = "Unknown";
    }

    unsigned count = std::thread::hardware_concurrency();
    // The standard lets hardware_concurrency return 0 when the count is unknown.
    info.Processors = count == 0 ? 1 : static_cast<int>(count);

    std::string kernel = haveUts ? std::string(uts.sysname) + " " + uts.release : std::string("Linux");
    std::string distro = OsReleaseName();
    // With a distribution name the kernel goes in brackets, as in "Name (Linux release) 64bit";
    // without one the kernel text stands alone.
    info.Os = distro.empty() ? kernel : distro + " (" + kernel + ")";
    if (sizeof(void*) == 8) info.Os += " 64bit";
    return info;
}

Info& State() {
    // A setter called first also triggers the full reading, then replaces its one field.
    static Info info = ReadMachine();
    return info;
}

int g_vibrations = 0;

}  // namespace

std::string_view ToString(DeviceType type) {
    switch (type) {
        case DeviceType::Unknown: return "Unknown";
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
    }
    return "Unknown";
}

DeviceType SystemInfo::DeviceTypeOf() { return State().Type; }
const std::string& SystemInfo::DeviceName() { return State().Name; }
const std::string& SystemInfo::DeviceModel() { return State().Model; }
const std::string& SystemInfo::ProcessorType() { return State().Processor; }
int SystemInfo::ProcessorCount() { return State().Processors; }
const std::string& SystemInfo::OperatingSystem() { return State().Os; }
// Pointer width is fixed at build time, so a 32-bit build reports false even on a 64-bit system.
bool SystemInfo::Is64BitProcess() { return sizeof(void*) == 8; }

void SystemInfo::SetDeviceType(DeviceType type) { State().Type = type; }
void SystemInfo::SetDeviceName(std::string name) { State().Name = std::move(name); }
void SystemInfo::SetDeviceModel(std::string model) { State().Model = std::move(model); }
void SystemInfo::SetProcessorType(std::string type) { State().Processor = std::move(type); }
// Zero and negative counts become 1, so callers can divide by the count or size a pool with it.
void SystemInfo::SetProcessorCount(int count) { State().Processors = std::max(1, count); }
void SystemInfo::SetOperatingSystem(std::string name) { State().Os = std::move(name); }
void SystemInfo::ResetToMachine() { State() = ReadMachine(); }

void Handheld::Vibrate() {
    ++g_vibrations;
    Log::Info("Handheld: vibrate");
}

int Handheld::VibrationCount() { return g_vibrations; }
void Handheld::ResetForTests() { g_vibrations = 0; }

}  // namespace quillon::platform
