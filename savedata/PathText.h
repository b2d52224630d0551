#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace savedata {

// Paths to and from the UTF-8 text that command lines, documents and messages carry. On Linux a path
// is its bytes and passes unchanged, whatever they are. On Windows a path is UTF-16, and a narrow
// string would be taken in the local code page (or byte by byte), so a Japanese name needs UTF-8.
inline std::filesystem::path PathFromUtf8(std::string_view text)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
#else
    return std::filesystem::path(std::string(text));
#endif
}

inline std::string Utf8FromPath(const std::filesystem::path& path)
{
#ifdef _WIN32
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#else
    return path.string();
#endif
}

}  // namespace savedata
