#pragma once

#include <string_view>

#include "net/LauncherApi.h"

// Reading of the backend's reply records. Kept apart from LauncherApi.h so that only the client and its tests
// see it.
namespace quorvel::LauncherApiJson {

// Reads a reply body into a record by field name. Unknown keys are ignored, an absent field keeps its default
// and a null text reads as empty. Throws InvalidDataError when the text is not JSON, is not an object (null
// included), or a field has the wrong type or is out of its range.
template <class T>
T Read(std::string_view text);
template <>
LauncherApi::Session Read<LauncherApi::Session>(std::string_view text);
template <>
LauncherApi::GameAccounts Read<LauncherApi::GameAccounts>(std::string_view text);
template <>
LauncherApi::GameTicket Read<LauncherApi::GameTicket>(std::string_view text);
template <>
LauncherApi::Parameters Read<LauncherApi::Parameters>(std::string_view text);

}  // namespace quorvel::LauncherApiJson
