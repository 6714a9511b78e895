// Access tokens and their keys without a server: what a token carries, what is refused,
// rotating keys, and the key file's checks.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "services/backend/base64url.h"
#include "services/backend/token_keys.h"
#include "services/backend/token_signer.h"
#include "tests/support/test_world.h"

namespace backend = services::backend;
using backend::KeyState;
using backend::TokenSigner;

namespace {

// Builds the ring straight from a list, so the signer tests need no key file and none of its
// checks.
backend::TokenKeyRing ring(std::vector<backend::TokenKey> keys) {
    return backend::TokenKeyRing(std::move(keys));
}

// The secret is 32 copies of one character, so two keys share a secret exactly when they share the
// fill. The tests use that to vary id and secret separately. 32 bytes is also the least the key
// file accepts.
backend::TokenKey key(const std::string& id, char fill, KeyState state) {
    return {id, std::string(32, fill), state};
}

// The edits further down lean on these values: the player id is 16 characters, and the expiry ends
// in 0, so a last digit of 9 makes it later. It lies 900 seconds after kNow.
const backend::AccessClaims kClaims{"0A1B2C3D4E5F6071", "5e55105e55105e55105e55105e55105e",
                                    1'700'000'900};
// The time is handed to check() as an argument, so no result depends on the clock of the machine.
constexpr int64_t kNow = 1'700'000'000;

}  // namespace

TEST(AccessTokens, ATokenCarriesItsClaimsAndFitsAHeader) {
    TokenSigner signer(ring({key("k1", 'a', KeyState::Current)}));
    std::string token = signer.sign(kClaims);
    EXPECT_LT(token.size(), 200u);
    // The base64url alphabet plus the dot between the parts. The cast matters because isalnum is
    // undefined for a negative char.
    for (char c : token)
        EXPECT_TRUE(isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.')
            << token;
    TokenSigner::Result r = signer.check(token, kNow);
    ASSERT_EQ(r.check, TokenSigner::Check::Valid);
    EXPECT_EQ(r.claims.playerId, kClaims.playerId);
    EXPECT_EQ(r.claims.sessionId, kClaims.sessionId);
    EXPECT_EQ(r.claims.expiresAt, kClaims.expiresAt);
    // Good until the second it expires.
    EXPECT_EQ(signer.check(token, kClaims.expiresAt - 1).check, TokenSigner::Check::Valid);
    // The expiry second itself is already too late: 1'700'000'899 is valid, 1'700'000'900 is
    // expired.
    EXPECT_EQ(signer.check(token, kClaims.expiresAt).check, TokenSigner::Check::Expired);
}

TEST(AccessTokens, ForgedDamagedAndForeignTokensAreRefused) {
    // The signer knows "old" but holds it as retired, which makes the retired case differ from the
    // unknown one.
    TokenSigner signer(
        ring({key("k1", 'a', KeyState::Current), key("old", 'o', KeyState::Retired)}));
    std::string token = signer.sign(kClaims);
    size_t dot = token.find('.');
    std::string payload = token.substr(0, dot), mac = token.substr(dot + 1);
    // Encodes an altered payload properly but keeps the original signature, so the mismatch
    // between the two is what has to be caught.
    auto reencoded = [&](const std::string& text) {
        return backend::base64UrlEncode(text) + "." + mac;
    };
    std::string plain = *backend::base64UrlDecode(payload);
    std::string flippedMac = mac;
    // Picks a letter that differs from the one there, so the signature really changes. A character
    // in the middle is used because the last one can carry unused bits, and the decoder could
    // refuse it for those instead.
    flippedMac[5] = flippedMac[5] == 'A' ? 'B' : 'A';
    // The same claims signed by keys this server doesn't take.
    std::string sameIdOtherSecret =
        TokenSigner(ring({key("k1", 'b', KeyState::Current)})).sign(kClaims);
    // The secret equals that of k1 and only the id differs, so a matching secret under an unknown
    // id must not be enough.
    std::string unknownKey = TokenSigner(ring({key("k9", 'a', KeyState::Current)})).sign(kClaims);
    // Signing uses the current key, so "old" is current in a ring of its own here. The signature
    // is genuine, and only the retired state in the signer above can refuse it.
    std::string retiredKey = TokenSigner(ring({key("old", 'o', KeyState::Current)})).sign(kClaims);
    std::string otherPlayer = plain;
    // Replaces 16 characters with 16, so the length stays the same. If the payload didn't hold the
    // id as plain text, replace would throw.
    otherPlayer.replace(otherPlayer.find(kClaims.playerId), 16, "FFFFFFFFFFFFFFFF");
    std::string laterExpiry = plain;
    laterExpiry.back() = '9';
    struct Case {
        const char* what;
        std::string token;
    };
    // All of these are checked at kNow, before the expiry, so none is refused for its age.
    const Case cases[] = {
        {"another player in the payload", reencoded(otherPlayer)},
        {"a later expiry in the payload", reencoded(laterExpiry)},
        {"a changed signature", payload + "." + flippedMac},
        {"no signature", payload + "."},
        {"a signature cut short", payload + "." + mac.substr(0, 20)},
        {"the same key id with another secret", sameIdOtherSecret},
        {"an unknown key", unknownKey},
        {"a retired key", retiredKey},
        {"empty", ""},
        {"a dot", "."},
        {"garbage", "not-a-token"},
        {"three parts", token + ".x"},
        {"padding", payload + "=." + mac},
        {"outside the alphabet", payload + "." + mac.substr(0, mac.size() - 1) + "+"},
        {"an old session token", std::string(64, 'a')},
        {"too long", token + std::string(600, 'A')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signer.check(c.token, kNow).check, TokenSigner::Check::Invalid) << c.what;
    // Expired is told only of a genuine token: a forged one is not worth an answer about time.
    EXPECT_EQ(signer.check(reencoded(otherPlayer), kClaims.expiresAt + 10).check,
              TokenSigner::Check::Invalid);
    // The signature is genuine and the time has passed, yet the answer is still Invalid: the state
    // of the key outranks the expiry.
    EXPECT_EQ(signer.check(retiredKey, kClaims.expiresAt + 10).check, TokenSigner::Check::Invalid);
}

TEST(AccessTokens, RotatingKeysKeepsEarlierTokensUntilTheirKeyIsRetired) {
    // The three signers stand for one server at successive steps: the key 2026-12 goes from
    // current to verify to retired.
    TokenSigner before(ring({key("2026-12", 'a', KeyState::Current)}));
    std::string early = before.sign(kClaims);
    // The new key signs; the old one still verifies what it signed.
    TokenSigner during(
        ring({key("2027-01", 'b', KeyState::Current), key("2026-12", 'a', KeyState::Verify)}));
    EXPECT_EQ(during.check(early, kNow).check, TokenSigner::Check::Valid);
    std::string fresh = during.sign(kClaims);
    EXPECT_EQ(during.check(fresh, kNow).check, TokenSigner::Check::Valid);
    // Signed by the new key: a server that has only the old one doesn't take it.
    EXPECT_EQ(before.check(fresh, kNow).check, TokenSigner::Check::Invalid);
    TokenSigner after(
        ring({key("2027-01", 'b', KeyState::Current), key("2026-12", 'a', KeyState::Retired)}));
    // Retiring a key cuts off its tokens at once: this one had 900 seconds left.
    EXPECT_EQ(after.check(early, kNow).check, TokenSigner::Check::Invalid);
    EXPECT_EQ(after.check(fresh, kNow).check, TokenSigner::Check::Valid);
}

TEST(AccessTokens, Base64UrlRoundTripsAndHasOneSpelling) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (size_t n = 0; n < 8; ++n) {
        // The lengths run 0, 4, 8, 9, 13, 17, 18, 22, which covers the empty string and each
        // remainder modulo 3. The start falls from 250 to 40; at n = 9 the unsigned subtraction
        // would wrap.
        std::string bytes = all.substr(250 - n * 30, n * 3 + n % 3);
        EXPECT_EQ(backend::base64UrlDecode(backend::base64UrlEncode(bytes)), bytes) << n;
    }
    // The bits 11111011 11111111 split into 62, 63 and 1111 padded with two zeros, 60: '-', '_'
    // and '8'. A '9' is 61, which sets one of the padding bits.
    EXPECT_EQ(backend::base64UrlEncode("\xfb\xff"), "-_8");
    EXPECT_EQ(backend::base64UrlDecode("-_8"), std::string("\xfb\xff"));
    EXPECT_FALSE(backend::base64UrlDecode("-_9"));  // unused bits set
    EXPECT_FALSE(backend::base64UrlDecode("A"));    // no encoding is this long
    // The decoder takes no padding, though a padded secret in a key file is accepted, as the next
    // test shows.
    EXPECT_FALSE(backend::base64UrlDecode("AA=="));
    EXPECT_FALSE(backend::base64UrlDecode("A+/A"));
}

TEST(TokenKeyFile, ReadsKeysInHexOrBase64WithComments) {
    testing_support::TempDir dir;
    // The lines differ on purpose: hex with double spaces and a CRLF ending, base64url with a tab
    // and one '=' of padding, and 48 characters of the standard alphabet, which make 36 bytes.
    std::string path = dir.write("keys",
                                 "# rotated monthly\n"
                                 "\n"
                                 "2027-01  " +
                                     std::string(64, 'b') +
                                     "  current\r\n"
                                     "2026-12\t" +
                                     backend::base64UrlEncode(std::string(32, 'a')) +
                                     "= verify\n"
                                     "2026-11 " +
                                     std::string(48, '/') + " retired\n");
    // load() refuses a file that the group or others can read, so the mode is set explicitly.
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);
    backend::TokenKeyRing keys = backend::TokenKeyRing::load(path);
    EXPECT_EQ(keys.current().id, "2027-01");
    // Each pair of hex digits "bb" is one byte, so 64 digits give 32 bytes of 0xbb.
    EXPECT_EQ(keys.current().secret, std::string(32, '\xbb'));
    ASSERT_TRUE(keys.find("2026-12"));
    EXPECT_EQ(keys.find("2026-12")->secret, std::string(32, 'a'));
    EXPECT_EQ(keys.find("2026-12")->state, KeyState::Verify);
    ASSERT_TRUE(keys.find("2026-11"));
    // find() returns retired keys too, so its caller has to look at the state; only an unknown id
    // gives null.
    EXPECT_EQ(keys.find("2026-11")->state, KeyState::Retired);
    EXPECT_EQ(keys.find("2026-10"), nullptr);
    // A ring of its own for a server without a file: a different key each time.
    EXPECT_NE(backend::TokenKeyRing::random().current().secret,
              backend::TokenKeyRing::random().current().secret);
}

TEST(TokenKeyFile, BadFilesAreRefusedWithAClearMessage) {
    testing_support::TempDir dir;
    // Both are valid hex for 32 bytes, and they differ, so the cases with two keys can't fail over
    // a shared secret.
    const std::string hex(64, 'c'), other(64, 'd');
    struct Case {
        const char* what;
        std::string text;
        mode_t mode;
        const char* message;  // a part of the message
    };
    // Each case has one fault. The short key is 62 hex digits, 31 bytes, one under the limit; 0604
    // opens the file to others but not to the group.
    const Case cases[] = {
        {"readable by the group", "k " + hex + " current\n", 0640, "chmod 600"},
        {"readable by anyone", "k " + hex + " current\n", 0604, "others than its owner"},
        {"a short key", "k " + std::string(62, 'c') + " current\n", 0600, "at least 32"},
        {"two current keys", "a " + hex + " current\nb " + other + " current\n", 0600,
         "both current"},
        {"no current key", "a " + hex + " verify\n", 0600, "no key is current"},
        {"an empty file", "# nothing\n", 0600, "no key is current"},
        {"an unknown state", "a " + hex + " active\n", 0600, "current, verify or retired"},
        {"a missing state", "a " + hex + "\n", 0600, "ID SECRET STATE"},
        {"a bad id", "a|b " + hex + " current\n", 0600, "key id"},
        {"an id given twice", "a " + hex + " current\na " + other + " verify\n", 0600,
         "given twice"},
        {"a secret in neither form", "a " + std::string(44, '*') + " current\n", 0600,
         "neither hex nor base64"},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string path = dir.write("keys" + std::to_string(n++), c.text);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        try {
            backend::TokenKeyRing::load(path);
            // Reached only when load() returned normally. It records the failure and lets the
            // remaining cases run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const backend::KeyFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.what << ": " << e.what();
            // The message must also name the file, so whoever starts the server knows which one to
            // mend.
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
    // A missing file and a directory in place of a file raise the same error type as bad contents.
    EXPECT_THROW(backend::TokenKeyRing::load(dir.path() + "/none"), backend::KeyFileError);
    EXPECT_THROW(backend::TokenKeyRing::load(dir.path()), backend::KeyFileError);
}
