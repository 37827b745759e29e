#pragma once

namespace quillon::platform {

// For headers that declare `static void Reflect(platform::Reflection<T>& r);` (the definition is
// in platform/content/Reflection.h, included by the source that defines Reflect).
template <class T>
class Reflection;

}  // namespace quillon::platform
