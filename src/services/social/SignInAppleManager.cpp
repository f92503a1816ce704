#include "services/social/SignInAppleManager.h"

#include "base/Crypto.h"
#include "base/Log.h"
#include "core/app/CoreInstance.h"
#include "core/app/Device.h"
#include "core/config/Constants.h"
#include "engine/host/Host.h"
#include "engine/host/Preferences.h"
#include "engine/scene/Registry.h"
#include "engine/scene/World.h"

namespace core {

namespace {

const bool registered = engine::RegisterComponent<SignInAppleManager>("SignInAppleManager");

constexpr std::string_view NONCE_CHARACTERS = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr double SIGNING_POLL_SECONDS = 0.1;

struct AppleEvents {
    engine::Event<> onSignIn;
};

void MarkSignedIn() {
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->SetString(Constants::PREFS_APPLE_LINKED, SignInAppleManager::FAKE_USER);
    }
}

}  // namespace

engine::Event<>& SignInAppleManager::OnSignIn() {
    return engine::World::Current().State<AppleEvents>().onSignIn;
}

// The argument is ignored: no account is linked, and the login cannot fail.
void SignInAppleManager::SignIn(bool /*linkFirebase*/) {
    base::Log::Info("--- Sign in with Apple: Faked Login");
    MarkSignedIn();
    CoreNetwork::OnSocialConnect().Raise();
}

bool SignInAppleManager::IsLogged() {
    const engine::Preferences* preferences = Device::Preferences();
    return preferences != nullptr && preferences->HasKey(Constants::PREFS_APPLE_LINKED);
}

void SignInAppleManager::Logout() {
    base::Log::Info("Delete LoginInfo for AppleID...\n");
    if (engine::Preferences* preferences = Device::Preferences()) {
        preferences->DeleteKey(Constants::PREFS_APPLE_LINKED);
    }
    CoreNetwork::OnSocialConnect().Raise();
}

// Nothing in the routine ends the wait; other code must clear `signing`. It has to set
// `identityToken` before that, because the token is looked at once, right after the loop, and an
// empty one leaves the player signed out.
engine::Routine SignInAppleManager::WaitingSignCo() {
    signing = true;
    while (signing) {
        co_await engine::Seconds(SIGNING_POLL_SECONDS);
    }
    if (!identityToken.empty()) {
        MarkSignedIn();
    }
}

std::string SignInAppleManager::GenerateRandomString(int length) {
    std::string nonce;
    if (length <= 0) {
        return nonce;
    }
    // Drawn from the system's secure generator, rejecting the bytes that would favour some characters.
    constexpr unsigned LIMIT = 256 - 256 % NONCE_CHARACTERS.size();
    // With 36 characters LIMIT is 252, so bytes 252 to 255 are thrown away; they would give "a" to
    // "d" an eighth chance where the others have seven. Byte 37 gives 37 % 36 = 1, a "b". Each
    // rejected byte leaves the nonce short, and the loop then draws another batch.
    while (nonce.size() < static_cast<std::size_t>(length)) {
        for (const std::uint8_t byte : base::RandomBytes(static_cast<std::size_t>(length))) {
            if (byte < LIMIT && nonce.size() < static_cast<std::size_t>(length)) {
                nonce += NONCE_CHARACTERS[byte % NONCE_CHARACTERS.size()];
            }
        }
    }
    return nonce;
}

// Hashes the characters of the nonce as they stand; the hexadecimal result is 64 characters long
// whatever the input's length.
std::string SignInAppleManager::GenerateSHA256NonceFromRawNonce(std::string_view rawNonce) {
    return base::Sha256Hex(base::Bytes(rawNonce));
}

void SignInAppleManager::OnDestroy() {
    OnSignIn().Clear();
}

}  // namespace core
