/*
 * Turns the fields of a parsed JSON object into typed C++ values and throws FormatError as soon as
 * one does not fit. Each reader by key looks it up through Find, settles the absent case first and
 * checks the type before it calls get, so nlohmann's own type errors do not arise. Integers, alone
 * or in arrays, share one range check. No state is kept: ObjectArray and PresentObjects return
 * pointers into the caller's document, the other readers return copies.
 */
#include "content/ContentJson.h"

#include <limits>

#include "platform/core/Errors.h"

namespace quorvel::ContentJson {
namespace {

[[noreturn]] void WrongType(std::string_view key, std::string_view expected) {
    throw FormatError("The JSON value of \"" + std::string(key) + "\" is not " + std::string(expected) + ".");
}

// The result points into `object` itself, so it is valid only while that object is alive and
// unchanged. For a value that is not an object, nlohmann's find gives end(), so the key reads as
// absent.
const Json* Find(const Json& object, std::string_view key) {
    auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The parser stores 5 as unsigned, -5 as signed and 5.0 as a float, which neither branch accepts.
// For an int32_t, 3000000000 exceeds 2147483647 and throws instead of wrapping in the cast.
template <class Int>
Int IntegerValue(const Json* value, std::string_view key, std::string_view expected) {
    // Compared as uint64_t, since a number above the int64_t maximum would turn negative if it
    // were read through the signed branch.
    if (value->is_number_unsigned()) {
        auto number = value->get<std::uint64_t>();
        if (number > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) WrongType(key, expected);
        return static_cast<Int>(number);
    }
    if (!value->is_number_integer()) WrongType(key, expected);
    auto number = value->get<std::int64_t>();
    if (number < std::numeric_limits<Int>::min() || number > std::numeric_limits<Int>::max()) WrongType(key, expected);
    return static_cast<Int>(number);
}

template <class Int>
Int Integer(const Json& object, std::string_view key, std::string_view expected) {
    const Json* value = Find(object, key);
    // Only an absent key gives 0; an explicit null reaches IntegerValue and throws, as it is not a
    // number.
    return value ? IntegerValue<Int>(value, key, expected) : 0;
}

}  // namespace

bool IsNull(const Json& value) {
    if (value.is_null()) return true;
    if (!value.is_object()) throw FormatError("The JSON value is not an object.");
    return false;
}

std::optional<std::string> Text(const Json& object, std::string_view key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_string()) WrongType(key, "a string");
    return value->get<std::string>();
}

std::int32_t Int32(const Json& object, std::string_view key) {
    return Integer<std::int32_t>(object, key, "a 32-bit integer");
}

std::int64_t Int64(const Json& object, std::string_view key) {
    return Integer<std::int64_t>(object, key, "a 64-bit integer");
}

bool Boolean(const Json& object, std::string_view key) {
    const Json* value = Find(object, key);
    if (!value) return false;
    if (!value->is_boolean()) WrongType(key, "a boolean");
    return value->get<bool>();
}

std::optional<std::vector<std::optional<std::string>>> TextArray(const Json& object, std::string_view key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_array()) WrongType(key, "an array");
    std::vector<std::optional<std::string>> texts;
    texts.reserve(value->size());
    for (const Json& element : *value) {
        if (element.is_null())
            texts.emplace_back();
        else if (element.is_string())
            texts.emplace_back(element.get<std::string>());
        else
            WrongType(key, "an array of strings");
    }
    return texts;
}

std::optional<std::vector<std::int32_t>> Int32Array(const Json& object, std::string_view key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_array()) WrongType(key, "an array");
    std::vector<std::int32_t> numbers;
    numbers.reserve(value->size());
    for (const Json& element : *value)
        numbers.push_back(IntegerValue<std::int32_t>(&element, key, "an array of 32-bit integers"));
    return numbers;
}

std::optional<std::vector<const Json*>> ObjectArray(const Json& object, std::string_view key) {
    const Json* value = Find(object, key);
    if (!value || value->is_null()) return std::nullopt;
    if (!value->is_array()) WrongType(key, "an array");
    std::vector<const Json*> records;
    records.reserve(value->size());
    for (const Json& element : *value) {
        if (!element.is_null() && !element.is_object()) WrongType(key, "an array of objects");
        records.push_back(&element);
    }
    return records;
}

std::vector<const Json*> PresentObjects(const Json& object, std::string_view key) {
    auto records = ObjectArray(object, key).value_or(std::vector<const Json*>{});
    // ObjectArray has already thrown for elements that are neither objects nor null, so only
    // objects remain after this.
    std::erase_if(records, [](const Json* record) { return record->is_null(); });
    return records;
}

}  // namespace quorvel::ContentJson
