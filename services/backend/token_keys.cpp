/*
 * Loads the keys for access tokens from a text file and keeps them in a ring that is checked as a
 * whole before it can be used. load vets and reads the file, parse turns each line into a key, and
 * the TokenKeyRing constructor checks the set. random reaches the same constructor without a file.
 * Any failed check throws KeyFileError, so a ring that exists has exactly one current key.
 */
#include "services/backend/token_keys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>

#include "services/backend/base64url.h"
#include "services/backend/secure_random.h"

namespace services::backend {

namespace {

constexpr size_t kMaxKeyFileBytes = 64 * 1024;

bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHexDigit accepted: whatever is not a digit or a-f is taken for A-F.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

// Hex when every character is a hex digit (and there is an even number of them),
// otherwise base64 in either alphabet, padding optional.
std::optional<std::string> decodeSecret(std::string_view text) {
    // Hex is tried first because hex digits are also base64 characters: 64 of them mean 32 bytes
    // as hex but would give 48 as base64. A base64 secret that happens to be all hex digits and of
    // even length is therefore read as hex.
    bool hex = text.size() % 2 == 0;
    for (char c : text)
        hex = hex && isHexDigit(c);
    std::string out;
    if (hex) {
        for (size_t i = 0; i < text.size(); i += 2)
            out += static_cast<char>(hexValue(text[i]) * 16 + hexValue(text[i + 1]));
        return out;
    }
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // Both alphabets are brought to the URL-safe one, so a single decoder serves them: "a+b/"
    // becomes "a-b_".
    std::string urlSafe(text);
    for (char& c : urlSafe)
        c = c == '+' ? '-' : c == '/' ? '_' : c;
    return base64UrlDecode(urlSafe);
}

// The words are views into the line, so the text behind it must outlive them. Runs of blanks count
// as one separator and no word is ever empty, which lets parse look at w[0][0] after checking only
// that there is a word.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t')
            ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

}  // namespace

bool isKeyId(std::string_view id) {
    if (id.empty() || id.size() > TokenKeyRing::kMaxIdChars) return false;
    for (char c : id)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
              c == '-' || c == '_'))
            return false;
    return true;
}

namespace {

void checkKey(const TokenKey& k, const std::string& where) {
    if (!isKeyId(k.id))
        throw KeyFileError(where + ": a key id must be 1 to " +
                           std::to_string(TokenKeyRing::kMaxIdChars) +
                           " letters, digits, '-' or '_'");
    // The message gives the secret's length and never its content, since errors may end up in a
    // log.
    if (k.secret.size() < TokenKeyRing::kMinSecretBytes)
        throw KeyFileError(where + ": key '" + k.id + "' has " + std::to_string(k.secret.size()) +
                           " bytes; a key needs at least " +
                           std::to_string(TokenKeyRing::kMinSecretBytes));
}

}  // namespace

TokenKeyRing::TokenKeyRing(std::vector<TokenKey> keys, const std::string& where)
    : keys_(std::move(keys)) {
    std::optional<size_t> current;
    for (size_t i = 0; i < keys_.size(); ++i) {
        const TokenKey& k = keys_[i];
        checkKey(k, where);
        // Comparing with the earlier keys alone covers each pair once.
        for (size_t j = 0; j < i; ++j)
            if (keys_[j].id == k.id)
                throw KeyFileError(where + ": key '" + k.id + "' is given twice");
        if (k.state == KeyState::Current) {
            if (current)
                throw KeyFileError(where + ": keys '" + keys_[*current].id + "' and '" + k.id +
                                   "' are both current; exactly one key signs");
            current = i;
        }
    }
    if (!current) throw KeyFileError(where + ": no key is current; exactly one key signs");
    // An index stays right when the ring is copied; a pointer into keys_ would still point into
    // the old ring.
    current_ = *current;
}

TokenKeyRing TokenKeyRing::random() {
    // The 32 bytes asked for equal kMinSecretBytes; if that minimum is raised, this number has to
    // follow or the constructor throws.
    return TokenKeyRing({TokenKey{"local-" + randomHex(4), randomBytes(32), KeyState::Current}});
}

TokenKeyRing TokenKeyRing::parse(std::string_view text, const std::string& where) {
    std::vector<TokenKey> keys;
    int lineNumber = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        // On a last line without a newline, end is npos: substr then takes the rest and the next
        // step empties the text, which ends the loop.
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank and comment lines are skipped, so the number in a message matches
        // the line in the file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> w = words(line);
        // '#' starts a comment only as the line's first non-blank character. After a key it counts
        // as a further word, and the line is refused for not having three.
        if (w.empty() || w[0][0] == '#') continue;
        std::string at = where + " line " + std::to_string(lineNumber);
        if (w.size() != 3)
            throw KeyFileError(at +
                               ": a key line is 'ID SECRET STATE' (state current, verify "
                               "or retired)");
        TokenKey k;
        k.id = std::string(w[0]);
        auto secret = decodeSecret(w[1]);
        if (!secret)
            throw KeyFileError(at + ": the secret of key '" + k.id + "' is neither hex nor base64");
        k.secret = std::move(*secret);
        if (w[2] == "current")
            k.state = KeyState::Current;
        else if (w[2] == "verify")
            k.state = KeyState::Verify;
        else if (w[2] == "retired")
            k.state = KeyState::Retired;
        else
            throw KeyFileError(at + ": the state of key '" + k.id +
                               "' must be current, verify or retired, not '" + std::string(w[2]) +
                               "'");
        checkKey(k, at);  // here too, so the message names the line
        keys.push_back(std::move(k));
    }
    // Duplicate ids and the number of current keys can be judged only over all lines, so the
    // constructor does it. A file with no keys fails there as well, having no current one.
    return TokenKeyRing(std::move(keys), where);
}

TokenKeyRing TokenKeyRing::load(const std::string& path) {
    // Opened once and checked through the open file, so what is checked is what is read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        throw KeyFileError("the token key file " + path +
                           " can't be read: " + std::strerror(errno));
    // Closes the descriptor on every way out, including the throws below.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        throw KeyFileError("the token key file " + path + " is not a regular file");
    // Any permission bit for group or others is enough to refuse: mode 0640 leaves 040 after the
    // mask, while 0600 leaves 0.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw KeyFileError("the token key file " + path +
                           " may be read or changed by others than its owner: it holds the "
                           "secrets that make access tokens (chmod 600 it)");
    if (st.st_size > static_cast<off_t>(kMaxKeyFileBytes))
        throw KeyFileError("the token key file " + path + " is larger than " +
                           std::to_string(kMaxKeyFileBytes) + " bytes");
    std::string text;
    char buf[4096];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal interrupted the read before any data came; it is simply tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            throw KeyFileError("the token key file " + path +
                               " can't be read: " + std::strerror(errno));
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        // Checked again while reading, because the file can grow after fstat. The text thus
        // exceeds the limit by at most one buffer before the load fails.
        if (text.size() > kMaxKeyFileBytes)
            throw KeyFileError("the token key file " + path + " is larger than " +
                               std::to_string(kMaxKeyFileBytes) + " bytes");
    }
    return parse(text, path);
}

// The result points into the ring and must not outlive it. A retired key is returned like the
// others, so the caller has to look at its state before accepting a token.
const TokenKey* TokenKeyRing::find(std::string_view id) const {
    for (const TokenKey& k : keys_)
        if (k.id == id) return &k;
    return nullptr;
}

}  // namespace services::backend
