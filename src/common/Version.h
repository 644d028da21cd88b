#pragma once

// The program's version data.
namespace Version {
inline constexpr const char16_t *Title = u"Vantrell 5.0"; // both windows
inline constexpr const char *Number = "4.2.0";
inline constexpr const char *Short = "4.22";
inline constexpr const char *Long = "4.22J";
inline constexpr const char16_t *Description = u"PJLinkによる24台制御";
} // namespace Version
