#pragma once
#include <string>
#include <string_view>

namespace ZEPT {

// The catalogue's scrambling, shared with the content server: byte i is XORed with key byte
// (i mod key length). Applying it twice gives the input back, so the same call scrambles.
class DataDecrypt {
  public:
    // The key is the settings' 50-character scrambling text; its bytes are the EncryptionKey.
    explicit DataDecrypt(std::string encryptionKey) : EncryptionKey(std::move(encryptionKey)) {}

    std::string Decrypt(std::string_view bytes) const;
    // The descrambled bytes as UTF-8 text; invalid sequences are replaced, so the text is always
    // safe to log and parse.
    std::string DecryptToString(std::string_view bytes) const;

    const std::string EncryptionKey;
};

}  // namespace ZEPT
