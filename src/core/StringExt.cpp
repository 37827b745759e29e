/*
 * Normalises text so that differently typed forms of a key compare equal. Case is folded by hand
 * for A to Z only, so the process locale has no influence and other bytes pass unchanged.
 */
#include "core/StringExt.h"

#include <algorithm>

namespace quillon {

namespace {
bool IsWhiteSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsSeparator(char c) { return c == '_' || c == '-'; }

template <class Pred>
std::string_view Trim(std::string_view text, Pred pred) {
    while (!text.empty() && pred(text.front())) text.remove_prefix(1);
    while (!text.empty() && pred(text.back())) text.remove_suffix(1);
    return text;
}
}  // namespace

std::string StringExt::ToInvariant(std::string_view str) {
    std::string lower(str);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    // Each trim runs once, so a separator behind a blank survives: "_ -a" loses "_", then its
    // blank, and gives "-a". The view points into lower, which has to outlive it.
    std::string_view trimmed = Trim(Trim(std::string_view(lower), IsWhiteSpace), IsSeparator);
    std::string out;
    out.reserve(trimmed.size());
    // Drops only ' ', so an inner tab or line break stays, unlike in LowerWithoutBlanks().
    std::copy_if(trimmed.begin(), trimmed.end(), std::back_inserter(out), [](char c) { return c != ' '; });
    return out;
}

std::string StringExt::LowerWithoutBlanks(std::string_view str) {
    std::string out;
    out.reserve(str.size());
    for (char c : str) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

}  // namespace quillon
