#pragma once

#include <string>
#include <string_view>

namespace quillon::platform {

enum class DeviceType { Unknown, Handheld, Console, Desktop };

// "Unknown", "Handheld", "Console", "Desktop".
std::string_view ToString(DeviceType type);

// What the game may know about the machine. Values come from the machine on first use; the runner
// (a phone build, a test) can override each of them. Main thread for the setters.
class SystemInfo {
public:
    static DeviceType DeviceTypeOf();
    static const std::string& DeviceName();
    static const std::string& DeviceModel();
    static const std::string& ProcessorType();
    static int ProcessorCount();
    static const std::string& OperatingSystem();
    static bool Is64BitProcess();

    static void SetDeviceType(DeviceType type);
    static void SetDeviceName(std::string name);
    static void SetDeviceModel(std::string model);
    static void SetProcessorType(std::string type);
    static void SetProcessorCount(int count);
    static void SetOperatingSystem(std::string name);

    // Forgets every override and reads the machine again.
    static void ResetToMachine();
};

// The phone's vibration motor. Desktop and headless runs only log the request.
class Handheld {
public:
    static void Vibrate();
    static int VibrationCount();
    static void ResetForTests();
};

}  // namespace quillon::platform
