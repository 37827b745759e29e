#include "platform/Log.h"

int main() {
    quillon::platform::Log::Info("Quillon");
    return 0;
}
