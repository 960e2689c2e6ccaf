#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace quorvel {

// The local key-value store: int, float and string values by key, every read with its own default. Changes
// live in memory until Save(). A missing, unreadable or corrupt file loads as an empty store; nothing here
// throws on a bad file. Safe to use from any thread.
class Preferences {
public:
    static constexpr std::string_view FileName = "preferences.json";
    // Larger files are treated as corrupt rather than read into memory.
    static constexpr std::size_t MaxFileBytes = 4 * 1024 * 1024;

    // Loads FileName in the data directory.
    Preferences();
    // Loads the given file (tests, tools).
    explicit Preferences(std::filesystem::path file);

    // A value stored under another type reads as the default, as a missing key does.
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, std::int32_t value);
    // A NaN or infinite value cannot be saved and is not stored; the key keeps its previous value.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Writes the whole store atomically (Files::ReplaceAtomically). Best effort: a failure is logged as a
    // warning and reported as false; the values stay in memory.
    bool Save() const;

    const std::filesystem::path& file() const { return file_; }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    template <class T>
    T Get(std::string_view key, T defaultValue) const;
    void Set(std::string_view key, Value value);
    void Load();

    std::filesystem::path file_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace quorvel
