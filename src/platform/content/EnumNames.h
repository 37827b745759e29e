#pragma once

#include <string_view>
#include <utility>
#include <vector>

// Declares, in an enum's header, the names content may give its values, for enums that fields
// of several types use (the names are defined once, in a source file, with
// QUILLON_ENUM_NAMES_DEFINE from ContentFields.h). At namespace scope next to the enum:
//   QUILLON_ENUM_NAMES_DECLARE(RendererShape)
#define QUILLON_ENUM_NAMES_DECLARE(Enum) \
    const std::vector<std::pair<std::string_view, Enum>>& QuillonEnumNames(const Enum*);
