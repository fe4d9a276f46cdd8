/*
 * Undoes an XOR with a repeating key and, on request, turns the result into valid UTF-8.
 * DecryptToString runs Decrypt first and then walks its output one sequence at a time, with
 * Utf8SequenceLength judging each.
 */
#include "jigsaw/content/DataDecrypt.h"

#include <cstdint>

namespace ZEPT {
namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0.
size_t Utf8SequenceLength(std::string_view s, size_t i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t lead = byte(i);
    size_t n = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // The mask keeps the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    uint32_t cp = n == 1 ? lead : lead & (0x7F >> n);
    for (size_t k = 1; k < n; ++k) cp = (cp << 6) | (byte(i + k) & 0x3F);
    // Smallest code point allowed for each length, which rejects overlong forms: C0 80 decodes to
    // 0, below 0x80.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

}  // namespace

std::string DataDecrypt::Decrypt(std::string_view bytes) const {
    std::string out(bytes);
    // An empty key leaves the bytes unchanged and must return here, before the modulo by its size.
    if (EncryptionKey.empty()) return out;
    for (size_t i = 0; i < out.size(); ++i) out[i] ^= EncryptionKey[i % EncryptionKey.size()];
    return out;
}

std::string DataDecrypt::DecryptToString(std::string_view bytes) const {
    std::string raw = Decrypt(bytes);
    std::string text;
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        size_t n = Utf8SequenceLength(raw, i);
        if (n == 0) {
            text += "\xEF\xBF\xBD";  // U+FFFD
            // Skip one byte only, so a valid sequence starting right after the bad byte is still
            // found.
            ++i;
        } else {
            text.append(raw, i, n);
            i += n;
        }
    }
    return text;
}

}  // namespace ZEPT
