#include "platform/core/JsonDocument.h"

#include <string>

#include "platform/core/Errors.h"

namespace quorvel::JsonDocument {

nlohmann::json Parse(std::string_view text) {
    using Json = nlohmann::json;
    // The reader builds the document without recursion; refusing a container that would open past the cap
    // stops the text before the document gets deeper than that.
    const Json::parser_callback_t limit = [](int depth, Json::parse_event_t event, Json&) {
        const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
        if (opens && depth >= MaxDepth) throw FormatError(std::string(TooDeepMessage));
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), limit);
    } catch (const Json::exception& failure) {
        throw FormatError(failure.what());
    }
}

}  // namespace quorvel::JsonDocument
