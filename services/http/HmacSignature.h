#pragma once
// The signature of an upload: HMAC-SHA256 of the body under the account's secret, as lower-case
// hex. The secret itself never leaves the process.

#include <string>
#include <string_view>

namespace services {

/// Lower-case hex of HMAC-SHA256(key, message).
std::string hmacSha256Hex(std::string_view key, std::string_view message);
/// Overwrites a secret's bytes before its memory is given back.
void wipeSecret(std::string& secret);

}  // namespace services
