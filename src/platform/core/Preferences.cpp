/*
 * Keeps typed values in a map and mirrors them to a JSON file, where each key holds an object with
 * a single member whose name is the type tag, as in {"volume": {"f": 0.5}}. The constructor loads
 * the file once, getters and setters touch only memory, and Save writes a snapshot of the map. The
 * tags "i", "f" and "s" must match between Load and Save, or saved values are dropped at the next
 * start. One mutex guards the map and a second, process-wide one puts saves in order.
 */
#include "platform/core/Preferences.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Errors.h"
#include "platform/core/Files.h"
#include "platform/core/JsonDocument.h"
#include "platform/core/Log.h"

namespace quorvel {
namespace {

// Only one Save writes the side file at a time, across every store (tests open several on one file).
std::mutex& SaveMutex() {
    static std::mutex mutex;
    return mutex;
}

// The float's shortest decimal form, so the file shows 0.1 rather than 0.10000000149011612 and reads back exact.
double AsShortestDouble(float value) {
    char buffer[32];
    // to_chars writes no terminator, so result.ptr marks where the digits end for from_chars.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = 0;
    std::from_chars(buffer, result.ptr, wide);
    return wide;
}

}  // namespace

Preferences::Preferences() : Preferences(Files::DataDirectory() / FileName) {}

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    // Load fills the map without taking the mutex, which is fine only because no other thread can
    // have the object during construction.
    Load();
}

void Preferences::Load() {
    std::optional<std::string> text;
    try {
        text = Files::ReadCapped(file_, MaxFileBytes);
    } catch (const IoError& failure) {
        Log::Warning("Preferences not loaded", failure);
        return;
    }
    // A missing file is normal, as on a first run, so it is not logged.
    if (!text) return;
    nlohmann::json document;  // stays null when the text does not parse
    try {
        // A parse failure is swallowed here because the null document then fails the is_object
        // check below, which gives bad JSON and a wrong top-level type the same warning.
        document = JsonDocument::Parse(*text);
    } catch (const FormatError&) {
    }
    if (!document.is_object()) {
        Log::Warning("Preferences file is corrupt and was ignored: " + file_.string());
        return;
    }
    for (const auto& [key, entry] : document.items()) {
        // An entry of another shape is skipped by itself, and the rest of the file still loads.
        // The size check also ensures that begin() below points at a member.
        if (!entry.is_object() || entry.size() != 1) continue;
        const std::string& tag = entry.begin().key();
        const auto& value = entry.begin().value();
        if (tag == "i" && value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            if (number >= std::numeric_limits<std::int32_t>::min() &&
                number <= std::numeric_limits<std::int32_t>::max())
                values_.emplace(key, static_cast<std::int32_t>(number));
        } else if (tag == "f" && value.is_number()) {
            // Whole numbers are accepted too, so {"f": 2} loads as 2.0. Narrowing to float undoes
            // the widening done by AsShortestDouble.
            float number = static_cast<float>(value.get<double>());
            if (std::isfinite(number)) values_.emplace(key, number);
        } else if (tag == "s" && value.is_string()) {
            values_.emplace(key, value.get<std::string>());
        }
    }
}

template <class T>
T Preferences::Get(std::string_view key, T defaultValue) const {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found == values_.end()) return defaultValue;
    // get_if yields null when the variant holds another type, so GetInt on a key set with
    // SetString returns the default instead of throwing.
    const T* value = std::get_if<T>(&found->second);
    return value ? *value : defaultValue;
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return Get<std::int32_t>(key, defaultValue);
}

float Preferences::GetFloat(std::string_view key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue));
}

void Preferences::Set(std::string_view key, Value value) {
    std::lock_guard lock(mutex_);
    // Replaces the value together with its type: SetString on a key that held an int leaves only
    // the string.
    values_.insert_or_assign(std::string(key), std::move(value));
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Set(key, value);
}

void Preferences::SetFloat(std::string_view key, float value) {
    if (std::isfinite(value)) Set(key, value);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // The variant has no implicit conversion from string_view, so the owned string is built here.
    Set(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto found = values_.find(key);
    if (found != values_.end()) values_.erase(found);
}

bool Preferences::Save() const {
    // Taken before the snapshot, not just around the write: otherwise a slower save could put its
    // older snapshot over a newer one. The order is this mutex first, then mutex_.
    std::lock_guard saving(SaveMutex());
    nlohmann::json document = nlohmann::json::object();
    {
        // Held only while the map is copied into the document, so readers and setters on other
        // threads do not wait for the disk.
        std::lock_guard lock(mutex_);
        for (const auto& [key, value] : values_) {
            // The doubled braces build an object with one member, so an int 5 is written as {"i":
            // 5}, the shape Load expects.
            if (auto* number = std::get_if<std::int32_t>(&value))
                document[key] = {{"i", *number}};
            else if (auto* real = std::get_if<float>(&value))
                document[key] = {{"f", AsShortestDouble(*real)}};
            else
                document[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    try {
        // Keys and values that are not valid UTF-8 are written with U+FFFD rather than failing the save.
        Files::ReplaceAtomically(file_, document.dump(1, '\t', false, nlohmann::json::error_handler_t::replace));
        return true;
    } catch (const std::exception& failure) {
        Log::Warning("Preferences not saved", failure);
        return false;
    }
}

}  // namespace quorvel
