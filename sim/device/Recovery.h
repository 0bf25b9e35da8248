#pragma once

// What a device remembers of a password recovery: the challenge of its
// verification code and the one password change that a right answer or a
// right code allows. Loop thread only.

#include <chrono>
#include <string>

namespace tarn::devsim {

class RecoveryState {
public:
    using Clock = std::chrono::steady_clock;
    // How long a right answer or code allows a new password.
    static constexpr auto kGrantLife = std::chrono::minutes(5);
    // Wrong answers and codes in a row after which the device stops checking.
    static constexpr int kMaxWrongTries = 5;

    // A fresh challenge for the verification code's QR code.
    const std::string& newChallenge();
    const std::string& challenge() const { return m_challenge; }
    // Records the outcome of a check; false once the wrong tries are used up.
    bool check(bool right);
    bool locked() const { return m_wrongTries >= kMaxWrongTries; }
    // Takes the one password change a right check allowed, if it is still fresh.
    bool takeGrant();

private:
    std::string m_challenge;
    bool m_granted = false;
    Clock::time_point m_grantedAt{};
    int m_wrongTries = 0;
};

// The code a maker's service reads from the QR code of `challenge` for the
// device `serial`: the first 8 hex digits of SHA-256("serial:challenge").
std::string verifyCodeOf(const std::string& serial, const std::string& challenge);

} // namespace tarn::devsim
