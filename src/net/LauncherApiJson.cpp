/*
 * Converts between the client's records and JSON text. Going out, the ToJson methods build an
 * object whose keys keep their insertion order and pass it to Dump. Coming in, a Read
 * specialization has ParseObject check the text and then copies fields through ReadText and
 * ReadInt, which leave a missing field at its default. Unreadable input ends in InvalidDataError,
 * which the client turns into status 0.
 */
#include "net/LauncherApiJson.h"

#include <limits>

#include "platform/core/Errors.h"
#include "platform/core/JsonDocument.h"

namespace quorvel {
namespace {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// The argument completes the sentence, so a bad "id" reads "sent an unreadable id."
[[noreturn]] void Invalid(std::string_view what) {
    throw InvalidDataError("The account backend sent an unreadable " + std::string(what) + ".");
}

// Invalid UTF-8 cannot come from our own strings in practice; should it, it is replaced rather than thrown.
std::string Dump(const OrderedJson& json) {
    // The -1 writes compact text on one line, and false keeps non-ASCII characters as UTF-8
    // instead of escaping them.
    return json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
}

void ReadText(const Json& object, const char* key, std::string& field) {
    const auto found = object.find(key);
    // Null counts as absent here, while ReadInt refuses it.
    if (found == object.end() || found->is_null()) return;
    if (!found->is_string()) Invalid(key);
    field = found->get<std::string>();
}

void ReadInt(const Json& object, const char* key, std::int32_t& field) {
    const auto found = object.find(key);
    if (found == object.end()) return;
    // The unsigned case must be tested first, since is_number_integer is also true for unsigned
    // values. Read as int64, 18446744073709551615 would become -1 and pass the signed range check.
    // The parser stores non-negative integers as unsigned, so 2147483647 is accepted here and
    // 2147483648 refused.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) Invalid(key);
        field = static_cast<std::int32_t>(value);
    } else if (found->is_number_integer()) {
        const auto value = found->get<std::int64_t>();
        if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
            Invalid(key);
        }
        field = static_cast<std::int32_t>(value);
    } else {
        // Reached by null, text and fractional forms; even 5.0 is refused, because it parses as a
        // floating-point number.
        Invalid(key);
    }
}

Json ParseObject(std::string_view text) {
    Json json;
    try {
        json = JsonDocument::Parse(text);
    } catch (const FormatError&) {
        Invalid("reply");
    }
    // Without this check an array or null would pass as an empty record, because find on a
    // non-object reports every key as missing.
    if (!json.is_object()) Invalid("reply");
    return json;
}

void ReadFields(const Json& json, LauncherApi::GameAccount& account) {
    if (!json.is_object()) Invalid("game account");
    ReadInt(json, "id", account.id);
    ReadText(json, "username", account.username);
}

// Writes the part that registration and reset share; their ToJson methods then add their own keys
// after it.
void WriteCredential(const LauncherApi::CredentialRequest& record, OrderedJson& json) {
    json["clientKey"] = record.clientKey;
    json["salt"] = record.salt;
    json["memoryKiB"] = record.memoryKiB;
    json["iterations"] = record.iterations;
    json["parallelism"] = record.parallelism;
    json["kdfVersion"] = record.kdfVersion;
}

}  // namespace

std::string LauncherApi::Identifier::ToJson() const {
    // The doubled braces matter: a list of pairs that start with a string becomes an object,
    // {"username":"ann"}, while a single pair of braces would give the array ["username","ann"].
    return Dump({{"username", username}});
}

std::string LauncherApi::SignInRequest::ToJson() const {
    return Dump({{"username", username}, {"clientKey", clientKey}});
}

std::string LauncherApi::EmailAddress::ToJson() const {
    return Dump({{"email", email}});
}

std::string LauncherApi::EmailCode::ToJson() const {
    return Dump({{"email", email}, {"code", code}});
}

std::string LauncherApi::RefreshRequest::ToJson() const {
    return Dump({{"refreshToken", refreshToken}});
}

std::string LauncherApi::GameTicketRequest::ToJson() const {
    return Dump({{"gameAccountId", gameAccountId}});
}

std::string LauncherApi::CredentialRequest::ToJson() const {
    OrderedJson json = OrderedJson::object();
    WriteCredential(*this, json);
    return Dump(json);
}

std::string LauncherApi::RegistrationRequest::ToJson() const {
    OrderedJson json = OrderedJson::object();
    WriteCredential(*this, json);
    json["username"] = username;
    json["email"] = email;
    return Dump(json);
}

std::string LauncherApi::ResetRequest::ToJson() const {
    OrderedJson json = OrderedJson::object();
    WriteCredential(*this, json);
    json["email"] = email;
    json["code"] = code;
    return Dump(json);
}

namespace LauncherApiJson {

// A missing token is not an error here. It comes back empty, and an empty access token later makes
// CreateRequest leave out the Authorization header.
template <>
LauncherApi::Session Read<LauncherApi::Session>(std::string_view text) {
    const Json json = ParseObject(text);
    LauncherApi::Session session;
    ReadText(json, "accessToken", session.accessToken);
    ReadText(json, "refreshToken", session.refreshToken);
    return session;
}

template <>
LauncherApi::GameAccounts Read<LauncherApi::GameAccounts>(std::string_view text) {
    const Json json = ParseObject(text);
    LauncherApi::GameAccounts accounts;
    const auto found = json.find("accounts");
    // A missing or null list gives the same result as an empty one.
    if (found == json.end() || found->is_null()) return accounts;
    if (!found->is_array()) Invalid("accounts");
    // The reference from emplace_back is valid only until the vector grows again, so each entry is
    // filled before the next is added. One bad entry fails the whole read.
    for (const auto& entry : *found) ReadFields(entry, accounts.accounts.emplace_back());
    return accounts;
}

template <>
LauncherApi::GameTicket Read<LauncherApi::GameTicket>(std::string_view text) {
    const Json json = ParseObject(text);
    LauncherApi::GameTicket ticket;
    ReadText(json, "username", ticket.username);
    ReadText(json, "token", ticket.token);
    ReadText(json, "expiresAt", ticket.expiresAt);
    return ticket;
}

// Checks types and the 32-bit range only. A missing field stays 0 or empty, which Validate refuses
// for each of them: "{}" reads without error here and then fails there at schemaVersion.
template <>
LauncherApi::Parameters Read<LauncherApi::Parameters>(std::string_view text) {
    const Json json = ParseObject(text);
    LauncherApi::Parameters parameters;
    ReadInt(json, "schemaVersion", parameters.schemaVersion);
    ReadText(json, "algorithm", parameters.algorithm);
    ReadInt(json, "version", parameters.version);
    ReadText(json, "salt", parameters.salt);
    ReadInt(json, "memoryKiB", parameters.memoryKiB);
    ReadInt(json, "iterations", parameters.iterations);
    ReadInt(json, "parallelism", parameters.parallelism);
    ReadInt(json, "keyLength", parameters.keyLength);
    ReadInt(json, "kdfVersion", parameters.kdfVersion);
    return parameters;
}

}  // namespace LauncherApiJson
}  // namespace quorvel
