// Random tokens and ids, and the digests under which the backend keeps tokens.
#pragma once

#include <string>
#include <string_view>

namespace server {

// The SHA-256 digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view text);
// 256 random bits as 64 hexadecimal digits: a session or access token.
std::string NewToken();
// 128 random bits as 32 hexadecimal digits: a user id, safe as a database key.
std::string NewId();

}  // namespace server
