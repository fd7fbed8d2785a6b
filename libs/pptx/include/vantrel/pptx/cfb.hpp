// The encrypted-package test: whether input bytes are a compound file (the
// structured-storage container) holding a stream named EncryptionInfo or
// EncryptedPackage, as a password-protected presentation is. It never fails:
// a container that cannot be walked is searched byte-wise for the names.
#pragma once
#include <cstdint>
#include <span>

namespace vantrel::pptx {

bool is_encrypted_package(std::span<const std::uint8_t> data);

}  // namespace vantrel::pptx
