/*
 * Feeds bytes into one OpenSSL digest context that the object owns and frees with itself. Add may
 * run any number of times, and where the bytes are split does not change the result; Hex comes
 * last, once.
 */
#include "Foundation/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

void Sha256::Free::operator()(evp_md_ctx_st* context) const { EVP_MD_CTX_free(context); }

Sha256::Sha256() : context_(EVP_MD_CTX_new()) {
  if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) throw std::runtime_error("SHA-256 не считается");
}

void Sha256::Add(const char* bytes, std::size_t length) {
  if (EVP_DigestUpdate(context_.get(), bytes, length) != 1) throw std::runtime_error("SHA-256 не считается");
}

QString Sha256::Hex() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_.get(), digest, &length) != 1) throw std::runtime_error("SHA-256 не считается");
  return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), length).toHex());
}
