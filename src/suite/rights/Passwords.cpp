// Password hashes: libsodium's crypto_pwhash_str (salted, memory-hard, parameters inside the
// hash text) and its constant-time verify. What a sign-in does with the answer is RightsStore's.
#include <sodium.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "suite/rights/Rights.h"
#include "suite/rights/RightsTables.h"

namespace rights {
namespace {

std::atomic<HashStrength> strength{HashStrength::Interactive};

void StartSodium() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0) throw std::runtime_error("The password library cannot start");
    });
}

std::string Hash(std::string_view password, HashStrength s) {
    StartSodium();
    const bool minimum = s == HashStrength::Minimum;
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(
            out, password.data(), password.size(),
            minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
            minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        throw std::runtime_error("The password could not be hashed (out of memory)");
    return std::string(out);
}

}  // namespace

void SetHashStrength(HashStrength s) { strength = s; }

namespace detail {

std::string HashPassword(std::string_view password) { return Hash(password, strength.load()); }

bool VerifyPassword(std::string_view hash, std::string_view password) {
    StartSodium();
    if (hash.empty() || hash.size() >= crypto_pwhash_STRBYTES) return false;
    const std::string text(hash);  // the library reads a terminated string
    return crypto_pwhash_str_verify(text.c_str(), password.data(), password.size()) == 0;
}

const std::string& StandInHash() {
    // One per strength, so an unknown login costs what a real user's check costs.
    if (strength.load() == HashStrength::Interactive) {
        static const std::string interactive = Hash("stand-in", HashStrength::Interactive);
        return interactive;
    }
    static const std::string minimum = Hash("stand-in", HashStrength::Minimum);
    return minimum;
}

}  // namespace detail
}  // namespace rights
